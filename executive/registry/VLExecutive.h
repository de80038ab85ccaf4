#pragma once
// The executive's central object: the registry of the devices the device layer opened, one
// reader thread per device with a channel of its own, the identifiers the configuration program
// addresses devices by, the connected-device list, routing of device commands, the device that
// sent the last mouse input, the reload of settings and preferences, and the executive's update
// check and notification toasts (VLExecutiveCloud.cpp).
//
// Registry keys are the lower-case channel path, "_" and the driver model code in decimal. A
// device's identifier is drawn when it is registered, except after a resume: a device registered
// again under the key it had when the resume dropped it takes back the identifier it had, so that
// a configuration program knows it for the same device (one unplugged and plugged in draws a new
// one). Those identifiers are kept for the resume's devices, and drawn for no other device, as
// long as nothing is deleted after a resume (31 s after the last one). No identifier is drawn
// twice in a run until every one has been handed out once, so a configuration program never takes
// a device plugged in for one that left.
//
// A removed device leaves the registry at once: its reader is asked to stop (its pending read is
// cancelled), it is taken out of every other device's links, and its channel is closed as soon
// as its reader has ended, so a rescan can open the same channel afresh; the reader's thread is
// joined at the next addition or removal after it ended. Only the deletion of the object waits:
// at least 11 s after the removal and 31 s after the last resume, once its reader has ended and
// no link list taken earlier holds it.
//
// Locks, always in this order: the registry lock (recursive: removals nest, and a removal
// broadcasts the list, which lists the devices on the same thread), a device's own locks, the
// active-device lock. Hooks and device operations called under the registry lock must not wait
// for another thread that takes it.

#include "cloud/notifications/NotificationInterface.h"
#include "common/ipc/ConnectedDeviceInfo.h"
#include "executive/registry/ConnectedDevicesBroadcaster.h"
#include "executive/registry/Device.h"
#include "executive/registry/IdentifierSource.h"
#include "executive/registry/OSCallbacks.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class ApplicationSettings;
class PreferencesManager;

namespace platform {
class Clock;
class Sleeper;
} // namespace platform

namespace VelmoraGeneric {

class ExecutiveCloud;
class WinNotificationInterface;

// What the executive uses; null or empty ones are the process's own.
struct ExecutiveServices {
    PreferencesManager* store = nullptr;     // PreferencesManager::instance()
    ApplicationSettings* settings = nullptr; // ApplicationSettings::instance()
    OSCallbacks* callbacks = nullptr;        // a table of its own, which opens no device
    ExecutiveCloud* cloud = nullptr;         // an ExecutiveCloudServices on the process's managers
    platform::Clock* clock = nullptr;        // the system clock (its steady time)
    IdentifierSource* identifiers = nullptr; // a RandomIdentifierSource of its own
    std::function<void()> initPaths;         // initPathsAndKeyNames
    std::function<std::string()> userDataDir; // userDataDir
    platform::Sleeper* updateWait = nullptr; // the update check's waits for the permission and
                                             // the interval: a system sleeper of its own
    platform::Sleeper* updatePoll = nullptr; // its 100 ms looks at a running check: the same
    WinNotificationInterface* toasts = nullptr; // none: every toast is refused
};

class VLExecutive final : public NotificationInterface {
public:
    static constexpr std::chrono::seconds kReapAfterRemoval {11};
    static constexpr std::chrono::seconds kReapAfterResume {31};
    // The notification filters the executive asks for: platform 0 (this system's family) and
    // the notification types it shows.
    static constexpr std::uint32_t kNotificationPlatforms = 1;
    static const std::vector<std::int32_t> kNotificationTypes;
    // The update check: the platform it names, its look at a running check, the longest single
    // wait, and the update toast's text.
    static constexpr const char* kUpdatePlatform = "Win";
    static constexpr std::chrono::milliseconds kUpdatePoll {100};
    static constexpr std::chrono::milliseconds kLongestUpdateWait {86'400'000};
    static constexpr const char* kUpdateToastText = "A new update is available. Do you want to update now?";
    // The title of the notification toasts of types 1002 and 1004.
    static constexpr const char* kImageToastTitle = "Velmora Labs";

