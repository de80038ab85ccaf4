/*
 * Pins the byte layout of the two channel records, the 45-byte configuration and the 57-byte
 * event, with every field little-endian at a fixed offset. Each layout is checked by encoding
 * known values into a buffer pre-filled with 0xEE and decoding the bytes back. Further tests check
 * that the float is rebuilt from its raw bits, that the driver default encodes to a fixed pattern,
 * and that decoding an event drops its reserved bytes.
 */
#include "drivers/channel/DeviceConfiguration.h"
#include "drivers/channel/DeviceEvent.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The 0xEE fill exposes any byte encode() leaves unwritten; N must be the record's encoded size,
// 45 for the configuration and 57 for the event.
template <std::size_t N>
std::array<std::uint8_t, N> encoded(const auto& record)
{
    std::array<std::uint8_t, N> bytes;
    bytes.fill(0xEE); // every byte must be written
    record.encode(bytes);
    return bytes;
}

// Copies bytes[offset, offset + length) into a vector so a multi-byte field can be compared with a
// brace list.
std::vector<std::uint8_t> slice(const auto& bytes, std::size_t offset, std::size_t length)
{
    return {bytes.begin() + offset, bytes.begin() + offset + length};
}

} // namespace

TEST(DeviceConfiguration, EveryFieldAtItsOffsetLittleEndian)
{
    DEVICE_CONFIGURATION config{};
    config.size = 45;
    config.wheelSpeed = -3;
    for (std::size_t slot = 0; slot < 32; ++slot)
        config.actionCodes[slot] = static_cast<std::uint8_t>(100 + slot);
    config.flags = 0x04030241;
    config.pointerScale = 0.5f; // 0x3F000000

    const auto bytes = encoded<45>(config);
    EXPECT_EQ(slice(bytes, 0, 4), (std::vector<std::uint8_t>{45, 0, 0, 0}));
    // wheelSpeed -3 is stored as the single two's-complement byte 0xFD at offset 4, between the
    // size field and the 32 action slots at 5 to 36.
    EXPECT_EQ(bytes[4], 0xFD);
    for (std::size_t slot = 0; slot < 32; ++slot)
        EXPECT_EQ(bytes[5 + slot], 100 + slot) << "slot " << slot;
    // flags appears least significant byte first at 37 to 40, and the bits of 0.5f, 0x3F000000, at
    // 41 to 44.
    EXPECT_EQ(slice(bytes, 37, 4), (std::vector<std::uint8_t>{0x41, 0x02, 0x03, 0x04}));
    EXPECT_EQ(slice(bytes, 41, 4), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x3F}));

    EXPECT_EQ(DEVICE_CONFIGURATION::decode(bytes), config);
}

TEST(DeviceConfiguration, DecodesTheFloatFromItsBits)
{
    std::array<std::uint8_t, 45> bytes{};
    bytes[41] = 0x00;
    bytes[42] = 0x00;
    bytes[43] = 0xC0;
    bytes[44] = 0x3F; // 1.5
    EXPECT_EQ(DEVICE_CONFIGURATION::decode(bytes).pointerScale, 1.5f);
    // Byte 44 carries the float's sign bit, so 0xBF differs from 0x3F only in sign.
    bytes[44] = 0xBF; // -1.5
    EXPECT_EQ(DEVICE_CONFIGURATION::decode(bytes).pointerScale, -1.5f);
}

TEST(DeviceConfiguration, DriverDefaultBytes)
{
    // Driver default: size 45, wheel speed 1, action slots 0 to 15 holding 2 to 17, and every
    // other byte, flags and scale included, zero.
    std::array<std::uint8_t, 45> expected{};
    expected[0] = 45;
    expected[4] = 1;
    for (std::uint8_t slot = 0; slot < 16; ++slot)
        expected[5 + slot] = static_cast<std::uint8_t>(2 + slot);
    EXPECT_EQ(encoded<45>(DEVICE_CONFIGURATION::driverDefault()), expected);
}

TEST(DeviceEvent, EveryFieldAtItsOffsetLittleEndian)
{
    DEVICE_EVENT record{};
    record.kind = 9;
    record.bits = 0x11223344;
    record.wheel = -1;
    record.x = -300;
    record.y = 0x01020304;
    record.tilt = 0x42;
    for (std::size_t i = 0; i < 32; ++i)
        record.report[i] = static_cast<std::uint8_t>(0xA0 + i);

    const auto bytes = encoded<57>(record);
    EXPECT_EQ(bytes[0], 9);
    // Bytes 1 to 3 after kind are reserved and must be written as zero, as must byte 56 after the
    // report.
    EXPECT_EQ(slice(bytes, 1, 3), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(slice(bytes, 4, 4), (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(slice(bytes, 8, 4), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    // x = -300 is 0xFFFFFED4 as a 32-bit value, so its bytes are D4 FE FF FF.
    EXPECT_EQ(slice(bytes, 12, 4), (std::vector<std::uint8_t>{0xD4, 0xFE, 0xFF, 0xFF}));
    EXPECT_EQ(slice(bytes, 16, 4), (std::vector<std::uint8_t>{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(slice(bytes, 20, 4), (std::vector<std::uint8_t>{0x42, 0, 0, 0}));
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ(bytes[24 + i], 0xA0 + i) << "report byte " << i;
    EXPECT_EQ(bytes[56], 0);

    EXPECT_EQ(DEVICE_EVENT::decode(bytes), record);
}

TEST(DeviceEvent, DecodingIgnoresReservedBytes)
{
    std::array<std::uint8_t, 57> bytes{};
    bytes.fill(0x7F);
    bytes[0] = 10;
    DEVICE_EVENT expected{};
    expected.kind = 10;
    // Every byte is 0x7F, yet decode must yield exactly these fields, so the reserved bytes 1 to 3
    // and 56 never reach the decoded record.
    expected.bits = expected.tilt = 0x7F7F7F7F;
    expected.wheel = expected.x = expected.y = 0x7F7F7F7F;
    expected.report.fill(0x7F);
    EXPECT_EQ(DEVICE_EVENT::decode(bytes), expected);
}
