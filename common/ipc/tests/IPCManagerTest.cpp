// The configuration program's IPC manager against a scripted peer.

#include "common/ipc/IPCDevFirmwareCommand.h"
#include "common/ipc/IPCManager.h"
#include "common/ipc/IPCPrefsUpdateMessage.h"
#include "common/ipc/IPCResponseConnectedDevices.h"
#include "platform/sockets/fakes/FakeLocalSocketLayer.h"
#include "platform/time/fakes/FakeSleeper.h"

#include "FakeIPCServices.h"
#include "IPCTestSupport.h"

#include <gtest/gtest.h>
#include <thread>

using namespace ipctest;
using platform::FakeLocalSocketLayer;
using Record = FakeLocalSocketLayer::Record;

namespace {

const auto* const qtApplication = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

const Bytes kType1 = IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes();

struct ManagerTest : testing::Test {
    FakeLocalSocketLayer sockets;
    platform::FakeSleeper sleeper;
    std::shared_ptr<FakeDevicesReceiver> devices = std::make_shared<FakeDevicesReceiver>();
    FakePreferencesText preferences {R"({"Comment":"run #_ now"})"};
    std::unique_ptr<IPCManager> manager = std::make_unique<IPCManager>(
        devices, &preferences, IPCClientServices {&sockets, &sleeper, [] { return std::string("/s"); }});

    // Starts the manager and waits for the two frames of its connection.
    void connect()
    {
        manager->start();
        ASSERT_TRUE(sockets.waitUntil([](const Record& r) { return r.sends.size() == 2; }));
    }
    std::vector<Bytes> sent()
    {
        std::vector<Bytes> out;
        for (const auto& [socket, bytes] : sockets.record().sends)
            out.push_back(bytes);
        return out;
    }
    // The command bytes of the type-5 frames sent after the connection's two frames.
    std::vector<std::pair<std::string, Bytes>> commandsSent()
    {
        std::vector<std::pair<std::string, Bytes>> out;
        const auto frames = sent();
        for (std::size_t i = 2; i < frames.size(); ++i) {
            IPCDevFirmwareCommand m;
            EXPECT_TRUE(m.fromBytes(frames[i].data(), frames[i].size()));
            out.emplace_back(m.deviceId(), m.command());
        }
        return out;
    }
};

} // namespace

TEST_F(ManagerTest, EachConnectionAsksForDevicesThenSendsThePreferences)
{
    connect();
    const auto frames = sent();
    EXPECT_EQ(frames[0], kType1);
    IPCPrefsUpdateMessage prefs;
    ASSERT_TRUE(prefs.fromBytes(frames[1].data(), frames[1].size()));
    EXPECT_EQ(prefs.type(), 3);
    EXPECT_EQ(prefs.text(), R"({"Comment":"run #_ now"})");

    manager->sendSettingsUpdate();
    preferences.set("{}");
    manager->sendPreferences();
    manager->requestConnectedDevices();
    ASSERT_TRUE(sockets.waitUntil([](const Record& r) { return r.sends.size() == 5; }));
    EXPECT_EQ(toHex(sent()[2]), "23 5F 04 00 00 00 00 00 00 00");
    EXPECT_EQ(toHex(sent()[3]), "23 5F 03 00 00 00 03 00 00 00 7B 7D 00");
    EXPECT_EQ(sent()[4], kType1);

    // The meta-object answers for both bases.
    QObject* object = manager.get();
    EXPECT_EQ(qobject_cast<IPCManager*>(object), manager.get());
    EXPECT_EQ(qobject_cast<IPCClient*>(object), static_cast<IPCClient*>(manager.get()));
}

TEST_F(ManagerTest, DeviceCommands)
{
    connect();
    manager->sendDfuCommand("1", true, 0x2107);   // the fixed command, whatever the product
    manager->sendDfuCommand("2", false, 0x1101);  // first tool, one of the two products with 08
    manager->sendDfuCommand("3", false, 0x1102);  // second tool, the other one
    manager->sendDfuCommand("4", false, 0x1006);  // first tool, any other product
    manager->sendDfuCommand("5", false, 0x2107);  // third tool
    manager->sendDfuCommand("6", false, 0x9999);  // no tool for the product
    manager->sendDfuCommand("", false, 0x1006);   // no id: nothing
    manager->sendDpiLevel("7", 0);
    manager->sendDpiLevel("8", 255);
    manager->sendDpiLevel("9", 256);              // does not fit the command byte: nothing
    manager->sendDpiLevel("10", 300);             // nothing (never 44)
    manager->sendDpiLevel("11", -1);              // nothing
    manager->sendDpiLevel("", 3);                 // nothing

    const std::vector<std::pair<std::string, Bytes>> expected {
        {"1", hex("04 10 01 00 00 00 00 00 00 00")},
        {"2", hex("08 44 46 55 00 00 00 00 00 00")},
        {"3", hex("08 44 46 55 00 00 00 00 00 00")},
        {"4", hex("04 44 46 55 00 00 00 00 00 00")},
        {"5", hex("04 7F 55 AA 00 00 00 00 00 00")},
        {"6", hex("00 00 00 00 00 00 00 00 00 00")},
        {"7", hex("04 01 00 00 00 00 00 00 00 00")},
        {"8", hex("04 01 FF 00 00 00 00 00 00 00")},
    };
    EXPECT_EQ(commandsSent(), expected);
}

TEST_F(ManagerTest, HandsEachDeviceListToTheDevicesManager)
{
    const ConnectedDeviceInfo mouse(2, 4, true, "12", "dummy", "dummy");
    const ConnectedDeviceInfo receiver(6, 14, false, "13", "dummy", "dummy");
    IPCPrefsUpdateMessage prefs;
    prefs.setMessageText(R"({"ConnectedDevices":[]})");
    sockets.pushBytes(concat({deviceListFrame({mouse, receiver}), prefs.toBytes(),
                              hex("23 5F 02 00 00 00 02 00 00 00 5B 00"), // not a JSON object
                              hex("00"), deviceListFrame({receiver}), deviceListFrame({})}));
    manager->start();
    ASSERT_TRUE(devices->waitForUpdates(3));
    EXPECT_EQ(devices->updates(),
              (std::vector<std::vector<ConnectedDeviceInfo>> {{mouse, receiver}, {receiver}, {}}));
}

TEST_F(ManagerTest, ADevicesManagerThatIsGoneGetsNothing)
{
    devices.reset();
    sockets.pushBytes(deviceListFrame({}));
    sockets.push(FakeLocalSocketLayer::Peer::QuietWait);
    manager->start();
    // The probe after the quiet wait shows that the reader went on past the frame.
    ASSERT_TRUE(sockets.waitUntil([](const Record& r) { return r.sends.size() == 3; }));
    EXPECT_EQ(sent().back(), hex("00"));
}

TEST_F(ManagerTest, DestructionWaitsForARunningHandlerAndStopsTheRest)
{
    std::mutex gate;
    std::unique_lock held(gate);
    devices->during = [&] { std::lock_guard wait(gate); };
    sockets.pushBytes(concat({deviceListFrame({}), deviceListFrame({})}));
    manager->start();
    ASSERT_TRUE(devices->waitForUpdates(1));

    // The reader is inside the first update while the manager is destroyed: destruction waits
    // for it, and the second frame, already received, is not handed to a dying manager.
    std::thread destroyer([&] { manager.reset(); });
    ASSERT_TRUE(sockets.waitUntil([](const Record& r) {
        return std::find(r.calls.begin(), r.calls.end(), "shutdown 3") != r.calls.end();
    }));
    held.unlock();
    destroyer.join();
    EXPECT_EQ(devices->updates().size(), 1u);
}

TEST_F(ManagerTest, TellsTheDevicesManagerWhetherTheExecutiveCanBeReached)
{
    connect();
    ASSERT_TRUE(devices->waitForReachability(1));
    sockets.failNextConnect(ECONNREFUSED);
    sockets.pushBytes(deviceListFrame({}));
    sockets.push(FakeLocalSocketLayer::Peer::EndOfStream);
    sleeper.waitForSleeps(1);
    EXPECT_EQ(devices->reachability(), (std::vector<bool> {true, false}));
    sleeper.tick();
    ASSERT_TRUE(devices->waitForReachability(3));
    EXPECT_EQ(devices->reachability(), (std::vector<bool> {true, false, true}));
    // Reachable again before it asks for the devices anew.
    ASSERT_TRUE(sockets.waitUntil([](const Record& r) { return r.sends.size() == 4; }));
    EXPECT_EQ(sent()[2], kType1);
}
