// The fakes of the device stand-ins behave as the real ones do where the executive's tests rely
// on it: reads wait for records, cancelling and closing end them, scripted answers and failures
// reach the caller, registrations end with their owner.

#include "platform/devices/fakes/FakeDeviceInterfaceEnumerator.h"
#include "platform/devices/fakes/FakeDeviceNotifications.h"
#include "platform/devices/fakes/FakeDriverChannel.h"
#include "platform/devices/fakes/FakeHidBus.h"

#include <gtest/gtest.h>
#include <thread>

using namespace platform;

namespace {
const std::string kPath = "\\\\?\\device#vlmmou_btm#1";
// The enumerator test looks this class up in upper case and still finds it, so the fake compares
// classes without regard to case.
const std::string kClass = "{940db7b1-7470-4f79-acc2-38e2698b9d5e}";
} // namespace

TEST(FakeDriverChannel, ReadsWaitForRecordsAndControlRequestsGetTheirAnswers)
{
    FakeDriverChannel channel;
    auto& device = channel.addDevice(kPath);
    // Scripts a successful answer with four output bytes for this code. The next request for the
    // same code, with room for only 2 bytes, gets ERROR_INSUFFICIENT_BUFFER instead.
    device.answer(0x22200C, ERROR_SUCCESS, {40, 0, 0, 0});
    // Only the next request with this code fails and the one after it succeeds. The fake records
    // the input of both, so inputsOf reports 2 at the end.
    device.failNext(0x222004, ERROR_GEN_FAILURE);
    device.postRecord(std::vector<std::uint8_t>(57, 1)); // kept for the first read

    std::uint32_t error = 0;
    auto handle = channel.open(kPath, error);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->ioControl(0x22200C, {}, 4).output, (std::vector<std::uint8_t>{40, 0, 0, 0}));
    EXPECT_EQ(handle->ioControl(0x22200C, {}, 2).error, ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(handle->ioControl(0x222004, {}, 0).error, ERROR_GEN_FAILURE);
    EXPECT_EQ(handle->ioControl(0x222004, {}, 0).error, ERROR_SUCCESS);

    auto first = handle->startRead(57, error);
    // The record posted before the read completes it at once, so even a zero wait succeeds.
    EXPECT_TRUE(first->wait(std::chrono::milliseconds(0)));
    EXPECT_EQ(first->result().output, std::vector<std::uint8_t>(57, 1));

    auto second = handle->startRead(57, error);
    // A wait of -1 ms has no time limit. waitForReads makes sure the read is pending in the fake
    // before the record is posted, so the record completes this read rather than being kept for a
    // later one.
    std::thread reader([&] { second->wait(std::chrono::milliseconds(-1)); });
    ASSERT_TRUE(device.waitForReads(1));
    device.postRecord(std::vector<std::uint8_t>(57, 2));
    reader.join();
    EXPECT_EQ(second->result().bytes, 57u);

    auto cancelled = handle->startRead(57, error);
    // Cancelling and closing both end a pending read with ERROR_OPERATION_ABORTED. After close,
    // new reads are refused with ERROR_INVALID_HANDLE and the fake counts exactly one close.
    cancelled->cancel();
    EXPECT_EQ(cancelled->result().error, ERROR_OPERATION_ABORTED);
    auto closed = handle->startRead(57, error);
    handle->close();
    EXPECT_EQ(closed->result().error, ERROR_OPERATION_ABORTED);
    EXPECT_FALSE(handle->startRead(57, error));
    EXPECT_EQ(error, ERROR_INVALID_HANDLE);
    EXPECT_EQ(device.closes(), 1);
    EXPECT_EQ(device.inputsOf(0x222004).size(), 2u);
}

