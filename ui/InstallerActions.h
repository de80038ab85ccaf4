#pragma once
// The installer's actions: the command line runs one of these for each installer switch, in the
// order of the switches (see CommandLineManager). Installing drivers, the scheduled task and the
// start-menu shortcut needs the system this program was made for; this build does none of them.

class CommandLineManager;

class InstallerActions {
public:
    virtual ~InstallerActions() = default;

    // Each runs at once when its switch is met; `commandLine` is the manager parsing (its
    // event-log source reports failures once "-installerMode" came earlier).
    virtual void deleteAllVelmoraDrivers(CommandLineManager& /*commandLine*/) {}
    virtual void installDriver64(CommandLineManager& /*commandLine*/) {}
    virtual void installDriver32(CommandLineManager& /*commandLine*/) {}
    virtual void uninstallDriver64(CommandLineManager& /*commandLine*/) {}
    virtual void uninstallDriver32(CommandLineManager& /*commandLine*/) {}
    virtual void generateTaskSchedulerXml(CommandLineManager& /*commandLine*/) {}
    virtual void createHelperScheduler(CommandLineManager& /*commandLine*/) {}
    virtual void deleteHelperScheduler(CommandLineManager& /*commandLine*/) {}
    virtual void removeAdminFromHelper(CommandLineManager& /*commandLine*/) {}
    virtual void createStartMenuShortcut(CommandLineManager& /*commandLine*/) {}
    virtual void deleteStartMenuShortcut(CommandLineManager& /*commandLine*/) {}
};
