/*
 * Drives the three filter drivers through DriverHarness over simulated lower HID collections. It
 * checks where the profiles differ, that a read completion passes only the delivered bytes through
 * the profile's translator, and that the raw child outlives a stop and start. It also covers a raw
 * child that fails to be created and the timer that clears the pointer hold. Every test builds its
 * own harness; translatorLog is shared, and each test using it resets it first.
 */
#include "drivers/VlmMouHIDBtDriver/VlmMouHIDBtDriver.h"
#include "drivers/VlmMouInternalBTDriver/VlmMouInternalBTDriver.h"
#include "drivers/VlmMouKeyInternalBTDriver/VlmMouKeyInternalBTDriver.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/core/RawChild.h"

#include "support/DriverHarness.h"

#include <gtest/gtest.h>

using namespace drivertest;

namespace {

// Instance ID of a device every profile identifies and gives a raw child, as the first test
// requires.
const std::u16string kModel40Main = instanceId(u"7e3a_PID&3021", u"a1b2c3d4e5f6", 1);
// An ID only the profiles whose case sets childWithoutModel still give a raw child.
const std::u16string kUnknownDevice = u"HID\\VID_1234&PID_0001&Col01\\7&1a2b3c4d&0&0000";

// What the translator of a test driver saw.
struct TranslatorLog {
    int calls = 0;
    std::vector<std::uint8_t> report;
};
// Global so recordingTranslator, installed as a plain function pointer, can reach it.
TranslatorLog translatorLog;

// Records the report and marks it, so the test sees that the rewritten bytes travel up.
void recordingTranslator(DEVICE_EXTENSION&, std::uint8_t* report, std::size_t length)
{
    ++translatorLog.calls;
    translatorLog.report.assign(report, report + length);
    // Overwriting byte 0 with 0xEE lets a test see that the translated buffer is what completes
    // the read; an empty report is left untouched.
    if (length > 0)
        report[0] = 0xEE;
}

} // namespace

TEST(FilterDevice, DriversDifferOnlyWhereTheirProfilesSay)
{
    struct Case {
        const DriverProfile* profile;
        DEVICE_TYPE deviceType;
        bool timer;
        const char16_t* pathStart;
        bool childWithoutModel;
        NTSTATUS modeWithoutInput;
    };
    // The two mouse profiles have timers, give even the unknown device a raw child and refuse
    // IOCTL_SET_MODE without input as too small; the keyboard profile has none of these and
    // accepts that request.
    const Case cases[] = {
        {&VlmMouInternalBTDriver::profile, FILE_DEVICE_MOUSE, true,
         u"\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_btm#btser_", true, STATUS_BUFFER_TOO_SMALL},
        {&VlmMouHIDBtDriver::profile, FILE_DEVICE_MOUSE, true,
         u"\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmoubt_h#btser_", true, STATUS_BUFFER_TOO_SMALL},
        {&VlmMouKeyInternalBTDriver::profile, FILE_DEVICE_KEYBOARD, false,
         u"\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_btmk#btser_", false, STATUS_SUCCESS},
    };
    for (const Case& c : cases) {
        // The profile name is UTF-16; each code unit is narrowed to char for the trace.
        SCOPED_TRACE(std::string(c.profile->name, c.profile->name + std::char_traits<char16_t>::length(c.profile->name)));
        DriverHarness harness(*c.profile);
        const DriverHarness::Device& identified = harness.addDevice(kModel40Main);
        const DriverHarness::Device& unknown = harness.addDevice(kUnknownDevice);

        EXPECT_EQ(identified.node->device()->deviceType(), c.deviceType);
        EXPECT_TRUE(identified.node->device()->isFilter());
        // Two devices were added, so a profile with a timer shows two, matching the single timer
        // TimerEndsThePointerHold sees with one device.
        EXPECT_EQ(harness.timers().timers().size(), c.timer ? 2u : 0u);
        ASSERT_TRUE(identified.rawChild());
        // rfind from position 0 returns 0 only when the path begins with pathStart.
        EXPECT_EQ(identified.rawChild()->descriptor().interfaces.front().path.rfind(c.pathStart, 0), 0u);
        EXPECT_EQ(unknown.rawChild() != nullptr, c.childWithoutModel);

        const auto channel = harness.openActiveChannel(identified);
        EXPECT_EQ(channel->deviceIoControl(IOCTL_SET_MODE, {}, 0)->status(), c.modeWithoutInput);

        // Control requests from the driver above pass down unchanged.
        const auto connect = identified.node->internalDeviceControl(IOCTL_INTERNAL_KEYBOARD_CONNECT,
                                                                   std::vector<std::uint8_t>(16, 0), 0);
        EXPECT_EQ(connect->status(), STATUS_SUCCESS);
        // The lower device must see exactly this one control code, so the filter forwards it and
        // adds no request of its own.
        EXPECT_EQ(identified.lower.controlCodes(), std::vector<std::uint32_t>{IOCTL_INTERNAL_KEYBOARD_CONNECT});
    }
}

