/*
 * Records injected input as text lines appended to a journal file, and logs what was recorded. The
 * file is opened on the first send, under the mutex, and is kept open until the sink is destroyed.
 * Problems reach the log hook at most once per sink. send reports how many inputs were written in
 * full.
 */
#include "platform/JournalInputSink.h"
#include "platform/Environment.h"
#include "platform/RuntimeFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

// A path from the environment variable comes first, then the runtime folder. An empty result makes
// every send fail, with a single warning.
std::string inputJournalPath()
{
    if (std::string path = absolutePathFromEnv(kInputJournalVariable); !path.empty())
        return path;
    if (const std::optional<std::string> folder = runtimeFolder())
        return *folder + '/' + kInputJournalFileName;
    return {};
}

JournalInputSink::JournalInputSink(std::string path, LogHook log) : path_(std::move(path)), log_(std::move(log)) {}

JournalInputSink::~JournalInputSink()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool JournalInputSink::openLocked()
{
    if (fd_ >= 0)
        return true;
    if (path_.empty()) {
        warnOnce("No folder for the injected-input journal: input is not injected");
        return false;
    }
    // O_APPEND puts every write at the end of the file, wherever other writers left it.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        warnOnce("Cannot open the injected-input journal " + path_ + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

void JournalInputSink::warnOnce(const std::string& text)
{
    // Only the first warning in the sink's life reaches the log. Without a hook, warned_ stays
    // false.
    if (warned_ || !log_)
        return;
    warned_ = true;
    log_('W', text);
}

std::size_t JournalInputSink::send(std::span<const InjectedInput> inputs)
{
    if (inputs.empty())
        return 0;

    // All lines are built before the lock is taken, and then written under the lock, so the lines
    // of concurrent sends on this sink do not interleave.
    std::string text;
    std::vector<std::size_t> lineEnds;
    lineEnds.reserve(inputs.size());
    for (const InjectedInput& input : inputs) {
        text += describeInput(input);
        text += '\n';
        // lineEnds[i] is the offset just past line i's newline; it is used later to count the
        // complete lines.
        lineEnds.push_back(text.size());
    }

    std::size_t written = 0;
    {
        std::lock_guard lock(mutex_);
        if (!openLocked())
            return 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            // A write of zero bytes ends the loop as a failure, so it cannot spin forever.
            if (n <= 0) {
                warnOnce("Cannot write the injected-input journal " + path_ + ": "
                         + (n < 0 ? std::strerror(errno) : "nothing written"));
                break;
            }
            written += static_cast<std::size_t>(n);
        }
    }

    std::size_t injected = 0;
    // Only lines whose newline was written count. For example, lines ending at 10 and 25 with 18
    // bytes written give 1.
    while (injected < lineEnds.size() && lineEnds[injected] <= written)
        ++injected;
    if (injected > 0 && log_) {
        std::string line = "Injected input: ";
        for (std::size_t i = 0, start = 0; i < injected; start = lineEnds[i++]) {
            if (i > 0)
                line += "; ";
            // The -1 leaves each line's newline out of the log text.
            line.append(text, start, lineEnds[i] - 1 - start);
        }
        log_('I', line);
    }
    return injected;
}

} // namespace platform
