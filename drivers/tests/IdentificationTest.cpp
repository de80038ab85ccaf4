#include "drivers/VlmMouHIDBtDriver/VlmMouHIDBtDriver.h"
#include "drivers/VlmMouInternalBTDriver/VlmMouInternalBTDriver.h"
#include "drivers/channel/ByteOrder.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/core/Identification.h"

#include "support/DriverHarness.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::u16string widened(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::string narrowed(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

} // namespace

// Every row of instance-ids.tsv: the instance ID of a collection and the model, collection and
// address identified from it (model 0: no product matches, nothing is identified).
TEST(Identification, FromInstanceIds)
{
    std::ifstream table(testsupport::testDataDir() / "instance-ids.tsv");
    ASSERT_TRUE(table) << "fixture missing";
    std::string line;
    int rows = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string id, model, collection, address;
        std::getline(fields, id, '\t');
        std::getline(fields, model, '\t');
        std::getline(fields, collection, '\t');
        std::getline(fields, address, '\t');
        SCOPED_TRACE(id);
        ++rows;

        DeviceIdentity identity{-1, -1, u"unchanged"};
        const bool identified = IdentifyFromInstanceId(widened(id), identity);
        if (std::stoi(model) == 0) {
            EXPECT_FALSE(identified);
            EXPECT_EQ(identity.modelCode, -1);
            continue;
        }
        ASSERT_TRUE(identified);
        EXPECT_EQ(identity.modelCode, std::stoi(model));
        EXPECT_EQ(identity.collection, std::stoi(collection));
        EXPECT_EQ(narrowed(identity.address), address);
    }
    EXPECT_GT(rows, 0);
}

// The raw child's instance ID carries what the device was identified as; its instance number is
// collection x 10000 + a counter of the driver's children.
TEST(Identification, RawChildInstanceIds)
{
    drivertest::DriverHarness harness(VlmMouInternalBTDriver::profile);
    using drivertest::instanceId;
    const auto& first = harness.addDevice(instanceId(u"7e3a_PID&3021", u"0a1b2c3d4e5f", 1));
    const auto& second = harness.addDevice(instanceId(u"7e3a_PID&3021", u"0a1b2c3d4e5f", 1));
    const auto& secondary = harness.addDevice(instanceId(u"7e3a_PID&1101", u"a1b2c3d4e5f6", 2));
    const auto& unknown = harness.addDevice(u"HID\\VID_1234&PID_0001&Col01\\7&1a2b3c4d&0&0000");
    harness.system().failCall(wdf::FaultPoint::QueryProperty, STATUS_INSUFFICIENT_RESOURCES);
    const auto& unqueried = harness.addDevice(instanceId(u"7e3a_PID&1101", u"a1b2c3d4e5f6", 1));

    const struct {
        const drivertest::DriverHarness::Device& device;
        const char16_t* childInstanceId;
        std::uint32_t modelCode;
    } cases[] = {
        {first, u"BTSER_0a1b2c3d4e5f_40_M_10001", 40},
        {second, u"BTSER_0a1b2c3d4e5f_40_M_10002", 40},
        {secondary, u"BTSER_a1b2c3d4e5f6_61_S_20003", 61},
        {unknown, u"BTSER__0_S_4", 0},
        {unqueried, u"BTSER__0_S_5", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.device.rawChild());
        EXPECT_EQ(c.device.rawChild()->descriptor().instanceId, c.childInstanceId);
        const auto channel = harness.openChannel(c.device);
        const auto answer = channel->deviceIoControl(IOCTL_GET_DEVICE_ID, {}, 4);
        EXPECT_EQ(answer->output(), drivertest::u32Bytes(c.modelCode));
    }
}

// The Bluetooth mouse filter identifies its device once: whatever reports the device sends
// (buttons, keys, its status, or the report with which a device announces its model to the HID
// filter), the model code its raw child answers stays the identified one, so a client may take
// the answer it had at opening for good. The HID filter learns a model from that report instead.
TEST(Identification, TheMouseFilterKeepsItsModelCodeWhileTheHidFilterLearnsOne)
{
    const std::u16string model40 = drivertest::instanceId(u"7e3a_PID&3021", u"a1b2c3d4e5f6", 1);
    const auto report = [](std::initializer_list<std::uint8_t> head, std::size_t length = 16) {
        std::vector<std::uint8_t> bytes(length, 0);
        std::copy(head.begin(), head.end(), bytes.begin());
        return bytes;
    };
    const std::vector<std::uint8_t> reports[] = {
        report({1, 0x09, 5}),       // pointer: buttons 0 and 3, X 5
        report({1, 0x00, 0xFB}),    // pointer: released, X -5
        report({2, 8}, 8),          // a key row
        report({9, 0, 0, 1, 2, 80}), // status
        report({5, 0, 1}),          // announces model 32 to the HID filter
        report({5, 0, 14}),         // announces model 45
    };
    const struct {
        const DriverProfile& profile;
        std::uint32_t afterAnnouncements;
    } drivers[] = {
        {VlmMouInternalBTDriver::profile, 40},
        {VlmMouHIDBtDriver::profile, 45},
    };
    for (const auto& driver : drivers) {
        drivertest::DriverHarness harness(driver.profile);
        auto& device = harness.addDevice(model40);
        const auto channel = harness.openActiveChannel(device);
        ASSERT_TRUE(channel);
        std::uint32_t answer = 0;
        for (const auto& bytes : reports) {
            const auto read = device.node->read(64);
            ASSERT_TRUE(device.lower.deliver(bytes));
            const auto id = channel->deviceIoControl(IOCTL_GET_DEVICE_ID, {}, 4);
            ASSERT_EQ(id->status(), STATUS_SUCCESS);
            answer = byteorder::loadU32(id->output().data());
            if (driver.afterAnnouncements == 40) {
                EXPECT_EQ(answer, 40u) << "after report " << int(bytes[0]);
            }
        }
        EXPECT_EQ(answer, driver.afterAnnouncements);
    }
}
