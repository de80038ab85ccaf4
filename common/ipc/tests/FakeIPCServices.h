/*
 * Records what the IPC manager reports about connected devices and about whether the executive can
 * be reached. It also serves the manager a preferences text that a test can replace, and sets up
 * the one QCoreApplication the tests need. Each fake guards its state with its own mutex. The
 * device recorder also signals a condition variable on every report, so a test thread can block in
 * a wait method until the reader thread has delivered enough calls, for at most ten seconds.
 */
#pragma once
// Stand-ins for the configuration program's devices manager and preferences store, as the IPC
// manager sees them, plus the Qt application object its tests run under.

#include "common/ipc/ConnectedDevicesReceiver.h"
#include "common/ipc/PreferencesTextSource.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

class FakeDevicesReceiver final : public ConnectedDevicesReceiver {
public:
    // Runs inside each update (after it is recorded), on the reader thread.
    std::function<void()> during;

    // The list is stored and waiters are woken before `during` runs, and `during` runs outside the
    // lock. A test that blocks inside `during` therefore still lets waitForUpdates return and lets
    // other calls take the mutex.
    void updateConnectedDevices(std::vector<ConnectedDeviceInfo> devices) override
    {
        {
            std::lock_guard lock(mutex_);
            updates_.push_back(std::move(devices));
            changed_.notify_all();
        }
        if (during)
            during();
    }
    void setExecutiveReachable(bool reachable) override
    {
        std::lock_guard lock(mutex_);
        reachability_.push_back(reachable);
        changed_.notify_all();
    }
    // Returns a copy taken under the lock, so a caller can inspect it while the reader keeps
    // appending.
    std::vector<std::vector<ConnectedDeviceInfo>> updates()
    {
        std::lock_guard lock(mutex_);
        return updates_;
    }
    // Every reachability report, in order.
    std::vector<bool> reachability()
    {
        std::lock_guard lock(mutex_);
        return reachability_;
    }
    // Returns false if fewer than `count` reports arrived within ten seconds. The predicate also
    // covers reports that came in before the wait began.
    bool waitForReachability(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return reachability_.size() >= count; });
    }
    bool waitForUpdates(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return updates_.size() >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<ConnectedDeviceInfo>> updates_;
    std::vector<bool> reachability_;
};

class FakePreferencesText final : public PreferencesTextSource {
public:
    explicit FakePreferencesText(std::string text)
        : text_(std::move(text))
    {
    }
    std::string toJsonText() override
    {
        std::lock_guard lock(mutex_);
        return text_;
    }
    // Takes the same mutex as toJsonText, so a reader on another thread never sees a string that
    // is only partly assigned.
    void set(std::string text)
    {
        std::lock_guard lock(mutex_);
        text_ = std::move(text);
    }

private:
    std::mutex mutex_;
    std::string text_;
};

// One QCoreApplication for the whole test program.
class QtApplicationEnvironment final : public testing::Environment {
public:
    void SetUp() override
    {
        // These are static because QCoreApplication requires argc and argv to stay valid for its
        // whole life.
        static int argc = 1;
        static char name[] = "common_ipc_manager_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QCoreApplication> app_;
};
