#include "common/SettingPreference.h"

#include "common/PreferenceKey.h"
#include "common/Utilities.h"

const std::map<CursorDriftMode, std::string>& cursorDriftNames()
{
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
    if (!Preference::fromJson(in, false))
        return false;
    readBool(in, PreferenceKey::InvertScroll, invertScroll_);
    readInt(in, PreferenceKey::Sensitivity, sensitivity_);
    readInt(in, PreferenceKey::ScrollSpeed, scrollSpeed_);
    readInt(in, PreferenceKey::Acceleration, acceleration_);
    readBool(in, PreferenceKey::InvertX, invertX_);
    readBool(in, PreferenceKey::InvertY, invertY_);
    std::string drift;
    if (readString(in, PreferenceKey::CursorDrift, drift)) {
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

bool SettingPreference::toJson(json& out) const
{
    if (!writeBase(out, true))
        return false;
    putInt(out, PreferenceKey::Sensitivity, sensitivity_);
    putInt(out, PreferenceKey::ScrollSpeed, scrollSpeed_);
    putInt(out, PreferenceKey::Acceleration, acceleration_);
    putBool(out, PreferenceKey::InvertX, invertX_);
    putBool(out, PreferenceKey::InvertY, invertY_);
    putBool(out, PreferenceKey::InvertScroll, invertScroll_);
    const auto it = cursorDriftNames().find(cursorDrift_);
    putString(out, PreferenceKey::CursorDrift, it != cursorDriftNames().end() ? it->second : "");
    return true;
}

bool SettingPreference::operator==(const SettingPreference& other) const
{
    return sameBase(other) && sensitivity_ == other.sensitivity_
        && scrollSpeed_ == other.scrollSpeed_ && acceleration_ == other.acceleration_
        && invertX_ == other.invertX_ && invertY_ == other.invertY_
        && invertScroll_ == other.invertScroll_ && cursorDrift_ == other.cursorDrift_;
}
