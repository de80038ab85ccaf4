/*
 * A queue of executive events shared between threads through mutex_ and cv_: post adds, take
 * blocks until an event is ready, and tryTake polls. Destroy is held as a flag and taken before
 * anything queued. Device arrivals wait openDelay_, are merged per interface class and path, and
 * are cancelled by a later removal. All other events leave in posting order, but an arrival that
 * is not yet due is skipped, so later events can pass it.
 */
#include "executive/shell/ExecutiveEvents.h"

#include <algorithm>

using namespace executiveevents;

namespace {

// Matches only a notice of the given kind whose interface class and path are both equal.
template <class Notice>
bool isNoticeOf(const ExecutiveEvent& event, const std::string& interfaceClass, const std::string& path)
{
    const Notice* notice = std::get_if<Notice>(&event);
    return notice != nullptr && notice->interfaceClass == interfaceClass && notice->path == path;
}

} // namespace

void ExecutiveEventQueue::post(ExecutiveEvent event)
{
    {
        std::lock_guard lock(mutex_);
        if (std::holds_alternative<Destroy>(event)) {
            // Posting Destroy several times still yields one Destroy.
            destroy_ = true;
        } else if (const auto* arrived = std::get_if<DeviceArrived>(&event)) {
            // Posting the same arrival twice keeps one entry whose due time is reset from the
            // second post, while its place in the queue stays the same.
            const Time due = clock_.steadyNow() + openDelay_;
            const auto waiting = std::find_if(events_.begin(), events_.end(), [&](const Entry& entry) {
                return isNoticeOf<DeviceArrived>(entry.event, arrived->interfaceClass, arrived->path);
            });
            // Appeared again: the one arrival waits anew.
            if (waiting != events_.end())
                waiting->due = due;
            else
                events_.push_back({std::move(event), due});
        } else if (const auto* removed = std::get_if<DeviceRemoved>(&event)) {
            // Gone again before it was opened: its arrival is void. A removal that waits already
            // removes what is registered under the path.
            std::erase_if(events_, [&](const Entry& entry) {
                // An arrival followed by a removal before it is due leaves only the removal
                // queued.
                return isNoticeOf<DeviceArrived>(entry.event, removed->interfaceClass, removed->path);
            });
            const bool removalWaits = std::any_of(events_.begin(), events_.end(), [&](const Entry& entry) {
                return isNoticeOf<DeviceRemoved>(entry.event, removed->interfaceClass, removed->path);
            });
            if (!removalWaits)
                events_.push_back({std::move(event), Time {}});
        } else {
            events_.push_back({std::move(event), Time {}});
        }
    }
    // Notifying after the lock is released lets the woken thread take the lock at once.
    cv_.notify_one();
}

bool ExecutiveEventQueue::takeLocked(ExecutiveEvent& event, Time& nextDue)
{
    // nextDue stays at max when no arrival is waiting, which tells take to wait with no timeout.
    nextDue = Time::max();
    if (destroy_) {
        destroy_ = false;
        event = Destroy {};
        return true;
    }
    const Time now = clock_.steadyNow();
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        // Only arrivals have due times; every other entry has Time{} and is taken when reached.
        if (std::holds_alternative<DeviceArrived>(it->event) && it->due > now) {
            nextDue = std::min(nextDue, it->due);
            continue;
        }
        event = std::move(it->event);
        events_.erase(it);
        return true;
    }
    return false;
}

ExecutiveEvent ExecutiveEventQueue::take()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        ExecutiveEvent event;
        Time nextDue;
        if (takeLocked(event, nextDue))
            return event;
        // The loop rescans after every wake-up, so spurious wake-ups and timeouts are both handled
        // the same way.
        if (nextDue == Time::max())
            cv_.wait(lock);
        else
            cv_.wait_for(lock, nextDue - clock_.steadyNow());
    }
}

// Never blocks; arrivals that are not yet due stay queued.
bool ExecutiveEventQueue::tryTake(ExecutiveEvent& event)
{
    std::lock_guard lock(mutex_);
    Time nextDue;
    return takeLocked(event, nextDue);
}

std::size_t ExecutiveEventQueue::size()
{
    std::lock_guard lock(mutex_);
    // A pending Destroy counts as one event, and arrivals that are not yet due are counted too.
    return events_.size() + (destroy_ ? 1 : 0);
}
