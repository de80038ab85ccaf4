#pragma once
// When action copies run. A copy takes its first step at once, on the thread that made it (the
// device's reader); when it has more runs to make it joins the pending list, which the runner
// thread steps every 50 ms. A new action of a device first cancels that device's pending copies,
// which is how a release ends a held repeating action.
//
// The runner steps one copy at a time outside the action lock, so a copy whose run blocks (a
// macro's pause, a program start, the Bluetooth keyboard pause) holds up neither other devices'
// presses nor device closes; a copy is never stepped by two threads at once, and cancelling a copy
// that the runner is stepping waits for that step to end, so the device's next action always runs
// after it. With nothing pending the runner sleeps until a copy is added.

#include "executive/actions/Action.h"
#include "executive/actions/ActionServices.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
class Sleeper;
}

namespace VelmoraGeneric {

class ActionDevice;

class ActionScheduler {
public:
    // The runner's cadence while copies are pending.
    static constexpr std::chrono::milliseconds kTickPeriod{50};
    // Longest single wait of an idle runner; it waits again unless woken or stopped.
    static constexpr std::chrono::milliseconds kIdleWait{std::chrono::hours(1)};

    // The process's scheduler on defaultActionServices().
    static ActionScheduler& instance();

    // `runnerSleeper` paces the runner and is woken by the scheduler: it must not be the
    // services' pause sleeper.
    ActionScheduler(ActionServices services, platform::Sleeper& runnerSleeper);
    // Stops the runner and destroys the pending copies.
    ~ActionScheduler();
    ActionScheduler(const ActionScheduler&) = delete;
    ActionScheduler& operator=(const ActionScheduler&) = delete;

    // Cancels the device's pending copies (and drops finished copies of every device), then
    // steps `action` on the calling thread. True when the copy has more runs to make: it is then
    // pending and owned by the scheduler; false when it is done and has been destroyed.
    bool runActionForDevice(ActionDevice& device, std::unique_ptr<Action> action);

    // Stops and destroys every pending copy of the device, waiting for a step of one of them that
    // the runner has begun. The device calls it when it is closed or destroyed; never from
    // inside a run (it would wait for itself).
    void cancelActionsForDevice(const ActionDevice& device);

    // One pass of the runner: steps every copy that was pending when the pass began, in the order
    // they were added, and destroys those that are done. True while copies remain pending.
    // Called by one thread at a time (the runner, or a test driving the scheduler).
    bool tickOnce();

    // The runner thread's body: while not stopped, every kTickPeriod a pass while copies are
    // pending, else a sleep until one is added.
    void actionRunnerLoop();

    // Starts the runner thread unless it runs already (the first device object does this).
    void startRunner();
    // Stops the runner thread and joins it. Takes no lock the runner could wait for, so it may be
    // called with the registry lock held.
    void stopRunner();

    std::size_t pendingCount() const;
    ActionServices& services() { return services_; }

private:
    struct Entry {
        std::uint64_t sequence;
        ActionDevice* device;
        std::unique_ptr<Action> action;
        bool stepping = false; // the runner steps it outside the lock
    };

    // Stops the device's copies, waits until the runner steps none of them, then destroys them;
    // with `sweepFinished`, also destroys stopped copies of other devices that are not stepping.
    void removeLocked(std::unique_lock<std::mutex>& lock, const ActionDevice& device, bool sweepFinished);
    std::vector<Entry>::iterator findLocked(std::uint64_t sequence);

    ActionServices services_;
    platform::Sleeper& runnerSleeper_;

    mutable std::mutex mutex_; // the action lock: guards everything below
    std::condition_variable stepEnded_;
    std::vector<Entry> pending_; // in the order added, so by sequence
    // !pending_.empty(), for a look without the lock (set under it).
    std::atomic<bool> anyPending_{false};
    std::uint64_t nextSequence_ = 1;
    bool runnerIdle_ = false; // the runner waits for a copy to be added
    std::thread runner_;
    std::atomic<bool> stopRequested_{false};
};

// The process's scheduler (ActionScheduler::instance()).
bool runActionForDevice(ActionDevice& device, std::unique_ptr<Action> action);
void actionRunnerLoop();

} // namespace VelmoraGeneric