TEST(FilterDevice, ReadCompletionTranslatesOnlyWhatTheDeviceDelivered)
{
    DriverProfile profile = VlmMouInternalBTDriver::profile;
    profile.translateReport = recordingTranslator;
    // Seven bytes, the only ones that may reach the translator, not the 64 the read asks for.
    const std::vector<std::uint8_t> report = {1, 0x02, 0x10, 0x00, 0xF0, 0xFF, 0x01};

    struct Case {
        const char* name;
        void (*device)(wdf::SimulatedHidCollection& lower, const std::vector<std::uint8_t>& report);
        NTSTATUS status;
        std::vector<std::uint8_t> output;
        int translations;
    };
    const Case cases[] = {
        {"a 7-byte report in a 64-byte read",
         [](wdf::SimulatedHidCollection& lower, const std::vector<std::uint8_t>& r) { lower.deliver(r); },
         STATUS_SUCCESS, {0xEE, 0x02, 0x10, 0x00, 0xF0, 0xFF, 0x01}, 1},
        {"a failed read",
         [](wdf::SimulatedHidCollection& lower, const std::vector<std::uint8_t>&) {
             lower.failRead(STATUS_DEVICE_NOT_CONNECTED);
         },
         STATUS_DEVICE_NOT_CONNECTED, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        translatorLog = {};
        DriverHarness harness(profile);
        DriverHarness::Device& device = harness.addDevice(kModel40Main);
        const auto read = device.node->read(64);
        // The read is forwarded below and waits there until the case's callback delivers a report
        // or fails it.
        ASSERT_EQ(device.lower.parkedReads(), 1u);
        c.device(device.lower, report);

        ASSERT_TRUE(read->done());
        EXPECT_EQ(read->status(), c.status);
        // information is the delivered length, 7 for the report and 0 for the failure, never the
        // 64 requested.
        EXPECT_EQ(read->information(), c.output.size());
        EXPECT_EQ(read->output(), c.output);
        EXPECT_EQ(translatorLog.calls, c.translations);
        if (c.translations) {
            EXPECT_EQ(translatorLog.report, report);
        }
    }
}

TEST(FilterDevice, ReadRefusedBelowCompletesAtOnce)
{
    translatorLog = {};
    DriverProfile profile = VlmMouInternalBTDriver::profile;
    profile.translateReport = recordingTranslator;
    DriverHarness harness(profile);
    DriverHarness::Device& device = harness.addDevice(kModel40Main);
    // From here every request sent below is refused at once.
    device.lower.refuseRequests(STATUS_DEVICE_REMOVED);

    const auto read = device.node->read(64);
    // Refused below, the read completes inside read() with no bytes and no translation.
    ASSERT_TRUE(read->done());
    EXPECT_EQ(read->status(), STATUS_DEVICE_REMOVED);
    EXPECT_EQ(read->information(), 0u);
    EXPECT_EQ(translatorLog.calls, 0);
}

// A client that holds the channel keeps hearing from the device after the device is prepared
// again (a restart, a resource rebalance): the child is made once per filter device.
TEST(FilterDevice, RawChildSurvivesAnotherPreparation)
{
    DriverHarness harness(VlmMouInternalBTDriver::profile);
    DriverHarness::Device& device = harness.addDevice(kModel40Main);
    const WDFDEVICE child = device.rawChild();
    const auto channel = harness.openActiveChannel(device);
    // Wheel speed 0 differs from the default's 1, so a reset after stop and start shows.
    DEVICE_CONFIGURATION custom = DEVICE_CONFIGURATION::driverDefault();
    custom.wheelSpeed = 0;
    ASSERT_EQ(channel->deviceIoControl(IOCTL_SET_CONFIGURATION, configurationBytes(custom), 0)->status(),
              STATUS_SUCCESS);

    // The child handle must stay the same and the bus must keep one device, not gain a second.
    ASSERT_EQ(device.node->stop(), STATUS_SUCCESS);
    ASSERT_EQ(device.node->start(), STATUS_SUCCESS);
    EXPECT_EQ(device.rawChild(), child);
    EXPECT_EQ(harness.system().bus().devices().size(), 1u);
    // The configuration the channel set before is back at the driver default after preparation.
    EXPECT_EQ(device.extension().configuration.load(), DEVICE_CONFIGURATION::driverDefault());

    // A read on the channel opened before the restart still receives a record posted to the child.
    const auto read = channel->read(DEVICE_EVENT::kSize);
    ASSERT_EQ(RawChildPostRecord(device.rawChild(), recordWithBits(9)), STATUS_SUCCESS);
    ASSERT_TRUE(read->done());
    EXPECT_EQ(recordFrom(*read).bits, 9u);
}

// Whatever step of creating the raw child fails, the device starts and passes its input on as a
// plain mouse, without a channel; the next preparation tries again.
TEST(FilterDevice, FailedRawChildLeavesAPlainMouse)
{
    struct Case {
        wdf::FaultPoint point;
        // skip counts the calls at that point that succeed before the failure, as the MemoryCreate
        // entry shows: with 1, its first call goes through.
        unsigned skip;
    };
    const Case cases[] = {
        {wdf::FaultPoint::PdoInitAllocate, 0},  {wdf::FaultPoint::AssignRawDevice, 0},
        {wdf::FaultPoint::AssignSddl, 0},       {wdf::FaultPoint::AssignDeviceId, 0},
        {wdf::FaultPoint::AddHardwareId, 0},    {wdf::FaultPoint::AssignInstanceId, 0},
        {wdf::FaultPoint::AddDeviceText, 0},    {wdf::FaultPoint::DeviceCreate, 0},
        {wdf::FaultPoint::IoQueueCreate, 0},    {wdf::FaultPoint::IoQueueCreate, 1},
        {wdf::FaultPoint::SpinLockCreate, 0},   {wdf::FaultPoint::ObjectCreate, 0},
        {wdf::FaultPoint::MemoryCreate, 1}, // the first is the instance ID's, at identification
        {wdf::FaultPoint::CreateDeviceInterface, 0},
        {wdf::FaultPoint::AddStaticChild, 0},
    };
    const std::vector<std::uint8_t> report = {1, 0, 5, 0, 0, 0, 0};
    for (const Case& c : cases) {
        // Point times 10 plus skip names the case in one number, e.g. the second IoQueueCreate
        // entry ends in 1.
        SCOPED_TRACE(static_cast<int>(c.point) * 10 + static_cast<int>(c.skip));
        DriverHarness harness(VlmMouInternalBTDriver::profile);
        harness.system().setWdmVersion(1, 0x10); // so the hardware ID is added too
        DriverHarness::Device& device = harness.addDevice(kModel40Main, false);
        // Armed after the device is added and before start(), so the failure falls in the
        // preparation start() performs.
        harness.system().failCall(c.point, STATUS_INSUFFICIENT_RESOURCES, c.skip);

        ASSERT_EQ(device.node->start(), STATUS_SUCCESS);
        EXPECT_EQ(device.rawChild(), nullptr);
        // A failure at any step leaves no partial child on the bus.
        EXPECT_TRUE(harness.system().bus().devices().empty());
        const auto read = device.node->read(64);
        device.lower.deliver(report);
        EXPECT_EQ(read->status(), STATUS_SUCCESS);
        // Without a child the report comes out exactly as delivered.
        EXPECT_EQ(read->output(), report);

        // A second preparation creates the child, so the injected failure does not outlast the
        // attempt it hit.
        ASSERT_EQ(device.node->stop(), STATUS_SUCCESS);
        ASSERT_EQ(device.node->start(), STATUS_SUCCESS);
        EXPECT_NE(device.rawChild(), nullptr);
        EXPECT_EQ(harness.system().bus().devices().size(), 1u);
    }
}

TEST(FilterDevice, TimerEndsThePointerHold)
{
    DriverHarness harness(VlmMouInternalBTDriver::profile);
    DriverHarness::Device& device = harness.addDevice(kModel40Main);
    DEVICE_EXTENSION& extension = device.extension();
    // pointerHold is set by hand and the timer started directly, so only the timer callback can
    // clear it.
    extension.pointerHold = 1;
    WdfTimerStart(extension.timer, WDF_REL_TIMEOUT_IN_MS(300));

    ASSERT_EQ(harness.timers().timers().size(), 1u);
    wdf::FakeTimerService::FakeTimer& timer = *harness.timers().timers().front();
    // The fake timer records the relative delay, 300 ms, instead of waiting it out.
    EXPECT_EQ(timer.delay(), std::chrono::milliseconds(300));
    EXPECT_EQ(extension.pointerHold.load(), 1);
    // Firing runs the callback at once, so pointerHold is already 0 on the next line.
    ASSERT_TRUE(timer.fire());
    EXPECT_EQ(extension.pointerHold.load(), 0);
}
