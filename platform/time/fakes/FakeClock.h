/*
 * Keeps a wall time and a steady time under one mutex, so tests on several threads read settled
 * values. set moves only the wall time, while advance moves both by the same amount. The steady
 * time always starts at the steady clock's epoch.
 */
#pragma once
// Clock for tests: both clocks stand still until the test sets or advances them.

#include "platform/time/Clock.h"

#include <mutex>

namespace platform {

class FakeClock final : public Clock {
public:
    explicit FakeClock(std::chrono::system_clock::time_point start = {}) : wall_(start) {}

    std::chrono::system_clock::time_point now() override
    {
        std::lock_guard lock(mutex_);
        return wall_;
    }
    std::chrono::steady_clock::time_point steadyNow() override
    {
        std::lock_guard lock(mutex_);
        return steady_;
    }

    // This can move the wall time backwards while the steady time stays where it is.
    void set(std::chrono::system_clock::time_point t)
    {
        std::lock_guard lock(mutex_);
        wall_ = t;
    }
    void advance(std::chrono::milliseconds d)
    {
        std::lock_guard lock(mutex_);
        wall_ += d;
        steady_ += d;
    }

private:
    std::mutex mutex_;
    std::chrono::system_clock::time_point wall_;
    std::chrono::steady_clock::time_point steady_{};
};

} // namespace platform
