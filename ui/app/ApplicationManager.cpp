/*
 * Implements the manager's construction, cloud wiring, start-up and shutdown. The constructor
 * takes each service from the given Services or falls back to a process singleton or an object
 * held in Owned. It then builds the devices, IPC, command-line and localization managers in the
 * order their dependencies need. wireCloudServices links the authentication, request and sync
 * managers to one another, and the destructor undoes those links before releasing the managers.
 * init, onUiReady and cleanup then drive the services through start-up and shutdown, using only
 * the members that construction set.
 */
#include "ui/app/ApplicationManager.h"

#include "cloud/auth/AuthenticationManager.h"
#include "cloud/cache/CacheManager.h"
#include "cloud/http/HttpRequestManager.h"
#include "cloud/notifications/NotificationManager.h"
#include "cloud/sync/ConfigSyncManager.h"
#include "cloud/sync/PreferencesSender.h"
#include "cloud/updates/UpdatesManager.h"
#include "common/ipc/IPCManager.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/ApplicationSettings.h"
#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "platform/time/Clock.h"
#include "platform/desktop/EventLog.h"
#include "platform/files/KnownFolders.h"
#include "platform/desktop/ProgramIconSource.h"
#include "ui/app/CommandLineManager.h"
#include "ui/devices/DevicesManager.h"
#include "ui/devices/FirmwareUpdatesFacade.h"
#include "ui/installer/InstallerActions.h"
#include "ui/app/LocalizationManager.h"
#include "ui/qml/PlatformInfo.h"

#include <QObject>
#include <QVariant>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Appended to the default preferences path when that file is set aside; further collisions add
// ".2", ".3" and so on after it.
constexpr const char* kSetAsideSuffix = ".unreadable";
// The notification types the program shows.
const std::vector<int> kNotificationTypes = {1, 2, 3};

// duration_cast truncates toward zero, so start time and uptime are whole seconds since the
// clock's epoch.
std::int64_t secondsOf(std::chrono::system_clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

ApplicationManager::Services& instanceServices()
{
    // A function-local static, built on first call. instance() copies it by value into its
    // manager, so setInstanceServices after the first instance() changes nothing the manager uses.
    static ApplicationManager::Services services;
    return services;
}

// The configuration sync's applied preferences go to the executive as the whole preferences.
class IpcPreferencesSender final : public PreferencesSender {
public:
    // A weak pointer does not keep the IPC manager alive. Once the manager's ipcManager_ is
    // released, lock() fails and a sync's send is dropped.
    explicit IpcPreferencesSender(std::weak_ptr<IPCManager> ipc) : ipc_(std::move(ipc)) {}
    // Any thread: the IPC manager's senders are.
    void sendPreferences() override
    {
        if (const auto ipc = ipc_.lock())
            ipc->sendPreferences();
    }

private:
    std::weak_ptr<IPCManager> ipc_;
};

} // namespace

// The services this manager made because none were given.
struct ApplicationManager::Owned {
    // Forwards each event-log line to logMessage with its level character.
    platform::PosixEventLog eventLog {[](char level, const std::string& line) { logMessage(level, "%s", line.c_str()); }};
    InstallerActions installer;
    NullFirmwareUpdatesFacade noFirmwareUpdates;
    // Made only when no FirmwareUpdatesFacade was given and the cloud services include an updates
    // manager.
    std::unique_ptr<UpdatesManagerFirmwareUpdates> firmwareUpdates;
    std::unique_ptr<IpcPreferencesSender> preferencesSender;
    platform::PosixProgramIconSource programIcons;
};

// Each pointer is the manager's process-wide instance; signIn is left default-constructed here.
ApplicationManager::CloudServices ApplicationManager::processCloudServices()
{
    CloudServices cloud;
    cloud.requests = &HttpRequestManager::instance();
    cloud.cache = &CacheManager::instance();
    cloud.authentication = &AuthenticationManager::instance();
    cloud.updates = &UpdatesManager::instance();
    cloud.notifications = &NotificationManager::instance();
    cloud.configSync = &ConfigSyncManager::instance();
    return cloud;
}

