// The executive's IPC server on a real local socket, over the registry and the fake device layer.

#include "IPCTestSupport.h"
#include "TestIPCClient.h"

#include "RegistryTestSupport.h"
#include "TempDir.h"

#include "common/ipc/IPCSocketPath.h"
#include "executive/ipc/IPCCommunication.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace registrytest;
using ipctest::Bytes;
using ipctest::commandFrame;
using ipctest::prefsFrame;

namespace {

const Bytes kType1 = IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes();

std::vector<std::string> uuidsIn(const Bytes& frame)
{
    IPCResponseConnectedDevices list;
    EXPECT_TRUE(list.fromBytes(frame.data(), frame.size()));
    std::vector<std::string> uuids;
    for (const ConnectedDeviceInfo& device : list.getDevices())
        uuids.push_back(device.uuid);
    return uuids;
}

struct ServerTest : testing::Test, Rig {
    testsupport::TempDir dir;
    std::string path = ipcSocketPathIn(dir.str());
    std::size_t maxQueuedBytes = IPCServerServices {}.maxQueuedBytes;
    std::unique_ptr<IPCCommunication> server;

    void startServer()
    {
        ASSERT_FALSE(path.empty());
        server = std::make_unique<IPCCommunication>(
            &executive, IPCServerServices {nullptr, nullptr, [this] { return path; }, maxQueuedBytes});
        executive.setIpcServer(server.get());
        ASSERT_TRUE(server->start());
    }
    void SetUp() override
    {
        dir.write("user/velmora_default.json", R"({"MajorVersion": 1, "MinorVersion": 2, "Comment": "saved"})");
        userDir = (dir / "user").string();
    }
    void TearDown() override
    {
        executive.shutdown();
        executive.setIpcServer(nullptr);
        if (server)
            server->stop();
    }
    // A connected client, once the server has taken it.
    std::unique_ptr<TestIPCClient> connect()
    {
        const std::size_t before = server->clientCount();
        auto client = std::make_unique<TestIPCClient>(path);
        EXPECT_EQ(client->error(), 0);
        EXPECT_TRUE(eventually([&] { return server->clientCount() == before + 1; }));
        return client;
    }
    int applied(fakes::FakeDevice* device)
    {
        std::lock_guard lock(layer.mutex);
        return device->appliedContexts;
    }
};

} // namespace

TEST_F(ServerTest, ARequestForTheDevicesIsAnsweredToEveryClient)
{
    startServer();
    ids.script = {4242};
    add("/bus/a", {.code = 26});
    auto asking = connect();
    auto other = connect();
    asking->send(kType1);
    for (TestIPCClient* client : {asking.get(), other.get()}) {
        ASSERT_TRUE(client->waitForFrames(1));
        EXPECT_EQ(uuidsIn(client->frames()[0]), std::vector<std::string> {"4242"});
    }
    // A device that comes goes to every client unasked.
    add("/bus/b", {.code = 27});
    ASSERT_TRUE(other->waitForFrames(2));
    EXPECT_EQ(uuidsIn(other->frames()[1]), (std::vector<std::string> {"4242", "1000"}));
}

// Lists go out from several threads at once: the main thread's scan, a receiver's reader that
// announces its mice, a device's status report. A list taken before another thread registered a
// device, and made ready to send only after that thread's list went out, is not sent after it: the
// client's last list holds the device.
TEST_F(ServerTest, AListTakenBeforeANewerOneWentOutIsNotSentAfterIt)
{
    // Once, between taking a list and sending it, another thread registers a device.
    struct Interleaving final : IPCCommunication {
        using IPCCommunication::IPCCommunication;
        NumberedList takeConnectedDevices() override
        {
            NumberedList taken = IPCCommunication::takeConnectedDevices();
            if (const auto between = std::exchange(betweenTakingAndSending, nullptr))
                between();
            return taken;
        }
        std::function<void()> betweenTakingAndSending;
    };
    auto interleaving =
        std::make_unique<Interleaving>(&executive, IPCServerServices {nullptr, nullptr, [this] { return path; }});
    Interleaving& interleaved = *interleaving;
    server = std::move(interleaving);
    executive.setIpcServer(server.get());
    ASSERT_TRUE(server->start());
    ids.script = {1, 2};
    add("/bus/a", {.code = 26});
    auto client = connect();

    interleaved.betweenTakingAndSending = [&] { std::thread([&] { add("/bus/b", {.code = 27}); }).join(); };
    server->broadcastConnectedDevices();
    ASSERT_TRUE(client->waitForFrames(1));
    client->readAvailable();
    EXPECT_EQ(uuidsIn(client->frames().back()), (std::vector<std::string> {"1", "2"}));
}

