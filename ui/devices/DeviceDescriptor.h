#pragma once
// The configuration program's record of one device, in one of two roles:
//   a catalogue descriptor stands for one configurable model, attached or not: it follows the
//   preferences store (the model's settings and its button actions per program) and writes
//   setting changes back to it, then sends the whole preferences to the executive;
//   a real descriptor stands for one device the executive reports as connected: its DPI and
//   battery levels, firmware version and product id, and the firmware update found for it.
//
// Descriptors are owned by shared pointers only (create()). Threads: reports arrive on the IPC
// reader thread, store notifications on whatever thread changed the preferences, firmware results
// on the firmware procedure's thread; the interface thread reads. The reported numbers and times
// are atomics; the settings, the actions and the firmware update texts are read and written under
// the descriptor's recursive mutex, and the store is always called outside it.

#include "common/ipc/ConnectedDeviceInfo.h"
#include "common/preferences/ActionPreference.h"
#include "common/preferences/PreferencesUpdateSubscriber.h"
#include "common/preferences/SettingPreference.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class ApplicationManager;
class PreferencesManager;
struct DeviceFirmwareInfo;

class DeviceDescriptor : public QObject, public PreferencesUpdateSubscriber {
    Q_OBJECT

public:
    // Button -> action, and program path ("" for every program) -> the actions of the model.
    using ButtonActions = std::map<int, ActionPreference>;
    using ActionsByProgram = std::map<std::string, ButtonActions>;

    // Settings at their defaults, firmware fields empty, DPI level -1. The application manager
    // (the process's one when null) gives the store, the IPC manager and the clock; it is looked
    // up only when first needed and must outlive the descriptor.
    explicit DeviceDescriptor(int type = 7, int model = 19, bool isWired = true, std::string uuid = {},
                              bool isRealDevice = true, QObject* parent = nullptr, ApplicationManager* app = nullptr);
    // Leaves the preferences store.
    ~DeviceDescriptor() override;

    // A descriptor owned by shared pointers. The last holder deletes it on the descriptor's own
    // thread: released on another thread, it is deleted later by its own thread's event loop.
    static std::shared_ptr<DeviceDescriptor> create(int type, int model, bool isWired, std::string uuid,
                                                    bool isRealDevice, ApplicationManager* app = nullptr);

    // --- What the descriptor was made as -------------------------------------------------------
    int deviceType() const { return type_; }
    int deviceModel() const { return model_; }
    bool isWired() const { return isWired_; }
    std::string uuid() const { return uuid_; }
    bool isRealDevice() const { return isRealDevice_; }
    // A concrete family (below 7).
    bool hasValidType() const;

    // --- Reported data (any thread) ------------------------------------------------------------
    int dpiLevel() const { return dpiLevel_; }         // -1 until reported
    int batteryLevel() const { return batteryLevel_; } // 0 until reported
    int firmwareVersion() const { return firmwareVersion_; } // major << 8 | minor; 0 or less: none
    int productId() const { return productId_; }       // 0: none
    std::time_t connectedTime() const { return connectedTime_; }
    std::time_t lastFirmwareCheckTime() const { return lastFirmwareCheckTime_; }
    std::time_t firmwareSetTime() const { return firmwareSetTime_; }
    bool firmwareUnknown() const { return firmwareUnknown_; }

    void setFirmwareVersion(int version) { firmwareVersion_ = version; }
    void setProductId(int productId) { productId_ = productId; }
    void setConnectedTime(std::time_t t) { connectedTime_ = t; }
    void setLastFirmwareCheckTime(std::time_t t) { lastFirmwareCheckTime_ = t; }
    void setFirmwareUnknown(bool unknown) { firmwareUnknown_ = unknown; }

    // Takes over the executive's report (DPI and battery levels, firmware version, the product id
    // of its driver model code); the family, model, wired flag and id stay. True, after
    // deviceInfoUpdated, when anything changed.
    bool updateFromConnectedDevice(const ConnectedDeviceInfo& info);