ApplicationManager& ApplicationManager::instance()
{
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

// Members initialise in declaration order. owned_ comes first, so the addresses of
// owned_->noFirmwareUpdates and owned_->programIcons are valid, and clock_ precedes startTime_,
// which reads it.
ApplicationManager::ApplicationManager(Services services)
    : owned_(std::make_unique<Owned>())
    , clock_(services.clock != nullptr ? services.clock : &platform::systemClock())
    , startTime_(secondsOf(clock_->now()))
    , preferences_(services.preferences != nullptr ? services.preferences : &PreferencesManager::instance())
    , settings_(services.settings != nullptr ? services.settings : &ApplicationSettings::instance())
    , firmwareUpdates_(&owned_->noFirmwareUpdates)
    , programIcons_(services.programIcons != nullptr ? services.programIcons : &owned_->programIcons)
{
    // Created before the IPC manager, which receives a weak pointer to it as the receiver of the
    // executive's device lists.
    devicesManager_ = std::make_shared<DevicesManager>(*this);
    ipcManager_ = std::make_shared<IPCManager>(std::weak_ptr<ConnectedDevicesReceiver>(devicesManager_), preferences_,
                                               services.ipc);
    commandLineManager_ = std::make_shared<CommandLineManager>(CommandLineManager::Services {
        preferences_,
        services.eventLog != nullptr ? services.eventLog : &owned_->eventLog,
        services.installer != nullptr ? services.installer : &owned_->installer,
    });
    // Needs the settings and the command-line manager, so it comes after both.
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

    // The cloud functor is called only after settings_->load(). With no functor every cloud_
    // pointer stays null, and wireCloudServices does nothing.
    if (services.cloud)
        cloud_ = services.cloud();
    wireCloudServices();
    // Without a given facade or an updates manager, firmwareUpdates_ keeps pointing at the null
    // facade in Owned.
    if (services.firmwareUpdates != nullptr) {
        firmwareUpdates_ = services.firmwareUpdates;
    } else if (cloud_.updates != nullptr) {
        owned_->firmwareUpdates = std::make_unique<UpdatesManagerFirmwareUpdates>(*cloud_.updates);
        firmwareUpdates_ = owned_->firmwareUpdates.get();
    }
}

void ApplicationManager::wireCloudServices()
{
    if (cloud_.authentication != nullptr) {
        // The no-op deleter stops the last shared_ptr copy from deleting the process's
        // authentication singleton.
        authenticationManager_ = std::shared_ptr<AuthenticationManager>(cloud_.authentication, [](AuthenticationManager*) {});
        if (cloud_.requests != nullptr)
            cloud_.requests->setAccessTokenProvider(cloud_.authentication);
        SignInSettings signIn = cloud_.signIn;
        // Only the parts the caller left unset are filled; a given request manager or window
        // callback is kept.
        if (signIn.requests == nullptr)
            signIn.requests = cloud_.requests;
        if (!signIn.showAppWindow)
            signIn.showAppWindow = &PlatformInfo::showAppWindow;
        cloud_.authentication->setSignInSettings(std::move(signIn));
    }
    if (cloud_.configSync != nullptr) {
        cloud_.configSync->setAccessTokenProvider(cloud_.authentication);
        // The sender lives in Owned. The destructor clears the sync manager's pointer to it before
        // Owned is destroyed after the destructor body.
        owned_->preferencesSender = std::make_unique<IpcPreferencesSender>(ipcManager_);
        cloud_.configSync->setPreferencesSender(owned_->preferencesSender.get());
    }
}

ApplicationManager::~ApplicationManager()
{
    // Unhooks before the members go, because the cloud singletons may outlive this manager and
    // would otherwise call into freed objects.
    if (cloud_.configSync != nullptr) {
        cloud_.configSync->setPreferencesSender(nullptr);
        cloud_.configSync->setAccessTokenProvider(nullptr);
    }
    // Cleared only in the case where wireCloudServices set it, which needs both managers present.
    if (cloud_.requests != nullptr && cloud_.authentication != nullptr)
        cloud_.requests->setAccessTokenProvider(nullptr);
    if (ipcManager_)
        ipcManager_->stop();
    // The managers are released in reverse order of their creation, with the devices manager going
    // last.
    authenticationManager_.reset();
    localizationManager_.reset();
    commandLineManager_.reset();
    ipcManager_.reset();
    devicesManager_.reset();
}

std::int64_t ApplicationManager::uptime() const
{
    // Worked example: a start at 1000 s and a now of 1065.9 s gives 1065 − 1000 = 65.
    return secondsOf(clock_->now()) - startTime_;
}

bool ApplicationManager::setAsideUnreadableDefaultFile()
{
    // With no path or no file, there is nothing to keep, so the result is true. symlink_status
    // counts a dangling link as present, and the link itself is renamed.
    const std::string path = defaultPreferencesPath();
    std::error_code ec;
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec)))
        return true;
    std::string aside = path + kSetAsideSuffix;
    // The names tried are ".unreadable", then ".unreadable.2" up to ".unreadable.1000". When that
    // last name is also taken, n reaches 1001 and the result is false.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        if (n > 1000) {
            logMessage('W', "No free name to keep the unreadable preferences file %s", path.c_str());
            return false;
        }
        aside = path + kSetAsideSuffix + "." + std::to_string(n);
    }
    // When the rename fails, the original file stays where it is and init does not save over it.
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
        // Reached only when the user's folder failed to load and the shared folder loaded. If
        // setting aside fails, the shared preferences stay loaded in memory but are not written to
        // the user's file.
        if (setAsideUnreadableDefaultFile())
            preferences_->saveDefaultAndNotify();
        else
            logMessage('W', "The shared preferences are not saved over the user's file");
    }
    // 2. Cache.
    if (cloud_.cache != nullptr)
        cloud_.cache->initialise();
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
    // 7. HTTP.
    if (cloud_.requests != nullptr)
        HttpRequestManager::initCurl();
    // 8. Sign-in: the sign-in object, with the settings construction gave the manager.
    if (cloud_.authentication != nullptr)
        cloud_.authentication->createOAuth();
    // 9. Update permissions.
    if (cloud_.updates != nullptr) {
        // Both permissions are pushed once here; later changes are not handed to the updates
        // manager by this file.
        cloud_.updates->setDownloadPermission(settings_->downloadPermission());
        cloud_.updates->setInstallPermission(settings_->installPermission());
    }
    // socketsStarted_ was set unconditionally at step 3, so this always returns true.
    return socketsStarted_;
}

