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
#include "platform/devices/fakes/FakeDeviceInterfaceEnumerator.h"
#include "platform/devices/fakes/FakeHidBus.h"
#include "platform/time/fakes/FakeSleeper.h"

#include "CountingInputSink.h"

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using VelmoraGeneric::WindowsDevice;

// A request that has completed: its output is built when the result is asked for, as a channel
// copies it out of the completed request.
class DoneRequest final : public platform::ChannelRequest {
public:
    DoneRequest(const std::uint8_t* output, std::uint32_t size) : output_(output), size_(size) {}
    bool wait(std::chrono::milliseconds) override { return true; }
    platform::ChannelResult result() const override
    {
        return {0, size_, std::vector<std::uint8_t>(output_, output_ + size_)};
    }
    void cancel() override {}

private:
    const std::uint8_t* output_;
    std::uint32_t size_;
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

    std::unique_ptr<platform::ChannelHandle> open(const std::string& path, std::uint32_t& error) override
    {
        for (auto& [name, device] : devices_)
            if (strcasecmp(name.c_str(), path.c_str()) == 0)
                return std::make_unique<Handle>(*device);
        error = 2;
        return nullptr;
    }

private:
    class Handle final : public platform::ChannelHandle {
    public:
        explicit Handle(Device& device) : device_(device) {}
        std::unique_ptr<platform::ChannelRequest> startIoControl(std::uint32_t code, std::span<const std::uint8_t>,
                                                                 std::uint32_t, std::uint32_t&) override
        {
            if (code != IOCTL_GET_DEVICE_ID)
                return std::make_unique<DoneRequest>(nullptr, 0);
            return std::make_unique<DoneRequest>(device_.codeBytes.data(), 4);
        }
        std::unique_ptr<platform::ChannelRequest> startRead(std::uint32_t, std::uint32_t&) override
        {
            if (device_.records.empty())
                return std::make_unique<DoneRequest>(nullptr, 0);
            const std::vector<std::uint8_t>& record = device_.records[device_.next];
            device_.next = (device_.next + 1) % device_.records.size();
            return std::make_unique<DoneRequest>(record.data(), static_cast<std::uint32_t>(record.size()));
        }
        void close() override {}

    private:
        Device& device_;
    };

    std::map<std::string, std::unique_ptr<Device>> devices_;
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

std::string pathFor(std::uint32_t code, int index)
{
    return "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_btm#btser_a1b2c3d4e5f" + std::to_string(index) + "_" +
           std::to_string(code) + "_m_" + std::to_string(10001 + index) + "#{940db7b1-7470-4f79-acc2-38e2698b9d5e}";
}

// The executive's parts the road touches: a registry (active device), the action scheduler and
// the device services over the instant raw devices.
struct Road {
    Road()
    {
        fillKeyCodeByName();
        openWait.release();
        services.registry = &executive;
    }

    InstantChannel channel;
    platform::FakeHidBus hid;
    platform::FakeDeviceInterfaceEnumerator interfaces;
    platform::FakeSleeper openWait;
    benchsupport::CountingInputSink sink;
    platform::SystemSleeper pause;
    platform::SystemSleeper runnerSleeper;
    VelmoraGeneric::ActionScheduler scheduler{{sink, pause, platform::systemClock()}, runnerSleeper};
    VelmoraGeneric::DeviceServices services{channel, hid, interfaces, openWait, platform::systemClock(), scheduler,
                                            nullptr, {}, nullptr, nullptr};
    PreferencesManager store;
    ApplicationSettings settings;
    VelmoraGeneric::VLExecutive executive{
        VelmoraGeneric::ExecutiveServices{&store, &settings, nullptr, nullptr, nullptr, nullptr, {}, {}}};
    std::vector<std::unique_ptr<WindowsDevice>> devices;

    // A Drevano whose raw device gives `records` in turn, its first button bound to Ctrl+A.
    WindowsDevice& keyStrokeMouse(std::vector<std::vector<std::uint8_t>> records)
    {
        const json action = {{"DeviceType", "drevano"}, {"DeviceModel", "drevanokelvo"},
                             {"DeviceButton", "MOUSEBUTTON_1"}, {"ActionType", "keypress"},
                             {"KeyCode", "KEY_A"}, {"UseCtrl", true}};
        json document = {{"MajorVersion", 1}, {"MinorVersion", 2}};
        document["CustomPreferences"]["Actions"] = json::array({action});
        store.applyRoot(document);
        WindowsDevice& device = open(40, 0, std::move(records));
        device.applyContext(store, {}, {});
        return device;
    }
    WindowsDevice& open(std::uint32_t driverModelCode, int index,
                        std::vector<std::vector<std::uint8_t>> records = {})
    {
        const std::string path = pathFor(driverModelCode, index);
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

// One record per iteration, alternately pressing and letting go of a button bound to a key
// stroke with Ctrl: every record injects one batch (Ctrl and the key down, or both up).
void RecordToInjectedInput(benchmark::State& state)
{
    Road road;
    WindowsDevice& device = road.keyStrokeMouse({mouseRecord(0x1), mouseRecord(0x0)});

    std::size_t records = 0;
    for (auto _ : state) {
        VelmoraGeneric::DeviceReport report{};
        benchmark::DoNotOptimize(device.readNextReport(report));
        device.processReport(report);
        ++records;
    }
    state.counters["inputs/record"] = static_cast<double>(road.sink.count) / static_cast<double>(records);
}
BENCHMARK(RecordToInjectedInput);

// The same from a record the device holds already: parsing, the slots, the copies, the
// scheduler and the injection, without the read and the model code query.
void HeldRecordToInjectedInput(benchmark::State& state)
{
    Road road;
    WindowsDevice& device = road.keyStrokeMouse({});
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
        road.open(codes[i], static_cast<int>(i));
    const std::string program = prefsbench::programPath(7);
    for (auto _ : state) {
        for (const auto& device : road.devices)
            device->applyContext(road.store, "Document - Editor", program);
    }
}
BENCHMARK(ApplyContextFourDevices)->Unit(benchmark::kMicrosecond);

} // namespace
