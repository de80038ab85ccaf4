// The device layer against the real driver host: the simulated Bluetooth mouse and keyboard
// (each with its two collections) and a receiver are found on the device bus, opened,
// identified, linked and configured as the executive does it, device commands reach the
// simulated HID interfaces, and an unplugged device leaves the registry.

#include "RegistryTestSupport.h"

#include "common/preferences/PreferencesManager.h"
#include "common/system/ApplicationSettings.h"
#include "executive/actions/ActionScheduler.h"
#include "executive/device/DeviceServices.h"
#include "executive/device/WindowsDevice.h"
#include "executive/device/WindowsOSCallbacks.h"
#include "executive/registry/VLExecutive.h"
#include "platform/input/fakes/FakeInputSink.h"
#include "platform/time/fakes/FakeSleeper.h"
#include "tools/devicesim/ControlClient.h"

#include "HostProcess.h"
#include "TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <gtest/gtest.h>
#include <map>

using namespace VelmoraGeneric;

namespace {

const std::string kChannelClass = "{940db7b1-7470-4f79-acc2-38e2698b9d5e}";
// The built-in profile of the mouse's model: the driver performs left, right and middle clicks
// (and the rolling bar's press, a left click); the executive performs the copy, paste and back
// buttons.
const std::string kDefaultProfile =
    "action codes 2 3 4 0 0 24 24 24 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";

struct HostRig : testing::Test {
    testsupport::TempDir dir;
    std::string bus = dir.str() + "/bus";
    std::string control = dir.str() + "/control";
    std::unique_ptr<devicesim::HostProcess> host;
    devicesim::ControlClient simulator;

    platform::PosixDriverChannel channel {bus};
    platform::PosixHidBus hid {bus};
    platform::PosixDeviceInterfaceEnumerator interfaces {bus};
    platform::SystemClock clock;
    platform::FakeInputSink input;
    platform::FakeSleeper pause;
    platform::SystemSleeper runnerSleeper;
    ActionScheduler scheduler {{input, pause, clock}, runnerSleeper};
    DeviceServices services {channel, hid, interfaces, clock, scheduler, nullptr, {}};
    OSCallbacks callbacks;
    registrytest::ScriptedIds ids;
    PreferencesManager store;
    ApplicationSettings settings;
    registrytest::RecordingCloud cloud;
    std::unique_ptr<VLExecutive> executive;

    void SetUp() override
    {
        host = std::make_unique<devicesim::HostProcess>(
            VELMORA_DRIVER_HOST, (testsupport::testDataDir() / "host_devices.json").string(), bus, control);
        ASSERT_TRUE(host->ready()) << host->output();
        ASSERT_EQ(simulator.connect(control), 0);
        executive = std::make_unique<VLExecutive>(ExecutiveServices {
            &store, &settings, &callbacks, &cloud, &clock, &ids, [] {}, [] { return std::string(); }});
        services.registry = executive.get();
        installWindowsDeviceCallbacks(callbacks, services);
    }
    void TearDown() override { executive.reset(); }

    // The executive's first scan: every present channel, in the bus's order.
    void scan()
    {
        std::vector<std::string> paths;
        ASSERT_EQ(interfaces.presentInterfaces(kChannelClass, paths), 0u);
        ASSERT_EQ(paths.size(), 5u);
        for (const std::string& path : paths)
            ASSERT_NE(executive->addDevice(path, 0, nullptr), nullptr) << path;
    }

    // The registered device whose key holds `text`.
    WindowsDevice* device(const std::string& text)
    {
        std::vector<Device*> found = executive->devicesMatchingKey({text}, 1);
        EXPECT_EQ(found.size(), 1u) << text;
        return found.empty() ? nullptr : dynamic_cast<WindowsDevice*>(found.front());
    }

    std::vector<std::string> simulate(const std::string& line)
    {
        const devicesim::Answer answer = simulator.execute(line);
        EXPECT_TRUE(answer.ok) << line << ": " << answer.error;
        return answer.lines;
    }
};

} // namespace

