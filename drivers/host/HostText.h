#pragma once
// Text between the drivers (UTF-16) and the bus, the device file and the control socket (narrow).
// Instance IDs and interface paths are ASCII; anything else is written as '?'.

#include <string>
#include <string_view>

namespace driverhost {

inline std::string narrow(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

inline std::u16string widen(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text)
        out.push_back(static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'?');
    return out;
}

} // namespace driverhost
