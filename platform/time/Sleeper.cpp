/*
 * Waits on a condition variable for a woken_ flag. Each wait clears the flag as it returns, so one
 * wake ends at most one wait, even one that has not begun yet.
 */
#include "platform/time/Sleeper.h"

namespace platform {

void SystemSleeper::sleepFor(std::chrono::milliseconds duration)
{
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, duration, [this] { return woken_; });
    woken_ = false;
}

void SystemSleeper::wake()
{
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    cv_.notify_all();
}

} // namespace platform
