/*
 * Builds the program's central manager from injected services. A null service falls back to a
 * process-wide instance or to one held in Owned. The constructor wires the devices, IPC,
 * command-line and localization managers, then loads the settings and applies the log directory
 * and switch. init then starts preferences, cache, IPC, devices, language and the cloud steps in a
 * fixed order. onUiReady sets the first tab and starts update and notification checks. cleanup
 * stops IPC and devices.
 */
#include "ui/ApplicationManager.h"

#include "common/ipc/IPCManager.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/ApplicationSettings.h"
#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "platform/Clock.h"
#include "platform/EventLog.h"
#include "platform/KnownFolders.h"
#include "platform/ProgramIconSource.h"
#include "ui/CommandLineManager.h"
#include "ui/DevicesManager.h"
#include "ui/FirmwareUpdatesFacade.h"
#include "ui/InstallerActions.h"
#include "ui/LocalizationManager.h"
#include "ui/PlatformInfo.h"
#include "ui/UiCloudFacade.h"

#include <QObject>
#include <QVariant>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Appended to the preferences path when an unreadable file is moved aside, with ".2" and onward
// added on clashes.
constexpr const char* kSetAsideSuffix = ".unreadable";
// The notification types the program shows.
const std::vector<int> kNotificationTypes = {1, 2, 3};

std::int64_t secondsOf(std::chrono::system_clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The services instance() is built with; setInstanceServices only takes effect if it runs before
// the first instance() call.
ApplicationManager::Services& instanceServices()
{
    static ApplicationManager::Services services;
    return services;
}

} // namespace

// The services this manager made because none were given.
struct ApplicationManager::Owned {
    // The cloud_, firmwareUpdates_ and programIcons_ fallbacks and the command line's defaults
    // point into this struct, so they are valid only while owned_ lives.
    platform::PosixEventLog eventLog {[](char level, const std::string& line) { logMessage(level, "%s", line.c_str()); }};
    InstallerActions installer;
    NullUiCloudFacade cloud;
    NullFirmwareUpdatesFacade firmwareUpdates;
    platform::PosixProgramIconSource programIcons;
};

ApplicationManager& ApplicationManager::instance()
{
    // Built once, on the first call, from whatever instanceServices() held at that moment.
    static ApplicationManager manager(instanceServices());
    return manager;
}

void ApplicationManager::setInstanceServices(Services services)
{
    instanceServices() = std::move(services);
}

ApplicationManager::ApplicationManager()
    : ApplicationManager(Services {})
{
}

ApplicationManager::ApplicationManager(Services services)
    : owned_(std::make_unique<Owned>())
    , clock_(services.clock != nullptr ? services.clock : &platform::systemClock())
    , startTime_(secondsOf(clock_->now()))
    , preferences_(services.preferences != nullptr ? services.preferences : &PreferencesManager::instance())
    , settings_(services.settings != nullptr ? services.settings : &ApplicationSettings::instance())
    , cloud_(services.cloud != nullptr ? services.cloud : &owned_->cloud)
    , firmwareUpdates_(services.firmwareUpdates != nullptr ? services.firmwareUpdates : &owned_->firmwareUpdates)
    , programIcons_(services.programIcons != nullptr ? services.programIcons : &owned_->programIcons)
{
    devicesManager_ = std::make_shared<DevicesManager>(*this);
    // The IPC manager gets only a weak reference, so it never keeps the devices manager alive.
    ipcManager_ = std::make_shared<IPCManager>(std::weak_ptr<ConnectedDevicesReceiver>(devicesManager_), preferences_,
                                               services.ipc);
    commandLineManager_ = std::make_shared<CommandLineManager>(CommandLineManager::Services {
        preferences_,
        services.eventLog != nullptr ? services.eventLog : &owned_->eventLog,
        services.installer != nullptr ? services.installer : &owned_->installer,
    });
    // Built after the command line manager because it is given that manager.
    localizationManager_ = std::make_shared<LocalizationManager>(
        *settings_, *commandLineManager_,
        services.translationsFolder.isEmpty() ? QString::fromLatin1(LocalizationManager::kCatalogueFolder)
                                              : services.translationsFolder);

    if (services.folders != nullptr)
        initPathsAndKeyNames(*services.folders);
    else
        initPathsAndKeyNames();

    LogManager& log = services.log != nullptr ? *services.log : LogManager::instance();
    settings_->load();
    log.setLogDir(settings_->logDir());
    log.setEnabled(settings_->isLoggingEnabled());
}

