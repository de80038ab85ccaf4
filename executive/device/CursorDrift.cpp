/*
 * Runs the one pointer drift of the process. Reader threads set, refresh or end it with
 * setCursorDrift, wake and stopAgainst, while the drift thread loops on runOnce. runOnce reads the
 * step under the drift lock, waits on the idle sleeper when there is none, then hands it to
 * runDrift. runDrift injects moves until something clears direction_: the edge, the time limit or
 * an opposing move. start and stop manage the thread under threadMutex_, and stop wakes both
 * sleepers before joining.
 */
#include "executive/device/CursorDrift.h"

#include <algorithm>
#include <limits>

namespace VelmoraGeneric {

CursorDrift::CursorDrift(Services services) : services_(services)
{
}

CursorDrift::~CursorDrift()
{
    stop();
}

std::int32_t CursorDrift::speedFor(CursorDriftMode mode)
{
    switch (mode) {
    case CursorDriftSlow:
        return 5;
    case CursorDriftFast:
        return 20;
    case CursorDriftImmediate:
        return 30000;
    default:
        return 0;
    }
}

void CursorDrift::setCursorDrift(std::int32_t direction, std::int32_t speed)
{
    std::lock_guard lock(mutex_);
    // The clock restarts on every call, even with direction 0, so a repeated tilt keeps a running
    // drift going past its first ten seconds.
    started_ = services_.clock.steadyNow();
    direction_ = direction;
    speed_ = speed;
}

void CursorDrift::wake()
{
    services_.idle.wake();
}

void CursorDrift::endLocked()
{
    direction_ = 0;
    speed_ = 0;
}

void CursorDrift::stopAgainst(std::int32_t dx)
{
    // Most records move nothing, and no drift runs: no lock for them.
    if (dx == 0 || direction_.load(std::memory_order_relaxed) == 0)
        return;
    std::lock_guard lock(mutex_);
    // Only a move opposite to the drift ends it: dx > 0 ends a leftward (-1) drift and dx < 0 a
    // rightward one. A move in the drift's own direction leaves it running.
    if ((direction_ == -1 && dx > 0) || (direction_ == 1 && dx < 0))
        endLocked();
}

void CursorDrift::start()
{
    std::lock_guard lock(threadMutex_);
    if (thread_.joinable())
        return;
    {
        std::lock_guard drift(mutex_);
        // Clears a drift left over from before the thread last stopped, so the new thread does not
        // resume it at once.
        endLocked();
    }
    // stop() left this true; without the reset the new loop would exit before its first pass.
    stopRequested_ = false;
    thread_ = std::thread([this] { cursorDriftLoop(); });
}

bool CursorDrift::isRunning()
{
    std::lock_guard lock(threadMutex_);
    return thread_.joinable();
}

void CursorDrift::stop()
{
    std::lock_guard lock(threadMutex_);
    // The flag is set before the wakes so that a woken sleep sees it at its next check. Both
    // sleepers are woken because the thread may be in either wait.
    stopRequested_ = true;
    services_.idle.wake();
    services_.step.wake();
    if (thread_.joinable())
        thread_.join();
    thread_ = std::thread();
}

void CursorDrift::cursorDriftLoop()
{
    while (!stopRequested_)
        runOnce();
}

std::int32_t CursorDrift::stepLocked() const
{
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    // The product is formed in 64 bits and then clamped. For example, a speed of INT32_MIN with
    // direction -1 gives 2^31, which is held to 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{speed_} * direction_, -limit, limit));
}

void CursorDrift::runOnce()
{
    std::int32_t step = 0;
    {
        std::lock_guard lock(mutex_);
        step = stepLocked();
    }
    // A drift that would not move the pointer (a speed of 0) waits as no drift does, or the
    // thread would spin until the drift ends.
    if (step == 0) {
        services_.idle.sleepFor(kIdleWait);
        // Read again after the wait, since setCursorDrift and wake may have started a drift during
        // it.
        std::lock_guard lock(mutex_);
        step = stepLocked();
    }
    if (step != 0)
        runDrift(step);
}

void CursorDrift::runDrift(std::int32_t step)
{
    // The step was read once before this loop, so a later setCursorDrift changes the clock and
    // direction but not the size of this drift's steps.
    for (;;) {
        platform::ScreenPoint cursor;
        platform::ScreenRect monitor;
        if (services_.screen.cursorPosition(cursor) && services_.screen.nearestMonitor(cursor, monitor)) {
            // For a rightward drift on a monitor whose right edge is 1920, any x >= 1915 counts as
            // the edge. The drift is cleared, but this step is still sent before the check below
            // exits the loop.
            const bool atEdge = step > 0 ? cursor.x >= monitor.right - kEdgeMargin : cursor.x <= monitor.left + kEdgeMargin;
            if (atEdge) {
                std::lock_guard lock(mutex_);
                endLocked();
            }
        }
        const platform::InjectedInput move = platform::InjectedInput::mouse(platform::mouseevent::Move, 0, step, 0);
        services_.input.send({&move, 1});
        services_.step.sleepFor(kStepPause);
        {
            std::lock_guard lock(mutex_);
            // started_ is reset by every setCursorDrift, so this limit counts from the latest
            // call, not from the first step.
            if (services_.clock.steadyNow() - started_ >= kDriftLimit)
                endLocked();
            // direction_ is 0 after any end: the edge, the time limit, stopAgainst, or
            // setCursorDrift with direction 0.
            if (direction_ == 0)
                return;
        }
        // Checked after every step, so stop() waits about one kStepPause for the join, since it
        // also wakes the step sleeper.
        if (stopRequested_)
            return;
    }
}

} // namespace VelmoraGeneric
