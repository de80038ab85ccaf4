// The translators in their drivers: reports travel through the filter device's read completion,
// records reach the executive's reads on the raw child, the channel's control requests and its
// closing reach the translator, and the keyboard filter hooks the class driver's callback.

#include "drivers/VlmMouHIDBtDriver/VlmMouHIDBtDriver.h"
#include "drivers/VlmMouInternalBTDriver/VlmMouInternalBTDriver.h"
#include "drivers/VlmMouKeyInternalBTDriver/VlmMouKeyInternalBTDriver.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/framework/KeyboardClass.h"

#include "support/DriverHarness.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace drivertest;

namespace {

// The drivers identify the models of the first two IDs from the IDs themselves, as the tests below
// rely on; the third names no model, so that device must announce its model in a report.
const std::u16string kModel40 = instanceId(u"7e3a_PID&3021", u"a1b2c3d4e5f6", 1);
const std::u16string kModel58 = instanceId(u"7e3a_PID&2106", u"a1b2c3d4e5f6", 1);
const std::u16string kUnknownDevice = u"HID\\VID_1234&PID_0001&Col01\\7&1a2b3c4d&0&0000";

// Zero-pads the given head to 16 bytes; report16({1, 9, 5}) is 1, 9, 5 followed by 13 zeros.
std::vector<std::uint8_t> report16(std::initializer_list<std::uint8_t> head)
{
    std::vector<std::uint8_t> bytes(16, 0);
    std::copy(head.begin(), head.end(), bytes.begin());
    return bytes;
}

// Sends a report up through the filter device and returns what the driver above receives.
std::vector<std::uint8_t> throughFilter(DriverHarness::Device& device, const std::vector<std::uint8_t>& report)
{
    // The read is posted before the report is delivered, so the report completes a pending
    // request; 64 bytes leaves room for every report used here.
    const auto read = device.node->read(64);
    EXPECT_TRUE(device.lower.deliver(report));
    EXPECT_EQ(read->status(), STATUS_SUCCESS);
    return read->output();
}

NTSTATUS configure(wdf::DeviceHandle& channel, const DEVICE_CONFIGURATION& config)
{
    // Sends the configuration with no output buffer and returns the request's completion status.
    return channel.deviceIoControl(IOCTL_SET_CONFIGURATION, configurationBytes(config), 0)->status();
}

// The default configuration with one slot reported to the executive.
DEVICE_CONFIGURATION reporting(unsigned slot)
{
    DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
    // An action code of kCodeReport in a slot sends that slot's events to the executive as record
    // bits.
    config.actionCodes[slot] = DEVICE_CONFIGURATION::kCodeReport;
    return config;
}

// Opens the device's channel as the executive does: active, with this configuration.
std::unique_ptr<wdf::DeviceHandle> openConfigured(DriverHarness& harness, const DriverHarness::Device& device,
                                                  const DEVICE_CONFIGURATION& config)
{
    // EXPECT instead of ASSERT because this helper returns a value; callers dereference the
    // channel anyway.
    auto channel = harness.openActiveChannel(device);
    EXPECT_TRUE(channel);
    if (channel) {
        EXPECT_EQ(configure(*channel, config), STATUS_SUCCESS);
    }
    return channel;
}

} // namespace

TEST(TranslatorWiring, MouseReportsAreRewrittenAndReportedThroughTheChannel)
{
    DriverHarness harness(VlmMouInternalBTDriver::profile);
    DriverHarness::Device& mouse = harness.addDevice(kModel40);
    // Slot 3 reports and the pointer scale is 2, so below, X 5 becomes 10, and button 3 (0x8)
    // leaves the buttons byte (0x09 becomes 0x01) and goes to the executive as bit 0x8.
    DEVICE_CONFIGURATION config = reporting(3);
    config.pointerScale = 2.0f;
    const auto channel = openConfigured(harness, mouse, config);
    // Posted before the report, so the record has a pending read to complete.
    const auto executiveRead = channel->read(DEVICE_EVENT::kSize);

    // Plain layout: buttons 0 and 3, X 5.
    EXPECT_EQ(throughFilter(mouse, report16({1, 0x09, 5})), report16({1, 0x01, 10}));
    ASSERT_TRUE(executiveRead->done());
    EXPECT_EQ(recordFrom(*executiveRead), recordWithBits(0x8));
}

