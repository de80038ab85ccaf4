// Device commands over the HID interfaces: which interface carries a product's commands, the
// report each product takes, the way through a receiver, and the receiver's firmware version.

#include "DeviceTestSupport.h"

#include "executive/device/DeviceCommands.h"
#include "executive/device/WindowsDeviceProxy.h"

using namespace VelmoraGeneric;
using devicetest::DeviceRig;
using devicetest::hexBytes;
using platform::FakeHidBus;
using platform::HidAttributes;
using Kind = FakeHidBus::Report::Kind;

namespace {

// Builds a full interface path around `middle` (vendor, product and collection or interface part)
// with a fixed instance part and the HID interface class, so the cases below differ only in that
// middle part.
std::string hidPath(const std::string& middle)
{
    return "\\\\?\\hid#" + middle + "#8&2d3e5f11&0&0001#" + platform::kHidInterfaceClass;
}

// A rig whose HID bus lists `paths`, each one of the maker's with `productId`.
void present(DeviceRig& rig, const std::vector<std::pair<std::string, std::uint16_t>>& interfaces)
{
    // Each interface is put in two places: the bus answers attribute queries for the path (version
    // 0x0100), and the enumerator lists it under the HID interface class. The tests below rely on
    // both.
    for (const auto& [path, productId] : interfaces) {
        rig.hid.addInterface(path, HidAttributes{kMakerVendorId, productId, 0x0100});
        rig.interfaces.add(platform::kHidInterfaceClass, path);
    }
}

} // namespace

TEST(DeviceCommands, TheCommandInterfaceIsFoundByProductAndCollectionInAnyLetterCase)
{
    // One row per path: `accepted` is whether openHidInterface should take it for `productId`.
    // Most products take col03, the 0x2000 receiver mi_03, the 0x2106 keyboard col04 and 0x2107
    // mi_01. So 0x2001 on mi_01 and 0x1004 on col03 are refused.
    const struct {
        const char* what;
        std::uint16_t productId;
        std::string path;
        bool accepted;
    } cases[] = {
        // Product ids below 0x1000 are named with four digits.
        {"four-digit id", 0x08A1, hidPath("vid_7e3a&pid_08a1&col03"), true},
        {"upper case", 0x08A1, hidPath("VID_7E3A&PID_08A1&COL03"), true},
        {"Bluetooth form", 0x3021, hidPath("{00001124-0000-1000-8000-00805f9b34fb}_vid&00027e3a_pid&3021&col03"), true},
        {"other collection", 0x3021, hidPath("vid_7e3a&pid_3021&col01"), false},
        {"path names no product", 0x3021, hidPath("vid_7e3a&col03"), false},
        {"receiver interface 3", 0x2000, hidPath("vid_7e3a&pid_2000&mi_03"), true},
        {"receiver interface 1", 0x2001, hidPath("vid_7e3a&pid_2001&mi_01"), false},
        {"keyboard collection 4", 0x2106, hidPath("vid_7e3a&pid_2106&col04"), true},
        {"keyboard collection 3", 0x2105, hidPath("vid_7e3a&pid_2105&col03"), false},
        {"DfuSe interface 1", 0x2107, hidPath("vid_7e3a&pid_2107&mi_01"), true},
        {"DfuSe collection 3", 0x1004, hidPath("vid_7e3a&pid_1004&col03"), false},
    };
    for (const auto& c : cases) {
        // A fresh rig per case keeps handle counts from leaking between rows.
        DeviceRig rig;
        present(rig, {{c.path, c.productId}});
        const std::unique_ptr<platform::HidHandle> hid = openHidInterface(rig.services, c.productId);
        EXPECT_EQ(hid != nullptr, c.accepted) << c.what;
        // An accepted interface leaves exactly one open handle, the one `hid` holds. A refused one
        // must leave none, even if it was opened to be checked.
        EXPECT_EQ(rig.hid.openHandles(c.path), c.accepted ? 1 : 0) << c.what << ": a refused interface is closed";
    }
}

