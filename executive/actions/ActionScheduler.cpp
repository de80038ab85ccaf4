/*
 * Keeps pending action copies in one list ordered by sequence, and steps them on a runner thread
 * after the caller has taken the first step. runActionForDevice, cancelActionsForDevice and
 * tickOnce share that list under one mutex. An entry's stepping flag marks a copy the runner is
 * stepping outside the lock, and removeLocked waits on stepEnded_ until such steps end before it
 * erases. The runner loop sleeps on runnerSleeper_, and a new copy wakes it when runnerIdle_ says
 * the loop has gone idle.
 */
#include "executive/actions/ActionScheduler.h"

#include "common/system/LogManager.h"
#include "platform/time/Sleeper.h"

#include <algorithm>
#include <cassert>
#include <exception>

namespace VelmoraGeneric {

ActionScheduler& ActionScheduler::instance()
{
    // Never destroyed, like the services it runs on: reader threads may still hand it copies
    // while the process ends.
    static ActionScheduler* const scheduler = new ActionScheduler(defaultActionServices(), *new platform::SystemSleeper);
    return *scheduler;
}

ActionScheduler::ActionScheduler(ActionServices services, platform::Sleeper& runnerSleeper)
    : services_(services), runnerSleeper_(runnerSleeper)
{
}

ActionScheduler::~ActionScheduler()
{
    stopRunner();
}

bool ActionScheduler::runActionForDevice(ActionDevice& device, std::unique_ptr<Action> action)
{
    if (!action)
        return false;
    {
        std::unique_lock lock(mutex_);
        // Cancelling before the first step means the device's older copies are stopped, and any
        // step of theirs on the runner has ended, before the new action sends anything.
        removeLocked(lock, device, true);
    }
    // The first step runs on the caller's thread without the action lock: a run may block.
    if (!action->step(device, services_))
        return false;

    std::lock_guard lock(mutex_);
    pending_.push_back({nextSequence_++, &device, std::move(action)});
    // Only an idle runner needs waking; while copies are pending it is already ticking.
    if (runnerIdle_) {
        runnerIdle_ = false;
        runnerSleeper_.wake();
    }
    return true;
}

void ActionScheduler::cancelActionsForDevice(const ActionDevice& device)
{
    std::unique_lock lock(mutex_);
    removeLocked(lock, device, false);
}

void ActionScheduler::removeLocked(std::unique_lock<std::mutex>& lock, const ActionDevice& device, bool sweepFinished)
{
    const auto ofDevice = [&](const Entry& e) { return e.device == &device; };
    bool stepping = false;
    for (Entry& e : pending_) {
        if (ofDevice(e)) {
            e.action->stop();
            stepping = stepping || e.stepping;
        }
    }
    if (stepping) {
        // The wait releases the lock so the runner can clear the flag and notify; the predicate
        // rescans the list because several of this device's copies may finish one at a time.
        stepEnded_.wait(lock, [&] {
            return std::none_of(pending_.begin(), pending_.end(), [&](const Entry& e) { return ofDevice(e) && e.stepping; });
        });
    }
    // Copies still stepping are kept: after the wait only other devices' copies can be stepping,
    // and tickOnce erases them itself if they are done.
    std::erase_if(pending_, [&](const Entry& e) {
        return !e.stepping && (ofDevice(e) || (sweepFinished && e.action->isStopped()));
    });
}

std::vector<ActionScheduler::Entry>::iterator ActionScheduler::findLocked(std::uint64_t sequence)
{
    // Binary search holds because entries are appended with rising nextSequence_ and erasing keeps
    // the order; it returns the first entry at or after `sequence`.
    return std::lower_bound(pending_.begin(), pending_.end(), sequence,
                            [](const Entry& e, std::uint64_t s) { return e.sequence < s; });
}

bool ActionScheduler::tickOnce()
{
    std::unique_lock lock(mutex_);
    if (pending_.empty())
        return false;
    // Copies added while this pass runs took their first step just now; the next pass steps them.
    const std::uint64_t last = pending_.back().sequence;
    // Each copy is found again by sequence, not by iterator, since the list changes while the lock
    // is released; e.g. with 3, 5, 8 pending, next goes 0→3, 4→5, 6→8, and a copy 9 added
    // meanwhile is past `last`.
    for (std::uint64_t next = 0;;) {
        auto it = findLocked(next);
        if (it == pending_.end() || it->sequence > last)
            break;
        next = it->sequence + 1;
        Action& action = *it->action;
        ActionDevice& device = *it->device;
        // Set before unlocking so removeLocked neither erases nor sweeps this copy while the
        // references above are in use.
        it->stepping = true;
        lock.unlock();

        bool more = false;
        try {
            more = action.step(device, services_);
        } catch (const std::exception& e) {
            logMessage('E', "An action failed and was dropped: %s", e.what());
        } catch (...) {
            logMessage('E', "An action failed and was dropped");
        }

        lock.lock();
        // Still in the list: nothing removes a copy while it is stepped.
        it = findLocked(next - 1);
        assert(it != pending_.end() && it->sequence == next - 1);
        it->stepping = false;
        if (!more)
            pending_.erase(it);
        // Wakes any removeLocked waiting for this copy's step to end.
        stepEnded_.notify_all();
    }
    return !pending_.empty();
}

void ActionScheduler::actionRunnerLoop()
{
    while (!stopRequested_) {
        bool pending;
        {
            std::lock_guard lock(mutex_);
            pending = !pending_.empty();
            // Tells runActionForDevice that the long kIdleWait follows, so a new copy must wake
            // the sleeper.
            runnerIdle_ = !pending;
        }
        runnerSleeper_.sleepFor(pending ? kTickPeriod : kIdleWait);
        // stopRunner sets the flag before waking the sleeper, so it is rechecked here before a
        // pass.
        if (stopRequested_)
            break;
        if (pending)
            tickOnce();
    }
    std::lock_guard lock(mutex_);
    runnerIdle_ = false;
}

void ActionScheduler::startRunner()
{
    std::lock_guard lock(mutex_);
    if (runner_.joinable())
        return;
    stopRequested_ = false;
    runner_ = std::thread([this] { actionRunnerLoop(); });
}

void ActionScheduler::stopRunner()
{
    std::thread runner;
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
        // The thread is taken out under the lock but joined after it, since the runner takes the
        // same lock on each loop.
        runner = std::move(runner_);
    }
    runnerSleeper_.wake();
    if (runner.joinable())
        runner.join();
}

std::size_t ActionScheduler::pendingCount() const
{
    std::lock_guard lock(mutex_);
    return pending_.size();
}

bool runActionForDevice(ActionDevice& device, std::unique_ptr<Action> action)
{
    return ActionScheduler::instance().runActionForDevice(device, std::move(action));
}

void actionRunnerLoop()
{
    ActionScheduler::instance().actionRunnerLoop();
}

} // namespace VelmoraGeneric
