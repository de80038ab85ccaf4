#pragma once
// The web-service stand-in's update routes: the answers of the software version check
// (POST "/api/software-version") and of the firmware check (POST "/api/firmware-versions"), built
// from release records, and the release files served for download.

#include "tools/cloudservice/WebService.h"

#include <string>
#include <vector>

namespace cloudservice {

inline constexpr const char* kSoftwareVersionPath = "/api/software-version";
inline constexpr const char* kFirmwareVersionsPath = "/api/firmware-versions";

// One entry of "softwareVersions"; every member is sent as text.
struct SoftwareRelease {
    std::string version;
    std::string fileName; // the package's download URL
    std::string platform;
    std::string checksum;
    std::string buildNo;
    std::string releaseDate; // "%d-%m-%Y %H:%M:%S"
};

// One entry of "deviceFirmwares"; "buildNo" and "pid" are sent as numbers.
struct FirmwareRelease {
    std::string version;
    int buildNo = 0;
    std::string fileName; // the firmware file's download URL
    std::string releaseDate;
    std::string hash;
    int pid = 0;
};

// {"result":"success","softwareVersions":[...]} and {"result":"success","deviceFirmwares":[...]}.
std::string softwareVersionsDocument(const std::vector<SoftwareRelease>& releases);
std::string firmwareVersionsDocument(const std::vector<FirmwareRelease>& releases);

// The standing answers of the two checks (status 200, JSON).
void answerSoftwareCheck(WebService& service, const std::vector<SoftwareRelease>& releases);
void answerFirmwareCheck(WebService& service, const std::vector<FirmwareRelease>& releases);

// Serves `file` for GET "/files/<name>" and returns its URL on `service`.
std::string serveRelease(WebService& service, const std::string& name, const std::string& file);

} // namespace cloudservice
