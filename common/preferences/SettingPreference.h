#pragma once
// The pointer and wheel settings of a device family or model.

#include "common/preferences/Preference.h"

#include <cstdint>
#include <map>
#include <string>

// Cursor drift of the rolling bar: 0 off, 1 slow, 2 fast, 3 immediate.
using CursorDriftMode = std::int32_t;
enum : CursorDriftMode {
    CursorDriftOff = 0,
    CursorDriftSlow = 1,
    CursorDriftFast = 2,
    CursorDriftImmediate = 3,
};

// CursorDriftMode -> its name in the preference files ("off", "slow", "fast", "Immediate").
const std::map<CursorDriftMode, std::string>& cursorDriftNames();

class SettingPreference final : public Preference {
public:
    SettingPreference();
    SettingPreference(const SettingPreference&) = default;
    SettingPreference(SettingPreference&&) noexcept = default;
    SettingPreference& operator=(const SettingPreference&) = default;
    SettingPreference& operator=(SettingPreference&&) noexcept = default;
    ~SettingPreference() override = default;

    int getSensitivity() const { return sensitivity_; }
    void setSensitivity(int value) { sensitivity_ = value; }
    int getScrollSpeed() const { return scrollSpeed_; }
    void setScrollSpeed(int value) { scrollSpeed_ = value; }
    int getAcceleration() const { return acceleration_; }
    void setAcceleration(int value) { acceleration_ = value; }
    bool getInvertScroll() const { return invertScroll_; }
    void setInvertScroll(bool value) { invertScroll_ = value; }
    CursorDriftMode getCursorDrift() const { return cursorDrift_; }
    void setCursorDrift(CursorDriftMode value) { cursorDrift_ = value; }

    bool getInvertX() const { return invertX_; }
    void setInvertX(bool value) { invertX_ = value; }
    bool getInvertY() const { return invertY_; }
    void setInvertY(bool value) { invertY_ = value; }

    // The full reader: the base members, then the settings. False when the "DeviceType" names no
    // concrete family. (fromJson reads the base members only.)
    bool readJson(const json& in);
    bool readJson(const PreferenceMembers& in);
    bool writeTo(JsonTree& tree, JsonTree::Index object) const override;

    // Every field equal, the base fields included.
    bool operator==(const SettingPreference& other) const;

private:
    int sensitivity_ = 50;
    int scrollSpeed_ = 10;
    int acceleration_ = 50;
    bool invertX_ = false;
    bool invertY_ = false;
    bool invertScroll_ = false;
    CursorDriftMode cursorDrift_ = CursorDriftOff;
};
