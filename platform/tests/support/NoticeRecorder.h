#pragma once
// A device-notification sink for tests: keeps the notices it is given and lets the test wait
// (at most ten seconds) until some have come.

#include "platform/devices/DeviceNotifications.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace testsupport {

class NoticeRecorder final : public platform::DeviceNotificationSink {
public:
    void deviceInterfaceChanged(const platform::DeviceInterfaceNotice& notice) override
    {
        std::lock_guard lock(mutex_);
        notices_.push_back(notice);
        changed_.notify_all();
    }
    bool waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return notices_.size() >= count; });
    }
    std::vector<platform::DeviceInterfaceNotice> notices() const
    {
        std::lock_guard lock(mutex_);
        return notices_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<platform::DeviceInterfaceNotice> notices_;
};

} // namespace testsupport