    explicit VLExecutive(ExecutiveServices services = {});
    // Shuts down, joins every reader thread, closes and deletes every device.
    ~VLExecutive() override;
    VLExecutive(const VLExecutive&) = delete;
    VLExecutive& operator=(const VLExecutive&) = delete;

    // Start-up of the executive's services: data folders and key names, the settings file, the
    // cache, the HTTP client, the toasts, the notification worker and the update-check thread.
    void init();
    // The IPC server the device list goes to when devices change (none: nothing is sent).
    void setIpcServer(ConnectedDevicesBroadcaster* server) { ipcServer_.store(server); }

    // Registers the device of a channel: `index` 0 and no parent for a channel a scan or an
    // arrival found; the child's model code (never 0) and its (registered) parent for a device
    // reached through a receiver. `setUp`, when given, runs on the new device under the registry
    // lock once it is registered, before its profile and the list broadcast. Null when nothing
    // was added: shutting down, key or channel registered already, a child without a model code,
    // a parent that is not registered, or no device could be opened. The device returned is the
    // registry's: another thread may remove and delete it once the lock is released, so a caller
    // that is not the device's own reader sets it up through `setUp`.
    Device* addDevice(const std::string& path, std::uint32_t index, Device* parent,
                      const std::function<void(Device&)>& setUp = {});
    // Takes the device registered under `key` (any case) out of the registry, with the devices
    // it links; true when one was removed. The list is broadcast either way.
    bool removeDevice(const std::string& key);
    // After a resume from sleep: every device is removed (a rescan registers them again, each
    // under the identifier it had), and nothing is deleted for the next 31 s.
    void onResume();
    // Joins the readers of removed devices that have ended and deletes the removed devices whose
    // time has come (see above); the identifiers kept for a resume's devices go when its time
    // has. Called by addDevice and removeDevice.
    void reapRemovedDevices();

    // The list sent as IPC message 2, in key order: no device of family 0 and no secondary
    // collection; of two entries of one receiver model the second is listed, a single one last.
    std::vector<ConnectedDeviceInfo> connectedDevices();
    // Sends the device list through the IPC server, when there is one.
    void broadcastConnectedDevices();
    // Routes a device command (IPC message 5) to the device whose identifier is `deviceName` in
    // decimal; a Bluetooth device's command goes to its channel on the HID Bluetooth driver.
    void sendFirmwareCommand(const std::string& deviceName, const std::vector<std::uint8_t>& command);
    // The registered devices whose key holds every one of `keyParts` (case as given); none for
    // an empty list or a code of 0.
    std::vector<Device*> devicesMatchingKey(const std::vector<std::string>& keyParts, std::uint32_t driverModelCode);
    // The keys of the registered devices, in order.
    std::vector<std::string> registeredKeys();
    std::size_t deviceCount();

    // The driver model code of the device that sent the last mouse input (0 at start);
    // setActiveDevice tells whether it changed.
    bool setActiveDevice(std::uint32_t driverModelCode);
    std::uint32_t activeDevice();

    // Every registered device whose session another program held asks for it again
    // (Device::retrySession; nothing while shutting down). The foreground watcher calls it at
    // each look.
    void retryHeldSessions();
    // Every registered device takes the profile of that program (nothing while shutting down).
    void applyContextToAll(const std::string& windowTitle, const std::string& programPath);
    // Every registered device takes the all-programs profile (empty title and path), and the
    // count of such resets goes up once they have.
    void resetContextOfAll();
    // How often devices took the all-programs profile other than at the foreground watcher's
    // request (a device's first context, a reset): the watcher applies the program in front again
    // after each, so a program with its own profile keeps it.
    std::uint64_t contextResets() const { return contextResets_.load(); }
    // The key of the registered device without a parent whose channel is `path` (any case).
    std::optional<std::string> keyOfChannel(const std::string& path);
    // Reads the settings file again and hands the changes on: logging, the update check (woken
    // when it was switched on), the notification interval.
    void reloadSettings();
    // The notification service's news: after a merge with the cache, every unread notification
    // with a link becomes a toast of its type (an image type only once its image is there), and
    // those the kit accepted are marked read. Called on the service's threads.
    void notificationsUpdate(NotificationMap notifications, bool afterCacheSync) override;
    // The command line's "-d <folder>" and "-c <file>": the folders are loaded in order, then the
    // files in one call; both are remembered for reloadPreferences.
    void loadPreferencesFromArguments(const std::vector<std::string>& arguments);
    // What IPC message 3 asks for: the store is emptied and the user data folder loaded again
    // as one change, then the command line's folders and files, then every device takes the
    // profile again.
    void reloadPreferences();

