// The executive's report road in one process: a record read from a device's raw device, parsed,
// turned into the press or release copy of a bound key stroke and injected; and applying the
// foreground program's profile to four devices from a large preference document.
//
// The raw devices answer at once (a record is always waiting), so the figures are the
// executive's own work: the read and model-code requests, the parse, the dispatch, the action
// and the injection into a sink that only counts.

#include "common/catalogue/KeyCatalogue.h"
#include "common/preferences/PreferencesManager.h"
#include "common/preferences/bench/LargePreferencesDocument.h"
#include "common/system/ApplicationSettings.h"
#include "drivers/channel/ByteOrder.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/channel/DeviceEvent.h"
#include "executive/actions/ActionScheduler.h"
#include "executive/device/DeviceServices.h"
#include "executive/device/WindowsDevice.h"
#include "executive/device/WindowsDeviceProxy.h"
#include "executive/registry/VLExecutive.h"
#include "platform/time/Clock.h"
#include "platform/input/InputSink.h"
#include "platform/time/Sleeper.h"
#include "platform/devices/DeviceBusPublisher.h"
#include "platform/devices/DriverChannel.h"
#include "platform/devices/fakes/FakeDeviceInterfaceEnumerator.h"
#include "platform/devices/fakes/FakeHidBus.h"

#include "AllocationCounter.h"
#include "BenchFolder.h"
#include "CountingInputSink.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <map>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using VelmoraGeneric::WindowsDevice;

// A request that completes as it starts: its output is copied out when the result is asked
// for, as a channel copies it out of the completed request.
class DoneRequest final : public platform::ChannelRequest {
public:
    void complete(const std::uint8_t* output, std::uint32_t size)
    {
        output_ = output;
        size_ = size;
    }
    bool wait(std::chrono::milliseconds) override { return true; }
    platform::ChannelResult result() const override
    {
        return {0, size_, std::vector<std::uint8_t>(output_, output_ + size_)};
    }
    platform::ChannelStatus resultInto(std::span<std::uint8_t> output) const override
    {
        std::copy_n(output_, std::min<std::size_t>(size_, output.size()), output.begin());
        return {0, size_};
    }
    void cancel() override {}

private:
    const std::uint8_t* output_ = nullptr;
    std::uint32_t size_ = 0;
};

// Raw devices whose requests complete at once: the model code query answers the device's code,
// every read gives the next of its records in turn, everything else succeeds without output.
class InstantChannel final : public platform::DriverChannel {
public:
    struct Device {
        std::array<std::uint8_t, 4> codeBytes{};
        std::vector<std::vector<std::uint8_t>> records;
        std::size_t next = 0;
    };

    Device& add(const std::string& path, std::uint32_t code)
    {
        auto& device = devices_[path];
        device = std::make_unique<Device>();
        byteorder::storeU32(device->codeBytes.data(), code);
        return *device;
    }

    std::size_t modelCodeRequests() const { return modelCodeRequests_; }

    std::unique_ptr<platform::ChannelHandle> open(const std::string& path, std::uint32_t& error) override
    {
        for (auto& [name, device] : devices_)
            if (strcasecmp(name.c_str(), path.c_str()) == 0)
                return std::make_unique<Handle>(*device, modelCodeRequests_);
        error = 2;
        return nullptr;
    }

private:
    class Handle final : public platform::ChannelHandle {
    public:
        Handle(Device& device, std::size_t& modelCodeRequests) : device_(device), modelCodeRequests_(modelCodeRequests) {}
        std::unique_ptr<platform::ChannelRequest> newRequest() override { return std::make_unique<DoneRequest>(); }
        std::uint32_t issueIoControl(platform::ChannelRequest& request, std::uint32_t code,
                                     std::span<const std::uint8_t>, std::uint32_t) override
        {
            if (code != IOCTL_GET_DEVICE_ID) {
                static_cast<DoneRequest&>(request).complete(nullptr, 0);
                return 0;
            }
            ++modelCodeRequests_;
            static_cast<DoneRequest&>(request).complete(device_.codeBytes.data(), 4);
            return 0;
        }
        std::uint32_t issueRead(platform::ChannelRequest& request, std::uint32_t) override
        {
            if (device_.records.empty()) {
                static_cast<DoneRequest&>(request).complete(nullptr, 0);
                return 0;
            }
            const std::vector<std::uint8_t>& record = device_.records[device_.next];
            device_.next = (device_.next + 1) % device_.records.size();
            static_cast<DoneRequest&>(request).complete(record.data(), static_cast<std::uint32_t>(record.size()));
            return 0;
        }
        void close() override {}

    private:
        Device& device_;
        std::size_t& modelCodeRequests_;
    };

    std::map<std::string, std::unique_ptr<Device>> devices_;
    std::size_t modelCodeRequests_ = 0;
};

