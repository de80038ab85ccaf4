#pragma once
// What a raw device's interface path tells about the device behind it: which driver made the
// channel, and the instance id of a Bluetooth collection or of a receiver-served device. Every
// function works on the path in any letter case.
//
// Bluetooth instance ids (the three filter drivers): "btser_" address(12) "_" model code "_"
// "m" or "s" (main or secondary collection) "_" collection number x 10000 + counter, e.g.
// "...#vlmmou_btm#btser_a1b2c3d4e5f6_40_m_30001#{...}".
// Receiver-served instance ids (the wired-mouse and receiver driver): "vlw_" serial(8) "_" model
// "_" collection "_" number, e.g. "...#vlmmou_usb#vlw_1a2b3c4d_34_1_0#{...}".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VelmoraGeneric {

// The filter driver whose raw device a path names.
enum class ChannelDriver {
    None,               // none of the three: the wired-mouse and receiver driver, or another
    MouseInternalBt,    // "vlmmou_btm"
    MouseHidBt,         // "vlmmoubt_h"
    KeyboardInternalBt, // "vlmmou_btmk" (tested before "vlmmou_btm", its prefix)
};

struct PathClass {
    ChannelDriver driver = ChannelDriver::None;
    bool bluetooth = false;    // one of the three Bluetooth filter drivers
    bool secondary = false;    // the keyboard filter driver (until the instance id says more)
    bool hidBluetooth = false; // the HID Bluetooth driver
};

PathClass classifyPath(std::string_view path);

// How an instance id parse ended.
enum class InstanceParse {
    Absent,    // the path carries no such instance id: nothing to learn from it
    Parsed,
    Malformed, // the id is cut short or holds no number where one must be: no device
};

struct BluetoothInstance {
    std::string serial;        // the 12-character address, lower case
    bool secondary = false;    // the collection letter is not "m"
    char collectionDigit = 0;  // first digit of the collection number: '3' mice, '4' keyboards
    // The text every registry key of this address and model code contains: "btser_" serial "_" code.
    std::string keyText(std::uint32_t driverModelCode) const;
};

InstanceParse parseBluetoothInstance(std::string_view path, BluetoothInstance& out);

struct ReceiverInstance {
    std::string serial;           // the 8 characters after "vlw_", lower case
    std::int32_t collection = -1; // the fourth part
    std::string keyText;          // the 16 characters of the path from "vlw_", lower case
};

// Absent also covers the forms the device layer passes over: no "#" after the id, an id of
// fewer than 17 or more than 24 characters, fewer than five parts, a negative collection.
InstanceParse parseReceiverInstance(std::string_view path, ReceiverInstance& out);

// The parts of `text` between underscores, in order: none for an empty text, an empty part
// between two underscores in a row, and no empty part after a trailing underscore.
std::vector<std::string> splitWords(std::string_view text);

std::string toLowerAscii(std::string_view text);

} // namespace VelmoraGeneric
