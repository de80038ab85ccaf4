#pragma once
// What the action tests share: a device to run actions for, the fake services, and an action
// that counts its runs.

#include "executive/actions/ActionDevice.h"
#include "executive/actions/ActionServices.h"
#include "executive/actions/WindowsAction.h"

#include "platform/time/fakes/FakeClock.h"
#include "platform/input/fakes/FakeInputSink.h"
#include "platform/time/fakes/FakeSleeper.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace actiontest {

struct FakeDevice final : VelmoraGeneric::ActionDevice {
    explicit FakeDevice(DeviceType type = DeviceType::QUARNEL, bool bluetooth = false) : type(type), bluetooth(bluetooth) {}

    DeviceType deviceType() const override { return type; }
    bool isBluetooth() const override { return bluetooth; }
    VelmoraGeneric::ScrollSettings scrollSettings() const override { return scroll; }

    DeviceType type;
    bool bluetooth;
    VelmoraGeneric::ScrollSettings scroll;
};

// Fake services: the sink records, pauses are recorded and never block, the clock moves only
// when the test advances it.
struct Services {
    Services() { pause.release(); }

    // The clock's steady time in milliseconds.
    std::uint64_t nowMs() { return VelmoraGeneric::actionTimeMs(clock); }

    platform::FakeInputSink sink;
    platform::FakeSleeper pause;
    platform::FakeClock clock;
    VelmoraGeneric::ActionServices services{sink, pause, clock};
};

// What every copy of a CountingAction reports to.
struct Counts {
    std::atomic<int> runs{0};
    std::atomic<int> stops{0};
    std::atomic<int> destroyed{0};
    // Called at each run, on the stepping thread, with the copy's pressed flag.
    std::function<void(bool pressed)> onRun;
};

class CountingAction final : public WindowsLeaf<CountingAction> {
public:
    explicit CountingAction(std::shared_ptr<Counts> counts) : counts_(std::move(counts)) {}
    CountingAction(const CountingAction&) = default;
    ~CountingAction() override { ++counts_->destroyed; }

    void execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices&) override
    {
        ++counts_->runs;
        if (counts_->onRun)
            counts_->onRun(isPressed());
    }
    void stop() override
    {
        WindowsAction::stop();
        ++counts_->stops;
    }
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return nativecode::kReport; }

private:
    std::shared_ptr<Counts> counts_;
};

// A counting prototype with the given repeat fields.
inline std::unique_ptr<CountingAction> counting(const std::shared_ptr<Counts>& counts, std::int32_t repeat = 1,
                                                std::int32_t startDelay = 0, std::uint32_t repeatDelay = 0)
{
    auto action = std::make_unique<CountingAction>(counts);
    action->setRepeat(repeat, startDelay, repeatDelay);
    return action;
}

} // namespace actiontest