std::vector<std::uint8_t> mouseRecord(std::uint32_t buttons)
{
    DEVICE_EVENT event{};
    event.kind = DEVICE_EVENT::kKindPointer;
    event.bits = buttons;
    std::vector<std::uint8_t> bytes(DEVICE_EVENT::kSize);
    event.encode(std::span<std::uint8_t, DEVICE_EVENT::kSize>(bytes.data(), bytes.size()));
    return bytes;
}

// A channel of the wired-mouse and receiver driver.
std::string wiredPath(std::uint32_t code)
{
    return "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_usb#vlw_9a8b7c6d_" + std::to_string(code) +
           "_1_0#{940db7b1-7470-4f79-acc2-38e2698b9d5e}";
}

std::string pathFor(std::uint32_t code, int index)
{
    return "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_btm#btser_a1b2c3d4e5f" + std::to_string(index) + "_" +
           std::to_string(code) + "_m_" + std::to_string(10001 + index) + "#{940db7b1-7470-4f79-acc2-38e2698b9d5e}";
}

// A raw device published on a real device bus in this process: its driver answers every read
// at once with the next of its records (alternately a press and a release of the first
// button), and the model code query with 40.
class InstantBusDevice final : public platform::BusEndpoint {
public:
    std::unique_ptr<platform::BusSession> open(uid_t, std::uint32_t, std::int32_t& status) override
    {
        status = 0;
        return std::make_unique<Session>();
    }

private:
    class Session final : public platform::BusSession {
    public:
        void start(platform::BusRequest request, platform::BusCompletionHandler complete) override
        {
            if (request.kind == platform::BusRequest::Kind::Read) {
                const std::vector<std::uint8_t>& record = records_[next_++ % 2];
                complete({0, static_cast<std::uint32_t>(record.size()), record});
            } else if (request.code == IOCTL_GET_DEVICE_ID) {
                complete({0, 4, {40, 0, 0, 0}});
            } else {
                complete({0, 0, {}});
            }
        }
        void cancel(std::uint32_t) override {}

    private:
        const std::vector<std::uint8_t> records_[2] = {mouseRecord(0x1), mouseRecord(0x0)};
        std::size_t next_ = 0;
    };
};

// The executive's parts the road touches: a registry (active device), the action scheduler and
// the device services over the instant raw devices (or another channel).
struct Road {
    explicit Road(platform::DriverChannel* otherChannel = nullptr)
        : services{otherChannel ? *otherChannel : channel, hid, interfaces, platform::systemClock(),
                   scheduler, nullptr, {}, nullptr, nullptr}
    {
        fillKeyCodeByName();
        services.registry = &executive;
    }

    InstantChannel channel;
    platform::FakeHidBus hid;
    platform::FakeDeviceInterfaceEnumerator interfaces;
    benchsupport::CountingInputSink sink;
    platform::SystemSleeper pause;
    platform::SystemSleeper runnerSleeper;
    VelmoraGeneric::ActionScheduler scheduler{{sink, pause, platform::systemClock()}, runnerSleeper};
    VelmoraGeneric::DeviceServices services;
    PreferencesManager store;
    ApplicationSettings settings;
    VelmoraGeneric::VLExecutive executive{
        VelmoraGeneric::ExecutiveServices{&store, &settings, nullptr, nullptr, nullptr, nullptr, {}, {}}};
    std::vector<std::unique_ptr<WindowsDevice>> devices;

    // A Drevano whose raw device gives `records` in turn, its first button bound to Ctrl+A.
    WindowsDevice& keyStrokeMouse(const std::string& path, std::vector<std::vector<std::uint8_t>> records = {})
    {
        const json action = {{"DeviceType", "drevano"}, {"DeviceModel", "drevanokelvo"},
                             {"DeviceButton", "MOUSEBUTTON_1"}, {"ActionType", "keypress"},
                             {"KeyCode", "KEY_A"}, {"UseCtrl", true}};
        json document = {{"MajorVersion", 1}, {"MinorVersion", 2}};
        document["CustomPreferences"]["Actions"] = json::array({action});
        store.applyRoot(document);
        WindowsDevice& device = open(path, 40, std::move(records));
        device.applyContext(store, {}, {});
        return device;
    }
    WindowsDevice& open(const std::string& path, std::uint32_t driverModelCode,
                        std::vector<std::vector<std::uint8_t>> records = {})
    {
        if (&services.channel == &channel)
            channel.add(path, driverModelCode).records = std::move(records);
        std::uint32_t code = 0;
        devices.push_back(std::make_unique<WindowsDevice>(path, code, nullptr, services));
        return *devices.back();
    }
    ~Road()
    {
        for (const auto& device : devices)
            device->close();
    }
};

// Records read before the allocations are counted: the first ones fill the recycled blocks.
constexpr std::size_t kWarmUpRecords = 64;

