#include "platform/input/KeyPlaces.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// xkb key codes are the kernel's input key codes plus this.
constexpr std::uint32_t kXkbOffset = 8;

// (kernel key code, virtual key) for the keys of a full-size keyboard and the common media keys.
constexpr std::pair<std::uint16_t, std::uint16_t> kPlaces[] = {
    {1, 0x1B},                                          // Escape
    {2, '1'}, {3, '2'}, {4, '3'}, {5, '4'}, {6, '5'}, {7, '6'}, {8, '7'}, {9, '8'}, {10, '9'}, {11, '0'},
    {12, 0xBD}, {13, 0xBB}, {14, 0x08}, {15, 0x09},    // - = Backspace Tab
    {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'}, {22, 'U'}, {23, 'I'}, {24, 'O'}, {25, 'P'},
    {26, 0xDB}, {27, 0xDD}, {28, 0x0D}, {29, 0xA2},    // [ ] Enter, left Control
    {30, 'A'}, {31, 'S'}, {32, 'D'}, {33, 'F'}, {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'}, {38, 'L'},
    {39, 0xBA}, {40, 0xDE}, {41, 0xC0}, {42, 0xA0}, {43, 0xDC}, // ; ' ` left Shift \ .
    {44, 'Z'}, {45, 'X'}, {46, 'C'}, {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 'M'},
    {51, 0xBC}, {52, 0xBE}, {53, 0xBF}, {54, 0xA1},    // , . / right Shift
    {55, 0x6A}, {56, 0xA4}, {57, 0x20}, {58, 0x14},    // pad *, left Alt, Space, Caps Lock
    {59, 0x70}, {60, 0x71}, {61, 0x72}, {62, 0x73}, {63, 0x74}, {64, 0x75}, {65, 0x76}, {66, 0x77},
    {67, 0x78}, {68, 0x79},                             // F1 to F10
    {69, 0x90}, {70, 0x91},                             // Num Lock, Scroll Lock
    {71, 0x67}, {72, 0x68}, {73, 0x69}, {74, 0x6D},    // pad 7 8 9 -
    {75, 0x64}, {76, 0x65}, {77, 0x66}, {78, 0x6B},    // pad 4 5 6 +
    {79, 0x61}, {80, 0x62}, {81, 0x63}, {82, 0x60}, {83, 0x6E}, // pad 1 2 3 0 .
    {86, 0xE2},                                         // the key beside left Shift on ISO keyboards
    {87, 0x7A}, {88, 0x7B},                             // F11, F12
    {96, 0x0D}, {97, 0xA3}, {98, 0x6F}, {99, 0x2C}, {100, 0xA5}, // pad Enter, right Control, pad /, Print, right Alt
    {102, 0x24}, {103, 0x26}, {104, 0x21}, {105, 0x25}, {106, 0x27}, // Home Up Page Up Left Right
    {107, 0x23}, {108, 0x28}, {109, 0x22}, {110, 0x2D}, {111, 0x2E}, // End Down Page Down Insert Delete
    {113, 0xAD}, {114, 0xAE}, {115, 0xAF}, {119, 0x13}, // Mute, Volume Down, Volume Up, Pause
    {125, 0x5B}, {126, 0x5C}, {127, 0x5D},              // the Windows keys, Menu
    {142, 0x5F}, {155, 0xB4}, {156, 0xAB}, {158, 0xA6}, {159, 0xA7}, // Sleep Mail Favorites Back Forward
    {163, 0xB0}, {164, 0xB3}, {165, 0xB1}, {166, 0xB2}, // next, play/pause, previous, stop
    {172, 0xAC}, {173, 0xA8}, {217, 0xAA},              // Home page, Refresh, Search
    {183, 0x7C}, {184, 0x7D}, {185, 0x7E}, {186, 0x7F}, {187, 0x80}, {188, 0x81},
    {189, 0x82}, {190, 0x83}, {191, 0x84}, {192, 0x85}, {193, 0x86}, {194, 0x87}, // F13 to F24
};

constexpr std::size_t kKernelCodes = 256;

constexpr std::array<std::uint16_t, kKernelCodes> makeTable()
{
    std::array<std::uint16_t, kKernelCodes> table {};
    for (const auto& [code, key] : kPlaces)
        table[code] = key;
    return table;
}

constexpr std::array<std::uint16_t, kKernelCodes> kTable = makeTable();

} // namespace

std::uint16_t virtualKeyAtKeyCode(std::uint32_t keyCode)
{
    if (keyCode < kXkbOffset || keyCode - kXkbOffset >= kKernelCodes)
        return 0;
    return kTable[keyCode - kXkbOffset];
}

} // namespace platform
