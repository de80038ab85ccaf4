/*
 * Reads and writes the pointer and wheel fields of a setting record in the JSON preference tree,
 * and compares two records. Both readJson overloads end in the PreferenceMembers reader: the base
 * members must read successfully before any setting field is taken. The cursor drift mode goes
 * through cursorDriftNames in both directions, stored as a name rather than a number.
 */
#include "common/preferences/SettingPreference.h"

#include "common/preferences/PreferenceKey.h"
#include "common/util/Utilities.h"

const std::map<CursorDriftMode, std::string>& cursorDriftNames()
{
    // Built once, on first use, as a function-local static. "Immediate" is capitalised differently
    // from the other names, but reading compares names without regard to case.
    static const std::map<CursorDriftMode, std::string> names = {
        {CursorDriftOff, "off"},
        {CursorDriftSlow, "slow"},
        {CursorDriftFast, "fast"},
        {CursorDriftImmediate, "Immediate"},
    };
    return names;
}

SettingPreference::SettingPreference()
    : Preference(PreferenceKind::Setting)
{
}

bool SettingPreference::readJson(const json& in)
{
    const JsonTree tree = JsonTree::fromJson(in);
    // Builds a JsonTree from the nlohmann value and reads from its root.
    return readJson(PreferenceMembers(tree, tree.root()));
}

bool SettingPreference::readJson(const PreferenceMembers& in)
{
    // When the base members fail, the call returns false at once and no setting field is read.
    if (!Preference::readFrom(in, false))
        return false;
    in.readBool(PreferenceKey::InvertScroll, invertScroll_);
    in.readInt(PreferenceKey::Sensitivity, sensitivity_);
    in.readInt(PreferenceKey::ScrollSpeed, scrollSpeed_);
    in.readInt(PreferenceKey::Acceleration, acceleration_);
    in.readBool(PreferenceKey::InvertX, invertX_);
    in.readBool(PreferenceKey::InvertY, invertY_);
    std::string drift;
    // If the drift key is present but its name is unknown, the mode falls back to Off. For
    // example, "FAST" gives Fast, while "medium" gives Off. If the key is absent, the current mode
    // stays.
    if (in.readString(PreferenceKey::CursorDrift, drift)) {
        cursorDrift_ = CursorDriftOff;
        for (const auto& [mode, name] : cursorDriftNames()) {
            if (iequals(name, drift)) {
                cursorDrift_ = mode;
                break;
            }
        }
    }
    return true;
}

bool SettingPreference::writeTo(JsonTree& tree, JsonTree::Index object) const
{
    if (!writeBase(tree, object, true))
        return false;
    writeInt(tree, object, PreferenceKey::Sensitivity, sensitivity_);
    writeInt(tree, object, PreferenceKey::ScrollSpeed, scrollSpeed_);
    writeInt(tree, object, PreferenceKey::Acceleration, acceleration_);
    writeBool(tree, object, PreferenceKey::InvertX, invertX_);
    writeBool(tree, object, PreferenceKey::InvertY, invertY_);
    writeBool(tree, object, PreferenceKey::InvertScroll, invertScroll_);
    // A mode missing from the map, such as 7, is written as an empty string, which reads back as
    // Off.
    const auto it = cursorDriftNames().find(cursorDrift_);
    writeString(tree, object, PreferenceKey::CursorDrift, it != cursorDriftNames().end() ? it->second : "");
    return true;
}

bool SettingPreference::operator==(const SettingPreference& other) const
{
    return sameBase(other) && sensitivity_ == other.sensitivity_
        && scrollSpeed_ == other.scrollSpeed_ && acceleration_ == other.acceleration_
        && invertX_ == other.invertX_ && invertY_ == other.invertY_
        && invertScroll_ == other.invertScroll_ && cursorDrift_ == other.cursorDrift_;
}
