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
#include "executive/registry/VLExecutive.h"
#include "platform/Clock.h"
#include "platform/InputSink.h"
#include "platform/Sleeper.h"
#include "platform/fakes/FakeDeviceInterfaceEnumerator.h"
#include "platform/fakes/FakeHidBus.h"
#include "platform/fakes/FakeSleeper.h"

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using VelmoraGeneric::WindowsDevice;

class CountingSink final : public platform::InputSink {
public:
    std::size_t send(std::span<const platform::InjectedInput> inputs) override
    {
        count += inputs.size();
        return inputs.size();
    }
    std::size_t count = 0;
};

class DoneRequest final : public platform::ChannelRequest {
public:
    explicit DoneRequest(platform::ChannelResult result) : result_(std::move(result)) {}
    bool wait(std::chrono::milliseconds) override { return true; }
    platform::ChannelResult result() const override { return result_; }
    void cancel() override {}

private:
    platform::ChannelResult result_;
};

// Raw devices whose requests complete at once: the model code query answers the device's code,
// every read gives the next of its records in turn, everything else succeeds without output.
class InstantChannel final : public platform::DriverChannel {
public:
    struct Device {
        std::uint32_t code = 0;
        std::vector<std::vector<std::uint8_t>> records;
        std::size_t next = 0;
    };

    Device& add(const std::string& path, std::uint32_t code)
    {
        devices_[path] = std::make_unique<Device>();
        devices_[path]->code = code;
        return *devices_[path];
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
            platform::ChannelResult result;
            if (code == IOCTL_GET_DEVICE_ID) {
                result.output.resize(4);
                byteorder::storeU32(result.output.data(), device_.code);
                result.bytes = 4;
            }
            return std::make_unique<DoneRequest>(std::move(result));
        }
        std::unique_ptr<platform::ChannelRequest> startRead(std::uint32_t, std::uint32_t&) override
        {
            platform::ChannelResult result;
            if (!device_.records.empty()) {
                result.output = device_.records[device_.next];
                device_.next = (device_.next + 1) % device_.records.size();
                result.bytes = static_cast<std::uint32_t>(result.output.size());
            }
            return std::make_unique<DoneRequest>(std::move(result));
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
    CountingSink sink;
    platform::SystemSleeper pause;
    platform::SystemSleeper runnerSleeper;
    VelmoraGeneric::ActionScheduler scheduler{{sink, pause, platform::systemClock()}, runnerSleeper};
    VelmoraGeneric::DeviceServices services{channel, hid, interfaces, openWait, platform::systemClock(), scheduler};
    PreferencesManager store;
    ApplicationSettings settings;
    VelmoraGeneric::VLExecutive executive{VelmoraGeneric::ExecutiveServices{&store, &settings}};
};

// One record per iteration, alternately pressing and letting go of a button bound to a key
// stroke with Ctrl: every record injects one batch (Ctrl and the key down, or both up).
void RecordToInjectedInput(benchmark::State& state)
{
    Road road;
    const json document = {{"MajorVersion", 1},
                           {"MinorVersion", 2},
                           {"CustomPreferences",
                            {{"Actions",
                              {{{"DeviceType", "drevano"},
                                {"DeviceModel", "drevanokelvo"},
                                {"DeviceButton", "MOUSEBUTTON_1"},
                                {"ActionType", "keypress"},
                                {"KeyCode", "KEY_A"},
                                {"UseCtrl", true}}}}}}}};
    road.store.applyRoot(document);
    const std::string path = pathFor(40, 0);
    InstantChannel::Device& raw = road.channel.add(path, 40);
    raw.records = {mouseRecord(0x1), mouseRecord(0x0)};
    std::uint32_t code = 0;
    WindowsDevice device(path, code, nullptr, road.services);
    device.applyContext(road.store, {}, {});

    std::size_t records = 0;
    for (auto _ : state) {
        VelmoraGeneric::DeviceReport report{};
        benchmark::DoNotOptimize(device.readNextReport(report));
        device.processReport(report);
        ++records;
    }
    state.counters["inputs/record"] = static_cast<double>(road.sink.count) / static_cast<double>(records);
    device.close();
}
BENCHMARK(RecordToInjectedInput);

// Applying the profile of one of the document's programs (a window title that some of its
// actions name) to four devices of different families: a Drevano, a keyboard, a Ferrando and a
// Velmora mouse.
void ApplyContextFourDevices(benchmark::State& state)
{
    Road road;
    road.store.applyRoot(prefsbench::largeDocument());
    const std::array<std::uint32_t, 4> codes = {40, 58, 29, 19};
    std::vector<std::unique_ptr<WindowsDevice>> devices;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string path = pathFor(codes[i], static_cast<int>(i));
        road.channel.add(path, codes[i]);
        std::uint32_t code = 0;
        devices.push_back(std::make_unique<WindowsDevice>(path, code, nullptr, road.services));
    }
    const std::string program = prefsbench::programPath(7);
    for (auto _ : state) {
        for (const auto& device : devices)
            device->applyContext(road.store, "Document - Editor", program);
    }
    for (const auto& device : devices)
        device->close();
}
BENCHMARK(ApplyContextFourDevices)->Unit(benchmark::kMicrosecond);

} // namespace
