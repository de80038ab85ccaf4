#pragma once
// Sleeper for tests: every wait blocks until the test lets it end (`tick`) or the owner wakes it,
// and records the duration asked for. `waitForSleeps(n)` lets the test wait until the sleeping
// thread has begun its n-th wait, so the test knows what the thread did before it.

#include "platform/time/Sleeper.h"

#include <cstddef>
#include <vector>

namespace platform {

class FakeSleeper final : public Sleeper {
public:
    void sleepFor(std::chrono::milliseconds duration) override
    {
        std::unique_lock lock(mutex_);
        durations_.push_back(duration);
        cv_.notify_all();
        const std::size_t ticksBefore = ticks_;
        cv_.wait(lock, [&] { return woken_ || ticks_ != ticksBefore || released_; });
        woken_ = false;
    }

    void wake() override
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
        cv_.notify_all();
    }

    // Ends the current wait, as if its time had passed.
    void tick()
    {
        std::lock_guard lock(mutex_);
        ++ticks_;
        cv_.notify_all();
    }

    // From now on no wait blocks.
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }

    // Blocks until at least `n` waits have begun.
    void waitForSleeps(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return durations_.size() >= n; });
    }

    std::vector<std::chrono::milliseconds> durations()
    {
        std::lock_guard lock(mutex_);
        return durations_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::chrono::milliseconds> durations_;
    std::size_t ticks_ = 0;
    bool woken_ = false;
    bool released_ = false;
};

} // namespace platform
