#include "executive/registry/VLExecutive.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/ApplicationSettings.h"
#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "executive/cloud/ExecutiveCloudServices.h"
#include "executive/cloud/WinNotificationInterface.h"
#include "platform/time/Clock.h"
#include "platform/time/Sleeper.h"

#include <algorithm>

namespace VelmoraGeneric {
namespace {

std::string toLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool isReceiverModel(std::int32_t model)
{
    return model == static_cast<std::int32_t>(DeviceModel::Receiver) ||
           model == static_cast<std::int32_t>(DeviceModel::ReceiverUSBC);
}

ConnectedDeviceInfo recordOf(const std::string& key, const Device& device)
{
    ConnectedDeviceInfo info(device.type.load(), device.model.load(), device.wired.load(),
                             std::to_string(device.identifier.load()), key, device.displayName());
    info.firmwareVersion = device.firmwareVersion.load();
    info.batteryLevel = device.batteryLevel.load();
    info.dpiLevel = device.dpiLevel.load();
    info.driverDeviceId = static_cast<std::int32_t>(device.driverModelCode.load());
    return info;
}

} // namespace

const std::vector<std::int32_t> VLExecutive::kNotificationTypes {1001, 1002, 1003, 1004, 1005};

VLExecutive::VLExecutive(ExecutiveServices services)
    : store_(services.store != nullptr ? services.store : &PreferencesManager::instance())
    , settings_(services.settings != nullptr ? services.settings : &ApplicationSettings::instance())
    , callbacks_(services.callbacks != nullptr ? services.callbacks : &ownCallbacks_)
    , ownCloud_(services.cloud != nullptr ? nullptr : std::make_unique<ExecutiveCloudServices>())
    , cloud_(services.cloud != nullptr ? services.cloud : ownCloud_.get())
    , toasts_(services.toasts)
    , ownUpdateWait_(services.updateWait != nullptr ? nullptr : std::make_unique<platform::SystemSleeper>())
    , updateWait_(services.updateWait != nullptr ? services.updateWait : ownUpdateWait_.get())
    , ownUpdatePoll_(services.updatePoll != nullptr ? nullptr : std::make_unique<platform::SystemSleeper>())
    , updatePoll_(services.updatePoll != nullptr ? services.updatePoll : ownUpdatePoll_.get())
    , clock_(services.clock != nullptr ? services.clock : &platform::systemClock())
    , ownIdentifiers_(services.identifiers != nullptr ? nullptr : std::make_unique<RandomIdentifierSource>())
    , identifiers_(services.identifiers != nullptr ? services.identifiers : ownIdentifiers_.get())
    , initPaths_(services.initPaths ? std::move(services.initPaths) : [] { initPathsAndKeyNames(); })
    , userDataDir_(services.userDataDir ? std::move(services.userDataDir) : [] { return userDataDir(); })
{
}

VLExecutive::~VLExecutive()
{
    shutdown();
    // Readers end once their channel is closed or their read cancelled; after shutdown they
    // take the registry lock no more.
    std::map<Device*, std::thread> readers;
    {
        std::lock_guard lock(registryMutex_);
        readers.swap(readers_);
    }
    for (auto& [device, thread] : readers)
        if (thread.joinable())
            thread.join();
    std::lock_guard lock(registryMutex_);
    for (auto& [key, device] : devices_) {
        closeChannel(device);
        delete device;
    }
    for (auto& [device, when] : removed_) {
        closeChannel(device);
        delete device;
    }
    devices_.clear();
    removed_.clear();
}

void VLExecutive::init()
{
    initPaths_();
    settings_->load();
    cloud_->initialiseCache();
    cloud_->startHttpClient();
    if (toasts_ != nullptr)
        toasts_->setUp();
    cloud_->startNotifications(kNotificationPlatforms, kNotificationTypes, settings_->checkForNotificationsInterval(),
                               *this);
    if (!updateThread_.joinable()) {
        updateRunning_ = true;
        updateThread_ = std::thread(&VLExecutive::updateCheckLoop, this);
    }
}

// --- Registry ---------------------------------------------------------------------------------

Device* VLExecutive::addDevice(const std::string& path, std::uint32_t index, Device* parent,
                               const std::function<void(Device&)>& setUp)
{
    // A child is known by its model code alone; without one it would be opened as its parent.
    if (parent != nullptr && index == 0)
        return nullptr;
    Device* device = nullptr;
    {
        std::lock_guard lock(registryMutex_);
        if (shuttingDown_)
            return nullptr;
        const std::string lowerPath = toLower(path);
        reapRemovedDevices();

        std::string key = lowerPath;
        if (index != 0)
            key += "_" + std::to_string(index);
        if (devices_.count(key) != 0)
            return nullptr;
        if (parent == nullptr) {
            // A second scan, or a late arrival, of a channel that is registered already.
            for (const auto& [k, d] : devices_)
                if (d->devicePath() == lowerPath)
                    return nullptr;
            closeStaleChannels(lowerPath);
        } else if (!isRegistered(parent)) {
            return nullptr;
        }

        std::uint32_t code = index;
        device = callbacks_->createDevice ? callbacks_->createDevice(lowerPath, code, parent) : nullptr;
        if (device == nullptr)
            return nullptr;

        if (index == 0)
            key += "_" + std::to_string(code);
        // Back after a resume under its key: the identifier it had.
        const auto kept = resumeIdentifiers_.find(key);
        device->identifier = kept != resumeIdentifiers_.end() ? kept->second : drawIdentifier();
        if (devices_.count(key) != 0) {
            // Opened twice under another path spelling: closed at once, deleted by reaping
            // once no link list taken meanwhile holds it.
            unlinkEverywhere(device);
            closeChannel(device);
            removed_[device] = clock_->steadyNow();
            return nullptr;
        }
        devices_[key] = device;
        if (kept != resumeIdentifiers_.end())
            resumeIdentifiers_.erase(kept);
        if (setUp)
            setUp(*device);
        if (callbacks_->deviceAdded)
            callbacks_->deviceAdded(lowerPath);

        if (parent != nullptr) {
            device->applyContext(*store_, {}, {});
            ++contextResets_;
        } else {
            device->runningFlag = true;
            readers_[device] = std::thread(&VLExecutive::deviceReaderLoop, this, key, device);
        }
    }
    broadcastConnectedDevices();
    return device;
}

bool VLExecutive::removeDevice(const std::string& key)
{
    if (shuttingDown_)
        return false;
    std::unique_lock lock(registryMutex_);
    reapRemovedDevices();
    const auto entry = devices_.find(toLower(key));
    if (entry == devices_.end()) {
        broadcastConnectedDevices();
        return false;
    }
    Device* device = entry->second;
    // Out of the registry first, so a link back to this device cannot remove it twice.
    devices_.erase(entry);
    if (removed_.count(device) == 0) {
        device->stopFlag = true;
        device->cancelPendingRead();
        removed_[device] = clock_->steadyNow();
    }
    unlinkEverywhere(device);
    // Nothing reads the channel of a device without a reader thread: close it now.
    if (readers_.count(device) == 0)
        closeChannel(device);
    device->removeLinkedChildren();
    if (callbacks_->deviceRemoved)
        callbacks_->deviceRemoved(key);
    lock.unlock();
    broadcastConnectedDevices();
    return true;
}

void VLExecutive::removeIfCurrent(const std::string& key, Device* device)
{
    if (shuttingDown_)
        return;
    std::lock_guard lock(registryMutex_);
    const auto entry = devices_.find(key);
    if (entry != devices_.end() && entry->second == device)
        removeDevice(key);
}

void VLExecutive::onResume()
{
    {
        std::lock_guard lock(registryMutex_);
        lastResume_ = clock_->steadyNow();
        for (const auto& [key, device] : devices_)
            resumeIdentifiers_[key] = device->identifier;
        for (const std::string& key : registeredKeys())
            removeDevice(key);
    }
    broadcastConnectedDevices();
}

void VLExecutive::reapRemovedDevices()
{
    std::lock_guard lock(registryMutex_);
    // A reader that has ended is joined at once, whatever the device's time: its thread's stack
    // and resources go now, not with the device (a machine that sleeps and wakes often may not
    // see a device deleted for a long time). A reader clears its running flag as its last step
    // and then takes no lock, so the join is short; the calling reader's own flag is still set.
    for (auto reader = readers_.begin(); reader != readers_.end();) {
        if (removed_.count(reader->first) == 0 || reader->first->runningFlag) {
            ++reader;
            continue;
        }
        if (reader->second.joinable())
            reader->second.join();
        reader = readers_.erase(reader);
    }
    const SteadyTime now = clock_->steadyNow();
    if (lastResume_ && now - *lastResume_ < kReapAfterResume)
        return;
    resumeIdentifiers_.clear();
    for (auto it = removed_.begin(); it != removed_.end();) {
        Device* device = it->first;
        // A device whose reader still runs cannot be this thread's own to join, and one that a
        // link list still holds may yet be used through it.
        if (now - it->second < kReapAfterRemoval || device->runningFlag || device->isPinned()) {
            ++it;
            continue;
        }
        const auto reader = readers_.find(device);
        if (reader != readers_.end()) {
            if (reader->second.joinable())
                reader->second.join();
            readers_.erase(reader);
        }
        closeChannel(device);
        delete device;
        it = removed_.erase(it);
    }
}

void VLExecutive::deviceReaderLoop(std::string key, Device* device)
{
    device->applyContext(*store_, {}, {});
    ++contextResets_;
    while (!shuttingDown_ && !device->stopFlag) {
        DeviceReport report {};
        if (!callbacks_->readDeviceReport || !callbacks_->readDeviceReport(*device, report))
            break;
        if (device->stopFlag)
            break;
        device->processReport(report);
    }
    // The channel is closed before the entry goes, so a rescan never opens it while this
    // handle is still open.
    closeChannel(device);
    removeIfCurrent(key, device);
    device->runningFlag = false;
}

bool VLExecutive::identifierInUse(std::uint32_t id) const
{
    return std::any_of(devices_.begin(), devices_.end(),
                       [&](const auto& entry) { return entry.second->identifier == id; }) ||
           std::any_of(resumeIdentifiers_.begin(), resumeIdentifiers_.end(),
                       [&](const auto& entry) { return entry.second == id; });
}

std::uint32_t VLExecutive::drawIdentifier()
{
    const std::size_t highest = identifiers_->highest();
    if (handedOut_.size() != highest + 1 || handedOutCount_ >= highest) {
        // Every number has been handed out once (or this is the first draw): a new round, in which
        // only the identifiers in use are taken.
        handedOut_.assign(highest + 1, false);
        handedOutCount_ = 0;
        for (std::uint32_t id = 1; id <= highest; ++id) {
            if (identifierInUse(id)) {
                handedOut_[id] = true;
                ++handedOutCount_;
            }
        }
    }
    for (;;) {
        if (shuttingDown_)
            return 0;
        const std::uint32_t id = identifiers_->draw();
        if (id == 0 || id > highest || handedOut_[id] || identifierInUse(id))
            continue;
        handedOut_[id] = true;
        ++handedOutCount_;
        return id;
    }
}

bool VLExecutive::isRegistered(const Device* device) const
{
    return std::any_of(devices_.begin(), devices_.end(), [&](const auto& entry) { return entry.second == device; });
}

void VLExecutive::unlinkEverywhere(const Device* device)
{
    for (auto& [key, other] : devices_)
        other->unlink(device);
    for (auto& [other, when] : removed_)
        if (other != device)
            other->unlink(device);
}

void VLExecutive::closeChannel(Device* device)
{
    if (!device->closeRequested_.exchange(true) && callbacks_->closeDevice)
        callbacks_->closeDevice(device);
}

void VLExecutive::closeStaleChannels(const std::string& path)
{
    for (auto& [device, when] : removed_) {
        if (device->closeRequested_ || device->devicePath() != path)
            continue;
        logMessage('W', "The reader of a removed device on %s has not ended; its channel is closed before the "
                        "channel is opened again\n",
                   path.c_str());
        closeChannel(device);
    }
}

// --- Lists and look-ups -------------------------------------------------------------------------

std::vector<ConnectedDeviceInfo> VLExecutive::connectedDevices()
{
    std::lock_guard lock(registryMutex_);
    std::vector<ConnectedDeviceInfo> list;
    if (shuttingDown_)
        return list;
    // Of the entries of one receiver model, the first, third, ... are held back and the second,
    // fourth, ... listed: a receiver registered as two entries is listed once. A model seen
    // exactly once is listed at the end.
    struct Receivers {
        int seen = 0;
        const std::pair<const std::string, Device*>* heldBack = nullptr;
    };
    std::map<std::int32_t, Receivers> receivers;
    for (const auto& entry : devices_) {
        const Device& device = *entry.second;
        if (device.type == 0 || device.secondary)
            continue;
        const std::int32_t model = device.model;
        if (isReceiverModel(model)) {
            Receivers& r = receivers[model];
            if (++r.seen % 2 == 1) {
                r.heldBack = &entry;
                continue;
            }
        }
        list.push_back(recordOf(entry.first, device));
    }
    for (const auto& [model, r] : receivers) // Receiver (14) before ReceiverUSBC (15)
        if (r.seen == 1)
            list.push_back(recordOf(r.heldBack->first, *r.heldBack->second));
    return list;
}

void VLExecutive::broadcastConnectedDevices()
{
    if (ConnectedDevicesBroadcaster* server = ipcServer_.load())
        server->broadcastConnectedDevices();
}

void VLExecutive::sendFirmwareCommand(const std::string& deviceName, const std::vector<std::uint8_t>& command)
{
    if (deviceName.empty() || command.empty())
        return;
    std::lock_guard lock(registryMutex_);
    if (shuttingDown_)
        return;
    const auto named = std::find_if(devices_.begin(), devices_.end(), [&](const auto& entry) {
        return entry.second->type != 0 && std::to_string(entry.second->identifier.load()) == deviceName;
    });
    if (named == devices_.end())
        return;
    Device* target = named->second;
    if (target->bluetooth) {
        // A Bluetooth device takes commands through its channel on the HID Bluetooth driver.
        const std::uint32_t code = target->driverModelCode;
        const auto hid = std::find_if(devices_.begin(), devices_.end(), [&](const auto& entry) {
            return code != 0 && entry.second->type != 0 && entry.second->hidBluetooth &&
                   entry.second->driverModelCode == code;
        });
        if (hid == devices_.end())
            return;
        target = hid->second;
    }
    target->sendDeviceCommand(command);
}

std::vector<Device*> VLExecutive::devicesMatchingKey(const std::vector<std::string>& keyParts,
                                                     std::uint32_t driverModelCode)
{
    std::vector<Device*> found;
    if (keyParts.empty() || driverModelCode == 0)
        return found;
    std::lock_guard lock(registryMutex_);
    for (const auto& entry : devices_) {
        const std::string& key = entry.first;
        const bool all = std::all_of(keyParts.begin(), keyParts.end(),
                                     [&](const std::string& part) { return key.find(part) != std::string::npos; });
        if (all)
            found.push_back(entry.second);
    }
    return found;
}

std::vector<std::string> VLExecutive::registeredKeys()
{
    std::lock_guard lock(registryMutex_);
    std::vector<std::string> keys;
    keys.reserve(devices_.size());
    for (const auto& [key, device] : devices_)
        keys.push_back(key);
    return keys;
}

std::size_t VLExecutive::deviceCount()
{
    std::lock_guard lock(registryMutex_);
    return devices_.size();
}

bool VLExecutive::setActiveDevice(std::uint32_t driverModelCode)
{
    return activeDevice_.exchange(driverModelCode) != driverModelCode;
}

std::uint32_t VLExecutive::activeDevice()
{
    return activeDevice_.load();
}

// --- Settings and preferences -----------------------------------------------------------------

void VLExecutive::applyContextToAll(const std::string& windowTitle, const std::string& programPath)
{
    std::lock_guard lock(registryMutex_);
    if (shuttingDown_)
        return;
    for (const auto& [key, device] : devices_)
        device->applyContext(*store_, windowTitle, programPath);
}

void VLExecutive::retryHeldSessions()
{
    std::lock_guard lock(registryMutex_);
    if (shuttingDown_)
        return;
    for (const auto& [key, device] : devices_)
        if (device->sessionHeldElsewhere())
            device->retrySession();
}

void VLExecutive::resetContextOfAll()
{
    std::lock_guard lock(registryMutex_);
    applyContextToAll({}, {});
    ++contextResets_;
}

std::optional<std::string> VLExecutive::keyOfChannel(const std::string& path)
{
    const std::string lowerPath = toLower(path);
    std::lock_guard lock(registryMutex_);
    for (const auto& [key, device] : devices_)
        if (!device->hasParent() && device->devicePath() == lowerPath)
            return key;
    return std::nullopt;
}

void VLExecutive::loadPreferencesFromArguments(const std::vector<std::string>& arguments)
{
    {
        std::lock_guard lock(argumentsMutex_);
        for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
            if (arguments[i] == "-d")
                argumentFolders_.push_back(arguments[++i]);
            else if (arguments[i] == "-c")
                argumentFiles_.push_back(arguments[++i]);
        }
    }
    loadCommandLinePreferences();
}

void VLExecutive::loadCommandLinePreferences()
{
    std::vector<std::string> folders;
    std::vector<std::string> files;
    {
        std::lock_guard lock(argumentsMutex_);
        folders = argumentFolders_;
        files = argumentFiles_;
    }
    for (const std::string& folder : folders)
        store_->loadDirectory(folder);
    if (!files.empty())
        store_->loadFiles(files);
}

void VLExecutive::reloadPreferences()
{
    store_->reloadDirectory(userDataDir_());
    loadCommandLinePreferences();
    resetContextOfAll();
}

void VLExecutive::shutdown()
{
    {
        std::lock_guard lock(registryMutex_);
        if (shuttingDown_.exchange(true))
            return;
        // Closing ends the readers' reads; they then end without touching the registry.
        for (const auto& [key, device] : devices_)
            closeChannel(device);
    }
    // The notification worker first, then the update check (which leaves a running check at
    // once), then the HTTP client, whose requests the two may still have running.
    cloud_->stopNotifications();
    updateRunning_ = false;
    updateWait_->wake();
    updatePoll_->wake();
    if (updateThread_.joinable())
        updateThread_.join();
    cloud_->stopHttpClient();
}

} // namespace VelmoraGeneric
