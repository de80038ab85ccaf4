#pragma once
// Little-endian field access for the channel records: every multi-byte field is written and read
// byte by byte, so the records have the same bytes on any host.

#include <cstdint>
#include <cstring>

namespace byteorder {

inline void storeU32(std::uint8_t* out, std::uint32_t value)
{
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    std::memcpy(out, bytes, sizeof bytes);
}

inline std::uint32_t loadU32(const std::uint8_t* in)
{
    std::uint8_t bytes[4];
    std::memcpy(bytes, in, sizeof bytes);
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline void storeI32(std::uint8_t* out, std::int32_t value) { storeU32(out, static_cast<std::uint32_t>(value)); }
inline std::int32_t loadI32(const std::uint8_t* in) { return static_cast<std::int32_t>(loadU32(in)); }

// IEEE 754 single precision, through its bit pattern.
inline void storeF32(std::uint8_t* out, float value)
{
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    storeU32(out, bits);
}

inline float loadF32(const std::uint8_t* in)
{
    const std::uint32_t bits = loadU32(in);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace byteorder