// What a configuration program sends on each connection: a request, then its whole preferences
// document, whose text may hold the frame marker; a keep-alive byte may come between. Wherever
// the stream is cut, both are handled: one answer, one reload of the saved files.
TEST_F(ServerTest, RequestAndPreferencesAreHandledWhereverTheStreamIsCut)
{
    startServer();
    fakes::FakeDevice* device = add("/bus/a");
    ASSERT_TRUE(layer.waitUntil([&] { return device->appliedContexts == 1; }));
    auto client = connect();
    const Bytes burst = [] {
        Bytes b {0x00};
        b.insert(b.end(), kType1.begin(), kType1.end());
        b.push_back(0x00);
        const Bytes prefs = prefsFrame(R"({"Comment":"#_#_ not a frame","MajorVersion":1})");
        b.insert(b.end(), prefs.begin(), prefs.end());
        return b;
    }();

    for (std::size_t cut = 0; cut < burst.size(); ++cut) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        const int appliedBefore = applied(device);
        client->send(Bytes(burst.begin(), burst.begin() + static_cast<std::ptrdiff_t>(cut)));
        ASSERT_TRUE(client->waitUntilRead());
        client->send(Bytes(burst.begin() + static_cast<std::ptrdiff_t>(cut), burst.end()));
        ASSERT_TRUE(client->waitForFrames(cut + 1));
        ASSERT_TRUE(layer.waitUntil([&] { return device->appliedContexts == appliedBefore + 1; }));
    }
    // Nothing more came of it: a request answered by a single frame finds nothing else queued.
    client->send(kType1);
    ASSERT_TRUE(client->waitForFrames(burst.size() + 1));
    ASSERT_TRUE(client->waitUntilRead());
    EXPECT_EQ(client->frames().size(), burst.size() + 1);
    EXPECT_EQ(applied(device), 1 + static_cast<int>(burst.size()));
    EXPECT_EQ(store.getAppContexts().count("Word"), 0u);
}

TEST_F(ServerTest, DeviceCommandsReachOnlyTheNamedDevice)
{
    startServer();
    ids.script = {77};
    add("/bus/a", {.code = 26});
    auto client = connect();
    // A frame too short for its command, one for no device, then one that arrives.
    const Bytes shortFrame = {0x23, 0x5F, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    client->send(shortFrame);
    client->send(commandFrame("78", {9}));
    client->send(commandFrame("77", {1, 2, 3}));
    // Frames are handled in order: once the last has arrived, the others were handled.
    ASSERT_TRUE(eventually([&] { return layer.happened("command /bus/a_26 1 2 3"); }));
    const auto events = layer.events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("command", 0) == 0; }), 1);
}

// A client that stops reading holds at most the list being sent and the newest one: it is not
// dropped for the lists others cause, and each client's last list is the current one.
TEST_F(ServerTest, AClientThatStopsReadingKeepsOnlyTheNewestListAndNoOneIsDropped)
{
    maxQueuedBytes = 16 << 10;
    startServer();
    for (int i = 0; i < 16; ++i)
        add("/bus/d" + std::to_string(i), {.code = 26});
    auto stalled = connect();
    auto reading = connect();
    // The reading client drains its socket on a thread of its own.
    std::atomic<bool> stop {false};
    std::thread reader([&] {
        while (!stop)
            reading->waitForFrames(reading->frames().size() + 1);
    });

    testing::internal::CaptureStdout();
    // Enough changes to fill the stalled client's socket many times over.
    for (int i = 0; i < 500; ++i) {
        add("/bus/x", {.code = 27});
        executive.removeDevice("/bus/x_27");
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("dropped"), std::string::npos) << log;
    EXPECT_EQ(server->clientCount(), 2u);
    stop = true;
    reading->send(kType1); // one more list ends the reader's wait
    reader.join();

    // A last device: both clients get the list that holds it (its identifier is new).
    add("/bus/last", {.code = 27});
    const std::string last = std::to_string(1000 + 16 + 500);
    for (TestIPCClient* client : {stalled.get(), reading.get()}) {
        const auto holdsLast = [&] {
            if (client->frames().empty())
                return false;
            const std::vector<std::string> uuids = uuidsIn(client->frames().back());
            return std::find(uuids.begin(), uuids.end(), last) != uuids.end();
        };
        while (!holdsLast())
            ASSERT_TRUE(client->waitForFrames(client->frames().size() + 1));
        EXPECT_EQ(uuidsIn(client->frames().back()).size(), 17u);
    }
    EXPECT_LT(stalled->frames().size(), 1000u) << "lists that waited were replaced by newer ones";
}

