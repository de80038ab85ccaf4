#pragma once
// The record of the configuration copy stored in the user's cloud account, as the web service
// describes it in the "userConfig" member of its config-info answer.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

class UserConfigModel {
public:
    UserConfigModel() = default;
    virtual ~UserConfigModel() = default;
    UserConfigModel(const UserConfigModel&) = default;
    UserConfigModel& operator=(const UserConfigModel&) = default;

    // Reads every member of a JSON object; true only when each was there with its type:
    //   "id"                      an integer within 32 bits;
    //   "fileName", "checksum", "creationDate", "lastUpdateDate", "subDirName", "userId"  text;
    //   "configVersion"           a number within 32 bits (a floating-point one cut to its
    //                             integer part: 102.7 reads as 102).
    // A member that is missing or does not read leaves its field as it was. False for anything
    // but an object.
    bool fromJson(const nlohmann::json& value);

    // id above 0; file name, creation and last update dates and sub-folder name not empty; the
    // checksum exactly 32 hexadecimal digits (it names the copy's file in the cache).
    // configVersion and userId are not tested.
    bool isValid() const;

    std::int32_t getId() const { return id_; }
    // The download URL of the copy.
    const std::string& getFileName() const { return fileName_; }
    // The copy's MD5, hexadecimal in either case.
    const std::string& getChecksum() const { return checksum_; }
    const std::string& getCreationDate() const { return creationDate_; }
    const std::string& getLastUpdateDate() const { return lastUpdateDate_; }
    const std::string& getSubDirName() const { return subDirName_; }
    // The version number of the stored preference document (MajorVersion * 100 + MinorVersion).
    std::int32_t getConfigVersion() const { return configVersion_; }
    const std::string& getUserId() const { return userId_; }

    bool operator==(const UserConfigModel&) const = default;

private:
    std::int32_t id_ = -1;
    std::string fileName_;
    std::string checksum_;
    std::string creationDate_;
    std::string lastUpdateDate_;
    std::string subDirName_;
    std::int32_t configVersion_ = -1;
    std::string userId_;
};
