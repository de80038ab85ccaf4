#pragma once
// Key names as preference files carry them, each with the virtual-key code the executive
// injects for it.
//
// The table stays empty until fillKeyCodeByName() runs early in each program's start-up; a name
// looked up before that gives 0. Filling is idempotent and safe from any thread, and lookups
// never lock or allocate.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// Key name -> key code; names are compared byte by byte.
using KeyCodeTable = std::map<std::string, std::int32_t, std::less<>>;

const KeyCodeTable& keyCodeByName();

// Fills keyCodeByName with its 193 rows: the one-character names "KEY_!" to "KEY_~" (each with
// the character's own code), "KEY_F1" to "KEY_F24", "KEY_NUMPAD0" to "KEY_NUMPAD9" (0x90 to
// 0x99, which stored files rely on) and the named keys, the punctuation keys "KEY_OEM_..." among them.
void fillKeyCodeByName();

// The code of the name, matched exactly (case-sensitive, untrimmed); 0 without a row.
std::int32_t keyCodeForName(std::string_view name);

// Of the names with this code, the one that sorts first; "" for 0 and for a code without a name.
// The result refers into the table and stays valid for the life of the program.
const std::string& keyNameForCode(std::int32_t code);