    // --- Settings (catalogue descriptors) -------------------------------------------------------
    int getScrollSpeed() const;
    int getSensitivity() const;
    int getAcceleration() const;
    bool getInvertScroll() const;
    int getCursorDrift() const;

    // Each stores a changed value as this model's own setting record and then sends the whole
    // preferences to the executive. Speed, sensitivity and acceleration take 0 to 100, the cursor
    // drift 0 to 3; anything else, or the value already held, changes and sends nothing; so does
    // an edit the store refuses or cannot save. The descriptor's own copy changes only when the
    // store's notification reloads it.
    void setScrollSpeed(int value);
    void setSensitivity(int value);
    void setAcceleration(int value);
    void setCursorDrift(int value);
    void setInvertScroll(bool value);

    // Follows the preferences store from now on (once; the destructor leaves it).
    void subscribeToPreferences();
    // Reloads the model's settings and actions from the store, then emits prefsUpdate.
    void onPreferencesUpdated() override;

    // The actions of the program at `path`, else those for every program (""), else none.
    ButtonActions actionsForProgram(const std::string& path) const;

    // --- Firmware ------------------------------------------------------------------------------
    // "major.minor" (0x0105 gives "1.5"); "" when no version was reported.
    std::string firmwareVersionText() const;
    // An update is stored and is newer than the reported version (always, when the version is
    // unknown). Versions compare part by part as numbers: 1.10 is newer than 1.9.
    bool isFirmwareUpdateAvailable() const;
    // The stored update's version and file, each "" unless both are stored.
    QString firmwareUpdateVersion() const;
    QString firmwareUpdateFilePath() const;
    // Stores the entry's version and file when it is newer than the device's firmware, else
    // clears the stored update. True, after deviceInfoUpdated, when the stored pair changed.
    bool applyFirmwareInfo(const DeviceFirmwareInfo& info);
    // The product has a firmware tool.
    bool isFlashable() const;

    // Same family and either the same model or a family whose left- and right-handed models
    // count as one device (Ferrando, Velmora mice).
    bool isSameDevice(const DeviceDescriptor& other) const;

signals:
    void prefsUpdate();
    void deviceInfoUpdated();
    void startFirmUpgrade();

private:
    friend class DevicesManager; // changes data under its own lock and signals after releasing it

    ApplicationManager& app() const;
    // updateFromConnectedDevice and applyFirmwareInfo without the signal.
    bool takeReport(const ConnectedDeviceInfo& info);
    bool storeFirmwareInfo(const DeviceFirmwareInfo& info);
    // One setting, read under the lock.
    template <typename Value>
    Value readSetting(Value (SettingPreference::*get)() const) const;
    // The setters' shared rule: a copy of the record with the new value, stored as this model's.
    template <typename Value>
    void changeSetting(Value (SettingPreference::*get)() const, void (SettingPreference::*set)(Value), Value value);
    bool isNewerThanDevice(const std::string& version) const;
    std::time_t now() const;

    const int type_;
    const int model_;
    const bool isWired_;
    const std::string uuid_;
    const bool isRealDevice_;

    mutable std::recursive_mutex mutex_;
    SettingPreference settings_;
    ActionsByProgram actionsByProgram_;
    std::string firmwareUpdateVersion_;
    std::string firmwareUpdateFilePath_;

    std::atomic<std::int32_t> dpiLevel_ {-1};
    std::atomic<std::int32_t> batteryLevel_ {0};
    std::atomic<std::int32_t> firmwareVersion_ {0};
    std::atomic<std::int32_t> productId_ {0};
    std::atomic<std::time_t> connectedTime_ {0};
    std::atomic<std::time_t> lastFirmwareCheckTime_ {0};
    std::atomic<std::time_t> firmwareSetTime_ {0};
    std::atomic<bool> firmwareUnknown_ {false};

    ApplicationManager* const app_;
    std::atomic<PreferencesManager*> subscribedTo_ {nullptr};
};
