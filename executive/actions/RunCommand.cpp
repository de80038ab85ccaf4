/*
 * Turns a stored Command and CommandArgs into a program path, an argument vector and a working
 * folder, and starts the program detached through the launcher service on press. fullPathName
 * resolves the path against the current folder, taken from the services or from the process.
 * commandLaunchFor applies the refusals and builds the launch, and execute logs either a refusal
 * or a failed start.
 */
#include "executive/actions/RunCommand.h"
#include "executive/actions/ActionServices.h"
#include "executive/actions/RunAndCapture.h"

#include "common/system/LogManager.h"
#include "platform/process/ProcessLauncher.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kSeparator = '/';
// The full path is asked for into a buffer of this many characters, its end included.
constexpr std::size_t kFullPathBuffer = 260;

bool isRefusedCharacter(char c)
{
    // The cast to unsigned keeps bytes of 0x80 and above, as in UTF-8 names, from being read as
    // negative and refused.
    const auto byte = static_cast<unsigned char>(c);
    return c == '"' || byte < 0x20 || byte == 0x7F;
}

std::string currentFolderOf(VelmoraGeneric::ActionServices& services)
{
    // When the current path cannot be read, the folder is empty, and a relative Command then
    // resolves from the root: bin/x becomes /bin/x.
    if (services.currentFolder)
        return services.currentFolder();
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

} // namespace

std::string fullPathName(const std::string& path, const std::string& currentFolder)
{
    if (path.empty())
        return {};
    const std::string joined = path.front() == kSeparator ? path : currentFolder + kSeparator + path;
    std::vector<std::string> parts;
    std::size_t begin = 0;
    // Using <= lets the part after the last separator be read; that part is empty when the path
    // ends in a separator. begin then passes the end and the loop stops. Example: /home/u joined
    // with ../bin/./tool gives /home/bin/tool, and a .. at the root is dropped.
    while (begin <= joined.size()) {
        std::size_t end = joined.find(kSeparator, begin);
        if (end == std::string::npos)
            end = joined.size();
        const std::string part = joined.substr(begin, end - begin);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        begin = end + 1;
    }
    std::string full;
    for (const std::string& part : parts)
        full += kSeparator + part;
    // A separator at the end is kept, and the root is "/".
    if (full.empty() || joined.back() == kSeparator)
        full += kSeparator;
    return full;
}

std::optional<CommandLaunch> commandLaunchFor(const std::string& command, const std::string& commandArgs,
                                              const std::string& currentFolder)
{
    // An empty or refused Command is rejected before its length is checked. The length test counts
    // the two quotes and the blank, so 200 + 57 + 3 = 260 is refused.
    if (command.empty() || std::any_of(command.begin(), command.end(), isRefusedCharacter))
        return std::nullopt;
    // The quoted Command, a blank and CommandArgs.
    if (command.size() + commandArgs.size() + 3 > kRunCommandLineLimit)
        return std::nullopt;

    CommandLaunch launch;
    launch.program = fullPathName(command, currentFolder);
    // The full path always starts with a separator, so rfind finds one: /home/bin/tool gives
    // /home/bin/. A full path of 260 or more characters leaves the working folder empty.
    if (launch.program.size() < kFullPathBuffer)
        launch.workingFolder = launch.program.substr(0, launch.program.rfind(kSeparator) + 1);
    launch.arguments = VelmoraGeneric::splitCommandLine(commandArgs);
    return launch;
}

void RunCommand::execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices& services)
{
    if (!isPressed() || services.launcher == nullptr)
        return;
    const std::optional<CommandLaunch> launch = commandLaunchFor(command_, commandArgs_, currentFolderOf(services));
    if (!launch) {
        logMessage('W', "A command bound to a button was not started: its program is empty, holds a double quote or a "
                        "control character, or its command line is longer than %zu characters\n",
                   kRunCommandLineLimit);
        return;
    }
    // A program that is gone (uninstalled, moved, a path typed before it was installed) is the
    // usual reason; the press would otherwise pass without a trace.
    const int error = services.launcher->launchDetached(launch->program, launch->arguments, launch->workingFolder);
    // The nonzero result is rendered as a generic error number for the warning.
    if (error != 0)
        logMessage('W', "The program bound to a button could not be started: %s (%s)\n", launch->program.c_str(),
                   std::error_code(error, std::generic_category()).message().c_str());
}

static_assert(sizeof(RunCommand) <= VelmoraGeneric::Action::kPooledSize, "copies of RunCommand come from the action pool");
