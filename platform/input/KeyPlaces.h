#pragma once
// Where a key sits on the keyboard, as the desktop's key events name it: the stand-in for the
// system's mapping from a key's scan code to its virtual key.
//
// Key events here carry xkb key codes as their native scan codes (X11 and Wayland alike: the
// kernel's key code + 8). A key's place gives the virtual key the US layout puts there: the digit
// row gives 0x30 to 0x39 whatever a layout prints on it, the punctuation keys their OEM codes, the
// numeric pad its own keys. Layouts that move the letters are not followed: a letter is better
// read from the character the layout gives it.

#include <cstdint>

namespace platform {

// The virtual key at the place of xkb key code `keyCode`; 0 for a code that names no key here.
std::uint16_t virtualKeyAtKeyCode(std::uint32_t keyCode);

} // namespace platform