TEST_F(HostRig, SimulatedDevicesAreFoundOpenedIdentifiedLinkedAndConfigured)
{
    scan();
    const std::vector<std::string> keys = executive->registeredKeys();
    EXPECT_EQ(keys.size(), 5u);

    // Identity: the registry's list of what a user sees (no secondary collections).
    std::map<std::string, ConnectedDeviceInfo> listed;
    for (const ConnectedDeviceInfo& info : executive->connectedDevices())
        listed.emplace(info.displayName, info);
    ASSERT_EQ(listed.size(), 3u);
    ASSERT_EQ(listed.count("Drevano Kelvo"), 1u);
    ASSERT_EQ(listed.count("Halvern Mid-Size Keyboard"), 1u);
    ASSERT_EQ(listed.count("Generic Device"), 1u);
    EXPECT_EQ(listed.at("Drevano Kelvo").driverDeviceId, 40);
    EXPECT_FALSE(listed.at("Drevano Kelvo").isWired);
    EXPECT_EQ(listed.at("Halvern Mid-Size Keyboard").driverDeviceId, 58);
    const ConnectedDeviceInfo& receiverInfo = listed.at("Generic Device");
    EXPECT_EQ(receiverInfo.deviceType, 6);
    EXPECT_EQ(receiverInfo.deviceModel, 14);
    EXPECT_TRUE(receiverInfo.isWired);
    EXPECT_EQ(receiverInfo.firmwareVersion, 12 * 256 + 3) << "from its HID interface's version 0x0123";

    // The collections of each device are linked: the buttons collection of the mouse and the
    // special-key collection of the keyboard read for their main collections.
    WindowsDevice* mouse = device("#vlmmou_btm#btser_a1b2c3d4e5f6_40_m_");
    WindowsDevice* mouseButtons = device("#vlmmou_btm#btser_a1b2c3d4e5f6_40_s_3");
    WindowsDevice* keyboard = device("#vlmmoubt_h#btser_b1b2b3b4b5b6_58_m_");
    WindowsDevice* specialKeys = device("#vlmmou_btmk#btser_b1b2b3b4b5b6_58_s_4");
    WindowsDevice* receiver = device("#vlmmou_usb#vlw_1a2b3c4d_34_");
    ASSERT_TRUE(mouse && mouseButtons && keyboard && specialKeys && receiver);
    EXPECT_TRUE(mouseButtons->secondary && mouseButtons->primaryCollection);
    EXPECT_EQ(mouseButtons->linkedDevices().size(), 1u);
    EXPECT_EQ(mouseButtons->linkedDevices()[0], mouse);
    EXPECT_EQ(mouse->partners().size(), 1u);
    EXPECT_EQ(mouse->partners()[0], mouseButtons);
    EXPECT_EQ(specialKeys->linkedDevices().size(), 1u);
    EXPECT_EQ(specialKeys->linkedDevices()[0], keyboard);
    EXPECT_TRUE(keyboard->hidBluetooth);
    EXPECT_EQ(receiver->serial, "1a2b3c4d");

    // Configured: the mouse's collections carry its model's built-in profile, applied as each
    // began to be read (on its reader thread); the receiver is sent the mode only, never a
    // configuration.
    for (const char* name : {"mouse", "mouse-buttons"}) {
        std::vector<std::string> config;
        EXPECT_TRUE(registrytest::eventually([&] {
            config = simulate(std::string("config ") + name);
            return config.size() >= 8u && config[5] == kDefaultProfile;
        })) << name;
        ASSERT_GE(config.size(), 8u) << name;
        EXPECT_EQ(config[0], "client active") << name;
        EXPECT_EQ(config[1], "model 40") << name;
        EXPECT_EQ(config[4], "wheel speed 10") << name;
        EXPECT_EQ(config[5], kDefaultProfile) << name;
        EXPECT_EQ(config[6], "flags 0x00000002") << name;
        EXPECT_EQ(config[7], "pointer scale 1") << name;
    }
    EXPECT_EQ(simulate("config keyboard").at(0), "client active");
    EXPECT_EQ(simulate("config keys").at(0), "client active");
    // The mode goes with the receiver's profile, which its reader thread applies: waited for too.
    std::vector<std::string> receiverConfig;
    EXPECT_TRUE(registrytest::eventually([&] {
        receiverConfig = simulate("config receiver");
        return receiverConfig.size() >= 5u && receiverConfig[1] == "mode 1";
    })) << "a receiver is sent the mode";
    ASSERT_GE(receiverConfig.size(), 5u);
    EXPECT_EQ(receiverConfig.at(0), "client active");
    EXPECT_EQ(receiverConfig.at(1), "mode 1") << "a receiver is sent the mode only";
    EXPECT_EQ(receiverConfig.at(4), "action codes 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0")
        << "and never configured";
}

