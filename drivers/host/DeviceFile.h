#pragma once
// The simulated devices the driver host runs, as a small JSON file describes them:
//
//   {"devices": [
//     {"name": "mouse", "driver": "VlmMouInternalBTDriver",
//      "instanceId": "HID\\{00001812-0000-1000-8000-00805f9b34fb}_Dev_VID&027e3a_PID&3021_REV&0001_a1b2c3d4e5f6&Col01\\9&2c6b1a0&0&0000",
//      "hid": {"productId": "0x3021", "interface": "col03"}},
//     {"name": "receiver", "driver": "wired", "model": 34, "serial": "1a2b3c4d", "collection": 1,
//      "hid": {"productId": "0x2000", "interface": "mi_03"}, "plugged": false},
//     {"name": "kelvo", "driver": "paired", "receiver": "receiver", "model": 26}
//   ]}
//
// "driver" is one of the three filter drivers, which identify their model from the parent's
// "instanceId", or "wired": the maker's wired-mouse and receiver driver, whose raw device answers
// with the given "model" code and posts the records it is told to, or "paired": a device that
// reaches the system only through the receiver named (a "wired" device listed before it), which
// posts its records and names its "model" code as their sender. "hid" adds a HID interface for
// device commands ("vendorId" 0x7E3A unless given, "productId", "interface" as the path names it,
// "version"); ids are numbers or "0x" hexadecimal text. "plugged" (default true) says whether the
// device is there (for a paired device: switched on) when the host starts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace driverhost {

enum class DriverKind { MouseInternalBt, MouseHidBt, KeyboardInternalBt, Wired, Paired };

struct HidEntry {
    std::uint16_t vendorId = 0x7E3A;
    std::uint16_t productId = 0;
    std::uint16_t version = 0x0100;
    std::string interface = "col03"; // "col03", "col04", "mi_01", "mi_03", ...
};

struct DeviceEntry {
    std::string name;
    DriverKind driver = DriverKind::MouseInternalBt;
    std::string instanceId;      // filter drivers: the instance ID of the HID collection below
    std::uint32_t model = 0;     // wired and paired: the driver model code it reports
    std::string serial;          // wired: the 8 characters of its instance ID
    std::string receiver;        // paired: the name of its receiver
    std::uint32_t collection = 1; // wired: its collection number
    std::optional<HidEntry> hid;
    bool plugged = true;
};

// The devices of a description; nothing, with the reason in `error`, when it is not valid JSON of
// that shape (unknown members, names that repeat or are not 1 to 32 letters, digits, '-' or '_',
// instance IDs that are not 1 to 200 printable characters, ...).
std::optional<std::vector<DeviceEntry>> parseDeviceFile(const std::string& text, std::string& error);
std::optional<std::vector<DeviceEntry>> readDeviceFile(const std::string& path, std::string& error);

const char* driverName(DriverKind driver);

} // namespace driverhost