// Reads and processes one record per iteration as the device's reader does; counts the inputs
// injected and the heap allocations the reading thread makes per record after the warm-up.
void readRecords(benchmark::State& state, Road& road, WindowsDevice& device)
{
    std::size_t records = 0;
    std::uint64_t allocationsBefore = 0;
    for (auto _ : state) {
        if (records == kWarmUpRecords)
            allocationsBefore = benchsupport::threadAllocationCount();
        VelmoraGeneric::DeviceReport report{};
        benchmark::DoNotOptimize(device.readNextReport(report));
        device.processReport(report);
        ++records;
    }
    const std::size_t counted = records > kWarmUpRecords ? records - kWarmUpRecords : 0;
    state.counters["allocs/record"] =
        counted ? static_cast<double>(benchsupport::threadAllocationCount() - allocationsBefore) /
                      static_cast<double>(counted)
                : 0;
    state.counters["inputs/record"] = static_cast<double>(road.sink.count) / static_cast<double>(records);
}

// One record per iteration, alternately pressing and letting go of a button bound to a key
// stroke with Ctrl: every record injects one batch (Ctrl and the key down, or both up). The
// mouse is a Bluetooth one on the mouse filter, whose model code is known from its opening.
void RecordToInjectedInput(benchmark::State& state)
{
    Road road;
    WindowsDevice& device = road.keyStrokeMouse(pathFor(40, 0), {mouseRecord(0x1), mouseRecord(0x0)});
    readRecords(state, road, device);
}
BENCHMARK(RecordToInjectedInput);

// The same on a wired mouse: its driver may change the model code it answers (a receiver's
// does), so every mouse record asks it.
void RecordToInjectedInputAskingTheModelCode(benchmark::State& state)
{
    Road road;
    WindowsDevice& device = road.keyStrokeMouse(wiredPath(40), {mouseRecord(0x1), mouseRecord(0x0)});
    readRecords(state, road, device);
    state.counters["model code requests/record"] =
        static_cast<double>(road.channel.modelCodeRequests() - 1) / static_cast<double>(state.iterations());
}
BENCHMARK(RecordToInjectedInputAskingTheModelCode);

// The same mouse read through the real device bus client from a device published in this
// process: the read's request and answer cross a socket to the publishing thread and back, so
// the time is that of two thread hops; the allocations are the reading thread's, the bus client
// included.
void RecordOverTheDeviceBus(benchmark::State& state)
{
    benchsupport::BenchFolder folder;
    const std::string bus = folder / "bus";
    platform::DeviceBusPublisher publisher(bus);
    const std::string path = pathFor(40, 0);
    std::uint64_t id = 0;
    if (publisher.publish("{940db7b1-7470-4f79-acc2-38e2698b9d5e}", path, std::make_shared<InstantBusDevice>(), id) != 0) {
        state.SkipWithError("the device could not be published");
        return;
    }
    platform::PosixDriverChannel channel(bus);
    Road road(&channel);
    WindowsDevice& device = road.keyStrokeMouse(path);
    readRecords(state, road, device);
}
BENCHMARK(RecordOverTheDeviceBus)->Unit(benchmark::kMicrosecond);

// The same from a record the device holds already: parsing, the slots, the copies, the
// scheduler and the injection, without the read and the model code query.
void HeldRecordToInjectedInput(benchmark::State& state)
{
    Road road;
    WindowsDevice& device = road.keyStrokeMouse(pathFor(40, 0), {});
    const std::vector<std::uint8_t> held[] = {mouseRecord(0x1), mouseRecord(0x0)};

    std::size_t records = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t>& record = held[records++ % 2];
        std::copy(record.begin(), record.end(), device.eventRecord.begin());
        VelmoraGeneric::DeviceReport report{};
        if (device.proxy()->readAndParse(report, true))
            device.processParsedReport(report);
    }
    state.counters["inputs/record"] = static_cast<double>(road.sink.count) / static_cast<double>(records);
}
BENCHMARK(HeldRecordToInjectedInput);

// Applying the profile of one of the document's programs (a window title that some of its
// actions name) to four devices of different families: a Drevano, a keyboard, a Ferrando and a
// Velmora mouse.
void ApplyContextFourDevices(benchmark::State& state)
{
    Road road;
    road.store.applyRoot(prefsbench::largeDocument());
    const std::array<std::uint32_t, 4> codes = {40, 58, 29, 19};
    for (std::size_t i = 0; i < codes.size(); ++i)
        road.open(pathFor(codes[i], static_cast<int>(i)), codes[i]);
    const std::string program = prefsbench::programPath(7);
    for (auto _ : state) {
        for (const auto& device : road.devices)
            device->applyContext(road.store, "Document - Editor", program);
    }
}
BENCHMARK(ApplyContextFourDevices)->Unit(benchmark::kMicrosecond);

} // namespace
