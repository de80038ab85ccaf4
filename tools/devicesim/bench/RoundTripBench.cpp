// The round trip of one report across processes: the simulator sends a button press or release
// to the real driver host, the host hands the report through the mouse filter's translator, the
// driver posts a record and the host sends it over the device bus to a reader waiting on the
// mouse's channel. Timed from the simulator's send to the reader's completed read, over 10,000
// reports; p50 and p99 are printed (in microseconds). For comparison, "floor" is the same two
// hops between the processes with nothing done in between: one socket message from the
// simulator to a relay process and one back.

#include "drivers/channel/ByteOrder.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/channel/DeviceConfiguration.h"
#include "drivers/channel/DeviceEvent.h"
#include "platform/devices/DeviceInterfaceEnumerator.h"
#include "platform/devices/DriverChannel.h"
#include "platform/errors/Win32Error.h"
#include "tools/devicesim/ControlClient.h"

#include "HostProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kReports = 10000;

const char* kDevices = R"({"devices": [{"name": "mouse", "driver": "VlmMouInternalBTDriver",
  "instanceId": "HID\\{00001812-0000-1000-8000-00805f9b34fb}_Dev_VID&027e3a_PID&3021_REV&0001_a1b2c3d4e5f6&Col01\\9&2c6b1a0&0&0000"}]})";

std::string makeFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-bench-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[index];
}

void RoundTrip(benchmark::State& state)
{
    const std::string folder = makeFolder();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::ofstream(folder + "/devices.json") << kDevices;
    {
        devicesim::HostProcess host(VELMORA_DRIVER_HOST, folder + "/devices.json", folder + "/bus", folder + "/control");
        devicesim::ControlClient simulator;
        platform::PosixDeviceInterfaceEnumerator enumerator(folder + "/bus");
        std::vector<std::string> paths;
        enumerator.presentInterfaces("{940db7b1-7470-4f79-acc2-38e2698b9d5e}", paths);
        std::uint32_t error = 0;
        platform::PosixDriverChannel channel(folder + "/bus");
        auto mouse = paths.empty() ? nullptr : channel.open(paths.front(), error);
        if (!host.ready() || simulator.connect(folder + "/control") != 0 || !mouse) {
            state.SkipWithError("the driver host did not start");
        } else {
            mouse->ioControl(IOCTL_GET_DEVICE_ID, {}, 4);
            DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
            config.actionCodes[0] = DEVICE_CONFIGURATION::kCodeReport;
            std::vector<std::uint8_t> bytes(DEVICE_CONFIGURATION::kSize);
            config.encode(std::span<std::uint8_t, DEVICE_CONFIGURATION::kSize>(bytes.data(), bytes.size()));
            mouse->ioControl(IOCTL_SET_CONFIGURATION, bytes, 0);

            std::vector<double> micros;
            micros.reserve(kReports);
            for (auto _ : state) {
                micros.clear();
                for (int i = 0; i < kReports; ++i) {
                    // The read waits at the driver before the button moves, as the executive's
                    // reader does between reports: the host handles a connection's requests in
                    // order, so once the control request has come back the read is parked.
                    auto read = mouse->startRead(DEVICE_EVENT::kSize, error);
                    mouse->ioControl(IOCTL_GET_DEVICE_ID, {}, 4);
                    const auto start = std::chrono::steady_clock::now();
                    simulator.send(i % 2 == 0 ? "press mouse 0" : "release mouse 0");
                    read->wait(std::chrono::milliseconds(-1));
                    const auto end = std::chrono::steady_clock::now();
                    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
                    if (read->result().error != platform::ERROR_SUCCESS || !simulator.readAnswer().ok) {
                        state.SkipWithError("a report did not make the round trip");
                        break;
                    }
                }
            }
            if (micros.size() == static_cast<std::size_t>(kReports)) {
                const double p50 = percentile(micros, 0.50);
                const double p99 = percentile(micros, 0.99);
                state.counters["p50_us"] = p50;
                state.counters["p99_us"] = p99;
                state.counters["max_us"] = *std::max_element(micros.begin(), micros.end());
                std::printf("simulator -> host -> bus -> reader over %d reports: p50 %.1f us, p99 %.1f us\n", kReports,
                            p50, p99);
            }
        }
        mouse.reset();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

BENCHMARK(RoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same two hops with a relay process that does nothing but pass a message on: what the
// machine itself costs.
void Floor(benchmark::State& state)
{
    int there[2];
    int back[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, there) != 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, back) != 0) {
        state.SkipWithError("no sockets");
        return;
    }
    const pid_t relay = ::fork();
    if (relay == 0) {
        ::close(there[0]);
        ::close(back[0]);
        std::uint8_t buffer[64];
        std::uint8_t record[DEVICE_EVENT::kSize + 20] = {};
        for (;;) {
            pollfd entry{there[1], POLLIN, 0};
            ::poll(&entry, 1, -1);
            if (::recv(there[1], buffer, sizeof buffer, 0) <= 0)
                ::_exit(0);
            ::send(back[1], record, sizeof record, MSG_NOSIGNAL);
        }
    }
    ::close(there[1]);
    ::close(back[1]);
    std::vector<double> micros;
    micros.reserve(kReports);
    for (auto _ : state) {
        const char line[] = "press mouse 0\n";
        std::uint8_t buffer[128];
        for (int i = 0; i < kReports; ++i) {
            const auto start = std::chrono::steady_clock::now();
            ::send(there[0], line, sizeof line - 1, MSG_NOSIGNAL);
            pollfd entry{back[0], POLLIN, 0};
            ::poll(&entry, 1, -1);
            ::recv(back[0], buffer, sizeof buffer, 0);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    ::close(there[0]);
    ::close(back[0]);
    ::waitpid(relay, nullptr, 0);
    const double p50 = percentile(micros, 0.50);
    const double p99 = percentile(micros, 0.99);
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    std::printf("floor (two socket hops, nothing in between) over %d messages: p50 %.1f us, p99 %.1f us\n", kReports,
                p50, p99);
}

BENCHMARK(Floor)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
