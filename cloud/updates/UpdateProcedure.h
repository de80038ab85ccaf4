#pragma once
// The software update procedure (procedure type 0): asks the web service for the newest software
// version of this platform, compares it with the running version, downloads the installer
// package into the cache folder, verifies its MD5 digest and starts the package installer on it.
// It asks before downloading and before installing unless the permission was given up front
// (UpdateProcedureBase.h). States: UpdateState (UpdateStates.h).
//
// The version request is a POST to "/api/software-version" with the compact JSON object
// {"currentBuildNo", "currentPlatform", "currentVersion", "platformFilter": [platform]} and a
// zero byte after it. The response is {"result": "success", "softwareVersions": [entries]}; the
// first valid entry is the candidate, and it must be for this platform. It is newer when its
// version number is higher, or equal with a higher build number. The package is the cache file
// named by the entry's checksum text; a cached package with the right digest is not downloaded
// again, and one with a wrong digest is deleted.
//
// The package is verified again right before the installer starts on it (state 7), and the
// procedure ends in 14 once the launcher was asked, whatever it answered (a failure is logged).

#include "cloud/procedures/ProcedureNotifyInterfaces.h"
#include "cloud/updates/UpdateProcedureBase.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace platform {
class InstallerLauncher;
} // namespace platform

// One entry of the response's "softwareVersions" list; every member is text.
struct SoftwareVersionInfo {
    std::string version;           // "version": major.minor.patch
    std::string fileName;          // "fileName": the package's download URL
    std::string platform;          // "platform"
    std::string checksum;          // "checksum": the package's MD5, 32 hexadecimal digits
    std::string buildNo;           // "buildNo": decimal text, may be empty
    std::int64_t releaseDate = 0;  // "releaseDate" ("%d-%m-%Y %H:%M:%S", local time); 0 when missing or unreadable

    // Reads an element of the list: a member that is missing or not text leaves its field empty.
    static SoftwareVersionInfo fromJson(const nlohmann::json& entry);

    // The version is three dot-separated digit runs, the file name is a URL the package may be
    // downloaded from (https; http too with `plainHttpAllowed`), the platform is not empty, the
    // checksum is 32 hexadecimal digits and the release date is known. The build number is not
    // tested.
    bool isValid(bool plainHttpAllowed = false) const;
};

// A version text "major.minor.patch" of one to three digits each as major * 1000000 + minor * 1000
// + patch; -1 for any other text (an empty one, four parts, a letter, a part of four digits).
int versionToNumber(const std::string& text);

// Whether `candidate` is newer than the running program of `version` and `build`: a higher
// version number, or the same with a higher build number. A version that does not read
// (versionToNumber gives -1) is never newer than a version that does.
bool isNewerVersion(const SoftwareVersionInfo& candidate, const std::string& version, const std::string& build);

class UpdateProcedure : public UpdateProcedureBase<UpdateProcedureNotifyInterface> {
public:
    // `version`, `platform` and `build` describe the running program; `launcher` starts the
    // installer; `clock` stamps the state changes (the system clock when null).
    UpdateProcedure(HttpRequestManager& requests, std::string version, std::string platform, std::string build,
                    platform::InstallerLauncher& launcher, platform::Clock* clock = nullptr);

    // From any thread but a listener's, while the procedure runs (states 1 to 8): drops the
    // current request (its transfer stops at once and its download file is deleted), then state
    // 12; true. A procedure that has ended keeps its outcome: false.
    bool abort();

    // The candidate the last check chose; empty before. With `lock` false the mutex is not taken:
    // only for a caller inside a report of this procedure, whose thread holds it already.
    SoftwareVersionInfo selectedVersion(bool lock = true) const;

protected:
    void notifyListener(UpdateProcedureNotifyInterface& listener, int state, int progress) override;

private:
    void sendVersionCheck() override;
    void evaluateVersionCheck() override;
    void startDownload() override;
    void verifyDownload() override;
    void install() override;
    // The package of the candidate; "" while there is no valid candidate or no cache folder.
    std::string packagePath() const;
    // State 7 when the install is permitted, else 6.
    void packageReady();

    platform::InstallerLauncher& launcher_;
    SoftwareVersionInfo selected_; // guarded by the mutex
};
