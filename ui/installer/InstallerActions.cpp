/*
 * Builds and runs the installer's system-tool commands: adding and deleting the driver packages
 * kept below the program's folder, deleting the packages of ours that the driver store lists,
 * writing and registering the helper's scheduled task, deleting a compatibility flag, and making
 * or deleting a Start menu shortcut. makeCommand turns each command into an argument list plus a
 * display text. runCommand prints that text, runs the tool with the 32-bit redirection off, and
 * maps four statuses to 0. Any other status goes to the event log through reportFailure, and only
 * when the command line has an event source. Services may supply the tool runner, module path and
 * printer; the constructor fills in defaults for any left empty.
 */
#include "ui/installer/InstallerActions.h"

#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "common/util/Utilities.h"
#include "platform/desktop/EventLog.h"
#include "platform/process/ModulePath.h"
#include "ui/app/CommandLineManager.h"

#include <cctype>
#include <cstdio>
#include <string_view>

using platform::SystemTool;

namespace {

// The driver packages below the program's folder.
constexpr const char* kPackages64[] = {
    "Drivers/amd64/vlmmou.inf",
    "Drivers/internalbtpairmouse_x64/vlmmouinternalbtdriver.inf",
    "Drivers/internalbtpairkey_x64/vlmmoukeyinternalbtdriver.inf",
    "Drivers/vlmmouhidbtdriver_x64/VlmMouHIDBtDriver.inf",
};
constexpr const char* kPackages32[] = {"Drivers/i386/vlmmou.inf"};

// What names an installed package of ours in the driver store listing (letter case counts).
constexpr std::string_view kListedPackages[] = {
    "vlmmou.inf", "vlmmouinternalbtdriver.inf", "vlmmoukeyinternalbtdriver.inf",
    "VlmMouHIDBtDriver.inf", "vlmmouhidbtdriver.inf",
};
// A listing line that starts with exactly this prefix, spaces included, gives the published name
// of the entry whose lines follow it.
constexpr std::string_view kPublishedNameField = "Published Name:     ";

constexpr const char* kCompatibilityFlagsKey =
    "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";

// Statuses the tools end with that mean the work is done.
constexpr int kNoMoreItems = 259;
constexpr int kNotFound = 1168;
constexpr int kRebootRequired = 3010;

// reportFailure cuts its first two event strings to these byte lengths; the third, the status
// text, is not cut.
constexpr std::size_t kMaxFirstEventText = 511;
constexpr std::size_t kMaxSecondEventText = 127;

// One part of a command: an argument, shown in double quotes in the text when `quoted`.
struct Part {
    std::string text;
    bool quoted = false;
};

// Quoting affects only the display text; the argument itself is passed without quote marks.
Part quoted(std::string text)
{
    return {std::move(text), true};
}

// `name` is how the text names the tool; for the command processor it is one of the processor's
// own commands, and so its first argument.
InstallerCommand makeCommand(SystemTool tool, const char* name, const std::vector<Part>& parts)
{
    InstallerCommand command;
    command.tool = tool;
    command.text = name;
    // The command processor's own command becomes its first argument: for "del" with /f and a
    // path, the arguments are {"del", "/f", path} and the text is `del /f "path"`. Other tools get
    // only the parts, e.g. addDriver(p) gives {"/add-driver", p, "/install"} and the text `pnputil
    // /add-driver "p" /install`.
    if (tool == SystemTool::CommandProcessor)
        command.arguments.emplace_back(name);
    for (const Part& part : parts) {
        command.arguments.push_back(part.text);
        command.text += part.quoted ? " \"" + part.text + "\"" : " " + part.text;
    }
    return command;
}

InstallerCommand addDriver(const std::string& package)
{
    return makeCommand(SystemTool::DriverStore, "pnputil", {{"/add-driver"}, quoted(package), {"/install"}});
}

InstallerCommand deleteDriver(const std::string& package)
{
    return makeCommand(SystemTool::DriverStore, "pnputil",
                       {{"/delete-driver"}, quoted(package), {"/uninstall"}, {"/force"}});
}

std::string cut(std::string text, std::size_t maxLength)
{
    if (text.size() > maxLength)
        text.resize(maxLength);
    return text;
}

// "oem" + digits + ".inf", any letter case: the names the driver store gives the packages it holds.
bool isPublishedName(std::string_view name)
{
    constexpr std::string_view kPrefix = "oem";
    constexpr std::string_view kSuffix = ".inf";
    // At least one character must sit between prefix and suffix: "oem.inf" (7 characters) is
    // rejected.
    if (name.size() <= kPrefix.size() + kSuffix.size())
        return false;
    if (!iequals(name.substr(0, kPrefix.size()), kPrefix) || !iequals(name.substr(name.size() - kSuffix.size()), kSuffix))
        return false;
    // Only the middle is checked for digits: "oem12.inf" passes, "oem1a.inf" fails.
    for (const char c : name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size())) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Text of an XML element: & and the angle brackets as entities.
std::string xmlText(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Turns the 32-bit redirection off for one command and back as it was after it.
class RedirectionOff {
public:
    // disableRedirection's result is kept so the destructor can restore exactly that state when
    // the scope ends.
    explicit RedirectionOff(platform::SystemToolRunner& tools)
        : tools_(tools)
        , state_(tools.disableRedirection())
    {
    }
    ~RedirectionOff() { tools_.restoreRedirection(state_); }
    RedirectionOff(const RedirectionOff&) = delete;
    RedirectionOff& operator=(const RedirectionOff&) = delete;

private:
    platform::SystemToolRunner& tools_;
    platform::RedirectionState state_;
};

void printToStandardOutput(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

} // namespace

// Delegates with an empty Services, so every default below applies.
InstallerActions::InstallerActions()
    : InstallerActions(Services {})
{
}

InstallerActions::InstallerActions(Services services)
    : tools_(services.tools)
    , modulePath_(services.modulePath != nullptr ? services.modulePath : &platform::systemModulePath())
    , print_(services.print ? std::move(services.print) : printToStandardOutput)
{
    // With no runner given, one is made and owned here, logging through logMessage; tools_ then
    // points into ownedTools_, which keeps it alive for this object's lifetime.
    if (tools_ == nullptr) {
        ownedTools_ = std::make_unique<platform::PosixSystemToolRunner>(
            [](char level, const std::string& text) { logMessage(level, "%s", text.c_str()); });
        tools_ = ownedTools_.get();
    }
}

InstallerActions::~InstallerActions() = default;

std::string InstallerActions::folder()
{
    return executableDir(*modulePath_);
}

int InstallerActions::runCommand(CommandLineManager& commandLine, const InstallerCommand& command)
{
    // Printed before the run, so the text shows even when the tool fails or cannot start.
    print_("Executed command: " + command.text + "\n");
    int status = 0;
    {
        // The block ends the redirection before reportFailure runs.
        RedirectionOff redirection(*tools_);
        status = tools_->run(command.tool, command.arguments);
    }
    // Statuses 259, 1168 and 3010 count as done: the caller gets 0 and nothing is reported.
    if (status == 0 || status == kNoMoreItems || status == kNotFound || status == kRebootRequired)
        return 0;
    reportFailure(commandLine, command.text, status);
    return status;
}

std::optional<std::string> InstallerActions::captureCommand(CommandLineManager& commandLine,
                                                            const InstallerCommand& command)
{
    platform::ToolOutput result;
    {
        RedirectionOff redirection(*tools_);
        result = tools_->capture(command.tool, command.arguments);
    }
    // Only whether the tool started is checked; its output is returned as it is.
    if (result.started)
        return std::move(result.output);
    logMessage('E', "Cannot start %s: %s", command.text.c_str(), tools_->statusText(result.error).c_str());
    reportFailure(commandLine, command.text, result.error);
    return std::nullopt;
}

void InstallerActions::reportFailure(CommandLineManager& commandLine, const std::string& text, int status)
{
    // With no event source nothing is logged, though runCommand still returns the failing status.
    if (commandLine.eventSource() == platform::kNoEventSource)
        return;
    const std::string number = std::to_string(status);
    // For text T and status 5 the strings are "Error runing command T: 5", "Error number 5\n" and
    // the runner's text for 5.
    commandLine.eventLog().report(commandLine.eventSource(), platform::EventType::Error, 0,
                                  {cut("Error runing command " + text + ": " + number, kMaxFirstEventText),
                                   cut("Error number " + number + "\n", kMaxSecondEventText),
                                   tools_->statusText(status)});
}

void InstallerActions::runForPackages(CommandLineManager& commandLine, std::span<const char* const> packages,
                                      InstallerCommand (*command)(const std::string& package))
{
    const std::string dir = folder();
    // An empty folder runs no command at all, rather than one with a bare package path.
    if (dir.empty())
        return;
    for (const char* package : packages)
        runCommand(commandLine, command(dir + package));
}

// Walks the listing line by line: a published-name line sets current, and a later line in the same
// entry that contains one of kListedPackages adds current. For "Published Name:     oem12.inf"
// followed by "Original Name:      vlmmou.inf" the result is {"oem12.inf"}; lines before the first
// published-name line are ignored.
std::vector<std::string> InstallerActions::publishedNamesToDelete(const std::string& listing)
{
    std::vector<std::string> names;
    std::string current;
    std::string_view rest = listing;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // With no newline left, the whole rest is consumed, so a last line without '\n' is still
        // read.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (line.starts_with(kPublishedNameField)) {
            current = line.substr(kPublishedNameField.size());
            continue;
        }
        if (current.empty())
            continue;
        for (const std::string_view package : kListedPackages) {
            if (line.find(package) == std::string_view::npos)
                continue;
            // The name goes into a command: only what the driver store itself names a package.
            if (isPublishedName(current))
                names.push_back(current);
            else
                logMessage('W', "Driver store entry \"%s\" skipped: not a published driver name", current.c_str());
            // Clearing means an entry adds at most one name even if several of its lines match.
            current.clear();
            break;
        }
    }
    return names;
}