ApplicationManager::~ApplicationManager()
{
    if (ipcManager_)
        ipcManager_->stop();
    authenticationManager_.reset();
    localizationManager_.reset();
    commandLineManager_.reset();
    ipcManager_.reset();
    // The localization manager is released before the command line manager it was built from. IPC
    // is stopped and released before the devices manager it reports to.
    devicesManager_.reset();
}

std::int64_t ApplicationManager::uptime() const
{
    // The start and now both come from clock_, so an injected clock that reads 1000 then 1065
    // gives 65.
    return secondsOf(clock_->now()) - startTime_;
}

bool ApplicationManager::setAsideUnreadableDefaultFile()
{
    const std::string path = defaultPreferencesPath();
    std::error_code ec;
    // Nothing to move counts as success. symlink_status counts a dangling link as present.
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec)))
        return true;
    std::string aside = path + kSetAsideSuffix;
    // The names tried are ".unreadable", ".unreadable.2" up to ".unreadable.1000". If the last is
    // taken too, n reaches 1001 and no name is left.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        if (n > 1000) {
            logMessage('W', "No free name to keep the unreadable preferences file %s", path.c_str());
            return false;
        }
        aside = path + kSetAsideSuffix + "." + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        logMessage('W', "Cannot keep the unreadable preferences file %s: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    logMessage('W', "Unreadable preferences file kept as %s", aside.c_str());
    return true;
}

bool ApplicationManager::init()
{
    // 1. Preferences: the user's own, else a first copy of the shared ones.
    if (preferences_ != nullptr && !preferences_->loadDirectory(userDataDir())
        && preferences_->loadDirectory(sharedDataDir())) {
        // The shared copy is saved only once the user's unreadable file has been moved aside, so
        // that file is never overwritten.
        if (setAsideUnreadableDefaultFile())
            preferences_->saveDefaultAndNotify();
        else
            logMessage('W', "The shared preferences are not saved over the user's file");
    }
    // 2. Cache.
    cloud_->initialiseCache();
    // 3. Sockets: ready without a library to start on this system.
    socketsStarted_ = true;
    // 4. IPC: the reader connects to the executive and keeps retrying.
    if (ipcManager_)
        ipcManager_->start();
    // 5. Devices: the catalogue, the executive's list, the firmware checks.
    if (devicesManager_)
        devicesManager_->start();
    // 6. Language.
    if (localizationManager_)
        localizationManager_->applyStartLanguage();
    // 7. HTTP, 8. sign-in, 9. update permissions.
    cloud_->initHttp();
    cloud_->createSignIn();
    cloud_->setUpdatePermissions(settings_->downloadPermission(), settings_->installPermission());
    // Always true here, since socketsStarted_ was just set.
    return socketsStarted_;
}

void ApplicationManager::onUiReady(QObject* controller)
{
    if (controller != nullptr)
        controller->setProperty("selectedTab", commandLineManager_->initialTab());

    if (!commandLineManager_->updateComplete() && settings_->checkForUpdatesPermission()) {
        cloud_->checkForSoftwareUpdates(settings_->versionString(), PlatformInfo::platformName().toStdString(),
                                        settings_->buildString(), false);
    }
    cloud_->autoLogin();

    // A one-bit mask of the platform type; type 2 gives 4.
    cloud_->setNotificationPlatformsFilter(1 << PlatformInfo::instance()->platformType());
    cloud_->setNotificationTypesFilter(kNotificationTypes);
    const int interval = settings_->checkForNotificationsInterval();
    // A positive interval also checks at once. The interval is passed on even when it is zero or
    // less.
    if (interval > 0)
        cloud_->checkNotificationsNow();
    cloud_->setNotificationCheckInterval(interval, false);
    cloud_->startNotifications();
}

void ApplicationManager::cleanup()
{
    if (ipcManager_)
        ipcManager_->stop();
    if (devicesManager_)
        devicesManager_->stop();
    // Unlike init, this touches neither the cloud nor the localization manager.
    socketsStarted_ = false;
}
