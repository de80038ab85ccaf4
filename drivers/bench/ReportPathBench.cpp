// The report path of the drivers, which runs for every input report (up to 1000 a second per
// device): posting a record to the raw child, with a read parked and with none. The
// "allocations" counter is the number of heap allocations per post, which must stay 0.

#include "drivers/VlmMouInternalBTDriver/VlmMouInternalBTDriver.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/core/FilterDevice.h"
#include "drivers/core/RawChild.h"
#include "drivers/framework/DeviceBus.h"
#include "drivers/framework/DeviceNode.h"
#include "drivers/framework/FakeTimerService.h"
#include "drivers/framework/SimulatedHidCollection.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// A mouse with its raw child open and active.
class Mouse {
public:
    Mouse()
    {
        WDFDRIVER driver;
        system_.loadDriver(VlmMouInternalBTDriver::DriverEntry, u"bench", &driver);
        node_ = std::make_unique<wdf::DeviceNode>(
            driver, lower_, u"HID\\{00001812-0000-1000-8000-00805f9b34fb}_Dev_VID&027e3a_PID&3021_a1b2c3d4e5f6&Col01\\1");
        node_->add();
        node_->start();
        child_ = FilterGetData(node_->device())->rawChild.load();
        wdf::AccessToken user;
        user.interactive = true;
        system_.bus().open(child_->descriptor().interfaces.front().path, user, &handle_);
        handle_->deviceIoControl(IOCTL_GET_DEVICE_ID, {}, 4);
    }

    WDFDEVICE child() const { return child_; }
    wdf::DeviceHandle& handle() { return *handle_; }

private:
    wdf::FakeTimerService timers_;
    wdf::System system_{timers_};
    wdf::SimulatedHidCollection lower_;
    std::unique_ptr<wdf::DeviceNode> node_;
    WDFDEVICE child_ = nullptr;
    std::unique_ptr<wdf::DeviceHandle> handle_;
};

DEVICE_EVENT pressRecord()
{
    DEVICE_EVENT record{};
    record.bits = 1u << 3;
    return record;
}

// The executive is busy: every post lands in the full ring, the oldest record giving way.
void BM_PostRecordIntoFullRing(benchmark::State& state)
{
    Mouse mouse;
    const DEVICE_EVENT record = pressRecord();
    for (std::uint32_t i = 0; i < RAW_CHILD_RING_CAPACITY; ++i)
        RawChildPostRecord(mouse.child(), record);
    const std::uint64_t before = benchsupport::allocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(RawChildPostRecord(mouse.child(), record));
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(benchsupport::allocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PostRecordIntoFullRing);

// The executive keeps reads parked: every post completes one (the read's completion to its
// issuer belongs to the I/O manager and is part of the time measured).
void BM_PostRecordToParkedRead(benchmark::State& state)
{
    Mouse mouse;
    const DEVICE_EVENT record = pressRecord();
    constexpr int kBatch = 64;
    std::vector<std::shared_ptr<wdf::IoOperation>> reads;
    for (auto _ : state) {
        state.PauseTiming();
        reads.clear();
        for (int i = 0; i < kBatch; ++i)
            reads.push_back(mouse.handle().read(DEVICE_EVENT::kSize));
        state.ResumeTiming();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(RawChildPostRecord(mouse.child(), record));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PostRecordToParkedRead);

// A mouse report through the driver's translator, as the read completion runs it: configuration
// snapshot, rewrite and, since a reported button goes down or up in every report, a record posted
// into the full ring. The mouse target is well under 100 ns per report.
void BM_MouseReportThroughTranslator(benchmark::State& state)
{
    Mouse mouse;
    DEVICE_EXTENSION& device = *FilterGetData(ChildGetData(mouse.child())->parent);
    DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
    config.actionCodes[3] = DEVICE_CONFIGURATION::kCodeReport;
    config.pointerScale = 1.25f;
    device.configuration.store(config);
    // Plain layout: button 3 pressed or released, X 3, Y -2.
    const std::uint8_t reports[2][16] = {{1, 0x08, 3, 0, 0xFE, 0xFF}, {1, 0x00, 3, 0, 0xFE, 0xFF}};
    const std::uint64_t before = benchsupport::allocationCount();
    std::size_t i = 0;
    for (auto _ : state) {
        std::uint8_t report[16];
        std::memcpy(report, reports[i++ & 1], sizeof report);
        VlmMouInternalBTDriver::profile.translateReport(device, report, sizeof report);
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(benchsupport::allocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MouseReportThroughTranslator);

} // namespace
