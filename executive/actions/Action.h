#pragma once
// The base of every button action. A device keeps one prototype per button slot (never run);
// a press makes a press copy of it, a release a release copy, and the scheduler steps each copy
// until it has made its runs. One run is beforeExecute, then execute: the press effect while the
// copy's pressed flag is set, the release effect while it is clear.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace VelmoraGeneric {

class ActionDevice;
struct ActionServices;

class Action {
public:
    // Longest run of repeated runs in one step after the first run (so at most 11 per step).
    static constexpr std::uint32_t kBurstRuns = 10;

    virtual ~Action() = default;

    // Copies are made and destroyed at every press and release: their memory is recycled from a
    // small pool of blocks of kPooledSize bytes instead of the heap, so the input path does not
    // allocate once warm. Every action class of the executive fits (each asserts it); a larger
    // one takes its memory from the heap.
    static constexpr std::size_t kPooledSize = 128;
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // Marks the copy stopped: the scheduler ends it at its next step, and a burst in progress
    // makes no further run. Safe from any thread.
    virtual void stop() { stopped_.store(true, std::memory_order_relaxed); }
    // A new object of the copy's own class with every field copied.
    virtual std::unique_ptr<Action> clone() const = 0;
    // One run's effect: the press effect while pressed, the release effect otherwise.
    virtual void execute(ActionDevice& device, ActionServices& services) = 0;
    virtual void release() {}
    // Runs before every execute of a scheduled run.
    virtual void beforeExecute(ActionDevice& device, ActionServices& services) = 0;

    // A copy for a press: the prototype as it is.
    std::unique_ptr<Action> pressCopy() const { return clone(); }
    // A copy for a release: the release effect once, at once. It does not take the prototype's
    // repeat count or delays: repeating a release would let keys go again and again, and a
    // delayed release could be cancelled by the device's next action and leave keys down.
    std::unique_ptr<Action> releaseCopy() const;

    // Makes the runs that are due at the services' clock; true while more runs are to come.
    // Called by one thread at a time (see ActionScheduler).
    bool step(ActionDevice& device, ActionServices& services);

    // The repeat fields a prototype takes from its preference (the factory clamps them).
    void setRepeat(std::int32_t repeatCount, std::int32_t startDelay, std::uint32_t repeatDelay)
    {
        repeatCount_ = repeatCount;
        startDelay_ = startDelay;
        repeatDelay_ = repeatDelay;
    }
    void setPressed(bool pressed) { pressed_ = pressed; }

    // Runs of the copy; -1 runs until stopped (compared with the run count as unsigned numbers).
    std::int32_t repeatCount() const { return repeatCount_; }
    // Milliseconds before the first run; 0 or less runs at once.
    std::int32_t startDelay() const { return startDelay_; }
    // Milliseconds between runs; 0 runs them one after another, in bursts.
    std::uint32_t repeatDelay() const { return repeatDelay_; }
    std::uint32_t runCount() const { return runCount_; }
    bool isPressed() const { return pressed_; }
    // Time (actionTimeMs) at which the next run is due; 0 while not scheduled.
    std::uint64_t nextDueTime() const { return nextDueTime_; }
    bool isStopped() const { return stopped_.load(std::memory_order_relaxed); }

protected:
    Action() = default;
    Action(const Action& other);
    Action& operator=(const Action&) = delete;

private:
    void run(ActionDevice& device, ActionServices& services);
    // Up to kBurstRuns runs while not stopped and runs remain; true when runs still remain
    // afterwards, else marks the copy stopped and returns false.
    bool burst(ActionDevice& device, ActionServices& services);
    bool runsRemain() const { return runCount_ < static_cast<std::uint32_t>(repeatCount_); }
    bool finish();

    std::int32_t repeatCount_ = 1;
    std::int32_t startDelay_ = 0;
    std::uint32_t repeatDelay_ = 0;
    std::uint32_t runCount_ = 0;
    bool pressed_ = true;
    std::uint64_t nextDueTime_ = 0;
    std::atomic<bool> stopped_{false};
};

// Gives a leaf class its clone: `class Home final : public ClonableAction<Home> { ... };`.
template <class Derived, class Base>
class ClonableAction : public Base {
public:
    using Base::Base;

    std::unique_ptr<Action> clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace VelmoraGeneric
