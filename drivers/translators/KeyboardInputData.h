#pragma once
// The packet in which the keyboard port side hands key strokes to the keyboard class driver
// (the system's 12-byte layout), and the class driver's service callback that receives a batch.

#include <cstdint>

struct KEYBOARD_INPUT_DATA {
    std::uint16_t UnitId;
    std::uint16_t MakeCode;
    std::uint16_t Flags;
    std::uint16_t Reserved;
    std::uint32_t ExtraInformation;
};

static_assert(sizeof(KEYBOARD_INPUT_DATA) == 12);

// Flags of a packet.
constexpr std::uint16_t KEY_MAKE = 0;
constexpr std::uint16_t KEY_BREAK = 1;
constexpr std::uint16_t KEY_E0 = 2;
