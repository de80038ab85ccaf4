#pragma once
// A fake device layer for the executive's tests: raw devices on a fake driver bus, devices that
// open them through the registry's hooks, and a record of what happened. Thread-safe; every
// wait gives up after a guard so a broken registry fails the test instead of hanging it.
//
// Like the drivers, a raw device posts records only while a client is active: opening a channel
// makes it active, closing any channel to it ends that (the driver restores its defaults).

#include "executive/registry/Device.h"
#include "executive/registry/OSCallbacks.h"
#include "executive/registry/VLExecutive.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace fakes {

// Family and model the fake gives a driver model code (a few rows of the device layer's table;
// code 99 makes a device of family 0).
struct FakeModel {
    std::int32_t type;
    std::int32_t model;
};
inline const std::map<std::uint32_t, FakeModel>& fakeModels()
{
    static const std::map<std::uint32_t, FakeModel> models {
        {19, {4, 0}}, {26, {2, 3}}, {27, {2, 4}}, {29, {1, 0}}, {34, {6, 14}},
        {56, {6, 15}}, {57, {5, 16}}, {60, {3, 18}}, {99, {0, 0}},
    };
    return models;
}

class FakeDeviceLayer;

// What a raw device on the fake bus is.
struct RawTraits {
    std::uint32_t code = 19;
    bool bluetooth = false;
    bool secondary = false;
    bool hidBluetooth = false;
};

class FakeDevice final : public VelmoraGeneric::Device {
public:
    FakeDevice(FakeDeviceLayer& layer, std::string path, std::uint32_t code);
    ~FakeDevice() override;

    void close() override;
    void removeLinkedChildren() override;
    void processReport(const VelmoraGeneric::DeviceReport& report) override;
    void applyContext(PreferencesManager& store, const std::string& windowTitle, const std::string& programPath) override;
    void cancelPendingRead() override;
    void sendDeviceCommand(std::vector<std::uint8_t> command) override;
    std::string devicePath() const override { return path_; }

    // The registry key the device is under.
    std::string key() const { return path_ + "_" + std::to_string(driverModelCode.load()); }
    bool read(VelmoraGeneric::DeviceReport& report);

    // Guarded by the layer's mutex.
    int appliedContexts = 0;
    // The program path and window title of every profile taken, in order, as "<path>|<title>".
    std::vector<std::string> contexts;
    std::vector<VelmoraGeneric::DeviceReport> reports;
    bool closed = false;

private:
    FakeDeviceLayer& layer_;
    std::string path_;
};

class FakeDeviceLayer {
public:
    static constexpr std::chrono::seconds kGuard {10};


    FakeDeviceLayer()
    {
        callbacks.createDevice = [this](const std::string& path, std::uint32_t& code, VelmoraGeneric::Device* parent) {
            return create(path, code, parent);
        };
        callbacks.readDeviceReport = [](VelmoraGeneric::Device& device, VelmoraGeneric::DeviceReport& report) {
            return static_cast<FakeDevice&>(device).read(report);
        };
    }

    // The registry the devices remove their linked devices from.
    void attach(VelmoraGeneric::VLExecutive& executive) { executive_ = &executive; }

    // Raw devices appear (lower-case path), disappear (their reads fail) and post records.
    void plug(const std::string& path, RawTraits traits = {})
    {
        change([&] { raw_[path] = RawDevice {traits}; });
    }
    void unplug(const std::string& path)
    {
        change([&] { raw_[path].present = false; });
    }
    void post(const std::string& path, std::uint32_t buttons)
    {
        VelmoraGeneric::DeviceReport report;
        report.buttons = buttons;
        change([&] {
            if (raw_[path].active)
                raw_[path].records.push_back(report);
        });
    }
    bool isActive(const std::string& path)
    {
        std::lock_guard lock(mutex);
        return raw_[path].active;
    }
    // While held, processReport waits (a slow reader).
    void holdReports(bool hold)
    {
        change([&] { holdReports_ = hold; });
    }

    // Blocks until `count` readers wait in processReport while reports are held.
    bool waitForHeldReports(int count)
    {
        return waitUntil([&] { return reportsHeld_ == count; });
    }

    // Blocks until `condition` holds (checked under the mutex); false after the guard.
    bool waitUntil(const std::function<bool()>& condition)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kGuard, condition);
    }
    // Every event so far: "open <path>", "close <key>", "delete <key>", "command <key> <bytes>".
    std::vector<std::string> events()
    {
        std::lock_guard lock(mutex);
        return events_;
    }
    bool happened(const std::string& event)
    {
        std::lock_guard lock(mutex);
        return std::find(events_.begin(), events_.end(), event) != events_.end();
    }

    VelmoraGeneric::OSCallbacks callbacks;
    std::mutex mutex;
    std::condition_variable changed;

