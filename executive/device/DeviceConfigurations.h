#pragma once
// The 45-byte button configurations the executive sends to a filter driver, per kind of device,
// before the action codes of a profile are filled in. Pure functions of the device's setting, so
// that every byte can be checked without a device.

#include "drivers/channel/DeviceConfiguration.h"

#include <array>
#include <cstdint>

class SettingPreference;

namespace VelmoraGeneric {

namespace configflags {
// Flags the executive sets in a configuration (what the driver does with them is its own).
inline constexpr std::uint32_t kWheelToEvent = DEVICE_CONFIGURATION::kFlagWheelToEvent; // from the wheel action
inline constexpr std::uint32_t kPointerInjection = 0x2; // the last injected pointer move succeeded
inline constexpr std::uint32_t kPointerTransform = 0x4; // with 2: Y inverted or sensitivity off 50 by 10+
inline constexpr std::uint32_t kKeyboard = 0x100;       // every keyboard configuration
} // namespace configflags

// The wheel speed byte: ScrollSpeed, held to -127..127 so that it fits the signed byte, then
// negated when the scroll direction is inverted.
std::int8_t wheelSpeedByte(int scrollSpeed, bool invertScroll);

// 2 x max(Sensitivity / 100, 0.1), computed in double precision, stored as a single.
float pointerScale(int sensitivity);

// A mouse's or touchpad's configuration with every action code 24 (every button reported to the
// executive), as sent when the device is opened and before a profile's codes are filled in.
DEVICE_CONFIGURATION mouseBaseConfiguration(const SettingPreference& setting, bool pointerInjection);

// A keyboard's configuration before its codes are filled in: codes 0, flags 0x100, no wheel,
// pointer scale 0.
DEVICE_CONFIGURATION keyboardBaseConfiguration();

// What a receiver's configuration would be: the size and nothing else.
DEVICE_CONFIGURATION receiverConfiguration();

// The record's bytes, field by field in little-endian.
std::array<std::uint8_t, DEVICE_CONFIGURATION::kSize> encodeConfiguration(const DEVICE_CONFIGURATION& configuration);

} // namespace VelmoraGeneric
