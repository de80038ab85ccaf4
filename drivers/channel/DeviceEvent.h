#pragma once
// The event record a filter driver returns for each read on its raw child device. On the channel
// it is a packed 57-byte little-endian record:
//
//   offset  size  field
//        0     1  kind      u8, see the kind constants
//        1     3  reserved  0
//        4     4  bits      u32, held slots (kinds 0 and 10) or the sender's driver model code (kind 9)
//        8     4  wheel     i32, scaled wheel motion when the configuration diverts it, else 0
//       12     4  x         i32, horizontal motion against the last tilt, else 0
//       16     4  y         i32, 0
//       20     4  tilt      u32, tilt and marker bits, see the constants
//       24    32  report    the first bytes of the device report the record was built from, else 0
//       56     1  reserved  0

#include "drivers/channel/ByteOrder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct DEVICE_EVENT {
    static constexpr std::size_t kSize = 57;
    static constexpr std::size_t kReportCopySize = 32;

    static constexpr std::size_t kOffsetKind = 0;
    static constexpr std::size_t kOffsetBits = 4;
    static constexpr std::size_t kOffsetWheel = 8;
    static constexpr std::size_t kOffsetX = 12;
    static constexpr std::size_t kOffsetY = 16;
    static constexpr std::size_t kOffsetTilt = 20;
    static constexpr std::size_t kOffsetReport = 24;
    static constexpr std::size_t kOffsetTrailer = 56;

    // Kinds.
    static constexpr std::uint8_t kKindPointer = 0;       // pointing-device buttons and wheel
    static constexpr std::uint8_t kKindVendorStatus = 9;  // a copy of the device's vendor status report
    static constexpr std::uint8_t kKindSpecialKeys = 10;  // keyboard special keys

    // Tilt and marker bits.
    static constexpr std::uint32_t kTiltLeft = 0x1;
    static constexpr std::uint32_t kTiltRight = 0x2;
    static constexpr std::uint32_t kKeyboardMarker = 0x40;

    std::uint8_t kind;
    std::uint32_t bits;
    std::int32_t wheel;
    std::int32_t x;
    std::int32_t y;
    std::uint32_t tilt;
    std::array<std::uint8_t, kReportCopySize> report;

    friend bool operator==(const DEVICE_EVENT&, const DEVICE_EVENT&) = default;

    // Reserved bytes are written as 0.
    void encode(std::span<std::uint8_t, kSize> out) const
    {
        out[kOffsetKind] = kind;
        out[1] = out[2] = out[3] = 0;
        byteorder::storeU32(&out[kOffsetBits], bits);
        byteorder::storeI32(&out[kOffsetWheel], wheel);
        byteorder::storeI32(&out[kOffsetX], x);
        byteorder::storeI32(&out[kOffsetY], y);
        byteorder::storeU32(&out[kOffsetTilt], tilt);
        for (std::size_t i = 0; i < kReportCopySize; ++i)
            out[kOffsetReport + i] = report[i];
        out[kOffsetTrailer] = 0;
    }

    // Reserved bytes are not read.
    static DEVICE_EVENT decode(std::span<const std::uint8_t, kSize> in)
    {
        DEVICE_EVENT record{};
        record.kind = in[kOffsetKind];
        record.bits = byteorder::loadU32(&in[kOffsetBits]);
        record.wheel = byteorder::loadI32(&in[kOffsetWheel]);
        record.x = byteorder::loadI32(&in[kOffsetX]);
        record.y = byteorder::loadI32(&in[kOffsetY]);
        record.tilt = byteorder::loadU32(&in[kOffsetTilt]);
        for (std::size_t i = 0; i < kReportCopySize; ++i)
            record.report[i] = in[kOffsetReport + i];
        return record;
    }
};

static_assert(DEVICE_EVENT::kOffsetBits == DEVICE_EVENT::kOffsetKind + 4);
static_assert(DEVICE_EVENT::kOffsetWheel == DEVICE_EVENT::kOffsetBits + sizeof(std::uint32_t));
static_assert(DEVICE_EVENT::kOffsetX == DEVICE_EVENT::kOffsetWheel + sizeof(std::int32_t));
static_assert(DEVICE_EVENT::kOffsetY == DEVICE_EVENT::kOffsetX + sizeof(std::int32_t));
static_assert(DEVICE_EVENT::kOffsetTilt == DEVICE_EVENT::kOffsetY + sizeof(std::int32_t));
static_assert(DEVICE_EVENT::kOffsetReport == DEVICE_EVENT::kOffsetTilt + sizeof(std::uint32_t));
static_assert(DEVICE_EVENT::kOffsetTrailer == DEVICE_EVENT::kOffsetReport + DEVICE_EVENT::kReportCopySize);
static_assert(DEVICE_EVENT::kOffsetTrailer + 1 == DEVICE_EVENT::kSize);
static_assert(DEVICE_EVENT::kSize == 57);
