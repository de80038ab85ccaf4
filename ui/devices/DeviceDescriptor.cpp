/*
 * Implements the device record: identity fixed at construction, reported numbers in atomic fields,
 * and settings, actions and firmware update texts behind a recursive mutex. Setting edits go out
 * through the preferences store and then the IPC manager, and the local copy changes only when the
 * store's notification reloads it. Firmware offers are kept only while newer than the reported
 * version. Each signalling public method wraps a private one that only changes data, so a caller
 * holding its own lock can signal after releasing it.
 */
#include "ui/devices/DeviceDescriptor.h"

#include "cloud/updates/DeviceFirmware.h"
#include "common/catalogue/DeviceCatalogue.h"
#include "common/ipc/IPCManager.h"
#include "common/preferences/PreferencesManager.h"
#include "common/util/Utilities.h"
#include "platform/time/Clock.h"
#include "ui/app/ApplicationManager.h"

#include <QThread>
#include <chrono>
#include <cstdio>
#include <utility>

namespace {

// Both bounds are inclusive: 0 and 100 pass, -1 and 101 do not.
bool isPercent(int value)
{
    return value >= 0 && value <= 100;
}

// Deletes a QObject on its own thread.
void deleteOnOwnThread(QObject* object)
{
    // A descriptor released on another thread is handed to its own thread's event loop, so its
    // deletion waits until that loop runs.
    if (object->thread() == QThread::currentThread())
        delete object;
    else
        object->deleteLater();
}

} // namespace

DeviceDescriptor::DeviceDescriptor(int type, int model, bool isWired, std::string uuid, bool isRealDevice,
                                   QObject* parent, ApplicationManager* app)
    : QObject(parent)
    , type_(type)
    , model_(model)
    , isWired_(isWired)
    , uuid_(std::move(uuid))
    , isRealDevice_(isRealDevice)
    , app_(app)
{
}

DeviceDescriptor::~DeviceDescriptor()
{
    // Exchanging to null means the store is left only if subscribeToPreferences registered with
    // it, and never twice.
    if (PreferencesManager* store = subscribedTo_.exchange(nullptr))
        store->unsubscribe(this);
}

std::shared_ptr<DeviceDescriptor> DeviceDescriptor::create(int type, int model, bool isWired, std::string uuid,
                                                           bool isRealDevice, ApplicationManager* app)
{
    // With no QObject parent, the custom deleter is the only owner-side deletion, run when the
    // last shared pointer goes.
    return std::shared_ptr<DeviceDescriptor>(
        new DeviceDescriptor(type, model, isWired, std::move(uuid), isRealDevice, nullptr, app), deleteOnOwnThread);
}

ApplicationManager& DeviceDescriptor::app() const
{
    // A null manager falls back to the process-wide one, looked up on each call.
    return app_ != nullptr ? *app_ : ApplicationManager::instance();
}

std::time_t DeviceDescriptor::now() const
{
    // Time comes from the application's clock, converted to a time_t.
    return std::chrono::system_clock::to_time_t(app().clock().now());
}

bool DeviceDescriptor::hasValidType() const
{
    return isValidDeviceType(type_);
}

// --- Reports ------------------------------------------------------------------------------------

bool DeviceDescriptor::takeReport(const ConnectedDeviceInfo& info)
{
    bool changed = false;
    // The exchange always writes the new value and returns the old one, so every field is
    // overwritten even when unchanged, and `changed` collects any difference.
    auto take = [&changed](std::atomic<std::int32_t>& field, std::int32_t value) {
        const bool differs = field.exchange(value) != value;
        changed = changed || differs;
        return differs;
    };
    take(dpiLevel_, info.dpiLevel);
    take(batteryLevel_, info.batteryLevel);
    // Stamped only when the version changes to a positive value: 0 to 0x0105 stamps it, 0x0105 to
    // 0 does not.
    if (take(firmwareVersion_, info.firmwareVersion) && info.firmwareVersion > 0)
        firmwareSetTime_ = now();
    take(productId_, productIdForDriverDeviceId(static_cast<std::uint32_t>(info.driverDeviceId)));
    return changed;
}

