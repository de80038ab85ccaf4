#pragma once
// Timers for tests: nothing expires by itself; a test fires an armed timer by hand.

#include "drivers/framework/Timer.h"

#include <algorithm>
#include <vector>

namespace wdf {

class FakeTimerService final : public TimerService {
public:
    class FakeTimer final : public TimerBackend {
    public:
        FakeTimer(FakeTimerService& service, std::function<void()> expire)
            : service_(service), expire_(std::move(expire))
        {
        }
        ~FakeTimer() override { std::erase(service_.timers_, this); }

        bool start(std::chrono::nanoseconds delay) override
        {
            const bool wasArmed = armed_;
            armed_ = true;
            delay_ = delay;
            ++starts_;
            return wasArmed;
        }
        bool stop(bool) override
        {
            const bool wasArmed = armed_;
            armed_ = false;
            return wasArmed;
        }

        bool armed() const { return armed_; }
        std::chrono::nanoseconds delay() const { return delay_; }
        int starts() const { return starts_; }
        // Expires the timer when it is armed; false when it was not.
        bool fire()
        {
            if (!armed_)
                return false;
            armed_ = false;
            expire_();
            return true;
        }

    private:
        FakeTimerService& service_;
        std::function<void()> expire_;
        bool armed_ = false;
        std::chrono::nanoseconds delay_{0};
        int starts_ = 0;
    };

    std::unique_ptr<TimerBackend> create(std::function<void()> expire) override
    {
        auto timer = std::make_unique<FakeTimer>(*this, std::move(expire));
        timers_.push_back(timer.get());
        return timer;
    }

    // The timers that exist, oldest first.
    const std::vector<FakeTimer*>& timers() const { return timers_; }

private:
    std::vector<FakeTimer*> timers_;
};

} // namespace wdf
