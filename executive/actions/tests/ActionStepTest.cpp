// When a copy runs: its first step at the press, then the runner's passes every 50 ms on a fake
// clock, and the copies made for a release.

#include "executive/actions/ActionScheduler.h"
#include "executive/actions/KeyListActions.h"

#include "ActionTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace actiontest;
using VelmoraGeneric::ActionScheduler;

namespace {

// Each test shares one scheduler on the fake clock. The runner thread is never started, so passes
// happen only through tickOnce.
struct StepFixture : ::testing::Test {
    // Advances the clock by one runner period and makes one pass.
    void tick()
    {
        // Advancing before the pass lets it see copies due at the new time, so the Nth tick passes
        // at N × 50 ms.
        fake.clock.advance(ActionScheduler::kTickPeriod);
        scheduler.tickOnce();
    }

    Services fake;
    platform::FakeSleeper runnerSleeper;
    ActionScheduler scheduler{fake.services, runnerSleeper};
    FakeDevice device;
};

} // namespace

TEST_F(StepFixture, RunsFollowTheRepeatCountAndTheDelays)
{
    struct Case {
        const char* name;
        std::int32_t repeat;
        std::int32_t startDelay;
        std::uint32_t repeatDelay;
        bool keptAfterThePress;
        // Runs made in all after the press and after passes at 50, 100, 150 and 200 ms.
        std::vector<int> runs;
        bool pendingAtTheEnd;
    };
    // Trace of 'repeat delay 120 between runs': the first run happens at the press, the next is
    // due at 120 ms and is made by the 150 ms pass, and the third is not yet due at 200 ms, so the
    // copy is still pending. For 25 repeats: 11 runs at the press, 11 more at 50 ms, and the last
    // 3 at 100 ms.
    const Case cases[] = {
        {"repeat 1", 1, 0, 0, false, {1, 1, 1, 1, 1}, false},
        {"repeat 3: all runs at once", 3, 0, 0, false, {3, 3, 3, 3, 3}, false},
        {"repeat -1: 11 runs a step until stopped", -1, 0, 0, true, {11, 22, 33, 44, 55}, true},
        {"repeat 0 runs once", 0, 0, 0, false, {1, 1, 1, 1, 1}, false},
        {"repeat 0 with both delays runs once", 0, 100, 30, true, {0, 0, 1, 1, 1}, false},
        {"repeat 0 with a start delay only never runs", 0, 100, 0, true, {0, 0, 0, 0, 0}, false},
        {"start delay 100", 1, 100, 0, true, {0, 0, 1, 1, 1}, false},
        {"start delay waits for the first pass after it", 1, 120, 0, true, {0, 0, 0, 1, 1}, false},
        {"start delay, then bursts of 10", -1, 100, 0, true, {0, 0, 10, 20, 30}, true},
        {"repeat delay 30: one run a pass", 5, 0, 30, true, {1, 2, 3, 4, 5}, false},
        {"repeat delay 120 between runs", 3, 0, 120, true, {1, 1, 1, 2, 2}, true},
        {"a burst after the first run is 10 runs", 25, 0, 0, true, {11, 22, 25, 25, 25}, false},
    };
    // The cases share the scheduler, so each case ends by cancelling the device's copies. A
    // destroyed count of 1 shows the copy was destroyed exactly once, whether it finished or was
    // cancelled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto counts = std::make_shared<Counts>();
        // kept is true when the copy is still pending after its press step, even if a later pass
        // drops it without a run.
        const bool kept = scheduler.runActionForDevice(device, counting(counts, c.repeat, c.startDelay, c.repeatDelay));

        std::vector<int> runs{counts->runs};
        for (int i = 0; i < 4; ++i) {
            tick();
            runs.push_back(counts->runs);
        }
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(kept, c.keptAfterThePress);
        EXPECT_EQ(scheduler.pendingCount(), c.pendingAtTheEnd ? 1u : 0u);

        scheduler.cancelActionsForDevice(device);
        EXPECT_EQ(counts->destroyed, 1);
    }
}

