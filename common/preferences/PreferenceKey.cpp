/*
 * Maps each PreferenceKey to its JSON member name and back, and gives the records typed access to
 * members in two forms. The put helpers set members on the JSON library's values.
 * PreferenceMembers indexes one JsonTree object by key in a single pass, so each later read is an
 * array lookup. The write helpers add named members to a tree object. The name table is built once
 * from a row list, and the reverse table is built from it, so both follow the enum's order.
 */
#include "common/preferences/PreferenceKey.h"

#include <string_view>
#include <unordered_map>
#include <utility>

const std::map<PreferenceKey, std::string>& preferenceKeyNames()
{
    static const std::map<PreferenceKey, std::string> names = [] {
        // Row i becomes key i, so these names must stay in enum order. Inserting a row would shift
        // the name of every later key.
        const char* const rows[] = {
            "None", "MajorVersion", "MinorVersion", "Comment", "GlobalPreferences",
            "CustomPreferences", "Settings", "Actions", "Macros", "Name", "DeviceType",
            "DeviceModel", "AppContextConfig", "AppWindowName", "Sensitivity", "ScrollSpeed",
            "Acceleration", "InvertX", "InvertY", "InvertScroll", "CursorDrift", "ActionType",
            "Command", "CommandArgs", "UseCtrl", "UseAlt", "UseShift", "UseSpecial", "KeyCode",
            "Repeat", "DelayRepeat", "StartDelay", "MouseButton", "DeviceButton", "MouseAction",
            "AppContextConfigurations", "ConfigName", "ProgramContextPath", "MacroGroups",
            "MacroGroupID", "MacroToRun",
        };
        std::map<PreferenceKey, std::string> table;
        int key = 0;
        // key++ numbers the rows 0, 1, 2 and so on, giving the 41 keys None to MacroToRun.
        for (const char* name : rows)
            table.emplace(static_cast<PreferenceKey>(key++), name);
        return table;
    }();
    return names;
}

bool isPreferenceKeyIndex(int key)
{
    // Excludes 0 (None), so no member is ever looked up or stored under that name.
    return key >= 1 && key <= 40;
}

namespace {

// The member name of a valid key, or null.
const std::string* memberName(PreferenceKey key)
{
    if (!isPreferenceKeyIndex(static_cast<int>(key)))
        return nullptr;
    // at() cannot throw here, since every index from 1 to 40 has a row.
    return &preferenceKeyNames().at(key);
}

template <typename Value>
void put(json& out, PreferenceKey key, Value&& value)
{
    const std::string* name = memberName(key);
    if (name == nullptr)
        return;
    if (!out.is_object() && !out.is_null())
        return; // never turn an array or scalar into something else behind the caller's back
    // Replaces any member of the same name.
    out[*name] = std::forward<Value>(value);
}

} // namespace

json::const_iterator findPreferenceKey(const json& in, PreferenceKey key)
{
    const std::string* name = memberName(key);
    if (name == nullptr || !in.is_object())
        return in.cend();
    return in.find(*name);
}

void putInt(json& out, PreferenceKey key, const int& value)
{
    // Widened so the library stores it as its signed 64-bit integer type.
    put(out, key, static_cast<std::int64_t>(value));
}

void putString(json& out, PreferenceKey key, const std::string& value)
{
    put(out, key, value);
}

void putBool(json& out, PreferenceKey key, const bool& value)
{
    put(out, key, value);
}

void putObject(json& out, PreferenceKey key, const json& value)
{
    put(out, key, value);
}

namespace {

// Member name -> key, for the keys that name a member.
const std::unordered_map<std::string_view, PreferenceKey>& keysByName()
{
    static const auto table = [] {
        // The string_view keys point into the static name table, which lives as long as the
        // program, so the views stay valid.
        std::unordered_map<std::string_view, PreferenceKey> byName;
        for (const auto& [key, name] : preferenceKeyNames()) {
            // Leaves "None" out, so a member of that name in a document maps to no key.
            if (isPreferenceKeyIndex(static_cast<int>(key)))
                byName.emplace(name, key);
        }
        return byName;
    }();
    return table;
}

std::size_t slot(PreferenceKey key)
{
    // The slot is the enum value itself. Keys 1 to 40 fit the 41-element array, and slot 0 stays
    // unused.
    return static_cast<std::size_t>(key);
}

} // namespace