    // Stops everything and closes every device; from then on nothing is added, removed or
    // listed. Then the notification worker stops, the update-check thread ends (at once, also
    // during a check) and the HTTP client ends. A second call does nothing.
    void shutdown();
    bool isShuttingDown() const { return shuttingDown_.load(); }

    // The registry lock, for callers that walk the devices (the window thread, the watcher).
    std::unique_lock<std::recursive_mutex> lockRegistry() { return std::unique_lock(registryMutex_); }
    PreferencesManager& store() { return *store_; }
    std::string userDataDirectory() const { return userDataDir_(); }
    ApplicationSettings& settings() { return *settings_; }

private:
    using SteadyTime = std::chrono::steady_clock::time_point;

    void deviceReaderLoop(std::string key, Device* device);
    // The update-check thread: while the permission is on, a check, then a wait for the interval.
    void updateCheckLoop();
    // One software update check; the update toast when a newer version exists.
    void runUpdateCheck();
    // The toast of one unread notification with a link; true when the kit accepted it.
    bool showNotificationToast(const NotificationModel& notification, const std::string& link);
    // Removes the entry under `key` only while it still names `device`.
    void removeIfCurrent(const std::string& key, Device* device);
    // A number that no registered device has, that is not kept for a resume's device and that
    // was not handed out before in this round.
    std::uint32_t drawIdentifier();
    bool identifierInUse(std::uint32_t id) const;
    bool isRegistered(const Device* device) const;
    // Takes `device` out of the links of every registered and removed device.
    void unlinkEverywhere(const Device* device);
    // Asks for the device's channel to be closed, once.
    void closeChannel(Device* device);
    // Closes the channels of removed devices on `path` whose readers have not ended yet.
    void closeStaleChannels(const std::string& path);
    void loadCommandLinePreferences();

    PreferencesManager* store_;
    ApplicationSettings* settings_;
    OSCallbacks ownCallbacks_;
    OSCallbacks* callbacks_;
    std::unique_ptr<ExecutiveCloud> ownCloud_;
    ExecutiveCloud* cloud_;
    WinNotificationInterface* toasts_;
    std::unique_ptr<platform::Sleeper> ownUpdateWait_;
    platform::Sleeper* updateWait_;
    std::unique_ptr<platform::Sleeper> ownUpdatePoll_;
    platform::Sleeper* updatePoll_;
    platform::Clock* clock_;
    std::unique_ptr<IdentifierSource> ownIdentifiers_;
    IdentifierSource* identifiers_;
    std::function<void()> initPaths_;
    std::function<std::string()> userDataDir_;

    // Guarded by registryMutex_.
    std::recursive_mutex registryMutex_;
    std::map<std::string, Device*> devices_;
    std::map<Device*, SteadyTime> removed_;
    std::map<Device*, std::thread> readers_;
    std::optional<SteadyTime> lastResume_;
    // The identifiers of the devices resumes dropped, by registry key, until each device is
    // registered again or the resumes' time has passed.
    std::map<std::string, std::uint32_t> resumeIdentifiers_;
    // The identifiers handed out in this round, by number, and how many. A round ends once every
    // number the source gives has been handed out; the next one starts with those in use.
    std::vector<bool> handedOut_;
    std::size_t handedOutCount_ = 0;
    std::atomic<bool> shuttingDown_ {false};
    std::atomic<std::uint64_t> contextResets_ {0};

    std::atomic<ConnectedDevicesBroadcaster*> ipcServer_ {nullptr};

    // Read and set by every mouse record: one atomic word, no lock on the report road.
    std::atomic<std::uint32_t> activeDevice_ {0};

    // The update-check thread runs while updateRunning_ is set (init to shutdown).
    std::thread updateThread_;
    std::atomic<bool> updateRunning_ {false};
    // Makes notificationsUpdate calls run one after the other.
    std::mutex notificationMutex_;

    // The command line's preference folders and files.
    std::mutex argumentsMutex_;
    std::vector<std::string> argumentFolders_;
    std::vector<std::string> argumentFiles_;
};

} // namespace VelmoraGeneric
