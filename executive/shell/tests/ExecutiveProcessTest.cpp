// The executive's program objects: start-up, a configuration program served, and the end.

#include "executive/shell/ExecutiveProcess.h"

#include "RegistryTestSupport.h"
#include "TempDir.h"

#include "common/ipc/IPCResponseConnectedDevices.h"
#include "common/ipc/IPCSocketPath.h"

#include <gtest/gtest.h>

using namespace registrytest;

TEST(ExecutiveProcess, StartsFromTheSavedPreferencesServesClientsAndEndsEverything)
{
    testsupport::TempDir dir;
    dir.write("user/velmora_default.json",
              R"({"MajorVersion": 1, "MinorVersion": 2, "AppContextConfigurations": [{"ConfigName": "Word", "ProgramContextPath": "/w"}]})");
    const std::string extra =
        dir.write("extra.json", R"({"MajorVersion": 1, "MinorVersion": 2, "AppContextConfigurations": [{"ConfigName": "Mail", "ProgramContextPath": "/m"}]})")
            .string();
    const std::string path = ipcSocketPathIn(dir.str());

    fakes::FakeDeviceLayer layer;
    platform::FakeClock clock;
    PreferencesManager store;
    ApplicationSettings settings;
    RecordingCloud cloud;
    const std::string userDir = (dir / "user").string();
    auto process = std::make_unique<ExecutiveProcess>(ExecutiveProcess::Options {
        {&store, &settings, &layer.callbacks, &cloud, &clock, nullptr, [] {}, [&] { return userDir; }},
        {nullptr, nullptr, [&] { return path; }}});
    layer.attach(process->executive());
    ASSERT_TRUE(process->start({"-c", extra}));
    EXPECT_EQ(store.getAppContexts().count("Word"), 1u);
    EXPECT_EQ(store.getAppContexts().count("Mail"), 1u);
    EXPECT_EQ(cloud.calls.size(), 3u);

    layer.plug("/bus/a", {.code = 26});
    ASSERT_NE(process->executive().addDevice("/bus/a", 0, nullptr), nullptr);
    platform::PosixLocalSocketLayer sockets;
    int error = 0;
    const platform::SocketHandle client = sockets.create(error);
    ASSERT_EQ(sockets.connect(client, path), 0);
    const auto request = IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes();
    ASSERT_EQ(sockets.sendAll(client, request.data(), request.size()), 0);
    std::vector<std::uint8_t> answer(4096);
    ASSERT_EQ(sockets.waitReadable(client, std::chrono::seconds(10), error), platform::SocketWait::Readable);
    const auto n = sockets.receive(client, answer.data(), answer.size(), error);
    ASSERT_GT(n, 0);
    IPCResponseConnectedDevices list;
    ASSERT_TRUE(list.fromBytes(answer.data(), static_cast<std::size_t>(n)));
    EXPECT_EQ(list.getDevices().size(), 1u);

    // The end closes the device and the connection.
    process.reset();
    EXPECT_TRUE(layer.happened("close /bus/a_26"));
    EXPECT_TRUE(layer.happened("delete /bus/a_26"));
    EXPECT_EQ(sockets.receive(client, answer.data(), answer.size(), error), 0);
    sockets.close(client);
}