void ApplicationManager::onUiReady(QObject* controller)
{
    // selectedTab is set as a Qt property by name. commandLineManager_ is always made by the
    // constructor, so it is not checked.
    if (controller != nullptr)
        controller->setProperty("selectedTab", commandLineManager_->initialTab());

    if (cloud_.updates != nullptr && !commandLineManager_->updateComplete()
        && settings_->checkForUpdatesPermission()) {
        cloud_.updates->checkForSoftwareUpdates(settings_->versionString(), PlatformInfo::platformName().toStdString(),
                                                settings_->buildString(), false);
    }
    if (cloud_.authentication != nullptr)
        cloud_.authentication->autoLogin();

    if (NotificationManager* notifications = cloud_.notifications) {
        // A bit mask with the platform type as the bit number; for example, type 2 gives 4.
        notifications->setPlatformsFilter(1 << PlatformInfo::instance()->platformType());
        notifications->setTypesFilter(kNotificationTypes);
        const int interval = settings_->checkForNotificationsInterval();
        // An interval of 0 skips the immediate check, but the worker is still given 0 and started.
        if (interval > 0)
            notifications->updateNow();
        notifications->setCheckInterval(interval, false);
        notifications->start();
    }
}

void ApplicationManager::cleanup()
{
    // The notification worker starts requests: it stops first.
    if (cloud_.notifications != nullptr)
        cloud_.notifications->stop();
    // The IPC reader and the devices stop before the requests are shut down, so neither starts new
    // work while the requests end.
    if (ipcManager_)
        ipcManager_->stop();
    if (devicesManager_)
        devicesManager_->stop();
    // Last: the running requests end, and their reports reach the procedures and managers while
    // they are all still there.
    if (cloud_.requests != nullptr)
        cloud_.requests->shutdown();
    // After cleanup, the manager no longer reports its sockets as started.
    socketsStarted_ = false;
}