TEST(DeviceCommands, InterfacesThatAreNotTheProductsOrDoNotAnswerArePassedOver)
{
    DeviceRig rig;
    const std::string good = hidPath("vid_7e3a&pid_3021&col03#good");
    const std::string otherVendor = hidPath("vid_1234&pid_3021&col03#vendor");
    const std::string otherProduct = hidPath("vid_7e3a&pid_3021&col03#product");
    const std::string noAttributes = hidPath("vid_7e3a&pid_3021&col03#attributes");
    const std::string noData = hidPath("vid_7e3a&pid_3021&col03#data");
    const std::string badData = hidPath("vid_7e3a&pid_3021&col03#caps");
    // One script is reused, with each field set before an addInterface and reset after. Each
    // interface then differs from `good` by a single fault: the vendor, the product id 0x3022,
    // failing attributes, failing preparsed data, or the preparsed data {1, 2, 3}.
    FakeHidBus::Script script;
    script.attributes = {0x1234, 0x3021, 0x0100};
    rig.hid.addInterface(otherVendor, script);
    script.attributes = {kMakerVendorId, 0x3022, 0x0100};
    rig.hid.addInterface(otherProduct, script);
    script.attributes = {kMakerVendorId, 0x3021, 0x0100};
    script.failAttributes = true;
    rig.hid.addInterface(noAttributes, script);
    script.failAttributes = false;
    script.failPreparsedData = true;
    rig.hid.addInterface(noData, script);
    script.failPreparsedData = false;
    script.preparsedData = {1, 2, 3};
    rig.hid.addInterface(badData, script);
    rig.hid.addInterface(good, HidAttributes{kMakerVendorId, 0x3021, 0x0100});
    // Listed first but never added to the bus, so opening it fails and the search must pass it
    // over too.
    rig.interfaces.add(platform::kHidInterfaceClass, hidPath("vid_7e3a&pid_3021&col03#absent"));
    // `good` is listed last, so finding it means every path before it was passed over.
    for (const std::string& path : {otherVendor, otherProduct, noAttributes, noData, badData, good})
        rig.interfaces.add(platform::kHidInterfaceClass, path);

    const std::unique_ptr<platform::HidHandle> hid = openHidInterface(rig.services, 0x3021);
    ASSERT_NE(hid, nullptr);
    EXPECT_EQ(rig.hid.openHandles(good), 1);
    for (const std::string& path : {otherVendor, otherProduct, noAttributes, noData, badData})
        EXPECT_EQ(rig.hid.openHandles(path), 0) << path;
}

TEST(DeviceCommands, EachProductTakesItsReportKindAndLength)
{
    const std::vector<std::uint8_t> command = {0x05, 0x03};
    // 31 bytes: more than a report's 12 and a write's 29.
    std::vector<std::uint8_t> longCommand(31);
    for (std::size_t i = 0; i < longCommand.size(); ++i)
        longCommand[i] = static_cast<std::uint8_t>(i + 1);
    // `bytes` is hex text in which the counts add up if "00*n" is n zero bytes. Reports are 12
    // command bytes, zero-padded or cut, then the product id in four little-endian bytes. Writes
    // are 33 bytes: up to 29 command bytes, then zeros. For 0x08A1 the long command keeps its
    // first 12 bytes, then a1 08 00 00.
    const struct {
        std::uint32_t code;
        std::string interface;
        std::uint16_t productId;
        const std::vector<std::uint8_t>& command;
        Kind kind;
        const char* bytes;
    } cases[] = {
        {61, "col03", 0x1101, command, Kind::OutputReport, "0503 00*10 01110000"},
        {62, "col03", 0x1102, command, Kind::OutputReport, "0503 00*10 02110000"},
        {58, "col04", 0x2106, command, Kind::OutputReport, "0503 00*10 06210000"},
        {40, "col03", 0x3021, command, Kind::Feature, "0503 00*10 21300000"},
        {19, "col03", 0x08A1, longCommand, Kind::Feature, "0102030405060708090a0b0c a1080000"},
        {57, "mi_01", 0x2107, command, Kind::Write, "0503 00*31"},
        {57, "mi_01", 0x2107, longCommand, Kind::Write, "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d 00*4"},
    };
    for (const auto& c : cases) {
        DeviceRig rig;
        char middle[64];
        // Formats the product id as four lower-case hex digits, e.g. 0x08A1 gives "pid_08a1".
        std::snprintf(middle, sizeof middle, "vid_7e3a&pid_%04x&%s", c.productId, c.interface.c_str());
        const std::string path = hidPath(middle);
        present(rig, {{path, c.productId}});
        // The flag is passed as true, which the receiver test below shows keeps a command off a
        // receiver. Each product's own interface is present here, so it must take the command.
        sendDeviceCommandTo(rig.services, c.code, true, c.command);
        EXPECT_EQ(rig.hid.sent(path), (std::vector<FakeHidBus::Report>{{c.kind, hexBytes(c.bytes)}})) << "code " << c.code;
        // The interface is opened for the command and closed once it is sent.
        EXPECT_EQ(rig.hid.openHandles(path), 0) << "closed after the command";
    }

    // A code without a product sends nothing.
    DeviceRig rig;
    const std::string path = hidPath("vid_7e3a&pid_2000&mi_03");
    present(rig, {{path, 0x2000}});
    // The wired flag and a listed receiver are not enough: code 36 yields no report on the
    // receiver.
    sendDeviceCommandTo(rig.services, 36, false, command);
    EXPECT_TRUE(rig.hid.sent(path).empty());
}

