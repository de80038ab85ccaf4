#include "common/ApplicationContextConfiguration.h"

#include "common/PreferenceKey.h"

#include <utility>

ApplicationContextConfiguration::ApplicationContextConfiguration(std::string configName,
                                                                 std::string programContextPath)
    : configName_(std::move(configName))
    , programContextPath_(std::move(programContextPath))
{
}

bool ApplicationContextConfiguration::toJson(json& out) const
{
    if (!out.is_object())
        return false;
    putString(out, PreferenceKey::ConfigName, configName_);
    putString(out, PreferenceKey::ProgramContextPath, programContextPath_);
    return true;
}

bool ApplicationContextConfiguration::fromJson(const json& in, bool)
{
    readString(in, PreferenceKey::ConfigName, configName_);
    readString(in, PreferenceKey::ProgramContextPath, programContextPath_);
    return true;
}
