#pragma once
// The configuration program's service locator: it creates or looks up every long-lived manager
// once, in a fixed order, hands them to the interface controllers and the cloud services, and
// carries the three moments at which services start and stop:
//   init        after the root view is loaded: preferences, cache, IPC client, devices, language,
//               HTTP, sign-in, update permissions;
//   onUiReady   when the main view is complete: first tab, software update check, sign-in,
//               notification polling;
//   cleanup     after the event loop: the notification worker stops, the IPC reader and the
//               devices' timer stop, and the HTTP requests end last, so nothing calls in any more
//               while the engine and the application object go.
//
// The process has one (instance()); tests construct their own on fake services and cloud
// managers of their own. The accessors may be called from any thread: they only read what
// construction set.

#include "cloud/auth/SignInSettings.h"
#include "common/ipc/IPCClient.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class ApplicationSettings;
class AuthenticationManager;
class CacheManager;
class CommandLineManager;
class ConfigSyncManager;
class DevicesManager;
class FirmwareUpdatesFacade;
class HttpRequestManager;
class InstallerActions;
class IPCManager;
class LocalizationManager;
class LogManager;
class NotificationManager;
class PreferencesManager;
class QObject;
class UpdatesManager;

namespace platform {
class Clock;
class EventLog;
class KnownFolders;
class ProgramIconSource;
} // namespace platform

class ApplicationManager {
public:
    // The cloud managers the program runs on. A null one is absent: its start-up steps are
    // skipped and the controllers that need it do nothing.
    struct CloudServices {
        HttpRequestManager* requests = nullptr;
        CacheManager* cache = nullptr;
        AuthenticationManager* authentication = nullptr;
        UpdatesManager* updates = nullptr;
        NotificationManager* notifications = nullptr;
        ConfigSyncManager* configSync = nullptr;
        // What the sign-in object is made with; without its own, the request manager is
        // `requests` and the window raised after a sign-in is the main window
        // (PlatformInfo::showAppWindow).
        SignInSettings signIn;
    };
    // The process's own: each manager's instance() and the program's sign-in settings.
    static CloudServices processCloudServices();

    // What the manager is built on; null ones are the process's own.
    struct Services {
        platform::Clock* clock = nullptr;                // start time and uptime
        PreferencesManager* preferences = nullptr;       // PreferencesManager::instance()
        ApplicationSettings* settings = nullptr;         // ApplicationSettings::instance()
        platform::KnownFolders* folders = nullptr;       // where the data folders are
        LogManager* log = nullptr;                       // LogManager::instance()
        IPCClientServices ipc;                           // the IPC client's socket, sleeper, path
        // The cloud managers, asked for once the settings are loaded (the request manager takes
        // its cloud environment from them); no cloud services when empty.
        std::function<CloudServices()> cloud;
        // What the devices ask of the updates manager; the updates manager of `cloud` when null,
        // and no firmware checks without one.
        FirmwareUpdatesFacade* firmwareUpdates = nullptr;
        platform::EventLog* eventLog = nullptr;          // the log's 'E' and 'W' lines when null
        InstallerActions* installer = nullptr;           // the system's tools (a journal here) when null
        QString translationsFolder;                      // LocalizationManager::kCatalogueFolder when empty
        platform::ProgramIconSource* programIcons = nullptr; // the system's program icons when null
    };

    // The process's manager, built on first use (safe against concurrent first use) with the
    // services set by setInstanceServices, and destroyed at process exit.
    static ApplicationManager& instance();
    // The services of the process's manager; only before the first instance() (a test program).
    static void setInstanceServices(Services services);