void InstallerActions::deleteAllVelmoraDrivers(CommandLineManager& commandLine)
{
    const std::optional<std::string> listing =
        captureCommand(commandLine, makeCommand(SystemTool::DriverStore, "pnputil", {{"/enum-drivers"}}));
    if (!listing)
        return;
    // Each deletion is run and reported on its own; a failure does not stop the rest.
    for (const std::string& name : publishedNamesToDelete(*listing))
        runCommand(commandLine, deleteDriver(name));
}

void InstallerActions::installDriver64(CommandLineManager& commandLine)
{
    runForPackages(commandLine, kPackages64, addDriver);
}

void InstallerActions::installDriver32(CommandLineManager& commandLine)
{
    runForPackages(commandLine, kPackages32, addDriver);
}

void InstallerActions::uninstallDriver64(CommandLineManager& commandLine)
{
    runForPackages(commandLine, kPackages64, deleteDriver);
}

void InstallerActions::uninstallDriver32(CommandLineManager& commandLine)
{
    runForPackages(commandLine, kPackages32, deleteDriver);
}

void InstallerActions::generateTaskSchedulerXml(CommandLineManager& /*commandLine*/)
{
    const std::string dir = folder();
    const std::optional<std::u16string> text =
        utf8ToUtf16("<Actions Context=\"Author\"><Exec><Command>" + xmlText(dir + kTaskProgram)
                    + "</Command><Arguments></Arguments></Exec></Actions></Task>");
    if (!text)
        return;
    // Writes the text as UTF-16 little-endian with no byte order mark: '<' (0x003C) becomes the
    // bytes 0x3C, 0x00.
    std::string bytes;
    bytes.reserve(text->size() * 2);
    for (const char16_t unit : *text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    // Opened for appending: these actions and the closing Task tag are added after whatever the
    // file already holds, and a file that cannot be opened is silently skipped.
    std::FILE* file = std::fopen((dir + kTaskDefinitionFile).c_str(), "abe");
    if (file == nullptr)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void InstallerActions::createHelperScheduler(CommandLineManager& /*commandLine*/)
{
    const std::string dir = folder();
    const InstallerCommand command = makeCommand(
        SystemTool::TaskScheduler, "schtasks",
        {{"/create"}, {"/XML"}, quoted(dir + kTaskDefinitionFile), {"/tn"}, {kTaskName}});
    // The guard lasts until the function returns, so redirection stays off for the whole elevated
    // start.
    RedirectionOff redirection(*tools_);
    tools_->startElevated(command.tool, command.arguments, dir, true);
}

void InstallerActions::deleteHelperScheduler(CommandLineManager& /*commandLine*/)
{
    const InstallerCommand command =
        makeCommand(SystemTool::TaskScheduler, "schtasks", {{"/delete"}, {"/tn"}, {kTaskName}, {"/F"}});
    tools_->startElevated(command.tool, command.arguments, folder(), true);
}

void InstallerActions::removeAdminFromHelper(CommandLineManager& /*commandLine*/)
{
    const std::string dir = folder();
    // Without a folder the value name could not be built, so nothing is deleted.
    if (dir.empty())
        return;
    const InstallerCommand command = makeCommand(
        SystemTool::Registry, "REG",
        {{"DELETE"}, quoted(kCompatibilityFlagsKey), {"/v"}, quoted(dir + kTaskProgram), {"/f"}});
    // The status is neither checked nor reported.
    tools_->run(command.tool, command.arguments);
}

void InstallerActions::createStartMenuShortcut(CommandLineManager& commandLine)
{
    const std::string dir = folder();
    runCommand(commandLine,
               makeCommand(SystemTool::ScriptHost, "cscript",
                           {quoted(dir + kShortcutScript), quoted(kShortcutPath), quoted(dir + kShortcutTarget),
                            quoted(dir + kShortcutIcon)}));
}

void InstallerActions::deleteStartMenuShortcut(CommandLineManager& commandLine)
{
    // "del" is a command of the command processor, so it is passed as the processor's first
    // argument.
    runCommand(commandLine, makeCommand(SystemTool::CommandProcessor, "del", {{"/f"}, quoted(kShortcutPath)}));
}
