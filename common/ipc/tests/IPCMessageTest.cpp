/*
 * Pins the wire format of each IPC message kind byte for byte. It also checks how each reader
 * treats frames that are short, malformed or of another type. Every frame begins with a 10-byte
 * header: two marker bytes, then a 32-bit type at offset 2 and a 32-bit payload length at offset
 * 6, both stored low byte first. frameOf builds such frames by hand, so a test can declare a
 * length that disagrees with the payload or leave out the terminator. Writers are checked through
 * toBytes, readers through fromBytes, and the validity rules through isValid on messages and on
 * ConnectedDeviceInfo.
 */
#include "common/ipc/ConnectedDeviceInfo.h"
#include "common/ipc/IPCDevFirmwareCommand.h"
#include "common/ipc/IPCMessage.h"
#include "common/ipc/IPCPrefsUpdateMessage.h"
#include "common/ipc/IPCResponseConnectedDevices.h"
#include "common/ipc/IPCSettingsUpdateMessage.h"

#include "IPCTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace ipctest;

namespace {

// A type-2 or type-3 frame around `payload` (sent as it is, terminator included or not).
Bytes frameOf(std::int32_t type, const Bytes& payload)
{
    Bytes frame = hex("23 5F 00 00 00 00 00 00 00 00");
    // The type is stored as its unsigned 32-bit pattern, so a type of -1 becomes FF FF FF FF.
    ipcStoreU32(frame.data() + 2, static_cast<std::uint32_t>(type));
    ipcStoreU32(frame.data() + 6, static_cast<std::uint32_t>(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

Bytes textFrameOf(std::int32_t type, const std::string& s)
{
    // The terminating zero counts in the length, so the text "ab" gives a length field of 3.
    Bytes payload = text(s);
    payload.push_back(0);
    return frameOf(type, payload);
}

// Keys are in alphabetical order and there are no spaces, so the writer's output must match this
// exact form.
const char* const kExampleDeviceList =
    R"({"ConnectedDevices":[{"BatteryLevel":80,"DPILevel":2,"DeviceModel":4,"DeviceType":2,)"
    R"("DriverDeviceID":3,"FirmwareVersion":258,"IsWired":false,"UUID":"12345"}]})";

} // namespace

TEST(IPCMessage, WritersGiveExactFrames)
{
    IPCPrefsUpdateMessage emptyPrefs;
    IPCPrefsUpdateMessage prefs;
    prefs.setMessageText(R"({"a":"x#_y"})");
    IPCDevFirmwareCommand command;
    command.setMessageText("12345");
    command.setCommand(hex("04 01 02 00 00 00 00 00 00 00"));
    IPCResponseConnectedDevices noDevices;
    IPCResponseConnectedDevices oneDevice;
    // The path and name passed here do not appear in the written element; only the fields in
    // kExampleDeviceList do.
    ConnectedDeviceInfo device(2, 4, false, "12345", "path", "name");
    device.batteryLevel = 80;
    device.dpiLevel = 2;
    device.driverDeviceId = 3;
    device.firmwareVersion = 258;
    oneDevice.addDevice(device);
    IPCResponseConnectedDevices unicode;
    unicode.addDevice(ConnectedDeviceInfo(1, 1, true, "\xC3\xA9", "p", "n"));

    const struct {
        const char* name;
        Bytes written;
        Bytes expected;
    } cases[] = {
        {"type 1", IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes(), hex("23 5F 01 00 00 00 00 00 00 00")},
        {"type 4", IPCSettingsUpdateMessage().toBytes(), hex("23 5F 04 00 00 00 00 00 00 00")},
        {"type 3, empty text", emptyPrefs.toBytes(), hex("23 5F 03 00 00 00 01 00 00 00 00")},
        {"type 3", prefs.toBytes(), textFrameOf(3, R"({"a":"x#_y"})")},
        {"type 5", command.toBytes(),
         hex("23 5F 05 00 00 00 05 00 00 00 31 32 33 34 35 0A 00 00 00 04 01 02 00 00 00 00 00 00 00")},
        {"type 2, no devices", noDevices.toBytes(), textFrameOf(2, R"({"ConnectedDevices":[]})")},
        {"type 2", oneDevice.toBytes(), textFrameOf(2, kExampleDeviceList)},
        {"type 2, raw UTF-8", unicode.toBytes(),
         textFrameOf(2, "{\"ConnectedDevices\":[{\"BatteryLevel\":0,\"DPILevel\":0,\"DeviceModel\":1,\"DeviceType\":1,"
                        "\"DriverDeviceID\":0,\"FirmwareVersion\":0,\"IsWired\":true,\"UUID\":\"\xC3\xA9\"}]}")},
    };
    // Compared as hex text, so a failure prints readable bytes.
    for (const auto& c : cases)
        EXPECT_EQ(toHex(c.written), toHex(c.expected)) << c.name;
}

TEST(IPCMessage, Validity)
{
    IPCDevFirmwareCommand noId;
    noId.setCommand({1});
    IPCDevFirmwareCommand noCommand;
    noCommand.setMessageText("1");
    IPCDevFirmwareCommand complete;
    complete.setMessageText("1");
    complete.setCommand({1});
    IPCPrefsUpdateMessage retyped;
    retyped.setType(1);

    const struct {
        const char* name;
        const IPCMessage& message;
        bool valid;
    } cases[] = {
        {"type 0", IPCMessage(0), false},
        {"type 1", IPCMessage(1), true},
        {"type 5", IPCMessage(5), true},
        {"type 6", IPCMessage(6), false},
        {"prefs, empty text", IPCPrefsUpdateMessage(), true},
        {"prefs retyped as 1", retyped, false},
        {"settings", IPCSettingsUpdateMessage(), true},
        {"device list, empty", IPCResponseConnectedDevices(), true},
        {"command without id", noId, false},
        {"command without bytes", noCommand, false},
        {"command", complete, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.message.isValid(), c.valid) << c.name;
}

TEST(IPCMessage, HeaderCheck)
{
    const Bytes type1 = hex("23 5F 01 00 00 00 00 00 00 00");
    const struct {
        const char* name;
        Bytes frame;
        bool ok;
    } cases[] = {
        {"type 1", type1, true},
        {"type 1 and a trailing probe byte", concat({type1, hex("00")}), true},
        {"nine bytes", hex("23 5F 01 00 00 00 00 00 00"), false},
        {"type 0", hex("23 5F 00 00 00 00 00 00 00 00"), false},
        {"type 6", hex("23 5F 06 00 00 00 00 00 00 00"), false},
        {"type -1", hex("23 5F FF FF FF FF 00 00 00 00"), false},
        {"length beyond the frame", hex("23 5F 03 00 00 00 02 00 00 00 41"), false},
        {"length within the frame", hex("23 5F 03 00 00 00 01 00 00 00 41"), true},
        {"length 2^32 - 1", hex("23 5F 03 00 00 00 FF FF FF FF 41"), false},
    };
    for (const auto& c : cases) {
        IPCMessage message;
        EXPECT_EQ(message.fromBytes(c.frame.data(), c.frame.size()), c.ok) << c.name;
        // On failure type() stays 0. On success it equals the byte at offset 2, which is enough
        // because every type accepted here is below 256.
        EXPECT_EQ(message.type(), c.ok ? c.frame[2] : 0) << c.name;
    }
    IPCMessage message;
    // A null buffer fails even with a claimed size of 10.
    EXPECT_FALSE(message.fromBytes(nullptr, 10));
}

TEST(IPCMessage, WriteHeaderLeavesOutAPayloadThatDoesNotFit)
{
    const IPCMessage message(3);
    const Bytes payload = text("abcde");

    // Twelve bytes hold the 10-byte header but not the 5-byte payload. The header is written with
    // length 5, the payload is left out and an error is logged.
    Bytes small(12, 0);
    testing::internal::CaptureStdout();
    message.writeHeader(small, payload.data(), payload.size());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Unable to store buffer"), std::string::npos);
    EXPECT_EQ(toHex(small), "23 5F 03 00 00 00 05 00 00 00 00 00");

    Bytes tiny(9, 0);
    // Nine bytes cannot hold the header, so the buffer stays all zero.
    message.writeHeader(tiny, payload.data(), payload.size());
    EXPECT_EQ(tiny, Bytes(9, 0));
}

TEST(IPCMessage, KindReadersReadOnlyTheirOwnType)
{
    IPCPrefsUpdateMessage prefs;
    prefs.setMessageText("kept");
    const Bytes type1 = hex("23 5F 01 00 00 00 00 00 00 00");
    // The preferences reader accepts a type-1 frame but leaves its text untouched.
    EXPECT_TRUE(prefs.fromBytes(type1.data(), type1.size()));
    EXPECT_EQ(prefs.text(), "kept");

    // A bare type-3 header leaves the text as it was; a payload is read up to its first zero.
    const Bytes bare = hex("23 5F 03 00 00 00 00 00 00 00");
    EXPECT_TRUE(prefs.fromBytes(bare.data(), bare.size()));
    EXPECT_EQ(prefs.text(), "kept");
    // Reading stops at the first zero, so "ab\0cd" yields "ab".
    const Bytes cut = frameOf(3, text(std::string("ab\0cd", 5)));
    EXPECT_TRUE(prefs.fromBytes(cut.data(), cut.size()));
    EXPECT_EQ(prefs.text(), "ab");
    // Without a terminator, the whole payload becomes the text.
    const Bytes unterminated = frameOf(3, text("xyz"));
    EXPECT_TRUE(prefs.fromBytes(unterminated.data(), unterminated.size()));
    EXPECT_EQ(prefs.text(), "xyz");

    IPCResponseConnectedDevices list;
    const Bytes type3 = textFrameOf(3, "not a device list");
    // The device-list reader reports success on a type-3 frame and keeps its list empty.
    EXPECT_TRUE(list.fromBytes(type3.data(), type3.size()));
    EXPECT_TRUE(list.getDevices().empty());
}

TEST(IPCDevFirmwareCommand, ReadsWhatThePayloadHolds)
{
    const struct {
        const char* name;
        Bytes frame;
        bool ok;
        std::string id;
        Bytes command;
    } cases[] = {
        {"whole", hex("23 5F 05 00 00 00 02 00 00 00 37 38 02 00 00 00 AA BB"), true, "78", hex("AA BB")},
        {"bytes after the command ignored", hex("23 5F 05 00 00 00 01 00 00 00 37 01 00 00 00 AA BB CC"), true, "7", hex("AA")},
        {"14 bytes", hex("23 5F 05 00 00 00 00 00 00 00 01 00 00 00"), true, "", {}},
        {"command length missing", hex("23 5F 05 00 00 00 03 00 00 00 31 32 33 01 00"), true, "123", {}},
        {"command length 0", hex("23 5F 05 00 00 00 01 00 00 00 31 00 00 00 00 AA"), true, "1", {}},
        {"command shorter than declared", hex("23 5F 05 00 00 00 01 00 00 00 31 03 00 00 00 AA BB"), true, "1", {}},
        {"id longer than the frame", hex("23 5F 05 00 00 00 09 00 00 00 31 32 33 34 35"), false, "", {}},
        {"another type", hex("23 5F 01 00 00 00 00 00 00 00 31 32 33 34 35"), true, "", {}},
    };
    // Each case starts from id "old" and command {9}. None of the results keep those values,
    // whether fromBytes succeeds, fails or meets another type.
    for (const auto& c : cases) {
        IPCDevFirmwareCommand message;
        message.setMessageText("old");
        message.setCommand({9});
        EXPECT_EQ(message.fromBytes(c.frame.data(), c.frame.size()), c.ok) << c.name;
        EXPECT_EQ(message.deviceId(), c.id) << c.name;
        EXPECT_EQ(toHex(message.command()), toHex(c.command)) << c.name;
    }

    // Round trip: what toBytes writes, fromBytes reads back as the same id and command.
    IPCDevFirmwareCommand written;
    written.setMessageText("4097");
    written.setCommand(hex("04 7F 55 AA 00 00 00 00 00 00"));
    const Bytes frame = written.toBytes();
    IPCDevFirmwareCommand read;
    ASSERT_TRUE(read.fromBytes(frame.data(), frame.size()));
    EXPECT_EQ(read.deviceId(), "4097");
    EXPECT_EQ(read.command(), written.command());
}

TEST(IPCResponseConnectedDevices, AcceptsOnlyElementsThatDescribeADevice)
{
    // A Drevano mouse of model 4 is a good device; each case changes one member of it.
    const std::string good = R"("DeviceType":2,"DeviceModel":4,"IsWired":true,"UUID":"7","FirmwareVersion":5)";
    const struct {
        std::string element;
        bool kept;
    } cases[] = {
        {"{" + good + "}", true},
        {R"({"DeviceType":0,"DeviceModel":4,"IsWired":true,"UUID":"7","FirmwareVersion":5})", false},
        {R"({"DeviceType":-1,"DeviceModel":4,"IsWired":true,"UUID":"7","FirmwareVersion":5})", false},
        {R"({"DeviceType":7,"DeviceModel":4,"IsWired":true,"UUID":"7","FirmwareVersion":5})", false},
        {R"({"DeviceType":"2","DeviceModel":4,"IsWired":true,"UUID":"7","FirmwareVersion":5})", false},
        {R"({"DeviceType":4294967298,"DeviceModel":4,"IsWired":true,"UUID":"7","FirmwareVersion":5})", false},
        {R"({"DeviceType":1,"DeviceModel":4,"IsWired":true,"UUID":"7","FirmwareVersion":5})", false},
        {R"({"DeviceType":2,"DeviceModel":19,"IsWired":true,"UUID":"7","FirmwareVersion":5})", false},
        {R"({"DeviceType":2,"DeviceModel":4,"IsWired":0,"UUID":"7","FirmwareVersion":5})", false},
        {R"({"DeviceType":2,"DeviceModel":4,"IsWired":1,"UUID":"7","FirmwareVersion":5})", false},
        {R"({"DeviceType":2,"DeviceModel":4,"IsWired":true,"UUID":"","FirmwareVersion":5})", false},
        {R"({"DeviceType":2,"DeviceModel":4,"IsWired":true,"UUID":7,"FirmwareVersion":5})", false},
        {R"({"DeviceType":2,"DeviceModel":4,"IsWired":true,"UUID":"7","FirmwareVersion":1.5})", false},
        {R"({"DeviceType":2,"DeviceModel":4,"IsWired":true,"UUID":"7"})", false},
        {R"([2,4,true,"7",5])", false},
    };
    for (const auto& c : cases) {
        const Bytes frame = textFrameOf(2, R"({"ConnectedDevices":[)" + c.element + "]}");
        IPCResponseConnectedDevices list;
        // The frame parses in every case. A bad element is dropped on its own, without failing the
        // whole message.
        EXPECT_TRUE(list.fromBytes(frame.data(), frame.size())) << c.element;
        EXPECT_EQ(list.getDevices().size(), c.kept ? 1u : 0u) << c.element;
    }

    // Optional numbers default to 0 and keep their low 32 bits; the order of the list is kept.
    const Bytes frame = textFrameOf(2, R"({"ConnectedDevices":[)"
                                       R"({"DeviceType":6,"DeviceModel":14,"IsWired":false,"UUID":"1","FirmwareVersion":-3},)"
                                       R"({"DeviceType":2,"DeviceModel":4,"IsWired":true,"UUID":"2","FirmwareVersion":4294967297,)"
                                       R"("DPILevel":4294967298,"BatteryLevel":-1,"DriverDeviceID":7,"Other":1}]})");
    IPCResponseConnectedDevices list;
    ASSERT_TRUE(list.fromBytes(frame.data(), frame.size()));
    ConnectedDeviceInfo first(6, 14, false, "1", "dummy", "dummy");
    first.firmwareVersion = -3;
    ConnectedDeviceInfo second(2, 4, true, "2", "dummy", "dummy");
    // 4294967297 is 2^32 + 1, so its low 32 bits give 1. DPILevel 4294967298 gives 2 the same way.
    // The unknown key "Other" is ignored.
    second.firmwareVersion = 1;
    second.dpiLevel = 2;
    second.batteryLevel = -1;
    second.driverDeviceId = 7;
    EXPECT_EQ(list.getDevices(), (std::vector<ConnectedDeviceInfo> {first, second}));
    EXPECT_TRUE(list.getDevices()[0].isValid());
}

TEST(IPCResponseConnectedDevices, DocumentErrors)
{
    const struct {
        const char* name;
        Bytes frame;
        bool ok;
        const char* log;
    } cases[] = {
        {"bare header", hex("23 5F 02 00 00 00 00 00 00 00"), true, nullptr},
        {"empty list", textFrameOf(2, R"({"ConnectedDevices":[]})"), true, nullptr},
        {"not JSON", textFrameOf(2, R"({"ConnectedDevices":[)"), false, "Error parse IPC response connected devices"},
        {"invalid UTF-8", textFrameOf(2, "{\"ConnectedDevices\":[],\"x\":\"\xFF\"}"), false, "Error parse IPC response connected devices"},
        {"root is an array", textFrameOf(2, "[]"), false, "Error parse IPC response connected devices"},
        {"no list", textFrameOf(2, R"({"Devices":[]})"), false, "Unable to find connected devices"},
        {"list is an object", textFrameOf(2, R"({"ConnectedDevices":{}})"), false, "Unable to find connected devices"},
    };
    // The failing cases log one of two messages. Text that is not a JSON object gets a parse
    // error. An object without an array under ConnectedDevices gets the missing-list error. In
    // every case the list stays empty.
    for (const auto& c : cases) {
        IPCResponseConnectedDevices list;
        testing::internal::CaptureStdout();
        EXPECT_EQ(list.fromBytes(c.frame.data(), c.frame.size()), c.ok) << c.name;
        const std::string log = testing::internal::GetCapturedStdout();
        if (c.log)
            EXPECT_NE(log.find(c.log), std::string::npos) << c.name;
        else
            EXPECT_EQ(log, "") << c.name;
        EXPECT_TRUE(list.getDevices().empty()) << c.name;
    }
}

TEST(ConnectedDeviceInfo, Validity)
{
    const struct {
        const char* name;
        ConnectedDeviceInfo info;
        bool valid;
    } cases[] = {
        {"default", ConnectedDeviceInfo(), false},
        {"highest type and model", ConnectedDeviceInfo(6, 18, false, "u", "p", "n"), true},
        {"type 7", ConnectedDeviceInfo(7, 1, false, "u", "p", "n"), false},
        {"model 19", ConnectedDeviceInfo(1, 19, false, "u", "p", "n"), false},
        {"negative type", ConnectedDeviceInfo(-1, 1, false, "u", "p", "n"), false},
        {"negative model", ConnectedDeviceInfo(1, -1, false, "u", "p", "n"), false},
        {"no id", ConnectedDeviceInfo(1, 1, false, "", "p", "n"), false},
        {"no registry key", ConnectedDeviceInfo(1, 1, false, "u", "", "n"), false},
        {"no display name", ConnectedDeviceInfo(1, 1, false, "u", "p", ""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.info.isValid(), c.valid) << c.name;
}