    // In order: start time; the preferences store; the devices manager, the IPC manager (whose
    // device lists go to the devices manager and whose preference text comes from the store), the
    // command-line manager and the localization manager; the settings; the data folders and key
    // names; the settings file, then the log folder and file logging as the settings say; the
    // cloud managers, wired together: the signed-in user's token goes to the request manager and
    // the sync manager, the sync's applied preferences go to the executive through the IPC
    // manager, and the sign-in object is to be made with the cloud's sign-in settings.
    explicit ApplicationManager(Services services);
    ApplicationManager();
    // Unhooks what construction wired into the cloud managers (they may outlive it), stops the
    // IPC reader, then releases the managers in reverse order of their creation.
    ~ApplicationManager();
    ApplicationManager(const ApplicationManager&) = delete;
    ApplicationManager& operator=(const ApplicationManager&) = delete;

    PreferencesManager* preferencesManager() const { return preferences_; }
    std::shared_ptr<DevicesManager> devicesManager() const { return devicesManager_; }
    std::shared_ptr<IPCManager> ipcManager() const { return ipcManager_; }
    std::shared_ptr<CommandLineManager> commandLineManager() const { return commandLineManager_; }
    std::shared_ptr<LocalizationManager> localizationManager() const { return localizationManager_; }
    ApplicationSettings* applicationSettings() const { return settings_; }
    // The cloud managers; null when absent. The request and cache managers have no accessor:
    // their users reach them through their own instance().
    UpdatesManager* updatesManager() const { return cloud_.updates; }
    NotificationManager* notificationManager() const { return cloud_.notifications; }
    ConfigSyncManager* configSyncManager() const { return cloud_.configSync; }
    std::shared_ptr<AuthenticationManager> authenticationManager() const { return authenticationManager_; }
    // What the devices ask of the updates manager (firmware checks and results).
    FirmwareUpdatesFacade& firmwareUpdates() const { return *firmwareUpdates_; }
    // The clock of start time, uptime and the devices' firmware-check times.
    platform::Clock& clock() const { return *clock_; }
    // The icons of the program profiles' programs.
    platform::ProgramIconSource& programIcons() const { return *programIcons_; }

    // Whole seconds since construction.
    std::int64_t uptime() const;

    // Once, after the root view is loaded (each step only when its object exists):
    //  1. preferences: the user's folder; when it yields no document, the shared folder, whose
    //     document is then saved as the user's default file (an unreadable default file there is
    //     first renamed aside to "velmora_default.json.unreadable", ".unreadable.2", ... and
    //     logged; when that fails the user's file is not written over);
    //  2. the cache; 3. sockets (nothing to start here); 4. the IPC client; 5. the devices;
    //  6. the start language; 7. HTTP; 8. the sign-in object; 9. the update permissions.
    // True: the sockets are ready.
    bool init();
    // Once, when the main view is ready: the controller's "selectedTab" becomes the command line's
    // first tab; then a software update check (unless "-updateComplete" or not permitted), the
    // sign-in renewal and the notification polling (an immediate check only with an interval
    // above 0; the worker starts in any case).
    void onUiReady(QObject* controller);
    // Once, after the event loop: stops the notification worker (which starts requests), the IPC
    // reader and the devices' timer, and last ends the HTTP requests (their reports reach the
    // procedures while everything is still there), so that nothing calls into the program while
    // the engine and the application object are destroyed.
    void cleanup();

private:
    // Keeps an unreadable default preference file before the shared copy is saved in its place;
    // false when it could not be kept.
    bool setAsideUnreadableDefaultFile();
    // Construction's last step: hands the cloud managers what each takes from the others.
    void wireCloudServices();

    struct Owned;
    std::unique_ptr<Owned> owned_; // the services made for this manager, when not given

    platform::Clock* clock_;
    std::int64_t startTime_;
    PreferencesManager* preferences_;
    std::shared_ptr<DevicesManager> devicesManager_;
    std::shared_ptr<IPCManager> ipcManager_;
    std::shared_ptr<CommandLineManager> commandLineManager_;
    std::shared_ptr<LocalizationManager> localizationManager_;
    ApplicationSettings* settings_;
    CloudServices cloud_;
    FirmwareUpdatesFacade* firmwareUpdates_;
    platform::ProgramIconSource* programIcons_;
    std::shared_ptr<AuthenticationManager> authenticationManager_;
    bool socketsStarted_ = false;
};
