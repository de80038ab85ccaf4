#pragma once
// The member names of the preference records and of the preferences document, and the small
// functions through which they are looked up, read and written.

#include "common/PreferenceJsonInterface.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

enum class PreferenceKey : std::int32_t {
    None = 0,
    MajorVersion = 1,
    MinorVersion = 2,
    Comment = 3,
    GlobalPreferences = 4,
    CustomPreferences = 5,
    Settings = 6,
    Actions = 7,
    Macros = 8,
    Name = 9,
    DeviceType = 10,
    DeviceModel = 11,
    AppContextConfig = 12,
    AppWindowName = 13,
    Sensitivity = 14,
    ScrollSpeed = 15,
    Acceleration = 16,
    InvertX = 17,
    InvertY = 18,
    InvertScroll = 19,
    CursorDrift = 20,
    ActionType = 21,
    Command = 22,
    CommandArgs = 23,
    UseCtrl = 24,
    UseAlt = 25,
    UseShift = 26,
    UseSpecial = 27,
    KeyCode = 28,
    Repeat = 29,
    DelayRepeat = 30,
    StartDelay = 31,
    MouseButton = 32,
    DeviceButton = 33,
    MouseAction = 34,
    AppContextConfigurations = 35,
    ConfigName = 36,
    ProgramContextPath = 37,
    MacroGroups = 38,
    MacroGroupID = 39,
    MacroToRun = 40,
};

// Key -> member name, 41 rows (0 "None" to 40 "MacroToRun"); built on first use.
const std::map<PreferenceKey, std::string>& preferenceKeyNames();

// True for the keys that name a member: 1 to 40.
bool isPreferenceKeyIndex(int key);

// The member of `in` named by `key`; the end iterator of `in` when the key names no member, `in` is
// not an object or the member is absent.
json::const_iterator findPreferenceKey(const json& in, PreferenceKey key);

// Set the member named by `key` (replacing one of the same name); nothing for a key outside 1 to
// 40. A null `out` becomes an object.
void putInt(json& out, PreferenceKey key, const int& value);
void putString(json& out, PreferenceKey key, const std::string& value);
void putBool(json& out, PreferenceKey key, const bool& value);
void putObject(json& out, PreferenceKey key, const json& value);

// Member readers. Each one counts the member only with its exact JSON type and then stores it in
// `value` and returns true; otherwise `value` is left as it was and the result is false.
// An integer is a signed or unsigned JSON integer (no fraction), taken to its low 32 bits.
bool readString(const json& in, PreferenceKey key, std::string& value);
bool readBool(const json& in, PreferenceKey key, bool& value);
bool readInt(const json& in, PreferenceKey key, std::int32_t& value);

// The low 32 bits of a JSON integer (signed or unsigned) as a signed 32-bit value; false for any
// other JSON value.
bool jsonLow32(const json& value, std::int32_t& out);

// Parses one whole JSON text without exceptions: a syntax error, invalid UTF-8 or anything but white
// space after the value gives a discarded value (`is_discarded()`). A UTF-8 byte-order mark at the
// very start is skipped.
json parseJsonText(std::string_view text);

// Writes a JSON value as text: compact with indent < 0, else pretty with that many spaces per
// level. Non-ASCII text stays UTF-8; a string that is not valid UTF-8 is written with replacement
// characters instead of failing.
std::string jsonToText(const json& value, int indent);
