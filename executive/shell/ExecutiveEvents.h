#pragma once
// What reaches the executive's main thread, in place of the hidden window's messages: each kind is
// a type of its own, posted from any thread (device notices, the power notice, the tray icon, the
// stop signal) and taken off the queue, in order, by the main thread alone.

#include "platform/desktop/TrayHost.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <variant>

namespace executiveevents {

// Look for the drivers' raw devices again (the resume path's request; a scan starts the watcher).
struct Scan {};
// A device interface arrived or was removed (any interface class; the handler filters).
struct DeviceArrived {
    std::string interfaceClass;
    std::string path;
};
struct DeviceRemoved {
    std::string interfaceClass;
    std::string path;
};
// A click on the tray icon.
struct TrayIconClicked {
    platform::TrayClick click;
};
// The system resumed from sleep (the broadcast every window gets).
struct PowerResumed {};
// A command: 104 the About box, 105 exit.
struct Command {
    int id;
};
// The program is to end (the menu's "Exit", the stop signals).
struct Destroy {};

} // namespace executiveevents

using ExecutiveEvent = std::variant<executiveevents::Scan, executiveevents::DeviceArrived, executiveevents::DeviceRemoved,
                                    executiveevents::TrayIconClicked, executiveevents::PowerResumed,
                                    executiveevents::Command, executiveevents::Destroy>;

class ExecutiveEventQueue {
public:
    void post(ExecutiveEvent event)
    {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
        }
        cv_.notify_one();
    }

    // The oldest event, waiting for one.
    ExecutiveEvent take()
    {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return !events_.empty(); });
        ExecutiveEvent event = std::move(events_.front());
        events_.pop_front();
        return event;
    }

    // The oldest event when one waits, without waiting.
    bool tryTake(ExecutiveEvent& event)
    {
        std::lock_guard lock(mutex_);
        if (events_.empty())
            return false;
        event = std::move(events_.front());
        events_.pop_front();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<ExecutiveEvent> events_;
};
