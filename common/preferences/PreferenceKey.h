#pragma once
// The member names of the preference records and of the preferences document, and the small
// functions through which they are looked up, read and written.

#include "common/preferences/PreferenceJsonInterface.h"

#include <array>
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

// The members of one JSON object of a JsonTree by preference key, found in one pass over the
// object (of a repeated name, the last). A value that is not an object has no members.
class PreferenceMembers {
public:
    PreferenceMembers(const JsonTree& tree, JsonTree::Index value);

    const JsonTree& tree() const { return *tree_; }
    bool isObject() const { return isObject_; }
    // The member's node; kNone when absent.
    JsonTree::Index operator[](PreferenceKey key) const;

    // The member readers of the records. Each one counts the member only with its exact JSON
    // type and then stores it in `value` and returns true; otherwise `value` is left as it was and
    // the result is false. An integer is a signed or unsigned JSON integer (no fraction), taken
    // to its low 32 bits.
    bool readString(PreferenceKey key, std::string& value) const;
    bool readBool(PreferenceKey key, bool& value) const;
    bool readInt(PreferenceKey key, std::int32_t& value) const;
    // The member when it is an array (kNone otherwise).
    JsonTree::Index array(PreferenceKey key) const;
    // The member when it is an object (kNone otherwise).
    JsonTree::Index object(PreferenceKey key) const;

private:
    const JsonTree* tree_;
    bool isObject_ = false;
    std::array<JsonTree::Index, 41> members_;
};

// The low 32 bits of an integer node (signed or unsigned); false for any other node.
bool jsonLow32(const JsonTree& tree, JsonTree::Index node, std::int32_t& out);

// Writers of the records: add the member named by `key` to a fresh object of a tree that does not
// have it yet.
void writeString(JsonTree& tree, JsonTree::Index object, PreferenceKey key, std::string_view value);
void writeInt(JsonTree& tree, JsonTree::Index object, PreferenceKey key, std::int32_t value);
void writeUnsigned(JsonTree& tree, JsonTree::Index object, PreferenceKey key, std::uint32_t value);
void writeBool(JsonTree& tree, JsonTree::Index object, PreferenceKey key, bool value);
void writeValue(JsonTree& tree, JsonTree::Index object, PreferenceKey key, JsonTree::Index value);
