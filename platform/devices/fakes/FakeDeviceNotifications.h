/*
 * Keeps the sink list, the pending registration error and their mutex in a State that the fake
 * shares with every Registration it hands out. Because the State is shared, a registration can
 * still remove its sink after the fake itself has been destroyed. Destroying a Registration is the
 * only way a sink leaves the list.
 */
#pragma once
// Device notifications for tests: the test announces arrivals and removals, which reach every
// registered sink at once on the test's thread; registering can be made to fail.

#include "platform/devices/DeviceNotifications.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

class FakeDeviceNotifications final : public DeviceNotifications {
public:
    // The next registration fails with `error`.
    void failNextRegistration(std::uint32_t error)
    {
        std::lock_guard lock(state_->mutex);
        state_->nextError = error;
    }
    void arrive(const std::string& interfaceClass, const std::string& path)
    {
        deliver({DeviceInterfaceNotice::Kind::Arrival, interfaceClass, path});
    }
    void remove(const std::string& interfaceClass, const std::string& path)
    {
        deliver({DeviceInterfaceNotice::Kind::Removal, interfaceClass, path});
    }
    // Registrations that exist now.
    std::size_t registrations() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->sinks.size();
    }

    std::unique_ptr<DeviceNotificationRegistration> registerForAllInterfaces(DeviceNotificationSink& sink,
                                                                            std::uint32_t& error) override
    {
        std::lock_guard lock(state_->mutex);
        // The exchange makes an armed failure hit exactly one registration. A successful
        // registration reports error 0.
        error = std::exchange(state_->nextError, 0);
        if (error != 0)
            return nullptr;
        // std::erase in ~Registration removes every entry equal to the sink. So if one sink is
        // registered twice, destroying either registration drops both entries.
        state_->sinks.push_back(&sink);
        return std::make_unique<Registration>(state_, &sink);
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<DeviceNotificationSink*> sinks;
        std::uint32_t nextError = 0;
    };

    class Registration final : public DeviceNotificationRegistration {
    public:
        Registration(std::shared_ptr<State> state, DeviceNotificationSink* sink) : state_(std::move(state)), sink_(sink) {}
        ~Registration() override
        {
            std::lock_guard lock(state_->mutex);
            std::erase(state_->sinks, sink_);
        }

    private:
        std::shared_ptr<State> state_;
        DeviceNotificationSink* sink_;
    };

    void deliver(const DeviceInterfaceNotice& notice)
    {
        std::vector<DeviceNotificationSink*> sinks;
        {
            std::lock_guard lock(state_->mutex);
            // The sinks are called on a copy, outside the lock, so a sink may register or
            // unregister during delivery without deadlocking. A sink removed mid-delivery still
            // receives the current notice.
            sinks = state_->sinks;
        }
        for (DeviceNotificationSink* sink : sinks)
            sink->deviceInterfaceChanged(notice);
    }

    // Held by shared_ptr so that Registration objects keep the state alive.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace platform