TEST_F(StepFixture, EveryRunOnABluetoothKeyboardWaitsFirst)
{
    struct Case {
        DeviceType type;
        bool bluetooth;
        std::size_t pauses;
    };
    // Only a device that is both a keyboard and Bluetooth pauses; the third row is Bluetooth but
    // not a keyboard.
    const Case cases[] = {
        {DeviceType::Keyboard, true, 3},
        {DeviceType::Keyboard, false, 0},
        {DeviceType::QUARNEL, true, 0},
    };
    for (const Case& c : cases) {
        Services services;
        // Each row gets its own scheduler and fresh services, so its pause list starts empty.
        ActionScheduler own(services.services, runnerSleeper);
        FakeDevice keyboard(c.type, c.bluetooth);
        auto counts = std::make_shared<Counts>();

        // All three runs happen at the press, so the copy is not kept; a Bluetooth keyboard
        // records one 200 ms pause per run.
        EXPECT_FALSE(own.runActionForDevice(keyboard, counting(counts, 3)));

        EXPECT_EQ(counts->runs, 3);
        EXPECT_EQ(services.pause.durations(),
                  std::vector<std::chrono::milliseconds>(c.pauses, WindowsAction::kBluetoothKeyboardPause));
    }
}

TEST_F(StepFixture, AReleaseRunsOnceAtOnceWhateverThePrototypeRepeats)
{
    // A held key that repeats without end, after a start delay, every 30 ms.
    Back prototype;
    // The press copy's first run is due at 100 ms, so after two ticks exactly one batch has been
    // sent.
    prototype.setRepeat(-1, 100, 30);
    FakeDevice keyboard(DeviceType::Keyboard, true);

    EXPECT_TRUE(scheduler.runActionForDevice(keyboard, prototype.pressCopy()));
    tick();
    tick();
    EXPECT_EQ(fake.sink.batchTexts().size(), 1u);

    auto release = prototype.releaseCopy();
    EXPECT_FALSE(release->isPressed());
    EXPECT_EQ(release->repeatCount(), 1);
    EXPECT_EQ(release->startDelay(), 0);
    EXPECT_EQ(release->repeatDelay(), 0u);
    // The release replaces the device's pending press copy, so the five later ticks send nothing
    // more.
    EXPECT_FALSE(scheduler.runActionForDevice(keyboard, std::move(release)));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    for (int i = 0; i < 5; ++i)
        tick();

    EXPECT_EQ(fake.sink.batchTexts(), (std::vector<std::string>{"key down 0x12 alt; key down 0x25 left",
                                                                 "key up 0x25 left; key up 0x12 alt"}));
    // One pause for the press's run and one for the release.
    EXPECT_EQ(fake.pause.durations().size(), 2u);
}

TEST_F(StepFixture, CopiesKeepThePrototypesFields)
{
    Back prototype;
    prototype.setRepeat(-1, 40, 30);
    prototype.setModifiers(true, false, true, false);

    const auto press = prototype.pressCopy();
    ASSERT_NE(dynamic_cast<Back*>(press.get()), nullptr);
    const auto& copy = static_cast<const Back&>(*press);
    EXPECT_TRUE(copy.isPressed());
    EXPECT_EQ(copy.repeatCount(), -1);
    EXPECT_EQ(copy.startDelay(), 40);
    EXPECT_EQ(copy.repeatDelay(), 30u);
    EXPECT_TRUE(copy.shift());
    EXPECT_TRUE(copy.alt());
    EXPECT_FALSE(copy.ctrl());
    EXPECT_FALSE(copy.win());
    // Run state is not copied: a fresh copy has made no runs, has no due time and is not stopped,
    // while the repeat fields and modifiers come from the prototype.
    EXPECT_EQ(copy.runCount(), 0u);
    EXPECT_EQ(copy.nextDueTime(), 0u);
    EXPECT_FALSE(copy.isStopped());
}