TEST(TranslatorWiring, ClosingTheChannelMakesThePlainMouseAgain)
{
    DriverHarness harness(VlmMouInternalBTDriver::profile);
    DriverHarness::Device& mouse = harness.addDevice(kModel40);
    DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
    config.actionCodes[4] = DEVICE_CONFIGURATION::kCodeClickLockButton0;
    auto channel = openConfigured(harness, mouse, config);
    // Mode 1 switches the mouse to the extended layout used by the reports below.
    ASSERT_EQ(channel->deviceIoControl(IOCTL_SET_MODE, u32Bytes(1), 0)->status(), STATUS_SUCCESS);

    // Extended layout: button 4 locks the left button, which stays down after the release.
    std::vector<std::uint8_t> press = report16({1});
    // Byte 9 holds the buttons in the extended layout; 0x10 is button 4, the slot set to lock
    // button 0.
    press[9] = 0x10;
    EXPECT_EQ(throughFilter(mouse, press), report16({1, 0x01}));
    EXPECT_EQ(throughFilter(mouse, report16({1})), report16({1, 0x01}));

    // Destroying the handle closes the channel, which must return the mouse to the plain report
    // mode with tilt off.
    channel.reset();
    EXPECT_EQ(mouse.extension().mouse.reportMode(), REPORT_MODE_PLAIN);
    EXPECT_EQ(mouse.extension().mouse.tiltState(), TILT_STATE_OFF);
    // The lock is gone, and byte 1 holds the buttons again.
    EXPECT_EQ(throughFilter(mouse, report16({1})), report16({1}));
    // In the plain layout, 0x10 in byte 1 is a button again and passes through unchanged.
    EXPECT_EQ(throughFilter(mouse, report16({1, 0x10})), report16({1, 0x10}));
}

TEST(TranslatorWiring, ConfigurationWithAnUnusablePointerScaleIsRefused)
{
    struct Case {
        float scale;
        NTSTATUS status;
    };
    // NaN, both infinities and 1000 are refused, while 100, 0.2, zero and negatives are accepted.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), STATUS_INVALID_PARAMETER},
        {std::numeric_limits<float>::infinity(), STATUS_INVALID_PARAMETER},
        {-std::numeric_limits<float>::infinity(), STATUS_INVALID_PARAMETER},
        {1000.0f, STATUS_INVALID_PARAMETER},
        {100.0f, STATUS_SUCCESS},
        {0.2f, STATUS_SUCCESS},
        {0.0f, STATUS_SUCCESS},
        {-2.0f, STATUS_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        DriverHarness harness(VlmMouInternalBTDriver::profile);
        DriverHarness::Device& mouse = harness.addDevice(kModel40);
        // A channel that is not active is enough to send configurations.
        const auto channel = harness.openChannel(mouse);
        DEVICE_CONFIGURATION previous = DEVICE_CONFIGURATION::driverDefault();
        previous.pointerScale = 0.5f;
        // A known non-default previous scale shows whether a refused configuration left the one in
        // force untouched.
        ASSERT_EQ(configure(*channel, previous), STATUS_SUCCESS);

        DEVICE_CONFIGURATION config = DEVICE_CONFIGURATION::driverDefault();
        config.pointerScale = c.scale;
        EXPECT_EQ(configure(*channel, config), c.status);
        // Reads the configuration the device actually uses from its extension, not from the
        // request.
        const float inForce = mouse.extension().configuration.load().pointerScale;
        EXPECT_EQ(inForce, c.status == STATUS_SUCCESS ? c.scale : 0.5f);
    }
}

