#pragma once
// Key codes between the views and the action records. The views speak Qt key codes (`Qt::Key`);
// the records store virtual-key codes, the numbers the executive injects. A virtual key without a
// Qt key travels to the views as kVirtualKeyOffset plus its code and comes back unchanged.
//
// The table is built once, on first use; the conversions never lock or allocate and may run on any
// thread. Both the button editing and the macro action editing convert through here.

#include <array>
#include <cstdint>

namespace keycodes {

// Virtual keys without a Qt key reach the views as this plus their code.
inline constexpr int kVirtualKeyOffset = 20000000;
// Every virtual-key code fits in a byte; 0 is no key.
inline constexpr int kVirtualKeyCount = 256;

// The Qt key of every virtual-key code: 0 where the conversion passes the code through (letters
// and digits) or where the key has no meaning for the views, `Qt::Key_unknown` where the key has
// no Qt key.
const std::array<int, kVirtualKeyCount>& qtKeyByVirtualKey();

// Virtual-key code -> Qt key: letters "A" to "Z" and digits "0" to "9" unchanged; 0 below 1 and
// above 255; otherwise the table's key, or kVirtualKeyOffset + code for a key without a Qt key.
int qtKeyFromVirtualKey(std::int64_t virtualKey);

// Qt key -> virtual-key code: letters and digits unchanged; 0 for no key (0) and `Qt::Key_unknown`;
// kVirtualKeyOffset + code gives the code when that is 1 to 255 (anything else, such as a key
// with modifier bits, gives 0); otherwise the lowest code whose table entry is the key, 0 when none.
int virtualKeyFromQtKey(int qtKey);

} // namespace keycodes
