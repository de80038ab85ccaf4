// The configuration program's IPC manager against a small server on a real local socket.

#include "common/ipc/IPCManager.h"
#include "common/ipc/IPCPrefsUpdateMessage.h"
#include "common/ipc/IPCResponseConnectedDevices.h"
#include "common/ipc/IPCSocketPath.h"
#include "platform/time/fakes/FakeSleeper.h"

#include "FakeIPCServices.h"
#include "IPCTestSupport.h"
#include "TempDir.h"
#include "TestIPCServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace ipctest;

namespace {

const Bytes kType1 = IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes();

std::string prefsTextOf(const Bytes& frame)
{
    IPCPrefsUpdateMessage m;
    EXPECT_TRUE(m.fromBytes(frame.data(), frame.size()));
    EXPECT_EQ(m.type(), 3);
    return m.text();
}

struct SocketTest : testing::Test {
    testsupport::TempDir dir;
    std::string path = ipcSocketPathIn(dir.str());
    platform::FakeSleeper sleeper;
    std::shared_ptr<FakeDevicesReceiver> devices = std::make_shared<FakeDevicesReceiver>();
    // A document whose text holds the frame marker, as a macro name or a command can.
    FakePreferencesText preferences {R"({"Macros":[{"Name":"#_copy"}],"CommandArgs":"-x #_ \u00e9"})"};
    IPCManager manager {devices, &preferences, IPCClientServices {nullptr, &sleeper, [this] { return path; }}};
};

} // namespace

TEST_F(SocketTest, ConnectsAndSendsTheRequestAndThePreferencesWhole)
{
    ASSERT_FALSE(path.empty());
    TestIPCServer server(path);
    ASSERT_EQ(server.error(), 0);
    manager.start();
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.waitForFrames(2));
    EXPECT_EQ(server.frames()[0], kType1);
    EXPECT_EQ(prefsTextOf(server.frames()[1]), preferences.toJsonText());
}

TEST_F(SocketTest, DeviceListsArriveWhereverTheStreamIsCut)
{
    TestIPCServer server(path);
    manager.start();
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.waitForFrames(2));

    const ConnectedDeviceInfo mouse(2, 4, true, "12", "dummy", "dummy");
    const ConnectedDeviceInfo receiver(6, 14, false, "13", "dummy", "dummy");
    const Bytes one = deviceListFrame({mouse});
    const Bytes two = deviceListFrame({mouse, receiver});
    std::vector<std::vector<ConnectedDeviceInfo>> expected;

    // Split at every byte boundary, each list waited for before the next.
    for (std::size_t cut = 1; cut < one.size(); ++cut) {
        server.send(Bytes(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(cut)));
        server.send(Bytes(one.begin() + static_cast<std::ptrdiff_t>(cut), one.end()));
        expected.push_back({mouse});
        ASSERT_TRUE(devices->waitForUpdates(expected.size())) << "cut at " << cut;
    }
    // Two frames in one write, then frames with probe bytes between them.
    server.send(concat({two, one}));
    server.send(concat({hex("00"), two, hex("00 00"), deviceListFrame({}), hex("00")}));
    expected.insert(expected.end(), {{mouse, receiver}, {mouse}, {mouse, receiver}, {}});
    ASSERT_TRUE(devices->waitForUpdates(expected.size()));
    EXPECT_EQ(devices->updates(), expected);
}

TEST_F(SocketTest, ReconnectsWhenTheServerComesBack)
{
    auto server = std::make_unique<TestIPCServer>(path);
    manager.start();
    ASSERT_TRUE(server->accept());
    ASSERT_TRUE(server->waitForFrames(2));
    server->send(deviceListFrame({}));
    ASSERT_TRUE(devices->waitForUpdates(1));

    // The server goes away: the client sees the end of the stream, finds nobody listening and
    // waits to try again.
    server.reset();
    sleeper.waitForSleeps(1);
    EXPECT_EQ(sleeper.durations().front(), IPCClient::kReconnectInterval);

    preferences.set(R"({"Comment":"changed while away"})");
    server = std::make_unique<TestIPCServer>(path);
    ASSERT_EQ(server->error(), 0);
    sleeper.tick();
    ASSERT_TRUE(server->accept());
    ASSERT_TRUE(server->waitForFrames(2));
    EXPECT_EQ(server->frames()[0], kType1);
    EXPECT_EQ(prefsTextOf(server->frames()[1]), R"({"Comment":"changed while away"})");
}

TEST_F(SocketTest, RefusesAServerOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a process that may change user ids can run a server of another user";
    constexpr uid_t kOtherUser = 65534;
    TestIPCServer server(path, kOtherUser);
    if (server.error() != 0)
        GTEST_SKIP() << "cannot listen as another user here: error " << server.error();

    testing::internal::CaptureStdout();
    manager.start();
    sleeper.waitForSleeps(1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("runs as user 65534"), std::string::npos);
    // The client connected and went away without a single byte.
    ASSERT_TRUE(server.accept());
    EXPECT_TRUE(server.waitForEnd());
    EXPECT_EQ(server.bytesReceived(), 0u);
}
