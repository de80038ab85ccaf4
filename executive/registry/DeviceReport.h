#pragma once
// One event record of a device as the reader loop hands it on: parsed from the driver's 57-byte
// record, zeroed before every read.

#include <array>
#include <cstddef>
#include <cstdint>

namespace VelmoraGeneric {

// Action slots of a device; bit i of the button bits belongs to slot i.
inline constexpr std::size_t kActionSlotCount = 32;

struct DeviceReport {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::array<std::uint8_t, 24> vendorBytes {}; // record bytes 24 to 47, unchanged
    std::int8_t wheelSteps = 0;
    std::uint32_t driftBits = 0;
    std::uint32_t buttons = 0;
};

} // namespace VelmoraGeneric
