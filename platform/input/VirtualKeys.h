#pragma once
// Virtual-key codes of the keys the programs inject, with the values the desktop's input stream
// gives them. Letters and digits are their upper-case ASCII characters ('A' 0x41 .. 'Z' 0x5A,
// '0' 0x30 .. '9' 0x39).

#include <cstdint>

namespace platform::vk {

inline constexpr std::uint16_t Back = 0x08;
inline constexpr std::uint16_t Tab = 0x09;
inline constexpr std::uint16_t Return = 0x0D;
inline constexpr std::uint16_t Shift = 0x10;
inline constexpr std::uint16_t Control = 0x11;
inline constexpr std::uint16_t Menu = 0x12; // Alt
inline constexpr std::uint16_t Pause = 0x13;
inline constexpr std::uint16_t Capital = 0x14; // Caps Lock
inline constexpr std::uint16_t Escape = 0x1B;
inline constexpr std::uint16_t Space = 0x20;
inline constexpr std::uint16_t Prior = 0x21; // Page Up
inline constexpr std::uint16_t Next = 0x22;  // Page Down
inline constexpr std::uint16_t End = 0x23;
inline constexpr std::uint16_t Home = 0x24;
inline constexpr std::uint16_t Left = 0x25;
inline constexpr std::uint16_t Up = 0x26;
inline constexpr std::uint16_t Right = 0x27;
inline constexpr std::uint16_t Down = 0x28;
inline constexpr std::uint16_t Snapshot = 0x2C; // Print Screen
inline constexpr std::uint16_t Insert = 0x2D;
inline constexpr std::uint16_t Delete = 0x2E;
inline constexpr std::uint16_t LWin = 0x5B;
inline constexpr std::uint16_t RWin = 0x5C;
inline constexpr std::uint16_t Apps = 0x5D; // context menu key
inline constexpr std::uint16_t Numpad0 = 0x60;
inline constexpr std::uint16_t F1 = 0x70;
inline constexpr std::uint16_t F4 = 0x73;
inline constexpr std::uint16_t F9 = 0x78;
inline constexpr std::uint16_t F24 = 0x87;
inline constexpr std::uint16_t NumLock = 0x90;
inline constexpr std::uint16_t Scroll = 0x91; // Scroll Lock
inline constexpr std::uint16_t LShift = 0xA0;
inline constexpr std::uint16_t RShift = 0xA1;
inline constexpr std::uint16_t LControl = 0xA2;
inline constexpr std::uint16_t RControl = 0xA3;
inline constexpr std::uint16_t LMenu = 0xA4;
inline constexpr std::uint16_t RMenu = 0xA5;
inline constexpr std::uint16_t VolumeMute = 0xAD;
inline constexpr std::uint16_t VolumeDown = 0xAE;
inline constexpr std::uint16_t VolumeUp = 0xAF;
inline constexpr std::uint16_t MediaNextTrack = 0xB0;
inline constexpr std::uint16_t MediaPrevTrack = 0xB1;
inline constexpr std::uint16_t MediaStop = 0xB2;
inline constexpr std::uint16_t MediaPlayPause = 0xB3;
inline constexpr std::uint16_t OemPlus = 0xBB;
inline constexpr std::uint16_t OemComma = 0xBC;
inline constexpr std::uint16_t OemMinus = 0xBD;
inline constexpr std::uint16_t OemPeriod = 0xBE;

// The key of a letter or digit character.
constexpr std::uint16_t key(char c) { return static_cast<std::uint16_t>(c); }

} // namespace platform::vk
