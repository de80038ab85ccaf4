#pragma once
// Waiting for a while on a thread, with a way for another thread to cut the wait short.
// Tests pass a fake that waits for the test instead of for real time.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class Sleeper {
public:
    virtual ~Sleeper() = default;

    // Waits for `duration`, or less when `wake` is called meanwhile. A `wake` while no one is
    // waiting makes the next wait return at once.
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
    // Ends the current wait (or the next one) early.
    virtual void wake() = 0;
};

// Waits on the steady clock.
class SystemSleeper final : public Sleeper {
public:
    void sleepFor(std::chrono::milliseconds duration) override;
    void wake() override;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
};

} // namespace platform
