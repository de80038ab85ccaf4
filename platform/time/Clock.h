#pragma once
// The time sources of the programs: the wall clock for time stamps and file names, the
// steady clock for intervals. Tests pass a fake instead of the system clock.

#include <chrono>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;

    // The current wall-clock time.
    virtual std::chrono::system_clock::time_point now() = 0;
    // The current time of a clock that never goes back, for measuring intervals.
    virtual std::chrono::steady_clock::time_point steadyNow() = 0;
};

class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() override { return std::chrono::system_clock::now(); }
    std::chrono::steady_clock::time_point steadyNow() override { return std::chrono::steady_clock::now(); }
};

// The clock the programs use.
Clock& systemClock();

} // namespace platform