// One client's burst of requests costs one answer and one reload, and nobody is dropped for it.
TEST_F(ServerTest, ABurstOfRequestsIsAnsweredAndReloadedOnce)
{
    maxQueuedBytes = 16 << 10;
    startServer();
    ids.script = {77};
    fakes::FakeDevice* device = add("/bus/a", {.code = 26});
    for (int i = 0; i < 16; ++i)
        add("/bus/d" + std::to_string(i), {.code = 26});
    ASSERT_TRUE(layer.waitUntil([&] { return device->appliedContexts == 1; }));
    auto flooding = connect();
    auto other = connect();

    Bytes burst;
    for (int i = 0; i < 1500; ++i)
        burst.insert(burst.end(), kType1.begin(), kType1.end());
    const Bytes prefs = prefsFrame("{}");
    for (int i = 0; i < 2000; ++i)
        burst.insert(burst.end(), prefs.begin(), prefs.end());
    testing::internal::CaptureStdout();
    flooding->send(burst);
    ASSERT_TRUE(flooding->waitUntilRead());
    // Then the other client asks for a reload and, once that was read, sends a device command,
    // which is carried out as it comes: once it has been, everything before it was too.
    other->send(prefs);
    ASSERT_TRUE(other->waitUntilRead());
    other->send(commandFrame("77", {1}));
    ASSERT_TRUE(eventually([&] { return layer.happened("command /bus/a_26 1"); }));
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("dropped"), std::string::npos);
    EXPECT_EQ(server->clientCount(), 2u);
    EXPECT_GE(applied(device), 3) << "the burst reloaded, and so did the other client";
    EXPECT_LT(applied(device), 20) << "reloads merged, not one per request";
    other->readAvailable();
    EXPECT_GE(other->frames().size(), 1u);
    EXPECT_LT(other->frames().size(), 20u) << "answers merged, not one per request";
}

// Bytes held for incomplete frames are bounded across clients; a client's buffers go when it
// leaves, and the memory is handed back.
TEST_F(ServerTest, FramesInProgressAreBoundedAcrossClientsAndReleasedWhenTheyLeave)
{
    std::atomic<int> returned {0};
    server = std::make_unique<IPCCommunication>(
        &executive, IPCServerServices {nullptr, nullptr, [this] { return path; }, maxQueuedBytes, std::size_t {6} << 20,
                                       [&] { ++returned; }});
    executive.setIpcServer(server.get());
    ASSERT_TRUE(server->start());
    // Each sends all but the last byte of a 4 MiB preferences frame.
    const Bytes large = prefsFrame(std::string(std::size_t {4} << 20, ' ') + "{}");
    const Bytes partial(large.begin(), large.end() - 1);
    auto first = connect();
    auto second = connect();
    first->send(partial);
    ASSERT_TRUE(first->waitUntilRead());
    testing::internal::CaptureStdout();
    second->send(partial);
    EXPECT_TRUE(second->waitForEnd()) << "the second would pass the bound";
    EXPECT_NE(testing::internal::GetCapturedStdout().find("would hold more than"), std::string::npos);
    EXPECT_GE(server->bufferedBytes(), partial.size());

    // The first finishes its frame: it is handled, and its memory goes.
    fakes::FakeDevice* device = add("/bus/a");
    ASSERT_TRUE(layer.waitUntil([&] { return device->appliedContexts == 1; }));
    first->send({large.back()});
    ASSERT_TRUE(layer.waitUntil([&] { return device->appliedContexts == 2; }));
    EXPECT_TRUE(eventually([&] { return server->bufferedBytes() <= IPCFrameReassembler::kKeptCapacity; }));
    EXPECT_GE(returned.load(), 1);
    first.reset();
    EXPECT_TRUE(eventually([&] { return server->clientCount() == 0 && server->bufferedBytes() == 0; }));
}

TEST_F(ServerTest, AClientOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a process that may change user ids can connect as another user";
    startServer();
    testing::internal::CaptureStdout();
    TestIPCClient foreign(path, 65534);
    ASSERT_EQ(foreign.error(), 0);
    EXPECT_TRUE(foreign.waitForEnd());
    auto own = connect();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("runs as user 65534"), std::string::npos);
    EXPECT_EQ(server->clientCount(), 1u);
}

TEST_F(ServerTest, SixtyFourClientsAreServedAndOneMoreIsClosedAtOnce)
{
    startServer();
    std::vector<std::unique_ptr<TestIPCClient>> clients;
    for (std::size_t i = 0; i < IPCServer::kMaxClients; ++i)
        clients.push_back(connect());
    testing::internal::CaptureStdout();
    TestIPCClient extra(path);
    EXPECT_TRUE(extra.waitForEnd());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("64 clients are connected already"), std::string::npos);

    clients.back()->send(kType1);
    for (const auto& client : clients)
        EXPECT_TRUE(client->waitForFrames(1));
}

TEST_F(ServerTest, AFrameAboveTheSizeLimitEndsItsConnection)
{
    startServer();
    auto client = connect();
    Bytes huge = {0x23, 0x5F, 0x03, 0, 0, 0, 0, 0, 0, 0};
    ipcStoreU32(huge.data() + 6, IPCFrameReassembler::kMaxDeclaredBytes + 1);
    testing::internal::CaptureStdout();
    client->send(huge);
    EXPECT_TRUE(client->waitForEnd());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("above the size limit"), std::string::npos);
    EXPECT_TRUE(eventually([&] { return server->clientCount() == 0; }));
}
