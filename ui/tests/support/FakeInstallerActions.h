/*
 * Stands in for each installer entry without touching the system: every override only passes its
 * own name and the command line to note, which appends one line to calls, so a test can compare
 * the entries run, and their order, against what a command line should trigger.
 */
#pragma once
// Installer actions for tests: records each entry called, with the event-log source the command
// line had at that moment, e.g. "installDriver64 source 0".

#include "ui/app/CommandLineManager.h"
#include "ui/installer/InstallerActions.h"

#include <string>
#include <vector>

class FakeInstallerActions final : public InstallerActions {
public:
    // One line per call, in call order; repeated calls each add a line, and nothing here clears
    // it.
    std::vector<std::string> calls;

    void deleteAllVelmoraDrivers(CommandLineManager& c) override { note("deleteAllVelmoraDrivers", c); }
    void installDriver64(CommandLineManager& c) override { note("installDriver64", c); }
    void installDriver32(CommandLineManager& c) override { note("installDriver32", c); }
    void uninstallDriver64(CommandLineManager& c) override { note("uninstallDriver64", c); }
    void uninstallDriver32(CommandLineManager& c) override { note("uninstallDriver32", c); }
    void generateTaskSchedulerXml(CommandLineManager& c) override { note("generateTaskSchedulerXml", c); }
    void createHelperScheduler(CommandLineManager& c) override { note("createHelperScheduler", c); }
    void deleteHelperScheduler(CommandLineManager& c) override { note("deleteHelperScheduler", c); }
    void removeAdminFromHelper(CommandLineManager& c) override { note("removeAdminFromHelper", c); }
    void createStartMenuShortcut(CommandLineManager& c) override { note("createStartMenuShortcut", c); }
    void deleteStartMenuShortcut(CommandLineManager& c) override { note("deleteStartMenuShortcut", c); }

private:
    // Reads eventSource when the entry runs, so each line shows the source set at that moment, not
    // the source after the command line finished.
    void note(const char* entry, CommandLineManager& c)
    {
        calls.push_back(std::string(entry) + " source " + std::to_string(c.eventSource()));
    }
};