TEST(TranslatorWiring, HidFilterTakesSpecialKeysAndLearnsTheModel)
{
    DriverHarness harness(VlmMouHIDBtDriver::profile);
    DriverHarness::Device& keyboard = harness.addDevice(kModel58);
    const auto channel = openConfigured(harness, keyboard, reporting(0));
    const auto executiveRead = channel->read(DEVICE_EVENT::kSize);

    // Slot 0 reports, so the value 0xE2 is cleared from the report that goes up, and the
    // executive's record carries bit 0x1, the keyboard marker and the original report bytes.
    EXPECT_EQ(throughFilter(keyboard, {2, 0xE2, 0}), (std::vector<std::uint8_t>{2, 0, 0}));
    ASSERT_TRUE(executiveRead->done());
    DEVICE_EVENT expected{};
    expected.kind = DEVICE_EVENT::kKindSpecialKeys;
    expected.bits = 0x1;
    expected.tilt = DEVICE_EVENT::kKeyboardMarker;
    expected.report = {2, 0xE2, 0};
    EXPECT_EQ(recordFrom(*executiveRead), expected);

    // A device the instance ID did not name announces its model in report 5.
    DriverHarness::Device& unknown = harness.addDevice(kUnknownDevice);
    const auto unknownChannel = harness.openActiveChannel(unknown);
    const auto announcement = report16({5, 0, 14});
    // The announcement passes up unchanged, and afterwards the channel's device ID query returns
    // 45 as four bytes.
    EXPECT_EQ(throughFilter(unknown, announcement), announcement);
    const auto id = unknownChannel->deviceIoControl(IOCTL_GET_DEVICE_ID, {}, 4);
    EXPECT_EQ(id->output(), u32Bytes(45));
}

namespace {

// The keyboard class driver above the filter: what its service callback was handed.
struct ClassDriver {
    // Records only the most recent call, apart from the call count.
    int calls = 0;
    PDEVICE_OBJECT deviceObject = nullptr;
    std::vector<KEYBOARD_INPUT_DATA> packets;
    std::uint32_t* consumed = nullptr;
};
// A global because the service callback is a plain function pointer and cannot capture anything.
ClassDriver classDriver;

void classServiceCallback(PDEVICE_OBJECT deviceObject, KEYBOARD_INPUT_DATA* start, KEYBOARD_INPUT_DATA* end,
                          std::uint32_t* consumed)
{
    ++classDriver.calls;
    classDriver.deviceObject = deviceObject;
    classDriver.packets.assign(start, end);
    // Consumes the whole range, adding its length to the caller's counter.
    classDriver.consumed = consumed;
    *consumed += static_cast<std::uint32_t>(end - start);
}

PDEVICE_OBJECT classDeviceObject()
{
    // The recorder's address serves as the class device object, so the tests can check that the
    // filter hands the same pointer on to the callback.
    return reinterpret_cast<PDEVICE_OBJECT>(&classDriver);
}

std::vector<std::uint8_t> connectData(PDEVICE_OBJECT deviceObject, PSERVICE_CALLBACK_ROUTINE service)
{
    // Serializes the connect structure as the request's input bytes.
    const CONNECT_DATA data{deviceObject, service};
    std::vector<std::uint8_t> bytes(sizeof data);
    std::memcpy(bytes.data(), &data, sizeof data);
    return bytes;
}

// The connect data as it reached the device below: what the port side will call.
CONNECT_DATA portView(const DriverHarness::Device& device)
{
    CONNECT_DATA data{};
    const auto inputs = device.lower.controlInputs();
    EXPECT_FALSE(inputs.empty());
    // Takes the latest control input sent to the lower device; if its size does not match, the
    // result stays zeroed, so the later checks fail.
    if (!inputs.empty() && inputs.back().size() == sizeof data)
        std::memcpy(&data, inputs.back().data(), sizeof data);
    return data;
}

} // namespace

