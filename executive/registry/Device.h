#pragma once
// The executive's model of one channel to a device, as the device registry sees it: identity and
// status fields, the operations the registry calls, and the links between channels that belong
// to one physical device (the collections of a Bluetooth device, a receiver and the devices it
// serves). The device layer derives from it; the registry owns every device and deletes it.
//
// Fields that several threads read are atomic. The link lists change under the owner's link
// lock and are read as pinned lists (DeviceList): the registry takes a leaving device out of
// every other device's lists before it can be deleted, and never deletes a device while a list
// taken earlier still holds it. The device lock guards the profile the device carries (its
// setting here, its actions in the device layer); it is recursive, and comes after the registry
// lock and before the active-device lock.

#include "common/preferences/SettingPreference.h"
#include "executive/actions/ActionDevice.h"
#include "executive/registry/DeviceReport.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class PreferencesManager;

namespace VelmoraGeneric {

class Device;

// Devices taken from a link list, each pinned until the list is destroyed. A short list (as
// every device has) is held without a heap block, so taking one on the report road costs no
// allocation.
class DeviceList {
public:
    DeviceList() = default;
    ~DeviceList();
    DeviceList(DeviceList&& other) noexcept;
    DeviceList& operator=(DeviceList&& other) noexcept;
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;

    Device* const* begin() const { return data(); }
    Device* const* end() const { return data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Device* operator[](std::size_t i) const { return data()[i]; }

private:
    friend class Device;
    static constexpr std::size_t kInline = 4;

    // Takes and pins the devices (the owner's link lock held).
    void pin(std::span<Device* const> devices);
    void release();
    Device* const* data() const { return size_ > kInline ? heap_.data() : inline_.data(); }

    std::array<Device*, kInline> inline_ {};
    std::vector<Device*> heap_; // more than kInline devices
    std::size_t size_ = 0;
};

class Device : public ActionDevice {
public:
    Device() = default;
    ~Device() override = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // --- What the device layer implements -------------------------------------------------------

    // Closes the channel and drops the device's pending actions. The registry calls it once,
    // through its closeDevice hook, as soon as the channel is no longer read.
    virtual void close() = 0;
    // Removes the registry entries of the linked devices (a receiver takes its children along).
    virtual void removeLinkedChildren() = 0;
    // Turns one report into actions and hands them to the action scheduler; on the reader thread.
    virtual void processReport(const DeviceReport& report) = 0;
    // Takes the profile of the program `programPath` with the window `windowTitle` ("" and ""
    // for every program) from the store and sends the driver the device's configuration.
    virtual void applyContext(PreferencesManager& store, const std::string& windowTitle,
                              const std::string& programPath) = 0;
    // Ends a read that waits for a record, so the reader thread sees the stop flag at once.
    // Called under the registry lock: it must not take it, nor wait for a thread that does.
    virtual void cancelPendingRead() {}
    // Reads the next record and parses it into `report`; false when nothing was parsed. Throws
    // the channel's errors (std::filesystem::filesystem_error). Nothing is read here.
    virtual bool readNextReport(DeviceReport& report);
    // The name the tray menu shows, by family and model.
    virtual std::string displayName() const;
    // A command of the configuration program for the device's side channel; dropped here.
    virtual void sendDeviceCommand(std::vector<std::uint8_t> command);
    // The lower-case interface path of the device's channel; "" here.
    virtual std::string devicePath() const;
    // Another program holds the session of the device's channel: the driver refuses the
    // device's configuration, and its bindings do nothing. False here.
    virtual bool sessionHeldElsewhere() const { return false; }
    // While another program held the session: asks for it again, and once it is the device's,
    // sends the configurations it carries. The registry calls it every 500 ms, under its lock.
    // Nothing here.
    virtual void retrySession() {}

    // --- Identity and status ----------------------------------------------------------------------

    std::atomic<std::int32_t> type {0};  // DeviceType
    std::atomic<std::int32_t> model {0}; // DeviceModel
    std::atomic<bool> wired {false};
    std::atomic<bool> bluetooth {false};
    std::atomic<bool> secondary {false};
    std::atomic<bool> hidBluetooth {false}; // the channel is the HID Bluetooth driver's
    std::atomic<std::uint32_t> identifier {0};
    std::atomic<std::uint32_t> driverModelCode {0};
    std::atomic<std::int32_t> firmwareVersion {0}; // major * 256 + minor
    std::atomic<std::int32_t> batteryLevel {-1};
    std::atomic<std::int32_t> dpiLevel {0};
    std::atomic<bool> stopFlag {false};    // set by the registry when the device is removed
    std::atomic<bool> runningFlag {false}; // set while the device's reader thread runs
    // Bluetooth: the collection is the primary one of its kind; set while the device is built.
    std::atomic<bool> primaryCollection {false};
    // Devices served by a receiver: the collection number of the channel's instance id (-1: none).
    std::atomic<std::int32_t> collectionNumber {-1};
    // The Bluetooth address (12 characters) or a receiver-served channel's serial (8); set while
    // the device is built, read-only afterwards.
    std::string serial;

    // --- Profile ---------------------------------------------------------------------------------

    // The device lock (recursive), for callers that read or change several parts of the profile
    // as one.
    std::unique_lock<std::recursive_mutex> lockDevice() const { return std::unique_lock(deviceMutex_); }
    // The device's current setting (Sensitivity 50, ScrollSpeed 10, Acceleration 50, nothing
    // inverted, no cursor drift until a profile sets it), under the device lock.
    SettingPreference setting() const;
    void setSetting(const SettingPreference& setting);

    // --- What an action reads of its device (ActionDevice) ----------------------------------------

    DeviceType deviceType() const override { return static_cast<DeviceType>(type.load()); }
    bool isBluetooth() const override { return bluetooth.load(); }
    ScrollSettings scrollSettings() const override;

    // --- Links (not owning) -----------------------------------------------------------------------

    // Devices that get a copy of each record this device reads.
    void addLinked(Device* device);
    void removeLinked(Device* device);
    DeviceList linkedDevices() const;
    // Whether any device is linked; no lock (a list taken afterwards may differ).
    bool hasLinkedDevices() const { return hasLinked_.load(std::memory_order_relaxed); }
    // Devices that get each control request before this one.
    void addPartner(Device* device);
    DeviceList partners() const;
    // The receiver that reads for this device (none for a device with a channel of its own).
    void setParent(Device* parent);
    bool hasParent() const;
    DeviceList parent() const;
    // Takes `leaving` out of the three links; the registry calls it for every device that stays.
    void unlink(const Device* leaving);
    // Whether a DeviceList taken earlier still holds this device.
    bool isPinned() const { return pins_.load() != 0; }

private:
    friend class DeviceList;
    friend class VLExecutive;

    DeviceList pinned(std::span<Device* const> devices) const;
    void linksChanged(); // link lock held

    mutable std::recursive_mutex deviceMutex_;
    SettingPreference setting_; // guarded by deviceMutex_

    mutable std::mutex linksMutex_;
    std::vector<Device*> linked_;
    std::vector<Device*> partners_;
    Device* parent_ = nullptr;
    // Whether linked_ holds a device, read without the link lock on every record.
    std::atomic<bool> hasLinked_ {false};
    mutable std::atomic<int> pins_ {0};
    // Set by the registry once it has asked for the channel to be closed.
    std::atomic<bool> closeRequested_ {false};
};

} // namespace VelmoraGeneric
