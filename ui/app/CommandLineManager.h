#pragma once
// What the configuration program was told on its command line: the device model to show first,
// the interface language, the first tab, whether a software update has just finished, and
// whether the program only serves the installer. Parsing also runs the installer actions and the
// one-time migration of old preference files at the moment their switch is met.
//
// Switches are compared whole and case-sensitively; an unknown argument is skipped, and a switch
// that takes a value but comes last does nothing:
//   -devModel N        model to select first, kept when N (read like atoi) is 1 to 18
//   -lang CODE         interface language (languageFromCode: an unknown code is English)
//   -updateComplete    a software update has just been installed
//   -updateDriver      the about tab (4) comes first instead of the buttons tab (1)
//   -installerMode     installer actions only; registers the event-log source
//   -upgradeFromOld    migrates preference files older than version 1.1
//   the eleven installer switches, each calling its InstallerActions entry.

#include "platform/desktop/EventLog.h"

#include <cstdint>

class InstallerActions;
class PreferencesManager;

class CommandLineManager {
public:
    static constexpr int kNoModel = 19;
    static constexpr int kNoLanguage = 12;
    static constexpr int kButtonsTab = 1;
    static constexpr int kAboutTab = 4;
    static constexpr const char* kEventSourceName = "Velmora Labs Setup Worker";

    struct Services {
        // The store the migration works on; no migration without one.
        PreferencesManager* preferences = nullptr;
        platform::EventLog* eventLog = nullptr;   // required
        InstallerActions* installer = nullptr;    // required
    };

    explicit CommandLineManager(Services services);
    // Deregisters the event-log source of the installer mode.
    ~CommandLineManager();
    CommandLineManager(const CommandLineManager&) = delete;
    CommandLineManager& operator=(const CommandLineManager&) = delete;

    // Resets the device model to "none", then handles argv[1] to argv[argc - 1] in order.
    void parse(int argc, const char* const* argv);

    int deviceModel() const { return deviceModel_; }
    int language() const { return language_; }
    int initialTab() const { return initialTab_; }
    bool updateComplete() const { return updateComplete_; }
    bool installerMode() const { return installerMode_; }
    // The installer mode's event-log source; kNoEventSource before "-installerMode".
    platform::EventSource eventSource() const { return eventSource_; }
    platform::EventLog& eventLog() const { return *services_.eventLog; }

    // "-upgradeFromOld": loads the user's preference folder; a document older than version 1.1
    // gets cursor drift off in every Drevano setting and every scroll speed scaled from the old
    // range (0 to 50) to the new one (0 to 10), each change saved.
    void migrateOldPreferences();

private:
    void registerEventSource();
    void deregisterEventSource();

    Services services_;
    int deviceModel_ = kNoModel;
    int language_ = kNoLanguage;
    int initialTab_ = kButtonsTab;
    bool updateComplete_ = false;
    bool installerMode_ = false;
    platform::EventSource eventSource_ = platform::kNoEventSource;
};
