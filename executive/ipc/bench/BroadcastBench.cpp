// The connected-device list of 16 devices sent to 8 configuration programs on real local sockets:
// the time of one broadcast (listing the devices, building the frame, handing it to every
// client), with every client reading, and with one client that never reads. A stalled client
// must not make a broadcast wait: its bytes are queued, and it is dropped once its queue is full
// (the "default limit" case), or kept with a queue limit no run reaches ("kept").

#include "RegistryTestSupport.h"

#include "common/ipc/IPCSocketPath.h"
#include "common/ipc/IPCResponseConnectedDevices.h"
#include "executive/ipc/IPCCommunication.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kDevices = 16;
constexpr int kClients = 8;

enum class Stall { None, DefaultLimit, Kept };

class Setup {
public:
    explicit Setup(Stall stall)
    {
        char folder[] = "/tmp/velmora-bench-XXXXXX";
        dir_ = ::mkdtemp(folder) != nullptr ? folder : "";
        IPCServerServices services {nullptr, nullptr, [this] { return ipcSocketPathIn(dir_); }};
        if (stall == Stall::Kept)
            services.maxQueuedBytes = std::size_t {1} << 30;
        server_ = std::make_unique<IPCCommunication>(&rig_.executive, services);
        rig_.executive.setIpcServer(nullptr); // the adds below are not measured
        for (int i = 0; i < kDevices; ++i)
            rig_.add("/bus/vlmmou_btm#device" + std::to_string(i), {.code = i % 2 ? 26u : 19u});
        if (!server_->start())
            return;
        for (int i = 0; i < kClients; ++i) {
            int error = 0;
            const platform::SocketHandle s = layer_.create(error);
            layer_.connect(s, ipcSocketPathIn(dir_));
            clients_.push_back(s);
        }
        registrytest::eventually([&] { return server_->clientCount() == kClients; });
        // All clients but a stalled one are drained by one thread.
        const std::size_t readers = stall == Stall::None ? clients_.size() : clients_.size() - 1;
        drain_ = std::thread([this, readers] {
            std::vector<platform::SocketPoll> polls;
            for (std::size_t i = 0; i < readers; ++i)
                polls.push_back({clients_[i]});
            std::vector<std::uint8_t> buffer(1 << 16);
            while (!stop_) {
                int error = 0;
                if (layer_.waitAny(polls, std::chrono::milliseconds(50), error) != platform::SocketWait::Readable)
                    continue;
                for (const platform::SocketPoll& p : polls)
                    if (p.readable)
                        layer_.receive(p.socket, buffer.data(), buffer.size(), error);
            }
        });
    }
    ~Setup()
    {
        stop_ = true;
        if (drain_.joinable())
            drain_.join();
        rig_.executive.shutdown();
        server_->stop();
        for (const platform::SocketHandle s : clients_)
            layer_.close(s);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    bool ready() const { return server_->clientCount() == kClients; }
    IPCCommunication& server() { return *server_; }

private:
    registrytest::Rig rig_;
    std::string dir_;
    std::unique_ptr<IPCCommunication> server_;
    platform::PosixLocalSocketLayer layer_;
    std::vector<platform::SocketHandle> clients_;
    std::atomic<bool> stop_ {false};
    std::thread drain_;
};

void BM_BroadcastSixteenDevicesToEightClients(benchmark::State& state)
{
    Setup setup(static_cast<Stall>(state.range(0)));
    if (!setup.ready()) {
        state.SkipWithError("the server did not start");
        return;
    }
    for (auto _ : state)
        setup.server().broadcastConnectedDevices();
    state.counters["clients_left"] = static_cast<double>(setup.server().clientCount());
}

} // namespace

BENCHMARK(BM_BroadcastSixteenDevicesToEightClients)
    ->ArgName("stall")
    ->Arg(static_cast<int>(Stall::None))
    ->Arg(static_cast<int>(Stall::DefaultLimit))
    ->Arg(static_cast<int>(Stall::Kept))
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

namespace {

// The part of a broadcast before any send: the list and its frame.
void BM_BuildSixteenDeviceFrame(benchmark::State& state)
{
    registrytest::Rig rig;
    for (int i = 0; i < kDevices; ++i)
        rig.add("/bus/vlmmou_btm#device" + std::to_string(i), {.code = i % 2 ? 26u : 19u});
    for (auto _ : state) {
        IPCResponseConnectedDevices list;
        for (const ConnectedDeviceInfo& device : rig.executive.connectedDevices())
            list.addDevice(device);
        benchmark::DoNotOptimize(list.toBytes());
    }
    rig.executive.shutdown();
}

} // namespace

BENCHMARK(BM_BuildSixteenDeviceFrame)->Unit(benchmark::kMicrosecond);