TEST(FakeDriverChannel, AnUnpluggedDeviceEndsItsReadsAndCannotBeOpened)
{
    FakeDriverChannel channel;
    auto& device = channel.addDevice(kPath);
    std::uint32_t error = 0;
    // The queued failure is used up by the first open only, so the second open succeeds.
    channel.failNextOpen(kPath, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(channel.open(kPath, error));
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    auto handle = channel.open(kPath, error);
    auto read = handle->startRead(57, error);
    // unplug aborts the pending read with ERROR_DEVICE_NOT_CONNECTED and refuses new requests on
    // the handle with the same error. It also removes the path, so a later open gets
    // ERROR_FILE_NOT_FOUND.
    device.unplug();
    EXPECT_EQ(read->result().error, ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_FALSE(handle->startIoControl(0x22200C, {}, 4, error));
    EXPECT_EQ(error, ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_FALSE(channel.open(kPath, error));
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
}

TEST(FakeHidBus, ReportsAreRecordedAndStepsFailAsScripted)
{
    FakeHidBus hid;
    FakeHidBus::Script script;
    script.attributes = {0x7E3A, 0x2000, 0x0105};
    script.failFeature = true;
    hid.addInterface(kPath, script);
    std::uint32_t error = 0;
    auto handle = hid.open(kPath, error);
    ASSERT_TRUE(handle);
    HidAttributes attributes;
    EXPECT_TRUE(handle->getAttributes(attributes));
    EXPECT_EQ(attributes.productId, 0x2000);
    HidPreparsedData data;
    HidCaps caps;
    // The default preparsed data of a Script decodes through hidGetCaps.
    EXPECT_TRUE(handle->getPreparsedData(data) && hidGetCaps(data, caps));
    EXPECT_TRUE(handle->setOutputReport(std::vector<std::uint8_t>{1}));
    // failFeature makes setFeature return false, but the report is still logged, as the sent list
    // below shows.
    EXPECT_FALSE(handle->setFeature(std::vector<std::uint8_t>{2}));
    using Kind = FakeHidBus::Report::Kind;
    EXPECT_EQ(hid.sent(kPath), (std::vector<FakeHidBus::Report>{{Kind::OutputReport, {1}}, {Kind::Feature, {2}}}));
    // Destroying the handle counts a close, which brings the open-handle count back to 0.
    handle.reset();
    EXPECT_EQ(hid.openHandles(kPath), 0);
}

TEST(FakeDeviceNotices, NoticesReachTheRegisteredSinksUntilTheirRegistrationEnds)
{
    FakeDeviceNotifications notifications;
    struct Sink : DeviceNotificationSink {
        std::vector<DeviceInterfaceNotice> notices;
        void deviceInterfaceChanged(const DeviceInterfaceNotice& notice) override { notices.push_back(notice); }
    } sink;
    std::uint32_t error = 0;
    // Only the next registration is refused; the second one succeeds.
    notifications.failNextRegistration(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(notifications.registerForAllInterfaces(sink, error));
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    auto registration = notifications.registerForAllInterfaces(sink, error);
    notifications.arrive(kClass, kPath);
    // The registration ends before the removal, so the sink only ever sees the arrival.
    registration.reset();
    notifications.remove(kClass, kPath);
    EXPECT_EQ(sink.notices, (std::vector<DeviceInterfaceNotice>{{DeviceInterfaceNotice::Kind::Arrival, kClass, kPath}}));

    FakeDeviceInterfaceEnumerator enumerator;
    enumerator.add(kClass, kPath);
    std::vector<std::string> paths;
    EXPECT_EQ(enumerator.presentInterfaces("{940DB7B1-7470-4F79-ACC2-38E2698B9D5E}", paths), 0u);
    EXPECT_EQ(paths, std::vector<std::string>{kPath});
    // A scripted failure is returned, and paths is left empty rather than keeping the earlier
    // result.
    enumerator.failNext(ERROR_NO_SYSTEM_RESOURCES);
    EXPECT_EQ(enumerator.presentInterfaces(kClass, paths), ERROR_NO_SYSTEM_RESOURCES);
    EXPECT_TRUE(paths.empty());
}
