// The input path of a button: press and release copies of a key action's prototype, each through
// runActionForDevice to the input sink, as the device's reader thread runs them.

#include "executive/actions/ActionScheduler.h"
#include "executive/actions/KeyListActions.h"
#include "executive/actions/ActionDevice.h"

#include "platform/time/Clock.h"
#include "platform/input/InputSink.h"
#include "platform/time/Sleeper.h"

#include "AllocationCounter.h"

#include "CountingInputSink.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

class Mouse final : public VelmoraGeneric::ActionDevice {
public:
    DeviceType deviceType() const override { return DeviceType::QUARNEL; }
    bool isBluetooth() const override { return false; }
    VelmoraGeneric::ScrollSettings scrollSettings() const override { return {}; }
};

template <class KeyAction>
void pressAndRelease(benchmark::State& state)
{
    benchsupport::CountingInputSink sink;
    platform::SystemSleeper pause;
    platform::SystemSleeper runnerSleeper;
    VelmoraGeneric::ActionScheduler scheduler({sink, pause, platform::systemClock()}, runnerSleeper);
    Mouse device;
    const KeyAction prototype;

    // Warm-up: the first presses fill the recycled blocks of the action copies.
    std::uint64_t allocationsBefore = 0;
    std::size_t presses = 0;
    for (auto _ : state) {
        if (presses == 16)
            allocationsBefore = benchsupport::allocationCount();
        ++presses;
        benchmark::DoNotOptimize(scheduler.runActionForDevice(device, prototype.pressCopy()));
        benchmark::DoNotOptimize(scheduler.runActionForDevice(device, prototype.releaseCopy()));
    }
    const std::size_t measured = presses > 16 ? presses - 16 : 0;
    state.counters["allocs/press+release"] =
        measured ? static_cast<double>(benchsupport::allocationCount() - allocationsBefore) / static_cast<double>(measured) : 0;
    state.counters["inputs/press+release"] = static_cast<double>(sink.count) / static_cast<double>(presses);
}

// A tap (Ctrl+C down and up on press, nothing on release) and a held key (down on press, up on
// release).
BENCHMARK(pressAndRelease<CopyClipboard>)->Name("TapPressRelease");
BENCHMARK(pressAndRelease<Back>)->Name("HoldPressRelease");

} // namespace