bool DeviceDescriptor::updateFromConnectedDevice(const ConnectedDeviceInfo& info)
{
    // A report identical to the held values emits nothing.
    if (!takeReport(info))
        return false;
    emit deviceInfoUpdated();
    return true;
}

// --- Settings -----------------------------------------------------------------------------------

template <typename Value>
Value DeviceDescriptor::readSetting(Value (SettingPreference::*get)() const) const
{
    // The value is returned by copy, so nothing refers into settings_ after the lock is released.
    std::lock_guard lock(mutex_);
    return (settings_.*get)();
}

int DeviceDescriptor::getScrollSpeed() const
{
    return readSetting(&SettingPreference::getScrollSpeed);
}

int DeviceDescriptor::getSensitivity() const
{
    return readSetting(&SettingPreference::getSensitivity);
}

int DeviceDescriptor::getAcceleration() const
{
    return readSetting(&SettingPreference::getAcceleration);
}

bool DeviceDescriptor::getInvertScroll() const
{
    return readSetting(&SettingPreference::getInvertScroll);
}

int DeviceDescriptor::getCursorDrift() const
{
    return readSetting(&SettingPreference::getCursorDrift);
}

template <typename Value>
void DeviceDescriptor::changeSetting(Value (SettingPreference::*get)() const, void (SettingPreference::*set)(Value),
                                     Value value)
{
    SettingPreference old;
    {
        std::lock_guard lock(mutex_);
        // Only the copy is taken under the lock; the comparison and the store call run without it.
        old = settings_;
    }
    // An unchanged value returns before any store or IPC call.
    if ((old.*get)() == value)
        return;
    // This model's own record, even when the one in force is a family's, every device's or the
    // built-in default.
    SettingPreference updated = old;
    (updated.*set)(value);
    // These four marks make the record this model's own rather than a shared default.
    updated.setBuiltInDefault(false);
    updated.setGlobal(false);
    updated.setDeviceModel(model_);
    updated.setDeviceType(type_);

    // Outside the lock: the store notifies its subscribers, this one included, on this thread.
    PreferencesManager* store = app().preferencesManager();
    if (store == nullptr || !store->updateSetting(old, updated, true))
        return; // refused, or stored but not saved: the executive would read the old file
    // Without an IPC manager the change stays stored but is not sent.
    if (const std::shared_ptr<IPCManager> ipc = app().ipcManager())
        ipc->sendPreferences();
}

void DeviceDescriptor::setScrollSpeed(int value)
{
    if (isPercent(value))
        changeSetting(&SettingPreference::getScrollSpeed, &SettingPreference::setScrollSpeed, value);
}

void DeviceDescriptor::setSensitivity(int value)
{
    if (isPercent(value))
        changeSetting(&SettingPreference::getSensitivity, &SettingPreference::setSensitivity, value);
}

void DeviceDescriptor::setAcceleration(int value)
{
    if (isPercent(value))
        changeSetting(&SettingPreference::getAcceleration, &SettingPreference::setAcceleration, value);
}

void DeviceDescriptor::setCursorDrift(int value)
{
    // Drift takes the inclusive range CursorDriftOff to CursorDriftImmediate.
    if (value >= CursorDriftOff && value <= CursorDriftImmediate)
        changeSetting(&SettingPreference::getCursorDrift, &SettingPreference::setCursorDrift, value);
}

void DeviceDescriptor::setInvertScroll(bool value)
{
    changeSetting(&SettingPreference::getInvertScroll, &SettingPreference::setInvertScroll, value);
}

void DeviceDescriptor::subscribeToPreferences()
{
    PreferencesManager* store = app().preferencesManager();
    if (store == nullptr)
        return;
    PreferencesManager* none = nullptr;
    // Succeeds only while no store is held, so repeated calls subscribe once.
    if (subscribedTo_.compare_exchange_strong(none, store))
        store->subscribe(this);
}

