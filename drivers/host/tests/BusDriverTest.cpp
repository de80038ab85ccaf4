// The filter drivers' raw devices across the device bus, as the executive reaches them: found by
// their interface class, opened as the session's user, driven with the channel's control codes
// (answered with the errors the system gives), read, cancelled and closed; the wired/receiver
// device and the HID interfaces beside them.

#include "drivers/channel/ChannelIds.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/framework/FakeTimerService.h"
#include "drivers/host/DriverHost.h"
#include "drivers/host/HostText.h"
#include "drivers/tests/support/DriverHarness.h"
#include "platform/devices/DeviceInterfaceEnumerator.h"
#include "platform/devices/DeviceNotifications.h"
#include "platform/devices/DriverChannel.h"
#include "platform/devices/HidBus.h"
#include "platform/errors/Win32Error.h"
#include "platform/sockets/fakes/PeerUserSocketLayer.h"

#include "NoticeRecorder.h"
#include "TempDir.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace driverhost;
using namespace platform;

namespace {

// The channel's interface class as narrow text: it is the class the tests enumerate and watch, and
// the last segment of every expected channel path.
const std::string kChannelClass = narrow(guidToString(GUID_DEVINTERFACE_MOUSE_FILTER_CHANNEL));

// Reads the fixture's devices.json; when the reader refuses it, the reason is reported and an
// empty list is returned instead, so the fixture's start step is still reached.
std::vector<DeviceEntry> fixtureDevices()
{
    std::string error;
    auto devices = readDeviceFile((testsupport::testDataDir() / "devices.json").string(), error);
    EXPECT_TRUE(devices) << error;
    return devices.value_or(std::vector<DeviceEntry>{});
}

using drivertest::configurationBytes;
using drivertest::u32Bytes;

// The record cut or padded with zeros to `length` bytes.
std::vector<std::uint8_t> configurationBytes(const DEVICE_CONFIGURATION& config, std::size_t length)
{
    std::vector<std::uint8_t> bytes = configurationBytes(config);
    // resize pads with zero bytes or drops the tail, but never touches the size field inside, so
    // 60 bytes of the default record still say 45 and 44 bytes fall one short of it.
    bytes.resize(length, 0);
    return bytes;
}

// The driver default with only its size field changed, to test that field apart from the input
// length: with 45 bytes sent, a field of 44 gives ERROR_GEN_FAILURE and 60 gives
// ERROR_INVALID_PARAMETER.
DEVICE_CONFIGURATION withSize(std::uint32_t size)
{
    DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
    config.size = size;
    return config;
}

DEVICE_EVENT recordOf(const ChannelResult& result)
{
    EXPECT_EQ(result.error, ERROR_SUCCESS);
    EXPECT_EQ(result.output.size(), DEVICE_EVENT::kSize);
    // On a wrong length the failure is already recorded, and a value-initialized record is
    // returned so that later comparisons fail too, rather than decoding bytes that are not there.
    if (result.output.size() != DEVICE_EVENT::kSize)
        return {};
    return DEVICE_EVENT::decode(std::span<const std::uint8_t, DEVICE_EVENT::kSize>(result.output.data(), DEVICE_EVENT::kSize));
}

// Each test gets a fresh temporary bus folder and a host that publishes the fixture devices into
// it; the channel opens raw devices through that same folder. dir and timers are declared before
// host, so they outlive it.
struct HostOnBus : testing::Test {
    testsupport::TempDir dir;
    wdf::FakeTimerService timers;
    std::unique_ptr<DriverHost> host;
    PosixDriverChannel channel{dir.str()};

    // The system socket layer; the security test restarts the host over a layer that reports
    // another peer user.
    void SetUp() override { startHost(systemLocalSocketLayer()); }

    void startHost(LocalSocketLayer& sockets)
    {
        // The old host is destroyed before the new one is made, so two hosts never publish into
        // the same folder at once.
        host.reset();
        host = std::make_unique<DriverHost>(dir.str(), ::geteuid(), timers, sockets);
        std::string error;
        ASSERT_TRUE(host->start(fixtureDevices(), error)) << error;
    }

