#pragma once
// Recording stand-in for tests: remembers every wait asked for and lets the test decide when
// each one ends, so nothing waits for real time.

#include "platform/Sleeper.h"

#include <condition_variable>
#include <cstddef>
#include <limits>
#include <mutex>
#include <vector>

namespace platform {

class FakeSleeper final : public Sleeper {
public:
    // A wait ends when the test has released it (release() before or during the wait), or at
    // once with false when the stop is requested.
    bool sleepFor(std::chrono::milliseconds duration, std::stop_token stop) override
    {
        std::unique_lock lock(mutex_);
        sleeps_.push_back(duration);
        changed_.notify_all();
        if (!changed_.wait(lock, stop, [this] { return released_ > 0; }))
            return false;
        if (released_ != kOpen)
            --released_;
        return true;
    }

    // Lets `count` waits end, the current one first.
    void release(std::size_t count = 1)
    {
        std::lock_guard lock(mutex_);
        if (released_ != kOpen)
            released_ += count;
        changed_.notify_all();
    }
    // Every wait from now on ends at once.
    void releaseAll()
    {
        std::lock_guard lock(mutex_);
        released_ = kOpen;
        changed_.notify_all();
    }

    std::vector<std::chrono::milliseconds> sleeps() const
    {
        std::lock_guard lock(mutex_);
        return sleeps_;
    }
    // Blocks until at least `count` waits have been asked for; false when that takes longer
    // than `guard` (a hung test fails instead of hanging).
    bool waitForSleeps(std::size_t count, std::chrono::milliseconds guard = std::chrono::seconds(10))
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, guard, [&] { return sleeps_.size() >= count; });
    }

private:
    static constexpr std::size_t kOpen = std::numeric_limits<std::size_t>::max();
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<std::chrono::milliseconds> sleeps_;
    std::size_t released_ = 0;
};

} // namespace platform
