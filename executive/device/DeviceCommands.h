#pragma once
// The side channel of device commands (DPI level, firmware-update mode): reports sent to the HID
// interface of a product that carries them, chosen by the product's USB product id.

#include "executive/device/DeviceServices.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace VelmoraGeneric {

// The vendor id of the maker's products.
inline constexpr std::uint16_t kMakerVendorId = 0x7E3A;

// Finds and opens the HID interface of `productId` that carries device commands: one of the
// maker's, of that product, whose path names the product ("pid_" or "_pid&" with the product id
// in four hexadecimal digits, in any letter case) and the collection or interface the product
// takes commands on. Null when there is none. Interfaces passed over print why on standard output.
std::unique_ptr<platform::HidHandle> openHidInterface(DeviceServices& services, std::uint16_t productId);

enum class CommandTransfer {
    OutputReport, // 16 bytes: the command (at most 12 bytes), then the product id as u32
    Feature,      // the same 16 bytes as a feature report
    Write,        // 33 bytes: the command (at most 29 bytes), written to the interface
};

// How a product takes commands: output reports for 0x1101, 0x1102 and 0x2106, a write for the
// products flashed with DfuSe, feature reports for every other.
CommandTransfer commandTransferFor(std::int32_t productId);

// The bytes of one command as `transfer` sends them, cut or padded with zeros.
std::vector<std::uint8_t> commandBytes(CommandTransfer transfer, std::int32_t productId,
                                       std::span<const std::uint8_t> command);

// Sends a command for the device of `driverModelCode` through its product's HID interface; a
// device that is not on Bluetooth may take it through a receiver (0x2000, then 0x2001) when its
// own interface is absent. Nothing is sent for a code without a product; failures are ignored.
void sendDeviceCommandTo(DeviceServices& services, std::uint32_t driverModelCode, bool bluetooth,
                         std::span<const std::uint8_t> command);

} // namespace VelmoraGeneric
