#pragma once
// What reaches the executive's main thread, in place of the hidden window's messages: each kind is
// a type of its own, posted from any thread (device notices, the power notice, the tray icon, the
// stop signal) and taken off the queue by the main thread alone.
//
// The queue is no plain list, so that a device that comes and goes in quick succession cannot
// hold up the main thread nor grow the queue:
// - The end (Destroy) overtakes every event that waits.
// - The notices of one device interface are merged: only its last state counts. A removal drops
//   the arrival that waits for the same interface; an arrival joins one that waits. At most a
//   removal and an arrival after it wait for one interface.
// - An arrival is taken only once the open delay has passed since the interface last appeared
//   (its driver finishes setting the device up meanwhile); the queue hands out the events behind
//   it in the meantime. Every other event is taken in the order it was posted.

#include "platform/desktop/TrayHost.h"
#include "platform/time/Clock.h"

#include <chrono>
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
    // Arrivals wait `openDelay` on `clock`'s steady time.
    ExecutiveEventQueue(platform::Clock& clock, std::chrono::milliseconds openDelay)
        : clock_(clock), openDelay_(openDelay)
    {
    }

    void post(ExecutiveEvent event);
    // The next event, waiting for one.
    ExecutiveEvent take();
    // The next event when one is ready, without waiting.
    bool tryTake(ExecutiveEvent& event);
    // Events waiting, arrivals not yet due included.
    std::size_t size();

private:
    using Time = std::chrono::steady_clock::time_point;
    struct Entry {
        ExecutiveEvent event;
        Time due; // arrivals: when they may be taken
    };

    // With mutex_ held: the next ready event, or false and the time the first arrival is due
    // (Time::max() when none waits).
    bool takeLocked(ExecutiveEvent& event, Time& nextDue);

    platform::Clock& clock_;
    const std::chrono::milliseconds openDelay_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Entry> events_;
    bool destroy_ = false;
};
