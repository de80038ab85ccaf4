// The whole road across processes: the real driver host runs the drivers over simulated
// devices, the real simulator presses a button, the driver's translator makes a record of it and
// a client reads it through the device bus, as the executive will; a configuration the client
// sends changes what the translator does; device commands and SIGTERM end to end.

#include "drivers/channel/ControlCodes.h"
#include "drivers/channel/DeviceConfiguration.h"
#include "drivers/channel/DeviceEvent.h"
#include "drivers/tests/support/DriverHarness.h"
#include "platform/devices/DeviceBusProtocol.h"
#include "platform/devices/DeviceInterfaceEnumerator.h"
#include "platform/devices/DriverChannel.h"
#include "platform/devices/HidBus.h"
#include "platform/errors/Win32Error.h"
#include "tools/devicesim/ControlClient.h"

#include "HostProcess.h"
#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>

using namespace platform;
using devicesim::ControlClient;
using devicesim::HostProcess;

namespace {

const std::string kChannelClass = "{940db7b1-7470-4f79-acc2-38e2698b9d5e}";

using drivertest::configurationBytes;
using drivertest::u32Bytes;

// The default with one slot's action code changed.
DEVICE_CONFIGURATION withCode(unsigned slot, std::uint8_t code)
{
    DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
    config.actionCodes[slot] = code;
    return config;
}

std::uint32_t bitsOf(const ChannelRequest& read)
{
    const ChannelResult result = read.result();
    EXPECT_EQ(result.error, ERROR_SUCCESS);
    if (result.output.size() != DEVICE_EVENT::kSize)
        return 0xFFFFFFFF;
    return DEVICE_EVENT::decode(std::span<const std::uint8_t, DEVICE_EVENT::kSize>(result.output.data(), DEVICE_EVENT::kSize))
        .bits;
}

struct EndToEnd : testing::Test {
    testsupport::TempDir dir;
    std::string bus = dir.str() + "/bus";
    std::string control = dir.str() + "/control";
    std::unique_ptr<HostProcess> host;
    ControlClient simulator;

    void SetUp() override
    {
        host = std::make_unique<HostProcess>(VELMORA_DRIVER_HOST, (testsupport::testDataDir() / "devices.json").string(),
                                             bus, control);
        ASSERT_TRUE(host->ready()) << host->output();
        ASSERT_EQ(simulator.connect(control), 0);
    }

    std::string pathOf(const std::string& fragment)
    {
        PosixDeviceInterfaceEnumerator enumerator(bus);
        std::vector<std::string> paths;
        EXPECT_EQ(enumerator.presentInterfaces(kChannelClass, paths), ERROR_SUCCESS);
        for (const std::string& path : paths)
            if (path.find(fragment) != std::string::npos)
                return path;
        ADD_FAILURE() << "no channel with " << fragment;
        return {};
    }

    // velmora-sim itself, with its arguments.
    std::string simulate(std::vector<std::string> arguments, int expectedStatus = 0)
    {
        arguments.insert(arguments.begin(), {VELMORA_SIM, "--control", control});
        std::string output;
        EXPECT_EQ(devicesim::runProgram(arguments, output), expectedStatus) << output;
        return output;
    }
};

} // namespace

