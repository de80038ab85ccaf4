#pragma once
// A globally unique identifier as the system's device and interface classes use it, and its
// registry text form.

#include <array>
#include <cstdint>
#include <string>

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::array<std::uint8_t, 8> Data4;

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
};

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in lower-case hexadecimal.
inline std::u16string guidToString(const GUID& guid)
{
    constexpr char16_t digits[] = u"0123456789abcdef";
    std::u16string text;
    text.reserve(38);
    const auto hex = [&](std::uint64_t value, int nibbles) {
        for (int shift = (nibbles - 1) * 4; shift >= 0; shift -= 4)
            text.push_back(digits[(value >> shift) & 0xF]);
    };
    text.push_back(u'{');
    hex(guid.Data1, 8);
    text.push_back(u'-');
    hex(guid.Data2, 4);
    text.push_back(u'-');
    hex(guid.Data3, 4);
    text.push_back(u'-');
    hex(guid.Data4[0], 2);
    hex(guid.Data4[1], 2);
    text.push_back(u'-');
    for (std::size_t i = 2; i < guid.Data4.size(); ++i)
        hex(guid.Data4[i], 2);
    text.push_back(u'}');
    return text;
}
