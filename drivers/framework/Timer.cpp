/*
 * Implements one-shot timers with a thread per timer: start sets a deadline and launches run on
 * first use, which sleeps on changed_ until the timer is due and then calls the expiry outside
 * mutex_. stop disarms and can wait for a running expiry, and the destructor shuts the thread down
 * and joins it. Timer connects its backend to EvtTimerFunc and stops it with waiting at teardown.
 */
#include "drivers/framework/Timer.h"

#include "drivers/framework/System.h"

namespace wdf {
namespace {

class ThreadTimer final : public TimerBackend {
public:
    explicit ThreadTimer(std::function<void()> expire) : expire_(std::move(expire)) {}

    ~ThreadTimer() override
    {
        {
            std::lock_guard lock(mutex_);
            shutdown_ = true;
            armed_ = false;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    bool start(std::chrono::nanoseconds delay) override
    {
        bool wasArmed;
        {
            std::lock_guard lock(mutex_);
            wasArmed = armed_;
            armed_ = true;
            due_ = std::chrono::steady_clock::now() + delay;
            // The thread starts on the first start only; a timer never started has no thread to
            // join.
            if (!thread_.joinable())
                thread_ = std::thread([this] { run(); });
        }
        changed_.notify_all();
        return wasArmed;
    }

    bool stop(bool wait) override
    {
        std::unique_lock lock(mutex_);
        const bool wasArmed = armed_;
        armed_ = false;
        changed_.notify_all();
        // Waiting from the timer thread would never end, because expiring_ stays true until the
        // expiry returns.
        if (wait && std::this_thread::get_id() != thread_.get_id())
            changed_.wait(lock, [this] { return !expiring_; });
        return wasArmed;
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        while (!shutdown_) {
            if (!armed_) {
                changed_.wait(lock);
                continue;
            }
            if (changed_.wait_until(lock, due_) == std::cv_status::no_timeout)
                continue; // re-armed, stopped or shutting down: look again
            // start may move due_ after the timeout but before the lock is retaken, so armed_ and
            // the clock are checked again.
            if (!armed_ || std::chrono::steady_clock::now() < due_)
                continue;
            // armed_ is cleared before the expiry so that a start from inside it re-arms the
            // timer, and the lock is released so the callback can call start or stop.
            armed_ = false;
            expiring_ = true;
            lock.unlock();
            expire_();
            lock.lock();
            expiring_ = false;
            changed_.notify_all();
        }
    }

    std::function<void()> expire_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool expiring_ = false;
    bool shutdown_ = false;
    std::chrono::steady_clock::time_point due_;
    std::thread thread_;
};

} // namespace

std::unique_ptr<TimerBackend> ThreadTimerService::create(std::function<void()> expire)
{
    return std::make_unique<ThreadTimer>(std::move(expire));
}

Timer::Timer(System& system, const WDF_TIMER_CONFIG& config)
    : Object(system), config_(config), backend_(system.timers().create([this] { config_.EvtTimerFunc(this); }))
{
}

void Timer::onTeardown()
{
    backend_->stop(true);
}

} // namespace wdf

NTSTATUS WdfTimerCreate(const WDF_TIMER_CONFIG* config, const WDF_OBJECT_ATTRIBUTES* attributes, WDFTIMER* timer)
{
    *timer = nullptr;
    if (!config || !config->EvtTimerFunc)
        return STATUS_INVALID_PARAMETER;
    if (config->Period != 0)
        return STATUS_NOT_SUPPORTED;
    return wdf::createChildObject(attributes, wdf::FaultPoint::TimerCreate, timer, *config);
}

bool WdfTimerStart(WDFTIMER timer, std::int64_t dueTime)
{
    // Negative due times are relative in 100-ns units: -10000 becomes 1,000,000 ns, one
    // millisecond; zero or positive values give no delay.
    const std::int64_t relative = dueTime < 0 ? -dueTime : 0;
    return timer->backend().start(std::chrono::nanoseconds(relative * 100));
}

bool WdfTimerStop(WDFTIMER timer, bool wait)
{
    return timer->backend().stop(wait);
}

WDFOBJECT WdfTimerGetParentObject(WDFTIMER timer)
{
    return timer->parent();
}