PreferenceMembers::PreferenceMembers(const JsonTree& tree, JsonTree::Index value)
    : tree_(&tree)
{
    // Filled first, so that for a value that is not an object every key reads as absent.
    members_.fill(JsonTree::kNone);
    if (value == JsonTree::kNone || tree.type(value) != JsonTree::Type::Object)
        return;
    isObject_ = true;
    const auto& byName = keysByName();
    for (JsonTree::Index member = tree.firstChild(value); member != JsonTree::kNone; member = tree.next(member)) {
        // Names that are not keys are ignored; a later member with the same name overwrites the
        // earlier slot.
        const auto it = byName.find(tree.name(member));
        if (it != byName.end())
            members_[slot(it->second)] = member;
    }
}

JsonTree::Index PreferenceMembers::operator[](PreferenceKey key) const
{
    // A key outside 1 to 40 (None or a cast number) gives kNone rather than indexing the array.
    return isPreferenceKeyIndex(static_cast<int>(key)) ? members_[slot(key)] : JsonTree::kNone;
}

bool PreferenceMembers::readString(PreferenceKey key, std::string& value) const
{
    const JsonTree::Index member = (*this)[key];
    // Only a JSON string counts; a number or boolean member is not converted.
    if (member == JsonTree::kNone || tree_->type(member) != JsonTree::Type::String)
        return false;
    value = tree_->string(member);
    return true;
}

bool PreferenceMembers::readBool(PreferenceKey key, bool& value) const
{
    const JsonTree::Index member = (*this)[key];
    if (member == JsonTree::kNone || tree_->type(member) != JsonTree::Type::Boolean)
        return false;
    value = tree_->boolean(member);
    return true;
}

bool PreferenceMembers::readInt(PreferenceKey key, std::int32_t& value) const
{
    const JsonTree::Index member = (*this)[key];
    // jsonLow32 makes the type check, so a float or string member gives false.
    return member != JsonTree::kNone && jsonLow32(*tree_, member, value);
}

JsonTree::Index PreferenceMembers::array(PreferenceKey key) const
{
    const JsonTree::Index member = (*this)[key];
    return member != JsonTree::kNone && tree_->type(member) == JsonTree::Type::Array ? member : JsonTree::kNone;
}

JsonTree::Index PreferenceMembers::object(PreferenceKey key) const
{
    const JsonTree::Index member = (*this)[key];
    return member != JsonTree::kNone && tree_->type(member) == JsonTree::Type::Object ? member : JsonTree::kNone;
}

bool jsonLow32(const JsonTree& tree, JsonTree::Index node, std::int32_t& out)
{
    switch (tree.type(node)) {
    case JsonTree::Type::Unsigned:
        // The value is cut to its low 32 bits and then reread as signed. So 4294967295 becomes -1,
        // 4294967296 becomes 0, and a signed -1 stays -1.
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(tree.unsignedInteger(node)));
        return true;
    case JsonTree::Type::Integer:
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(tree.integer(node)));
        return true;
    default:
        return false;
    }
}

void writeValue(JsonTree& tree, JsonTree::Index object, PreferenceKey key, JsonTree::Index value)
{
    // at() throws std::out_of_range for a key value outside 0 to 40.
    tree.addMember(object, preferenceKeyNames().at(key), value);
}

void writeString(JsonTree& tree, JsonTree::Index object, PreferenceKey key, std::string_view value)
{
    writeValue(tree, object, key, tree.makeString(value));
}

void writeInt(JsonTree& tree, JsonTree::Index object, PreferenceKey key, std::int32_t value)
{
    writeValue(tree, object, key, tree.makeInteger(value));
}

void writeUnsigned(JsonTree& tree, JsonTree::Index object, PreferenceKey key, std::uint32_t value)
{
    writeValue(tree, object, key, tree.makeUnsigned(value));
}

void writeBool(JsonTree& tree, JsonTree::Index object, PreferenceKey key, bool value)
{
    writeValue(tree, object, key, tree.makeBoolean(value));
}
