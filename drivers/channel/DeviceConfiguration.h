#pragma once
// The button configuration that the executive sends to a filter driver and the driver keeps per
// filtered device. On the channel it is a packed 45-byte little-endian record:
//
//   offset  size  field
//        0     4  size           u32, must be 45
//        4     1  wheel speed    i8, wheel factor in tenths (1..9 act as 10, -9..-1 as -10)
//        5    32  action codes   u8 per action slot (slot i = button bit i or special-key bit i)
//       37     4  flags          u32, see the flag constants
//       41     4  pointer scale  f32, X and Y are multiplied by it when it is greater than 0

#include "drivers/channel/ByteOrder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

struct DEVICE_CONFIGURATION {
    static constexpr std::size_t kSize = 45;
    static constexpr std::size_t kSlotCount = 32;

    static constexpr std::size_t kOffsetSize = 0;
    static constexpr std::size_t kOffsetWheelSpeed = 4;
    static constexpr std::size_t kOffsetActionCodes = 5;
    static constexpr std::size_t kOffsetFlags = 37;
    static constexpr std::size_t kOffsetPointerScale = 41;

    // Action codes.
    static constexpr std::uint8_t kCodeFirstSystemButton = 2; // 2..17: system button (code - 2)
    static constexpr std::uint8_t kCodeLastSystemButton = 17;
    static constexpr std::uint8_t kCodeClickLockButton0 = 21;
    static constexpr std::uint8_t kCodeClickLockButton1 = 22;
    static constexpr std::uint8_t kCodeReport = 24;  // taken out of the report, state sent in DEVICE_EVENT
    static constexpr std::uint8_t kCodeSwallow = 25; // taken out of the report, not reported

    // Flag bits.
    static constexpr std::uint32_t kFlagWheelToEvent = 0x1;    // wheel motion goes into DEVICE_EVENT
    static constexpr std::uint32_t kFlagNoPointerHold = 0x40;  // no pointer hold after a tilt

    std::uint32_t size;
    std::int8_t wheelSpeed;
    std::array<std::uint8_t, kSlotCount> actionCodes;
    std::uint32_t flags;
    float pointerScale;

    friend bool operator==(const DEVICE_CONFIGURATION&, const DEVICE_CONFIGURATION&) = default;

    // The configuration a driver applies when a device starts and whenever the executive closes
    // its handle: every button reaches the system unchanged and nothing is reported.
    static constexpr DEVICE_CONFIGURATION driverDefault()
    {
        DEVICE_CONFIGURATION config{};
        config.size = kSize;
        config.wheelSpeed = 1;
        for (std::size_t slot = 0; slot < 16; ++slot)
            config.actionCodes[slot] = static_cast<std::uint8_t>(kCodeFirstSystemButton + slot);
        return config;
    }

    void encode(std::span<std::uint8_t, kSize> out) const
    {
        byteorder::storeU32(&out[kOffsetSize], size);
        out[kOffsetWheelSpeed] = static_cast<std::uint8_t>(wheelSpeed);
        for (std::size_t slot = 0; slot < kSlotCount; ++slot)
            out[kOffsetActionCodes + slot] = actionCodes[slot];
        byteorder::storeU32(&out[kOffsetFlags], flags);
        byteorder::storeF32(&out[kOffsetPointerScale], pointerScale);
    }

    static DEVICE_CONFIGURATION decode(std::span<const std::uint8_t, kSize> in)
    {
        DEVICE_CONFIGURATION config{};
        config.size = byteorder::loadU32(&in[kOffsetSize]);
        config.wheelSpeed = static_cast<std::int8_t>(in[kOffsetWheelSpeed]);
        for (std::size_t slot = 0; slot < kSlotCount; ++slot)
            config.actionCodes[slot] = in[kOffsetActionCodes + slot];
        config.flags = byteorder::loadU32(&in[kOffsetFlags]);
        config.pointerScale = byteorder::loadF32(&in[kOffsetPointerScale]);
        return config;
    }
};

static_assert(DEVICE_CONFIGURATION::kOffsetWheelSpeed == DEVICE_CONFIGURATION::kOffsetSize + sizeof(std::uint32_t));
static_assert(DEVICE_CONFIGURATION::kOffsetActionCodes == DEVICE_CONFIGURATION::kOffsetWheelSpeed + sizeof(std::int8_t));
static_assert(DEVICE_CONFIGURATION::kOffsetFlags ==
              DEVICE_CONFIGURATION::kOffsetActionCodes + DEVICE_CONFIGURATION::kSlotCount);
static_assert(DEVICE_CONFIGURATION::kOffsetPointerScale == DEVICE_CONFIGURATION::kOffsetFlags + sizeof(std::uint32_t));
static_assert(DEVICE_CONFIGURATION::kOffsetPointerScale + sizeof(float) == DEVICE_CONFIGURATION::kSize);
static_assert(DEVICE_CONFIGURATION::kSize == 45);
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559, "the pointer scale is an IEEE 754 single");
