#pragma once
// Groups of driver model codes that the translators treat alike.

#include <cstdint>

// Bluetooth keyboards: special keys and chords.
constexpr bool isKeyboardModel(std::int32_t model)
{
    return model == 57 || model == 58 || model == 59 || model == 63 || model == 64 || model == 65;
}

// Mice whose report 1 carries keys instead of pointer data, and which send status report 9.
constexpr bool isKeyReportingMouse(std::int32_t model)
{
    return model >= 60 && model <= 62;
}

// Mice that announce a small tilt in the low byte of the tilt value.
constexpr bool sendsSmallTilt(std::int32_t model)
{
    return model == 40 || model == 42 || model == 45 || model == 55;
}
