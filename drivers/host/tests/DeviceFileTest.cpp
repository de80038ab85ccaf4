// The device file: what it describes, and the descriptions it refuses with a reason.

#include "drivers/host/DeviceFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace driverhost;

TEST(DeviceFile, DescribesFilterAndWiredDevicesWithTheirHidInterfaces)
{
    std::string error;
    // Eight devices, in file order: four filter devices, the receiver at index 4, its two paired
    // devices at 5 and 6, and one device that starts unplugged at 7.
    const auto devices = readDeviceFile((testsupport::testDataDir() / "devices.json").string(), error);
    ASSERT_TRUE(devices) << error;
    ASSERT_EQ(devices->size(), 8u);
    const DeviceEntry& mouse = devices->at(0);
    EXPECT_EQ(mouse.name, "mouse");
    EXPECT_EQ(mouse.driver, DriverKind::MouseInternalBt);
    // The instance ID begins with the text given in the file.
    EXPECT_EQ(mouse.instanceId.find("HID\\{00001812"), 0u);
    ASSERT_TRUE(mouse.hid);
    EXPECT_EQ(mouse.hid->vendorId, 0x7E3A);
    EXPECT_EQ(mouse.hid->productId, 0x3021);
    EXPECT_EQ(mouse.hid->interface, "col03");
    EXPECT_TRUE(mouse.plugged);
    // The receiver's model, serial and collection are what its vlw instance path on the bus is
    // built from.
    const DeviceEntry& receiver = devices->at(4);
    EXPECT_EQ(receiver.driver, DriverKind::Wired);
    EXPECT_EQ(receiver.model, 34u);
    EXPECT_EQ(receiver.serial, "1a2b3c4d");
    EXPECT_EQ(receiver.collection, 1u);
    // Two devices that reach the system through that receiver.
    for (const std::size_t i : {5u, 6u}) {
        EXPECT_EQ(devices->at(i).driver, DriverKind::Paired);
        EXPECT_EQ(devices->at(i).receiver, "receiver");
        EXPECT_TRUE(devices->at(i).plugged);
    }
    // Paired devices carry their own model codes, distinct from the receiver's 34.
    EXPECT_EQ(devices->at(5).model, 27u);
    EXPECT_EQ(devices->at(6).model, 26u);
    EXPECT_FALSE(devices->at(7).plugged);
}

TEST(DeviceFile, RefusesWhatItCannotRunAndSaysWhy)
{
    // A filter-driver fragment that is valid on its own, so each case below breaks exactly one
    // thing.
    const std::string bt = R"("driver": "VlmMouInternalBTDriver", "instanceId": "HID\\x_PID&3021")";
    // A valid wired entry, used as the receiver that the paired cases need.
    const std::string wired = R"({"name": "w", "driver": "wired", "model": 34, "serial": "1a2b3c4d"})";
    struct Case {
        std::string text;
        std::string error;
    };
    // Names with spaces are refused, and a filter driver may not be given a model. Wired models
    // stop at 255, and a serial must be exactly 8 letters or digits, so a short one or one with
    // '_' fails. A product ID given as "0x1ffff" exceeds 65535. A paired device needs a model from
    // 1 to 255 that is not its receiver's own, and a wired receiver listed before it; a filter
    // device named as the receiver counts as none.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "must be an object"},
        {R"({"devices": {}})", "no \"devices\" list"},
        {R"({"devices": [], "extra": 1})", "unknown member \"extra\""},
        {R"({"devices": [{"driver": "wired"}]})", "\"name\" is missing"},
        {R"({"devices": [{"name": "a b", )" + bt + "}]}", "a name is 1 to 32"},
        {R"({"devices": [{"name": "m", )" + bt + R"(}, {"name": "m", )" + bt + "}]}", "given twice"},
        {R"({"devices": [{"name": "m", "driver": "VlmMouBTDriver"}]})", "unknown driver"},
        {R"({"devices": [{"name": "m", "driver": "VlmMouHIDBtDriver"}]})", "\"instanceId\" is missing"},
        {R"({"devices": [{"name": "m", "driver": "VlmMouHIDBtDriver", "instanceId": "a b"}]})", "printable"},
        {R"({"devices": [{"name": "m", "model": 40, )" + bt + "}]}", "learns model"},
        {R"({"devices": [{"name": "w", "driver": "wired", "serial": "1a2b3c4d"}]})", "\"model\" is missing"},
        {R"({"devices": [{"name": "w", "driver": "wired", "model": 300, "serial": "1a2b3c4d"}]})", "from 0 to 255"},
        {R"({"devices": [{"name": "w", "driver": "wired", "model": 34, "serial": "1a2b"}]})", "8 letters or digits"},
        {R"({"devices": [{"name": "w", "driver": "wired", "model": 34, "serial": "1a2b_c4d"}]})", "8 letters or digits"},
        {R"({"devices": [{"name": "m", "hid": {"interface": "col03"}, )" + bt + "}]}", "\"productId\" is missing"},
        {R"({"devices": [{"name": "m", "hid": {"productId": "0x1ffff"}, )" + bt + "}]}", "from 0 to 65535"},
        {R"({"devices": [{"name": "m", "hid": {"productId": 1, "interface": "&col03"}, )" + bt + "}]}", "letters, digits or '_'"},
        {R"({"devices": [{"name": "m", "plugged": 1, )" + bt + "}]}", "true or false"},
        // Paired devices: a model, and a wired receiver listed before them; nothing of a channel.
        {R"({"devices": [{"name": "w", "driver": "wired", "model": 34, "serial": "1a2b3c4d", "receiver": "w"}]})",
         "only a paired device"},
        {R"({"devices": [)" + wired + R"(, {"name": "p", "driver": "paired", "receiver": "w"}]})", "\"model\" is missing"},
        {R"({"devices": [)" + wired + R"(, {"name": "p", "driver": "paired", "model": 0, "receiver": "w"}]})",
         "from 1 to 255"},
        {R"({"devices": [)" + wired + R"(, {"name": "p", "driver": "paired", "model": 26}]})", "\"receiver\" is missing"},
        {R"({"devices": [)" + wired + R"(, {"name": "p", "driver": "paired", "model": 26, "receiver": "w", "serial": "1a2b3c4d"}]})",
         "has no \"serial\""},
        {R"({"devices": [)" + wired + R"(, {"name": "p", "driver": "paired", "model": 26, "receiver": "w", "hid": {"productId": 1}}]})",
         "has no \"hid\""},
        {R"({"devices": [{"name": "p", "driver": "paired", "model": 26, "receiver": "w"}, )" + wired + "]}",
         "no wired device listed before it"},
        {R"({"devices": [{"name": "m", )" + bt + R"(}, {"name": "p", "driver": "paired", "model": 26, "receiver": "m"}]})",
         "no wired device listed before it"},
        {R"({"devices": [)" + wired + R"(, {"name": "p", "driver": "paired", "model": 34, "receiver": "w"}]})",
         "its receiver's own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // Only part of the reason is matched, so the text around it may change without breaking
        // the test.
        EXPECT_FALSE(parseDeviceFile(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
