#pragma once
// The installer's actions: the command line runs one of these for each installer switch, in the
// order of the switches (see CommandLineManager). They install and remove the filter drivers'
// packages, write the end of the scheduled task's definition and create or delete the task that
// starts the executive, and create or delete the start-menu shortcut.
//
// Every path is the program's own folder (executableDir, with its trailing separator) followed by
// a path below it. Tools are started through platform::SystemToolRunner, each from its full path
// with an argument vector; the command text that is printed and reported is the tool's name and
// its arguments joined by single blanks, each path in double quotes. On this system the runner
// only journals what would have been run.

#include "platform/process/SystemToolRunner.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CommandLineManager;

namespace platform {
class ModulePath;
} // namespace platform

// One command of an action: the tool, the arguments it gets, and the command as text.
struct InstallerCommand {
    platform::SystemTool tool = platform::SystemTool::DriverStore;
    std::vector<std::string> arguments;
    std::string text;
    bool operator==(const InstallerCommand&) const = default;
};

class InstallerActions {
public:
    // Below the program's folder.
    static constexpr const char* kTaskDefinitionFile = "VelmoraMouseHelper.xml";
    static constexpr const char* kTaskName = "VelmoraMouseHelper";
    static constexpr const char* kTaskProgram = "VelmoraLabsExecutive";
    static constexpr const char* kShortcutScript = "Drivers/shortcut.vbs";
    static constexpr const char* kShortcutTarget = "velmoraUi";
    static constexpr const char* kShortcutIcon = "velmora.ico";
    // Where the shortcut goes; the command processor and the shortcut script expand "%appdata%".
    static constexpr const char* kShortcutPath =
        "%appdata%\\Microsoft\\Windows\\Start Menu\\Programs\\Velmora Personalization App.lnk";

    struct Services {
        platform::SystemToolRunner* tools = nullptr;                // the journal runner when null
        platform::ModulePath* modulePath = nullptr;                 // the system's when null
        std::function<void(const std::string& text)> print;         // standard output when empty
    };

    InstallerActions();
    explicit InstallerActions(Services services);
    virtual ~InstallerActions();
    InstallerActions(const InstallerActions&) = delete;
    InstallerActions& operator=(const InstallerActions&) = delete;

    // Each runs at once when its switch is met; `commandLine` is the manager parsing (its
    // event-log source reports failures once "-installerMode" came earlier). None throws.
    //
    // Every installed package: lists the driver store, then deletes each published name
    // ("oem<digits>.inf", any letter case) whose entry names one of the packages.
    virtual void deleteAllVelmoraDrivers(CommandLineManager& commandLine);
    // pnputil /add-driver <package> /install, for the four 64-bit packages or the 32-bit one;
    // nothing when the program's folder is unknown.
    virtual void installDriver64(CommandLineManager& commandLine);
    virtual void installDriver32(CommandLineManager& commandLine);
    // pnputil /delete-driver <package> /uninstall /force, likewise.
    virtual void uninstallDriver64(CommandLineManager& commandLine);
    virtual void uninstallDriver32(CommandLineManager& commandLine);
    // Appends the task's actions (start the executive from the program's folder) to the task
    // definition file, as UTF-16 little-endian without byte-order mark; nothing when the file
    // cannot be opened or the folder is not UTF-8.
    virtual void generateTaskSchedulerXml(CommandLineManager& commandLine);
    // schtasks /create /XML <definition> /tn VelmoraMouseHelper, elevated, hidden, in the
    // program's folder; not waited for.
    virtual void createHelperScheduler(CommandLineManager& commandLine);
    // schtasks /delete /tn VelmoraMouseHelper /F, likewise.
    virtual void deleteHelperScheduler(CommandLineManager& commandLine);
    // Removes the executive's compatibility flags (REG DELETE); nothing printed or reported;
    // nothing when the program's folder is unknown.
    virtual void removeAdminFromHelper(CommandLineManager& commandLine);
    // cscript <script> <shortcut> <target> <icon>.
    virtual void createStartMenuShortcut(CommandLineManager& commandLine);
    // del /f <shortcut>, in the command processor (its own command).
    virtual void deleteStartMenuShortcut(CommandLineManager& commandLine);

    // Prints "Executed command: <text>", runs the command with the 32-bit redirection off and
    // waits for it. Statuses 0, 259 (no more items), 1168 (not found) and 3010 (reboot required)
    // give 0; any other is returned and, when the command line has an event-log source, reported
    // there as one error event: "Error runing command <text>: <status>" (at most 511 characters),
    // "Error number <status>\n" (at most 127) and the system's text for the status.
    int runCommand(CommandLineManager& commandLine, const InstallerCommand& command);
    // The command's standard output, read with the 32-bit redirection off. A command that cannot
    // be started is logged 'E' and reported like a failed command (with the start's error number
    // as its status), and gives nullopt.
    std::optional<std::string> captureCommand(CommandLineManager& commandLine, const InstallerCommand& command);

    // The published names of the driver store listing `listing` that belong to the packages, in
    // order, each once per entry; names that are not "oem<digits>.inf" are left out with a 'W'.
    static std::vector<std::string> publishedNamesToDelete(const std::string& listing);

private:
    std::string folder();
    void reportFailure(CommandLineManager& commandLine, const std::string& text, int status);
    // Runs the command `command` makes of each package below the program's folder; nothing when
    // the folder is unknown.
    void runForPackages(CommandLineManager& commandLine, std::span<const char* const> packages,
                        InstallerCommand (*command)(const std::string& package));

    std::unique_ptr<platform::SystemToolRunner> ownedTools_;
    platform::SystemToolRunner* tools_;
    platform::ModulePath* modulePath_;
    std::function<void(const std::string&)> print_;
};
