#pragma once
// One-shot framework timers, served by a TimerService: a fake one that tests fire by hand, or
// ThreadTimerService, which fires them on a thread of its own when they are due.

#include "drivers/framework/Object.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace wdf {

// One timer as the service keeps it.
class TimerBackend {
public:
    virtual ~TimerBackend() = default;
    // Arms the timer to expire after `delay`; true when it was already armed (it is re-armed).
    virtual bool start(std::chrono::nanoseconds delay) = 0;
    // Disarms it; true when it was armed. With `wait`, also waits for a running expiry to end
    // (unless called from that expiry).
    virtual bool stop(bool wait) = 0;
};

class TimerService {
public:
    virtual ~TimerService() = default;
    // `expire` runs each time the timer expires.
    virtual std::unique_ptr<TimerBackend> create(std::function<void()> expire) = 0;
};

// Real timers: each one waits on a thread of its own.
class ThreadTimerService final : public TimerService {
public:
    std::unique_ptr<TimerBackend> create(std::function<void()> expire) override;
};

class Timer final : public Object {
public:
    Timer(System& system, const WDF_TIMER_CONFIG& config);

    const WDF_TIMER_CONFIG& config() const { return config_; }
    TimerBackend& backend() { return *backend_; }

private:
    void onTeardown() override;

    WDF_TIMER_CONFIG config_;
    std::unique_ptr<TimerBackend> backend_;
};

} // namespace wdf

// One-shot timers only (Period 0); the attributes must name the parent.
NTSTATUS WdfTimerCreate(const WDF_TIMER_CONFIG* config, const WDF_OBJECT_ATTRIBUTES* attributes, WDFTIMER* timer);
// `dueTime` in 100-ns units; negative is relative to now (WDF_REL_TIMEOUT_IN_MS). Absolute times
// are not kept by this build and count as due at once. True when the timer was already armed.
bool WdfTimerStart(WDFTIMER timer, std::int64_t dueTime);
bool WdfTimerStop(WDFTIMER timer, bool wait);
WDFOBJECT WdfTimerGetParentObject(WDFTIMER timer);