TEST_F(EndToEnd, ASimulatedPressReachesTheReaderAndTheConfigurationDecidesWhatHappens)
{
    PosixDriverChannel channel(bus);
    std::uint32_t error = 0;
    auto mouse = channel.open(pathOf("#vlmmou_btm#btser_a1b2c3d4e5f6_40_m_"), error);
    ASSERT_TRUE(mouse) << error;
    // As the executive opens a mouse: model code, mode 1, then the configuration.
    ASSERT_EQ(mouse->ioControl(IOCTL_GET_DEVICE_ID, {}, 4).output, u32Bytes(40));
    ASSERT_EQ(mouse->ioControl(IOCTL_SET_MODE, u32Bytes(1), 0).error, ERROR_SUCCESS);
    ASSERT_EQ(mouse->ioControl(IOCTL_SET_CONFIGURATION, configurationBytes(withCode(0, 24)), 0).error, ERROR_SUCCESS);

    // Code 24: the button leaves the system's report and comes to the reader instead.
    auto read = mouse->startRead(DEVICE_EVENT::kSize, error);
    EXPECT_EQ(simulate({"press", "mouse", "0"}), "system 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n");
    ASSERT_TRUE(read->wait(std::chrono::seconds(10)));
    EXPECT_EQ(bitsOf(*read), 0x1u);
    read = mouse->startRead(DEVICE_EVENT::kSize, error);
    ASSERT_TRUE(simulator.execute("release mouse 0").ok);
    ASSERT_TRUE(read->wait(std::chrono::seconds(10)));
    EXPECT_EQ(bitsOf(*read), 0x0u);

    // Code 3: the button becomes the system's second button and nothing is reported. The record
    // would be on its way before the host answered the simulator.
    ASSERT_EQ(mouse->ioControl(IOCTL_SET_CONFIGURATION, configurationBytes(withCode(0, 3)), 0).error, ERROR_SUCCESS);
    read = mouse->startRead(DEVICE_EVENT::kSize, error);
    const devicesim::Answer press = simulator.execute("press mouse 0");
    ASSERT_TRUE(press.ok) << press.error;
    EXPECT_EQ(press.lines, std::vector<std::string>{"system 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00"});
    EXPECT_FALSE(read->wait(std::chrono::milliseconds(0)));

    // Closing the channel gives the device back its own buttons. (The host handles a device's
    // connections in order, so once a new handle is open the old one's end has been seen.)
    const std::string path = pathOf("#vlmmou_btm#");
    mouse->close();
    ASSERT_TRUE(channel.open(path, error));
    const devicesim::Answer config = simulator.execute("config mouse");
    ASSERT_TRUE(config.ok);
    EXPECT_EQ(config.lines.at(0), "client inactive");
    EXPECT_EQ(config.lines.at(5), "action codes 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
}

TEST_F(EndToEnd, DeviceCommandsBrokenRequestsAndStopping)
{
    // A device command on the mouse's HID interface, shown by the simulator.
    PosixDeviceInterfaceEnumerator enumerator(bus);
    std::vector<std::string> hidPaths;
    ASSERT_EQ(enumerator.presentInterfaces(kHidInterfaceClass, hidPaths), ERROR_SUCCESS);
    ASSERT_EQ(hidPaths.size(), 1u);
    PosixHidBus hid(bus);
    std::uint32_t error = 0;
    auto handle = hid.open(hidPaths.front(), error);
    ASSERT_TRUE(handle) << error;
    std::vector<std::uint8_t> command(16, 0);
    command[0] = 0x05;
    command[1] = 0x03;
    ASSERT_TRUE(handle->setFeature(command));
    EXPECT_EQ(simulate({"commands", "mouse"}), "feature 05 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n");
    EXPECT_EQ(simulate({"press", "nobody", "0"}, 1), "");

    // Bytes that are no frame, straight into the mouse's socket: the host drops that connection
    // and carries on.
    std::vector<std::string> names;
    devicebus::listEntryNames(bus, names);
    ASSERT_FALSE(names.empty());
    PosixLocalSocketLayer sockets;
    int socketError = 0;
    const SocketHandle raw = sockets.create(socketError);
    ASSERT_EQ(sockets.connect(raw, bus + "/" + names.front() + devicebus::kSocketSuffix), 0);
    const std::vector<std::uint8_t> garbage(64, 0xEE);
    sockets.sendAll(raw, garbage.data(), garbage.size());
    std::uint8_t byte;
    int receiveError = 0;
    EXPECT_EQ(sockets.receive(raw, &byte, 1, receiveError), 0);
    sockets.close(raw);
    EXPECT_TRUE(simulator.execute("wheel mouse 1").ok);

    // SIGTERM: the host ends cleanly and takes down what it published.
    handle.reset();
    EXPECT_EQ(host->stop(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(bus));
    EXPECT_FALSE(std::filesystem::exists(control));
    EXPECT_TRUE(simulator.execute("list").lost);
}