TEST_F(HostRig, DeviceCommandsReachTheSimulatedHidInterfacesWithTheirReportKindAndLength)
{
    scan();
    std::map<std::string, std::string> ids;
    for (const ConnectedDeviceInfo& info : executive->connectedDevices())
        ids[info.displayName] = info.uuid;

    // A Bluetooth keyboard's command goes to its channel on the HID Bluetooth driver: an output
    // report of 16 bytes, the product id at its end.
    executive->sendFirmwareCommand(ids.at("Halvern Mid-Size Keyboard"), {0x05, 0x03});
    EXPECT_EQ(simulate("commands keyboard"),
              std::vector<std::string>{"output 05 03 00 00 00 00 00 00 00 00 00 00 06 21 00 00"});
    // The receiver takes a feature report on its interface 3.
    executive->sendFirmwareCommand(ids.at("Generic Device"), {0x01});
    EXPECT_EQ(simulate("commands receiver"),
              std::vector<std::string>{"feature 01 00 00 00 00 00 00 00 00 00 00 00 00 20 00 00"});
    // The mouse (product 0x3021): a feature report on its collection 3.
    device("#vlmmou_btm#btser_a1b2c3d4e5f6_40_m_")->sendDeviceCommand({0x05, 0x02});
    std::string output;
    ASSERT_EQ(devicesim::runProgram({VELMORA_SIM, "--control", control, "commands", "mouse"}, output), 0);
    EXPECT_EQ(output, "feature 05 02 00 00 00 00 00 00 00 00 00 00 21 30 00 00\n");
}

TEST_F(HostRig, AnUnpluggedDeviceLeavesTheRegistryWithTheCollectionsItReadsFor)
{
    scan();
    simulate("unplug mouse-buttons");
    // Its reader's read fails; the registry removes it and the main collection it read for.
    ASSERT_TRUE(registrytest::eventually([&] { return executive->deviceCount() == 3u; }));
    for (const std::string& key : executive->registeredKeys())
        EXPECT_EQ(key.find("a1b2c3d4e5f6"), std::string::npos) << key;
    // The main collection's channel was closed: its driver no longer has a client.
    ASSERT_TRUE(registrytest::eventually([&] {
        const devicesim::Answer answer = simulator.execute("config mouse");
        return answer.ok && !answer.lines.empty() && answer.lines[0] == "client inactive";
    }));
}

namespace {

// The entries of a folder of /proc/self: "fd", the descriptors this process holds open; "task",
// the threads it runs.
std::size_t entriesOf(const std::string& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/" + folder))
        ++count;
    return count;
}

} // namespace

// A resume drops every device and the rescan opens them afresh, while the dropped ones wait to
// be deleted (nothing is deleted within 31 s of a resume). Their channels' sockets must not wait
// with them: a laptop sleeps every day, and a Bluetooth device is rarely plugged again.
TEST_F(HostRig, ResumesLeaveNoDescriptorOfTheDroppedDevicesBehind)
{
    scan();
    const std::size_t before = entriesOf("fd");
    for (int resume = 0; resume < 100; ++resume) {
        executive->onResume();
        scan();
    }
    std::size_t now = 0;
    EXPECT_TRUE(registrytest::eventually([&] { return (now = entriesOf("fd")) <= before; }))
        << before << " descriptors before the resumes, " << now << " after";
}

namespace {

// A figure of this process's /proc/self/status in kB ("VmSize", "VmRSS"); 0 when missing.
std::size_t statusKb(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(name.size() + 1)));
    return 0;
}

} // namespace

// The readers of the devices a resume drops end at once; their threads must go with them, not
// wait for the devices' deletion, which a machine that sleeps and wakes every few seconds never
// reaches. A thread that ended but was never joined keeps its stack's address space. (The C
// library's allocator may give a new thread an arena of its own, which reserves address space for
// good: one arena keeps the figure to the stacks.)
TEST_F(HostRig, ResumesLeaveNoReaderThreadOfTheDroppedDevicesBehind)
{
    ::mallopt(M_ARENA_MAX, 1);
    scan();
    const std::size_t threadsBefore = entriesOf("task");
    const std::size_t addressSpaceBefore = statusKb("VmSize");
    for (int resume = 0; resume < 100; ++resume) {
        executive->onResume();
        scan();
    }
    // The readers the last resume dropped are joined at the registry's next look.
    std::size_t threads = 0;
    std::size_t addressSpace = 0;
    EXPECT_TRUE(registrytest::eventually([&] {
        executive->reapRemovedDevices();
        threads = entriesOf("task");
        addressSpace = statusKb("VmSize");
        return threads <= threadsBefore && addressSpace < addressSpaceBefore + 128 * 1024;
    })) << threadsBefore << " threads and " << addressSpaceBefore / 1024 << " MB of address space before the resumes, "
        << threads << " and " << addressSpace / 1024 << " MB after";
    EXPECT_EQ(executive->deviceCount(), 5u);
}
