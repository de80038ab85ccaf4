/*
 * Holds a program context's name and executable path and copies both to and from the members of a
 * JSON object; writing and reading each return true unconditionally, so a context never reports a
 * failure of its own.
 */
#include "common/preferences/ApplicationContextConfiguration.h"

#include "common/preferences/PreferenceKey.h"

#include <utility>

ApplicationContextConfiguration::ApplicationContextConfiguration(std::string configName,
                                                                 std::string programContextPath)
    : configName_(std::move(configName))
    , programContextPath_(std::move(programContextPath))
{
}

bool ApplicationContextConfiguration::writeTo(JsonTree& tree, JsonTree::Index object) const
{
    writeString(tree, object, PreferenceKey::ConfigName, configName_);
    writeString(tree, object, PreferenceKey::ProgramContextPath, programContextPath_);
    return true;
}

// The device-type flag goes unused, as a context names no device.
bool ApplicationContextConfiguration::readFrom(const PreferenceMembers& in, bool)
{
    in.readString(PreferenceKey::ConfigName, configName_);
    in.readString(PreferenceKey::ProgramContextPath, programContextPath_);
    return true;
}