private:
    friend class FakeDevice;

    struct RawDevice {
        RawTraits traits;
        bool present = true;
        bool active = false; // a client is active: records are posted
        std::deque<VelmoraGeneric::DeviceReport> records {};
    };

    template <typename F>
    void change(F&& f)
    {
        std::lock_guard lock(mutex);
        f();
        changed.notify_all();
    }
    void note(std::string event)
    {
        events_.push_back(std::move(event));
        changed.notify_all();
    }

    VelmoraGeneric::Device* create(const std::string& path, std::uint32_t& code, VelmoraGeneric::Device* parent)
    {
        std::lock_guard lock(mutex);
        if (parent == nullptr) {
            const auto raw = raw_.find(path);
            if (raw == raw_.end() || !raw->second.present)
                return nullptr;
            if (code == 0)
                code = raw->second.traits.code;
        }
        const auto model = fakeModels().find(code);
        if (model == fakeModels().end())
            return nullptr;
        auto* device = new FakeDevice(*this, path, code);
        device->type = model->second.type;
        device->model = model->second.model;
        if (parent != nullptr) {
            device->setParent(parent);
            device->addPartner(parent);
            parent->addLinked(device);
        } else {
            RawDevice& raw = raw_[path];
            device->bluetooth = raw.traits.bluetooth;
            device->secondary = raw.traits.secondary;
            device->hidBluetooth = raw.traits.hidBluetooth;
            device->wired = !raw.traits.bluetooth;
            raw.active = true;
        }
        note("open " + path);
        return device;
    }

    VelmoraGeneric::VLExecutive* executive_ = nullptr;
    std::map<std::string, RawDevice> raw_;
    std::vector<std::string> events_;
    bool holdReports_ = false;
    int reportsHeld_ = 0;
};

inline FakeDevice::FakeDevice(FakeDeviceLayer& layer, std::string path, std::uint32_t code)
    : layer_(layer)
    , path_(std::move(path))
{
    driverModelCode = code;
}

inline FakeDevice::~FakeDevice()
{
    std::lock_guard lock(layer_.mutex);
    layer_.note("delete " + key());
}

inline void FakeDevice::close()
{
    std::lock_guard lock(layer_.mutex);
    closed = true;
    const auto raw = layer_.raw_.find(path_);
    if (raw != layer_.raw_.end())
        raw->second.active = false;
    layer_.note("close " + key());
}

inline void FakeDevice::removeLinkedChildren()
{
    if (layer_.executive_ == nullptr)
        return;
    for (VelmoraGeneric::Device* linked : linkedDevices())
        layer_.executive_->removeDevice(static_cast<FakeDevice*>(linked)->key());
}

inline void FakeDevice::processReport(const VelmoraGeneric::DeviceReport& report)
{
    std::unique_lock lock(layer_.mutex);
    ++layer_.reportsHeld_;
    layer_.changed.notify_all();
    layer_.changed.wait(lock, [&] { return !layer_.holdReports_; });
    --layer_.reportsHeld_;
    reports.push_back(report);
    layer_.changed.notify_all();
}

inline void FakeDevice::applyContext(PreferencesManager&, const std::string& windowTitle,
                                     const std::string& programPath)
{
    std::lock_guard lock(layer_.mutex);
    ++appliedContexts;
    contexts.push_back(programPath + "|" + windowTitle);
    layer_.changed.notify_all();
}

inline void FakeDevice::cancelPendingRead()
{
    std::lock_guard lock(layer_.mutex);
    layer_.changed.notify_all();
}

inline void FakeDevice::sendDeviceCommand(std::vector<std::uint8_t> command)
{
    std::string text = "command " + key();
    for (const std::uint8_t b : command)
        text += " " + std::to_string(b);
    std::lock_guard lock(layer_.mutex);
    layer_.note(text);
}

inline bool FakeDevice::read(VelmoraGeneric::DeviceReport& report)
{
    std::unique_lock lock(layer_.mutex);
    auto& raw = layer_.raw_[path_];
    layer_.changed.wait(lock, [&] { return closed || stopFlag || !raw.present || !raw.records.empty(); });
    if (closed || !raw.present)
        return false;
    if (stopFlag)
        return true; // a cancelled read: nothing read
    report = raw.records.front();
    raw.records.pop_front();
    return true;
}

} // namespace fakes
