#include "common/PreferenceKey.h"

#include <utility>

const std::map<PreferenceKey, std::string>& preferenceKeyNames()
{
    static const std::map<PreferenceKey, std::string> names = [] {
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
        for (const char* name : rows)
            table.emplace(static_cast<PreferenceKey>(key++), name);
        return table;
    }();
    return names;
}

bool isPreferenceKeyIndex(int key)
{
    return key >= 1 && key <= 40;
}

namespace {

// The member name of a valid key, or null.
const std::string* memberName(PreferenceKey key)
{
    if (!isPreferenceKeyIndex(static_cast<int>(key)))
        return nullptr;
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

bool jsonLow32(const json& value, std::int32_t& out)
{
    if (value.is_number_unsigned()) {
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.get<std::uint64_t>()));
        return true;
    }
    if (value.is_number_integer()) {
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.get<std::int64_t>()));
        return true;
    }
    return false;
}

bool readString(const json& in, PreferenceKey key, std::string& value)
{
    const auto it = findPreferenceKey(in, key);
    if (it == in.cend() || !it->is_string())
        return false;
    value = it->get_ref<const std::string&>();
    return true;
}

bool readBool(const json& in, PreferenceKey key, bool& value)
{
    const auto it = findPreferenceKey(in, key);
    if (it == in.cend() || !it->is_boolean())
        return false;
    value = it->get<bool>();
    return true;
}

bool readInt(const json& in, PreferenceKey key, std::int32_t& value)
{
    const auto it = findPreferenceKey(in, key);
    if (it == in.cend())
        return false;
    return jsonLow32(*it, value);
}

json parseJsonText(std::string_view text)
{
    // Strict parsing: the library rejects anything after the value but white space, and skips a
    // complete UTF-8 byte-order mark at the start.
    return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

std::string jsonToText(const json& value, int indent)
{
    return value.dump(indent, ' ', /*ensure_ascii=*/false, json::error_handler_t::replace);
}