void DeviceDescriptor::onPreferencesUpdated()
{
    if (PreferencesManager* store = app().preferencesManager()) {
        // Both store queries run before the lock is taken, which is then held only for the swap.
        SettingPreference settings = store->getSettingsFor(type_, model_);
        // A model without buttons (a receiver) has no actions; the store would log every reload
        // as an unsupported model.
        ActionsByProgram actions;
        if (!buttonsOfModel(static_cast<DeviceModel>(model_)).empty())
            actions = store->getActionsByProgram(model_);
        std::lock_guard lock(mutex_);
        settings_ = std::move(settings);
        actionsByProgram_ = std::move(actions);
    }
    // Emitted even without a store, when nothing was reloaded.
    emit prefsUpdate();
}

DeviceDescriptor::ButtonActions DeviceDescriptor::actionsForProgram(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    // A program without its own entry falls back to the "" entry; the map found is returned as a
    // copy.
    auto it = actionsByProgram_.find(path);
    if (it == actionsByProgram_.end())
        it = actionsByProgram_.find(std::string());
    return it != actionsByProgram_.end() ? it->second : ButtonActions {};
}

// --- Firmware -----------------------------------------------------------------------------------

std::string DeviceDescriptor::firmwareVersionText() const
{
    // One atomic read, so both parts come from the same version. The major part is bits 8 to 15
    // and the minor part is the low byte, so 0x010A gives "1.10".
    const int version = firmwareVersion_;
    if (version <= 0)
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d", (version >> 8) & 0xFF, version & 0xFF);
    return text;
}

bool DeviceDescriptor::isNewerThanDevice(const std::string& version) const
{
    // With the device's version unknown, any stored update counts as newer.
    if (firmwareUnknown_)
        return true;
    // No reported version and not marked unknown means nothing is newer.
    return firmwareVersion_ > 0 && compareVersions(firmwareVersionText(), version) < 0;
}

bool DeviceDescriptor::isFirmwareUpdateAvailable() const
{
    std::lock_guard lock(mutex_);
    // isNewerThanDevice takes no lock, so calling it here under mutex_ is fine.
    return !firmwareUpdateVersion_.empty() && !firmwareUpdateFilePath_.empty()
        && isNewerThanDevice(firmwareUpdateVersion_);
}

QString DeviceDescriptor::firmwareUpdateVersion() const
{
    std::lock_guard lock(mutex_);
    if (firmwareUpdateVersion_.empty() || firmwareUpdateFilePath_.empty())
        return {};
    return QString::fromStdString(firmwareUpdateVersion_);
}

QString DeviceDescriptor::firmwareUpdateFilePath() const
{
    std::lock_guard lock(mutex_);
    if (firmwareUpdateVersion_.empty() || firmwareUpdateFilePath_.empty())
        return {};
    return QString::fromStdString(firmwareUpdateFilePath_);
}

bool DeviceDescriptor::storeFirmwareInfo(const DeviceFirmwareInfo& info)
{
    // When the entry is not newer, both strings become empty and the stored update is cleared. For
    // example, a device at 1.5 given 1.4 clears it.
    const bool newer = isNewerThanDevice(info.version);
    const std::string& version = newer ? info.version : std::string();
    const std::string& path = newer ? info.localPath : std::string();
    std::lock_guard lock(mutex_);
    // An unchanged pair reports false, so no signal follows.
    if (version == firmwareUpdateVersion_ && path == firmwareUpdateFilePath_)
        return false;
    firmwareUpdateVersion_ = version;
    firmwareUpdateFilePath_ = path;
    return true;
}

bool DeviceDescriptor::applyFirmwareInfo(const DeviceFirmwareInfo& info)
{
    if (!storeFirmwareInfo(info))
        return false;
    emit deviceInfoUpdated();
    return true;
}

bool DeviceDescriptor::isFlashable() const
{
    // Depends only on the reported product id; 0 means none was reported.
    return isFlashableProduct(productId_);
}

bool DeviceDescriptor::isSameDevice(const DeviceDescriptor& other) const
{
    // Ferrando and QUARNEL descriptors match any model of their family, so left and right hands
    // count as one device.
    return type_ == other.type_
        && (model_ == other.model_ || type_ == static_cast<int>(DeviceType::Ferrando)
            || type_ == static_cast<int>(DeviceType::QUARNEL));
}
