// The pending list: which copies a new action cancels, when copies leave the list, what runs
// outside the action lock, and the runner thread's waits.

#include "executive/actions/ActionScheduler.h"

#include "ActionTestSupport.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace actiontest;
using VelmoraGeneric::ActionScheduler;

namespace {

struct SchedulerFixture : ::testing::Test {
    Services fake;
    platform::FakeSleeper runnerSleeper;
    ActionScheduler scheduler{fake.services, runnerSleeper};
    FakeDevice a, b;
};

} // namespace

TEST_F(SchedulerFixture, ANewActionCancelsOnlyItsOwnDevicesPendingCopies)
{
    auto heldA = std::make_shared<Counts>();
    auto heldB = std::make_shared<Counts>();
    auto next = std::make_shared<Counts>();
    ASSERT_TRUE(scheduler.runActionForDevice(a, counting(heldA, -1)));
    ASSERT_TRUE(scheduler.runActionForDevice(b, counting(heldB, -1)));
    EXPECT_EQ(scheduler.pendingCount(), 2u);

    EXPECT_FALSE(scheduler.runActionForDevice(a, counting(next, 1)));

    EXPECT_EQ(heldA->stops, 1);
    EXPECT_EQ(heldA->destroyed, 1);
    EXPECT_EQ(next->runs, 1);
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    const int runsOfA = heldA->runs;
    const int runsOfB = heldB->runs;
    scheduler.tickOnce();
    EXPECT_EQ(heldA->runs, runsOfA);
    EXPECT_EQ(heldB->runs, runsOfB + 11);
    EXPECT_EQ(heldB->stops, 0);
}

TEST_F(SchedulerFixture, FinishedAndStoppedCopiesLeaveTheList)
{
    // A copy that makes its last run in a pass is destroyed by that pass.
    auto twice = std::make_shared<Counts>();
    ASSERT_TRUE(scheduler.runActionForDevice(a, counting(twice, 2, 0, 30)));
    fake.clock.advance(std::chrono::milliseconds(50));
    EXPECT_FALSE(scheduler.tickOnce());
    EXPECT_EQ(twice->runs, 2);
    EXPECT_EQ(twice->destroyed, 1);

    // A copy stopped while pending is swept by the next action of any device.
    auto held = std::make_shared<Counts>();
    auto copy = counting(held, -1);
    VelmoraGeneric::Action& pending = *copy;
    ASSERT_TRUE(scheduler.runActionForDevice(a, std::move(copy)));
    pending.stop();
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    EXPECT_FALSE(scheduler.runActionForDevice(b, counting(std::make_shared<Counts>())));
    EXPECT_EQ(held->destroyed, 1);
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    EXPECT_FALSE(scheduler.runActionForDevice(a, nullptr));
}

TEST_F(SchedulerFixture, ClosingADeviceDropsItsCopiesOnly)
{
    auto heldA = std::make_shared<Counts>();
    auto heldB = std::make_shared<Counts>();
    ASSERT_TRUE(scheduler.runActionForDevice(a, counting(heldA, -1)));
    ASSERT_TRUE(scheduler.runActionForDevice(b, counting(heldB, -1)));

    scheduler.cancelActionsForDevice(a);

    EXPECT_EQ(heldA->stops, 1);
    EXPECT_EQ(heldA->destroyed, 1);
    EXPECT_EQ(heldB->destroyed, 0);
    EXPECT_EQ(scheduler.pendingCount(), 1u);
}

namespace {

// Records events from several threads in the order they happen.
class EventLog {
public:
    void add(std::string event)
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> events()
    {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> events_;
};

// Lets a run block until its copy is stopped, and lets the test wait until it blocks.
struct Gate {
    void enterAndWaitForStop()
    {
        std::unique_lock lock(mutex);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [&] { return stopped; });
    }
    void waitUntilEntered()
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return entered; });
    }
    void stop()
    {
        std::lock_guard lock(mutex);
        stopped = true;
        cv.notify_all();
    }

    std::mutex mutex;
    std::condition_variable cv;
    bool entered = false;
    bool stopped = false;
};

// Repeats every 30 ms; every run after the first blocks until the copy is stopped, like a long
// macro pause that the device's next press interrupts.
class BlockingAction final : public WindowsLeaf<BlockingAction> {
public:
    BlockingAction(std::shared_ptr<Gate> gate, std::shared_ptr<EventLog> log) : gate_(std::move(gate)), log_(std::move(log))
    {
        setRepeat(-1, 0, 30);
    }

    void execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices&) override
    {
        if (runCount() == 1)
            return;
        gate_->enterAndWaitForStop();
        log_->add("old run ends");
    }
    void stop() override
    {
        WindowsAction::stop();
        gate_->stop();
    }
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return nativecode::kReport; }

private:
    std::shared_ptr<Gate> gate_;
    std::shared_ptr<EventLog> log_;
};

} // namespace

TEST_F(SchedulerFixture, TheRunnerStepsOutsideTheLockAndADevicesNextActionWaitsForItsRunningCopy)
{
    auto gate = std::make_shared<Gate>();
    auto log = std::make_shared<EventLog>();
    ASSERT_TRUE(scheduler.runActionForDevice(a, std::make_unique<BlockingAction>(gate, log)));
    fake.clock.advance(std::chrono::milliseconds(50));
    std::thread runner([&] { scheduler.tickOnce(); });
    gate->waitUntilEntered();

    // The runner is inside a run of a's copy: another device's press goes ahead.
    auto other = std::make_shared<Counts>();
    EXPECT_FALSE(scheduler.runActionForDevice(b, counting(other)));
    EXPECT_EQ(other->runs, 1);

    // a's next action stops the running copy and runs only after that run has ended.
    auto next = std::make_shared<Counts>();
    next->onRun = [&](bool) { log->add("new run"); };
    EXPECT_FALSE(scheduler.runActionForDevice(a, counting(next)));
    runner.join();

    EXPECT_EQ(log->events(), (std::vector<std::string>{"old run ends", "new run"}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SchedulerFixture, TheRunnerSleepsUntilACopyIsPendingThenPassesEvery50ms)
{
    using namespace std::chrono_literals;
    scheduler.startRunner();
    runnerSleeper.waitForSleeps(1);

    auto held = std::make_shared<Counts>();
    ASSERT_TRUE(scheduler.runActionForDevice(a, counting(held, -1)));
    EXPECT_EQ(held->runs, 11);
    runnerSleeper.waitForSleeps(2);
    runnerSleeper.tick();
    runnerSleeper.waitForSleeps(3);
    EXPECT_EQ(held->runs, 22);

    // The release: nothing pending after the next pass.
    EXPECT_FALSE(scheduler.runActionForDevice(a, counting(std::make_shared<Counts>())));
    runnerSleeper.tick();
    runnerSleeper.waitForSleeps(4);
    scheduler.stopRunner();

    EXPECT_EQ(runnerSleeper.durations(),
              (std::vector<std::chrono::milliseconds>{ActionScheduler::kIdleWait, ActionScheduler::kTickPeriod,
                                                      ActionScheduler::kTickPeriod, ActionScheduler::kIdleWait}));
    EXPECT_EQ(held->runs, 22);
}
