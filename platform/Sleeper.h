#pragma once
// Waiting for a while on a worker thread, cut short when the thread is asked to stop.

#include <chrono>
#include <stop_token>

namespace platform {

class Sleeper {
public:
    virtual ~Sleeper() = default;

    // Waits for `duration`; returns false as soon as `stop` is requested (also when it
    // already was), true when the whole time has passed.
    virtual bool sleepFor(std::chrono::milliseconds duration, std::stop_token stop) = 0;
};

class PosixSleeper final : public Sleeper {
public:
    bool sleepFor(std::chrono::milliseconds duration, std::stop_token stop) override;
};

// The sleeper the programs use.
Sleeper& systemSleeper();

} // namespace platform