// Found by argument-dependent lookup, so it must live where the packet type does.
static bool operator==(const KEYBOARD_INPUT_DATA& a, const KEYBOARD_INPUT_DATA& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(TranslatorWiring, KeyboardFilterConnectsBetweenThePortAndTheClassDriver)
{
    classDriver = {};
    DriverHarness harness(VlmMouKeyInternalBTDriver::profile);
    DriverHarness::Device& keyboard = harness.addDevice(kModel58);
    const auto channel = openConfigured(harness, keyboard, reporting(15));

    // Too short for the connect data: refused, and the class driver may connect after all.
    const auto shortConnect = keyboard.node->internalDeviceControl(IOCTL_INTERNAL_KEYBOARD_CONNECT, std::vector<std::uint8_t>{1, 2, 3}, 0);
    EXPECT_EQ(shortConnect->status(), STATUS_BUFFER_TOO_SMALL);
    const auto connect = keyboard.node->internalDeviceControl(
        IOCTL_INTERNAL_KEYBOARD_CONNECT, connectData(classDeviceObject(), classServiceCallback), 0);
    EXPECT_EQ(connect->status(), STATUS_SUCCESS);
    const CONNECT_DATA port = portView(keyboard);
    // The filter put itself in the class driver's place: the port sees the filter's own device
    // object and a service routine other than the class callback.
    EXPECT_EQ(port.ClassDeviceObject, WdfDeviceWdmGetDeviceObject(keyboard.node->device()));
    ASSERT_NE(port.ClassService, nullptr);
    EXPECT_NE(port.ClassService, classServiceCallback);

    // The port side calls the filter; the class driver gets the same range, F9 taken out of it.
    const auto executiveRead = channel->read(DEVICE_EVENT::kSize);
    // Packets are written as UnitId, MakeCode, Flags, Reserved, ExtraInformation; ExtraInformation
    // values 7 and 8 show which packet is which.
    KEYBOARD_INPUT_DATA batch[] = {{0, 0x43, KEY_MAKE, 0, 7}, {0, 0x1E, KEY_MAKE, 0, 8}};
    std::uint32_t consumed = 0;
    port.ClassService(port.ClassDeviceObject, batch, batch + 2, &consumed);
    EXPECT_EQ(classDriver.calls, 1);
    EXPECT_EQ(classDriver.deviceObject, classDeviceObject());
    EXPECT_EQ(classDriver.consumed, &consumed);
    EXPECT_EQ(consumed, 2u);
    // The taken key keeps its place in the batch with its make code zeroed, so the class driver
    // still receives, and consumes, two packets.
    const std::vector<KEYBOARD_INPUT_DATA> expected = {{0, 0, KEY_MAKE, 0, 7}, {0, 0x1E, KEY_MAKE, 0, 8}};
    EXPECT_EQ(classDriver.packets, expected);
    ASSERT_TRUE(executiveRead->done());
    DEVICE_EVENT record{};
    record.kind = DEVICE_EVENT::kKindSpecialKeys;
    // Bit 15 matches slot 15, the slot configured to report.
    record.bits = 1u << 15;
    record.tilt = DEVICE_EVENT::kKeyboardMarker;
    EXPECT_EQ(recordFrom(*executiveRead), record);

    // One connection only; disconnecting is not supported; other requests pass down.
    const auto again = keyboard.node->internalDeviceControl(
        IOCTL_INTERNAL_KEYBOARD_CONNECT, connectData(classDeviceObject(), classServiceCallback), 0);
    // A second connect is refused once one has succeeded.
    EXPECT_EQ(again->status(), STATUS_SHARING_VIOLATION);
    EXPECT_EQ(keyboard.node->internalDeviceControl(IOCTL_INTERNAL_KEYBOARD_DISCONNECT, {}, 0)->status(),
              STATUS_NOT_IMPLEMENTED);
    constexpr std::uint32_t kQueryAttributes = CTL_CODE(FILE_DEVICE_KEYBOARD, 0x0000, METHOD_NEITHER, FILE_ANY_ACCESS);
    EXPECT_EQ(keyboard.node->internalDeviceControl(kQueryAttributes, {}, 0)->status(), STATUS_SUCCESS);
    // The lower device sees only the successful connect and the query: the short connect, the
    // repeated connect and the disconnect are all completed by the filter.
    EXPECT_EQ(keyboard.lower.controlCodes(),
              (std::vector<std::uint32_t>{IOCTL_INTERNAL_KEYBOARD_CONNECT, kQueryAttributes}));
}

TEST(TranslatorWiring, UnidentifiedKeyboardPassesEveryKey)
{
    classDriver = {};
    DriverHarness harness(VlmMouKeyInternalBTDriver::profile);
    DriverHarness::Device& keyboard = harness.addDevice(kUnknownDevice);
    // No channel is opened here, and the device's model is unknown.
    ASSERT_EQ(keyboard.node->internalDeviceControl(IOCTL_INTERNAL_KEYBOARD_CONNECT,
                                                   connectData(classDeviceObject(), classServiceCallback), 0)
                  ->status(),
              STATUS_SUCCESS);
    const CONNECT_DATA port = portView(keyboard);
    KEYBOARD_INPUT_DATA batch[] = {{0, 0x5B, KEY_E0, 0, 0}, {0, 0x0F, KEY_MAKE, 0, 0}};
    std::uint32_t consumed = 0;
    port.ClassService(port.ClassDeviceObject, batch, batch + 2, &consumed);
    // The class driver receives the batch exactly as the port sent it.
    EXPECT_EQ(classDriver.packets, std::vector<KEYBOARD_INPUT_DATA>(batch, batch + 2));
}