TEST(DeviceCommands, AWiredDeviceWithoutItsOwnInterfaceIsReachedThroughAReceiverABluetoothOneNot)
{
    const std::string receiver = hidPath("vid_7e3a&pid_2000&mi_03");
    const std::string receiverUsbC = hidPath("vid_7e3a&pid_2001&mi_03");
    const std::vector<std::uint8_t> command = {0x07};
    // Command 0x07 padded to 12 bytes, then 21 30 00 00: the tail of product 0x3021, which code 40
    // maps to in the table above, not the receiver's own id.
    const std::vector<FakeHidBus::Report> feature = {{Kind::Feature, hexBytes("07 00*11 21300000")}};

    // With both receivers listed, the 0x2000 one takes the command and 0x2001 gets nothing. With
    // only 0x2001 listed, it takes it.
    for (const bool firstReceiver : {true, false}) {
        DeviceRig rig;
        if (firstReceiver)
            present(rig, {{receiver, 0x2000}, {receiverUsbC, 0x2001}});
        else
            present(rig, {{receiverUsbC, 0x2001}});
        sendDeviceCommandTo(rig.services, 40, false, command);
        EXPECT_EQ(rig.hid.sent(firstReceiver ? receiver : receiverUsbC), feature);
        if (firstReceiver) {
            EXPECT_TRUE(rig.hid.sent(receiverUsbC).empty());
        }

        // With the Bluetooth flag, nothing is added: the sent list still holds only the first
        // report.
        sendDeviceCommandTo(rig.services, 40, true, command);
        EXPECT_EQ(rig.hid.sent(firstReceiver ? receiver : receiverUsbC), feature) << "a Bluetooth device's is dropped";
    }

    // Through the device: its own code and connection decide.
    DeviceRig rig;
    present(rig, {{receiver, 0x2000}});
    const std::string wiredMouse = devicetest::channelPath("vlmmou_usb", "vlw_9a8b7c6d_40_1_0");
    // Code 40 has no 0x3021 interface in this rig, so the device's command can only reach the
    // receiver.
    rig.plug(wiredMouse, 40);
    std::uint32_t code = 0;
    WindowsDevice device(wiredMouse, code, nullptr, rig.services);
    device.sendDeviceCommand(command);
    EXPECT_EQ(rig.hid.sent(receiver), feature);
}

TEST(DeviceCommands, AReceiverReadsItsFirmwareVersionFromItsInterface)
{
    // The version number's hexadecimal text read as a decimal number v: major v / 10, minor v % 10.
    const struct {
        std::uint16_t version;
        std::int32_t firmware;
    } cases[] = {
        {0x0100, 10 * 256 + 0}, {0x0123, 12 * 256 + 3}, {0x0009, 9}, {0x0000, 0},
        {0x01a0, 1},            // "1a0": its leading digits
        {0x00a1, 0},            // "a1": no digits
        {0x9999, 999 * 256 + 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(receiverFirmwareVersion(c.version), c.firmware) << std::hex << c.version;

    for (const std::uint32_t code : {34u, 56u}) {
        DeviceRig rig;
        // Code 34 pairs with receiver product 0x2000, and 56 with 0x2001.
        const std::uint16_t productId = code == 34 ? 0x2000 : 0x2001;
        char middle[64];
        std::snprintf(middle, sizeof middle, "vid_7e3a&pid_%04x&mi_03", productId);
        const std::string path = hidPath(middle);
        rig.hid.addInterface(path, HidAttributes{kMakerVendorId, productId, 0x0123});
        rig.interfaces.add(platform::kHidInterfaceClass, path);
        const std::string channel = devicetest::channelPath("vlmmou_usb", "vlw_1a2b3c4d_" + std::to_string(code) + "_1_0");
        rig.plug(channel, code);
        std::uint32_t given = 0;
        // Construction reads the version (0x0123 here) from the receiver's interface. The handle
        // count then shows the interface was closed again.
        WindowsDevice receiver(channel, given, nullptr, rig.services);
        EXPECT_EQ(receiver.firmwareVersion, 12 * 256 + 3) << code;
        EXPECT_EQ(rig.hid.openHandles(path), 0);
    }
}
