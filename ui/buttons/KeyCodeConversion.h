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

// The Qt key the key fields keep for a key press, whatever level of the layout (Shift, AltGr)
// made its character: the key is what the user pressed, and the modifiers held go with it apart.
// `qtKey` is the event's key (Qt names the character: Shift+1 is Key_Exclam on a US layout),
// `virtualKeyAtPlace` the virtual key at the pressed key's place (0 when unknown), `levelShifted`
// whether Shift or AltGr was held, `keypad` whether the key is on the numeric pad.
//   A letter is the letter (the layout's, as Qt names it with or without Shift and Control).
//   A numeric pad key is the pad's key, as Qt names it.
//   Any other key is the event's key when that is a key the files can store and no level key was
//   held, else the key at its place (Shift+1 is 1, AltGr+Q is Q, Shift+= is =); without a place,
//   the event's key.
int pressedKey(int qtKey, int virtualKeyAtPlace, bool levelShifted, bool keypad);

// Whether a record can keep the virtual key `virtualKey`: the preference files store a key by its
// name in the key table, so a code the table does not name would be saved as no key. No key (0)
// is kept as no key.
bool storableVirtualKey(std::int64_t virtualKey);
// Whether the Qt key `qtKey` converts to a virtual key the files can store (no key does not).
bool storableQtKey(int qtKey);

} // namespace keycodes
