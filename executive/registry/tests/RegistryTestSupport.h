#pragma once
// The registry on the fake device layer, a fake clock and scripted identifiers.

#include "FakeDeviceLayer.h"

#include "common/preferences/PreferencesManager.h"
#include "common/system/ApplicationSettings.h"
#include "executive/cloud/ExecutiveCloud.h"
#include "executive/registry/VLExecutive.h"
#include "platform/time/fakes/FakeClock.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace registrytest {

// Draws the scripted numbers, then 1000, 1001, ...; none above `top`.
struct ScriptedIds final : VelmoraGeneric::IdentifierSource {
    std::uint16_t highest() const override { return top; }
    // Takes the script's front under the mutex; once the script is empty it counts up from next.
    // For example, script {7} gives 7, then 1000, then 1001.
    std::uint16_t draw() override
    {
        std::lock_guard lock(mutex);
        if (script.empty())
            return next++;
        const std::uint16_t id = script.front();
        script.pop_front();
        return id;
    }
    std::mutex mutex;
    std::deque<std::uint16_t> script;
    std::uint16_t next = 1000;
    std::uint16_t top = 32767;
};

struct CountingBroadcaster final : VelmoraGeneric::ConnectedDevicesBroadcaster {
    void broadcastConnectedDevices() override { ++count; }
    // Atomic so the test thread can read the count while a reader thread's removal of its device
    // broadcasts.
    std::atomic<int> count {0};
};

struct RecordingCloud final : VelmoraGeneric::ExecutiveCloud {
    void initialiseCache() override { note("cache"); }
    void startHttpClient() override { note("http"); }
    void startNotifications(std::uint32_t platforms, const std::vector<std::int32_t>& types, std::int32_t interval,
                            NotificationInterface& subscriber) override
    {
        // Kept so a test can check which object subscribed to notifications.
        this->subscriber = &subscriber;
        // For example, platforms 1, types 1001 and 1002, interval 300 give "notifications 1 1001
        // 1002 every 300".
        std::string call = "notifications " + std::to_string(platforms);
        for (const std::int32_t t : types)
            call += " " + std::to_string(t);
        note(call + " every " + std::to_string(interval));
    }
    void setNotificationCheckInterval(std::int32_t seconds) override { note("interval " + std::to_string(seconds)); }
    void markNotificationsRead(const NotificationMap& notifications) override
    {
        std::string call = "read";
        for (const auto& [id, model] : notifications)
            call += " " + std::to_string(id);
        note(call);
    }
    // Shutdown's stops, which come whether or not the services were started.
    void stopNotifications() override { noteStop("notifications"); }
    void checkForSoftwareUpdates(const std::string& version, const std::string& platform,
                                 const std::string& build) override
    {
        note("update check " + version + " " + platform + " " + build);
    }
    // Always reports no update state.
    std::optional<int> softwareUpdateState() override { return std::nullopt; }
    void abortSoftwareUpdate() override { note("abort update"); }
    void stopHttpClient() override { noteStop("http"); }

    void note(std::string call)
    {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    void noteStop(std::string what)
    {
        std::lock_guard lock(mutex);
        stops.push_back(std::move(what));
    }
    std::mutex mutex;
    std::vector<std::string> calls;
    // Stops are recorded apart from calls so the order of shutdown's stops can be checked on its
    // own.
    std::vector<std::string> stops;
    NotificationInterface* subscriber = nullptr;
};

// True once `condition` holds; false after ten seconds.
inline bool eventually(const std::function<bool()>& condition)
{
    // Polls without the layer's mutex, yielding between checks; suits state that is not signalled
    // on the layer's condition variable, such as runningFlag or deviceCount.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

struct Rig {
    fakes::FakeDeviceLayer layer;
    platform::FakeClock clock;
    ScriptedIds ids;
    PreferencesManager store;
    ApplicationSettings settings;
    CountingBroadcaster broadcasts;
    RecordingCloud cloud;
    std::string userDir;
    // The executive calls this through the rig, so a test can replace it after construction and
    // before init.
    std::function<void()> initPaths = [] {};
    // Declared after every member it points at, so those are built before it and destroyed after
    // it.
    VelmoraGeneric::VLExecutive executive {VelmoraGeneric::ExecutiveServices {
        &store, &settings, &layer.callbacks, &cloud, &clock, &ids, [this] { initPaths(); }, [this] { return userDir; }}};

    Rig()
    {
        // Lets a fake device's removeLinkedChildren remove its linked devices from this registry.
        layer.attach(executive);
        executive.setIpcServer(&broadcasts);
    }

    // Plugs a raw device and registers it as a scan would.
    fakes::FakeDevice* add(const std::string& path, fakes::RawTraits traits = {})
    {
        layer.plug(path, traits);
        // Code 0 makes the fake layer use the raw device's model code; yields null when nothing is
        // registered.
        return static_cast<fakes::FakeDevice*>(executive.addDevice(path, 0, nullptr));
    }
    fakes::FakeDevice* addChild(const std::string& path, std::uint32_t code, VelmoraGeneric::Device* parent)
    {
        return static_cast<fakes::FakeDevice*>(executive.addDevice(path, code, parent));
    }
    // Posts a record and waits until `device` has processed it.
    bool deliver(const std::string& path, fakes::FakeDevice* device, std::uint32_t buttons)
    {
        std::size_t before;
        {
            std::lock_guard lock(layer.mutex);
            before = device->reports.size();
        }
        layer.post(path, buttons);
        // Requires both a new report and the posted buttons on the last one, so an earlier record
        // cannot satisfy the wait.
        return layer.waitUntil([&] { return device->reports.size() > before && device->reports.back().buttons == buttons; });
    }
    void advance(std::chrono::seconds s) { clock.advance(s); }
};

} // namespace registrytest
