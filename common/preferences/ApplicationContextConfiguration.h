#pragma once
// A program context: a named profile bound to one program's executable path, to which button
// actions can be restricted. An empty name means no context: every program.

#include "common/preferences/PreferenceJsonInterface.h"

#include <string>

class ApplicationContextConfiguration : public PreferenceJsonInterface {
public:
    ApplicationContextConfiguration() = default;
    ApplicationContextConfiguration(std::string configName, std::string programContextPath);
    ApplicationContextConfiguration(const ApplicationContextConfiguration&) = default;
    ApplicationContextConfiguration(ApplicationContextConfiguration&&) noexcept = default;
    ApplicationContextConfiguration& operator=(const ApplicationContextConfiguration&) = default;
    ApplicationContextConfiguration& operator=(ApplicationContextConfiguration&&) noexcept = default;
    ~ApplicationContextConfiguration() override = default;

    const std::string& getConfigName() const { return configName_; }
    const std::string& getProgramContextPath() const { return programContextPath_; }

    // Writes "ConfigName" and "ProgramContextPath".
    bool writeTo(JsonTree& tree, JsonTree::Index object) const override;
    // Takes "ConfigName" and "ProgramContextPath" when they are strings; true for every input.
    bool readFrom(const PreferenceMembers& in, bool allowAnyDeviceType) override;

    bool operator==(const ApplicationContextConfiguration& other) const
    {
        return configName_ == other.configName_ && programContextPath_ == other.programContextPath_;
    }

private:
    std::string configName_;
    std::string programContextPath_;
};
