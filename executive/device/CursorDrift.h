#pragma once
// The cursor drift of the rolling-bar mice: a tilt of the bar starts the pointer moving
// sideways by itself, step after step, until it reaches the edge of its monitor (after one more
// step), ten seconds have passed since the drift started, or the pointer is moved against it.
//
// One drift for the whole process, shared by every device's reader thread (which starts and
// stops drifts) and the drift thread (which moves the pointer). The drift lock stands alone: it
// is never held while another lock is taken.

#include "common/preferences/SettingPreference.h"

#include "platform/time/Clock.h"
#include "platform/input/InputSink.h"
#include "platform/input/ScreenInfo.h"
#include "platform/time/Sleeper.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace VelmoraGeneric {

class CursorDrift {
public:
    // An idle drift thread looks at its run flag this often.
    static constexpr std::chrono::milliseconds kIdleWait{1000};
    // The pause between two steps of a drift.
    static constexpr std::chrono::milliseconds kStepPause{1};
    // A drift ends this long after it started.
    static constexpr std::chrono::seconds kDriftLimit{10};
    // A drift ends at a pointer this close to its monitor's edge.
    static constexpr std::int32_t kEdgeMargin = 5;

    struct Services {
        platform::InputSink& input;   // where the steps go
        platform::ScreenInfo& screen; // the pointer and its monitor, for the edge
        platform::Clock& clock;       // its steady time, for the limit
        platform::Sleeper& idle;      // the wait for a drift; woken by wake() and stop()
        platform::Sleeper& step;      // the pause between steps; woken by stop()
    };

    explicit CursorDrift(Services services);
    // Stops the drift thread.
    ~CursorDrift();
    CursorDrift(const CursorDrift&) = delete;
    CursorDrift& operator=(const CursorDrift&) = delete;

    // Pixels per step of a CursorDrift setting: 5 slow, 20 fast, 30000 immediate, else 0.
    static std::int32_t speedFor(CursorDriftMode mode);

    // Starts a drift (-1 leftward, +1 rightward) of `speed` pixels per step, or, with direction
    // 0, ends it; a drift that runs restarts its ten seconds but keeps its step until it ends.
    void setCursorDrift(std::int32_t direction, std::int32_t speed);
    // Wakes the drift thread for a drift just set.
    void wake();
    // Ends the drift when a horizontal movement `dx` goes against it.
    void stopAgainst(std::int32_t dx);
    // -1, +1, or 0 while no drift runs.
    std::int32_t direction() const { return direction_.load(std::memory_order_relaxed); }

    // Starts the drift thread unless it runs (the first device that is no keyboard does this).
    void start();
    // Ends and joins the drift thread; a later start() starts it again.
    void stop();
    bool isRunning();

    // The drift thread's body: runOnce() until stopped.
    void cursorDriftLoop();
    // One pass of it: waits (at most kIdleWait) for a drift, then moves the pointer until the
    // drift ends. Tests call it on their own thread.
    void runOnce();

private:
    void endLocked();
    void runDrift(std::int32_t step);

    Services services_;
    mutable std::mutex mutex_; // the drift lock: guards the three below
    std::atomic<std::int32_t> direction_{0};
    std::int32_t speed_ = 0;
    std::chrono::steady_clock::time_point started_{};

    std::atomic<bool> stopRequested_{false};
    std::mutex threadMutex_;
    std::thread thread_;
};

} // namespace VelmoraGeneric
