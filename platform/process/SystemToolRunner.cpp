/*
 * Stands in for the system administration tools by writing each request as one journal line
 * instead of starting anything. requestLine builds the line from a kind, the tool's path and the
 * quoted arguments; journal appends it and gives an error number, which run, capture and
 * startElevated turn into their own failure answers.
 */
#include "platform/process/SystemToolRunner.h"
#include "platform/files/JournalFile.h"
#include "platform/files/RuntimeFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

struct ToolEntry {
    const char* name;
    const char* path;
};

// The system folder of this platform and the tools' files in it, by SystemTool.
constexpr ToolEntry kTools[] = {
    {"pnputil", "/usr/sbin/pnputil"},
    {"schtasks", "/usr/sbin/schtasks"},
    {"reg", "/usr/sbin/reg"},
    {"cscript", "/usr/sbin/cscript"},
    {"cmd", "/usr/sbin/cmd"},
};

// The table is indexed by the enumerator's value, so its order must follow SystemTool's; a value
// past the end gives the first entry.
const ToolEntry& entryOf(SystemTool tool)
{
    const auto index = static_cast<std::size_t>(tool);
    return index < std::size(kTools) ? kTools[index] : kTools[0];
}

std::string requestLine(const char* kind, SystemTool tool, const std::vector<std::string>& arguments)
{
    std::string line = kind;
    appendJournalArgument(line, toolPath(tool));
    for (const std::string& argument : arguments)
        appendJournalArgument(line, argument);
    return line;
}

} // namespace

const char* toolName(SystemTool tool)
{
    return entryOf(tool).name;
}

const char* toolPath(SystemTool tool)
{
    return entryOf(tool).path;
}

// An empty folder provider falls back to runtimeFolder.
PosixSystemToolRunner::PosixSystemToolRunner(LogHook log, FolderProvider folder)
    : log_(std::move(log))
    , folder_(folder ? std::move(folder) : FolderProvider(runtimeFolder))
{
}

int PosixSystemToolRunner::journal(const std::string& line)
{
    // The provider is called on every request, so a folder that appears later is used from then
    // on.
    const std::optional<std::string> folder = folder_();
    int error = ENOENT;
    std::string path;
    if (folder && !folder->empty()) {
        path = *folder + '/' + kToolJournalFileName;
        error = 0;
        // O_APPEND puts each write at the file's current end; mode 0600 applies only when the file
        // is created.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = errno;
        } else {
            // One write per line, so lines of concurrent runs never interleave.
            const std::string text = line + '\n';
            ssize_t n = 0;
            do {
                n = ::write(fd, text.data(), text.size());
            } while (n < 0 && errno == EINTR);
            // A write that stores fewer bytes than the line counts as ENOSPC.
            if (n < 0)
                error = errno;
            else if (static_cast<std::size_t>(n) != text.size())
                error = ENOSPC;
            ::close(fd);
        }
    }
    // exchange lets the warning appear once for the runner's life, even when threads fail
    // together; later failures are still returned.
    if (error != 0 && log_ && !warned_.exchange(true)) {
        log_('W', path.empty() ? std::string("No folder for the system tools' journal: no tool is run")
                               : "Cannot write the system tools' journal " + path + ": " + std::strerror(error));
    }
    return error;
}

int PosixSystemToolRunner::run(SystemTool tool, const std::vector<std::string>& arguments)
{
    return journal(requestLine("run", tool, arguments)) == 0 ? 0 : kToolNotStarted;
}

ToolOutput PosixSystemToolRunner::capture(SystemTool tool, const std::vector<std::string>& arguments)
{
    const int error = journal(requestLine("capture", tool, arguments));
    return {error == 0, error, {}};
}

bool PosixSystemToolRunner::startElevated(SystemTool tool, const std::vector<std::string>& arguments,
                                          const std::string& workingFolder, bool hidden)
{
    // The working folder gets the same quoting as the arguments, so an empty folder still shows as
    // a quoted empty text.
    std::string line = requestLine("elevated", tool, arguments) + " in";
    appendJournalArgument(line, workingFolder);
    if (hidden)
        line += " hidden";
    return journal(line) == 0;
}

std::string PosixSystemToolRunner::statusText(int status)
{
    return std::system_category().message(status);
}

} // namespace platform