    SimulatedDevice& device(const std::string& name)
    {
        // A name the host does not know fails the test here.
        SimulatedDevice* found = host->find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    std::unique_ptr<ChannelHandle> open(const std::string& name)
    {
        std::uint32_t error = 0;
        auto handle = channel.open(device(name).channelPath(), error);
        EXPECT_EQ(error, ERROR_SUCCESS) << name;
        return handle;
    }

    // Pressing on the device's own side, as the simulator does.
    void press(const std::string& name, unsigned slot, bool down)
    {
        // Every change on the device's side (press, plug, unplug, status) is made under the host's
        // command mutex.
        std::lock_guard lock(host->commandMutex());
        const InputOutcome outcome = device(name).press(slot, down);
        EXPECT_EQ(outcome.error, "");
    }
};

} // namespace

TEST_F(HostOnBus, TheRawDevicesAreListedByTheirClassWithTheFormsTheExecutiveParses)
{
    PosixDeviceInterfaceEnumerator enumerator(dir.str());
    std::vector<std::string> paths;
    ASSERT_EQ(enumerator.presentInterfaces(kChannelClass, paths), ERROR_SUCCESS);
    // Five channel paths: four filter devices and the receiver. The paired devices have no channel
    // of their own, and the spare, plugged only in a later test, is absent. The receiver's segment
    // vlw_1a2b3c4d_34_1_5 is serial, model, collection and number.
    const std::vector<std::string> expected = {
        "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_btm#btser_a1b2c3d4e5f6_40_m_10001#" + kChannelClass,
        "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmoubt_h#btser_b1b2b3b4b5b6_58_m_10001#" + kChannelClass,
        "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_btmk#btser_b1b2b3b4b5b6_58_s_20001#" + kChannelClass,
        "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_btm#btser_c1c2c3c4c5c6_61_m_10002#" + kChannelClass,
        "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_usb#vlw_1a2b3c4d_34_1_5#" + kChannelClass,
    };
    // Compared as a whole, so order counts as well as content.
    EXPECT_EQ(paths, expected);

    ASSERT_EQ(enumerator.presentInterfaces(kHidInterfaceClass, paths), ERROR_SUCCESS);
    EXPECT_EQ(paths.size(), 3u);
    // The first HID path matches the mouse's hid entry in the device file: vendor 7E3A, product
    // 3021, interface col03.
    EXPECT_EQ(paths.at(0), "\\\\?\\hid#vid_7e3a&pid_3021&col03#8&2d3e5f11&0&0001#" + std::string(kHidInterfaceClass));
}

TEST_F(HostOnBus, ControlCodesReachTheDriverAndComeBackAsTheSystemsErrors)
{
    auto mouse = open("mouse");
    struct Case {
        const char* what;
        std::uint32_t code;
        std::vector<std::uint8_t> input;
        std::uint32_t outputLength;
        std::uint32_t error;
        std::vector<std::uint8_t> output;
    };
    DEVICE_CONFIGURATION scaled = DEVICE_CONFIGURATION::driverDefault();
    scaled.pointerScale = 2.0f;
    // The mouse answers model code 40. Every failing case leaves the output empty, including a
    // model code query with only 2 bytes of room. A configuration is checked for input length
    // first (44 bytes), then its size field against 45, then against the bytes sent. An input
    // longer than the size field is accepted.
    const Case cases[] = {
        {"model code", IOCTL_GET_DEVICE_ID, {}, 4, ERROR_SUCCESS, u32Bytes(40)},
        {"model code without room", IOCTL_GET_DEVICE_ID, {}, 2, ERROR_INSUFFICIENT_BUFFER, {}},
        {"channel version", IOCTL_GET_INTERFACE_VERSION, {}, 4, ERROR_SUCCESS, u32Bytes(3)},
        {"mode", IOCTL_SET_MODE, u32Bytes(1), 0, ERROR_SUCCESS, {}},
        {"mode too short", IOCTL_SET_MODE, {1, 0}, 0, ERROR_INSUFFICIENT_BUFFER, {}},
        {"configuration too short", IOCTL_SET_CONFIGURATION, configurationBytes(scaled, 44), 0, ERROR_INSUFFICIENT_BUFFER, {}},
        {"size field 44", IOCTL_SET_CONFIGURATION, configurationBytes(withSize(44)), 0, ERROR_GEN_FAILURE, {}},
        {"size field beyond the input", IOCTL_SET_CONFIGURATION, configurationBytes(withSize(60)), 0, ERROR_INVALID_PARAMETER, {}},
        {"60 bytes saying 45", IOCTL_SET_CONFIGURATION, configurationBytes(scaled, 60), 0, ERROR_SUCCESS, {}},
        {"reserved code", IOCTL_RESERVED, {}, 0, ERROR_INVALID_FUNCTION, {}},
        {"unknown code", 0x222018, {}, 0, ERROR_INVALID_FUNCTION, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChannelResult result = mouse->ioControl(c.code, c.input, c.outputLength);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.output, c.output);
        // A failed request reports zero bytes; a successful one reports exactly what it returned.
        EXPECT_EQ(result.bytes, c.output.size());
    }
    // Of the configuration requests, only "60 bytes saying 45" was accepted, and its scale of 2.0
    // took effect.
    EXPECT_EQ(device("mouse").configuration(), scaled);
}

TEST_F(HostOnBus, AReadWaitsForARecordIsCancelledOnRequestAndClosingRestoresTheDefault)
{
    auto mouse = open("mouse");
    ASSERT_EQ(mouse->ioControl(IOCTL_GET_DEVICE_ID, {}, 4).error, ERROR_SUCCESS); // records flow from now on
    DEVICE_CONFIGURATION reporting = DEVICE_CONFIGURATION::driverDefault();
    // Slot 3 is set to report, so pressing it gives a record with bit 3 set: 1 << 3 = 0x8, as
    // expected below.
    reporting.actionCodes[3] = DEVICE_CONFIGURATION::kCodeReport;
    reporting.pointerScale = 1.5f;
    ASSERT_EQ(mouse->ioControl(IOCTL_SET_CONFIGURATION, configurationBytes(reporting), 0).error, ERROR_SUCCESS);

    std::uint32_t error = 0;
    auto read = mouse->startRead(DEVICE_EVENT::kSize, error);
    ASSERT_TRUE(read) << error;
    // A zero timeout only polls: no record exists yet, so the read is still pending.
    EXPECT_FALSE(read->wait(std::chrono::milliseconds(0)));
    // A control request on the same handle completes while the read waits.
    EXPECT_EQ(mouse->ioControl(IOCTL_GET_DEVICE_ID, {}, 4).output, u32Bytes(40));
    // ERROR_IO_INCOMPLETE is how a read that is still pending reports itself, so the control
    // request did not complete it.
    EXPECT_EQ(read->result().error, ERROR_IO_INCOMPLETE);

    press("mouse", 3, true);
    ASSERT_TRUE(read->wait(std::chrono::seconds(10)));
    DEVICE_EVENT expected{};
    expected.bits = 0x8;
    EXPECT_EQ(recordOf(read->result()), expected);

    auto cancelled = mouse->startRead(DEVICE_EVENT::kSize, error);
    cancelled->cancel();
    ASSERT_TRUE(cancelled->wait(std::chrono::seconds(10)));
    // A pending read that is cancelled completes as aborted, not as a record.
    EXPECT_EQ(cancelled->result().error, ERROR_OPERATION_ABORTED);

    auto waiting = mouse->startRead(DEVICE_EVENT::kSize, error);
    mouse->close();
    // Closing the handle completes its waiting read as aborted at once.
    EXPECT_EQ(waiting->result().error, ERROR_OPERATION_ABORTED);
    // The host has seen the end of the connection once a new handle gets in after it.
    auto next = open("mouse");
    // The close also undid the report code and the scale of 1.5.
    EXPECT_EQ(device("mouse").configuration(), DEVICE_CONFIGURATION::driverDefault());
}

TEST_F(HostOnBus, AShortReadFailsWithoutSpendingARecord)
{
    auto mouse = open("mouse");
    ASSERT_EQ(mouse->ioControl(IOCTL_GET_DEVICE_ID, {}, 4).error, ERROR_SUCCESS);
    DEVICE_CONFIGURATION reporting = DEVICE_CONFIGURATION::driverDefault();
    reporting.actionCodes[0] = DEVICE_CONFIGURATION::kCodeReport;
    ASSERT_EQ(mouse->ioControl(IOCTL_SET_CONFIGURATION, configurationBytes(reporting), 0).error, ERROR_SUCCESS);
    std::uint32_t error = 0;
    // 56 bytes cannot hold a record, so the read fails at once, even though no record is waiting
    // yet.
    auto shortRead = mouse->startRead(56, error);
    ASSERT_TRUE(shortRead->wait(std::chrono::seconds(10)));
    EXPECT_EQ(shortRead->result().error, ERROR_INSUFFICIENT_BUFFER);
    press("mouse", 0, true);
    auto read = mouse->startRead(DEVICE_EVENT::kSize, error);
    ASSERT_TRUE(read->wait(std::chrono::seconds(10)));
    // Slot 0 gives bit 0, so 0x1; the full-size read gets it, as the short read took nothing.
    EXPECT_EQ(recordOf(read->result()).bits, 0x1u);
}

TEST_F(HostOnBus, PluggingAndUnpluggingAreAnnouncedWithOnePath)
{
    testsupport::NoticeRecorder sink;
    PosixDeviceNotifications notifications(dir.str());
    std::uint32_t error = 0;
    // Registering before the plug means the arrival is seen.
    auto registration = notifications.registerForAllInterfaces(sink, error);
    ASSERT_TRUE(registration);

    SimulatedDevice& spare = device("spare");
    {
        std::lock_guard lock(host->commandMutex());
        // An empty string means the plug succeeded.
        ASSERT_EQ(spare.plug(), "");
    }
    const std::string path = spare.channelPath();
    // The spare's path carries its serial and model; the trailing number is not fixed by the test.
    EXPECT_NE(path.find("#vlmmou_btm#btser_d1d2d3d4d5d6_42_m_"), std::string::npos);
    // Wait for the arrival before opening, so the device is on the bus.
    ASSERT_TRUE(sink.waitFor(1));
    auto handle = open("spare");
    std::uint32_t readError = 0;
    auto read = handle->startRead(DEVICE_EVENT::kSize, readError);
    {
        std::lock_guard lock(host->commandMutex());
        spare.unplug();
    }
    ASSERT_TRUE(sink.waitFor(2));
    using Kind = DeviceInterfaceNotice::Kind;
    // Exactly two notices, and both carry the same path.
    EXPECT_EQ(sink.notices(), (std::vector<DeviceInterfaceNotice>{{Kind::Arrival, kChannelClass, path},
                                                                {Kind::Removal, kChannelClass, path}}));
    // The handle that was open has lost its device.
    ASSERT_TRUE(read->wait(std::chrono::seconds(10)));
    EXPECT_NE(read->result().error, ERROR_SUCCESS);
    // A handle that outlives its device gets ERROR_DEVICE_NOT_CONNECTED; a new open of the path
    // finds nothing.
    EXPECT_EQ(handle->ioControl(IOCTL_GET_DEVICE_ID, {}, 4).error, ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_FALSE(channel.open(path, error));
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
}

TEST_F(HostOnBus, TheDevicesSecurityDecidesWhoMayOpenIt)
{
    struct Case {
        uid_t peer;
        std::uint32_t error;
    };
    const Case cases[] = {
        {::geteuid() + 1, ERROR_ACCESS_DENIED}, // another account: neither system, administrator nor the session's user
        {0, ERROR_SUCCESS},                     // root: the system
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        // The host sees every connecting peer as c.peer, whatever account actually connects.
        PeerUserSocketLayer sockets(c.peer);
        startHost(sockets);
        for (const char* name : {"mouse", "keys", "receiver"}) {
            SCOPED_TRACE(name);
            std::uint32_t error = 0;
            const auto handle = channel.open(device(name).channelPath(), error);
            EXPECT_EQ(error, c.error);
            // A handle is returned exactly when the open succeeds.
            EXPECT_EQ(handle != nullptr, c.error == ERROR_SUCCESS);
        }
        host.reset(); // before the layer it publishes through
    }
}

TEST_F(HostOnBus, TheWiredDevicePostsWhatItIsToldOnceItsClientIsActive)
{
    auto receiver = open("receiver");
    std::uint32_t error = 0;
    auto read = receiver->startRead(DEVICE_EVENT::kSize, error);
    press("receiver", 2, true); // no client yet: lost
    EXPECT_FALSE(read->wait(std::chrono::milliseconds(0)));
    // The receiver answers its own model code, 34, before any record has reached this handle; this
    // query also starts the session.
    ASSERT_EQ(receiver->ioControl(IOCTL_GET_DEVICE_ID, {}, 4).output, u32Bytes(34));

    StatusFields status;
    status.model = 27;
    status.battery = 80;
    status.firmwareMajor = 1;
    status.firmwareMinor = 7;
    status.dpi = 2;
    {
        std::lock_guard lock(host->commandMutex());
        // One line reports the record posted, since a client is active.
        EXPECT_EQ(device("receiver").status(status).lines, std::vector<std::string>{"record posted"});
    }
    ASSERT_TRUE(read->wait(std::chrono::seconds(10)));
    const DEVICE_EVENT record = recordOf(read->result());
    EXPECT_EQ(record.kind, DEVICE_EVENT::kKindVendorStatus);
    // bits carries the sender's model code, 27, the paired device the status belongs to.
    EXPECT_EQ(record.bits, 27u);
    EXPECT_EQ(record.report[0], 5);  // offset 24: report identifier
    EXPECT_EQ(record.report[3], 7);  // 27: firmware minor
    EXPECT_EQ(record.report[4], 1);  // 28: firmware major
    EXPECT_EQ(record.report[5], 80); // 29: battery
    EXPECT_EQ(record.report[7], 2);  // 31: DPI

    press("receiver", 2, false);
    press("receiver", 4, true);
    auto next = receiver->startRead(DEVICE_EVENT::kSize, error);
    ASSERT_TRUE(next->wait(std::chrono::seconds(10)));
    // Records go oldest first: releasing slot 2 (no bits set) comes before the press of slot 4.
    EXPECT_EQ(recordOf(next->result()).bits, 0u); // the release came first
}

TEST_F(HostOnBus, DeviceCommandsSentToAHidInterfaceAreKept)
{
    PosixDeviceInterfaceEnumerator enumerator(dir.str());
    std::vector<std::string> paths;
    enumerator.presentInterfaces(kHidInterfaceClass, paths);
    PosixHidBus hid(dir.str());
    std::uint32_t error = 0;
    auto handle = hid.open(device("receiver").hidPath(), error);
    ASSERT_TRUE(handle) << error;
    HidAttributes attributes;
    ASSERT_TRUE(handle->getAttributes(attributes));
    EXPECT_EQ(attributes.vendorId, 0x7E3A);
    EXPECT_EQ(attributes.productId, 0x2000);
    HidPreparsedData data;
    HidCaps caps;
    ASSERT_TRUE(handle->getPreparsedData(data));
    ASSERT_TRUE(hidGetCaps(data, caps));
    // The receiver's HID interface reports feature reports of 16 bytes and product 0x2000.
    EXPECT_EQ(caps.featureReportByteLength, 16);

    const std::vector<std::uint8_t> dpi = {0x05, 0x02, 0x03};
    EXPECT_TRUE(handle->setFeature(dpi));
    std::uint32_t written = 0;
    EXPECT_EQ(handle->write(std::vector<std::uint8_t>(33, 0x11), written), ERROR_SUCCESS);
    EXPECT_EQ(written, 33u);
    const std::vector<DeviceCommand> expected = {{DeviceCommand::Kind::Feature, dpi},
                                                 {DeviceCommand::Kind::Write, std::vector<std::uint8_t>(33, 0x11)}};
    // Both commands are kept in the order sent, with their bytes; the mouse, which was sent
    // nothing, kept none.
    EXPECT_EQ(device("receiver").commands(), expected);
    EXPECT_TRUE(device("mouse").commands().empty());
}
