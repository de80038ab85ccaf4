/*
 * Implements the software update procedure: reading and validating the service's version entries,
 * the version comparison helpers, and the state actions that the base's step calls with the mutex
 * held. sendVersionCheck posts the check. evaluateVersionCheck stores a candidate in selected_.
 * startDownload reuses or downloads the cache file named by its checksum. verifyDownload checks
 * that file's digest, and install checks it again before calling the launcher. selected_ links
 * these steps, and packagePath derives the file from it.
 */
#include "cloud/updates/UpdateProcedure.h"

#include "cloud/updates/UpdateSupport.h"
#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "common/util/Utilities.h"
#include "platform/process/InstallerLauncher.h"

#include <array>
#include <cstdlib>

namespace {

constexpr const char* kReleaseDateFormat = "%d-%m-%Y %H:%M:%S";

// Splits "a.b.c" into three runs of 1 to `maxDigits` ASCII digits; false for any other text.
bool readThreeNumbers(const std::string& text, std::size_t maxDigits, std::array<long long, 3>& parts)
{
    // Example with maxDigits 3: "1.10.3" gives {1, 10, 3}; "1.10" fails at the missing dot,
    // "1.1000.3" on the long run.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != '.')
                return false;
            ++pos;
        }
        const std::size_t start = pos;
        long long value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the 18th are still consumed but not added, so value stays below the
            // range of long long.
            if (pos - start < 18)
                value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        if (pos == start || pos - start > maxDigits)
            return false;
        parts[i] = value;
    }
    // Trailing text rejects the whole version: "1.2.3-beta" is false.
    return pos == text.size();
}

// The build number as the C library reads the leading digits of a text (0 for none); a number
// too large for the type reads as its largest value.
long long buildNumber(const std::string& text)
{
    // Example: "42rc" gives 42, and text without leading digits gives 0.
    return std::strtoll(text.c_str(), nullptr, 10);
}

} // namespace

SoftwareVersionInfo SoftwareVersionInfo::fromJson(const nlohmann::json& entry)
{
    SoftwareVersionInfo info;
    info.version = textMember(entry, "version");
    info.fileName = textMember(entry, "fileName");
    info.platform = textMember(entry, "platform");
    info.checksum = textMember(entry, "checksum");
    info.buildNo = textMember(entry, "buildNo");
    // An unreadable date leaves 0, which isValid rejects.
    info.releaseDate = parseTime(textMember(entry, "releaseDate"), kReleaseDateFormat);
    return info;
}

bool SoftwareVersionInfo::isValid(bool plainHttpAllowed) const
{
    std::array<long long, 3> parts{};
    // Here a part may have any number of digits, but versionToNumber allows three: an entry
    // "1.2.1000" is valid yet reads as -1 and so is never newer than a readable running version.
    return readThreeNumbers(version, std::string::npos, parts) && isUrl(fileName)
           && isPermittedDownloadUrl(fileName, plainHttpAllowed) && !platform.empty() && isMd5Text(checksum)
           && releaseDate != 0;
}

int versionToNumber(const std::string& text)
{
    std::array<long long, 3> parts{};
    if (!readThreeNumbers(text, 3, parts))
        return -1;
    // Example: "2.10.3" gives 2 * 1000000 + 10 * 1000 + 3 = 2010003; with three digits a part the
    // largest value is 999999999, which fits in int.
    return static_cast<int>(parts[0] * 1000000 + parts[1] * 1000 + parts[2]);
}

bool isNewerVersion(const SoftwareVersionInfo& candidate, const std::string& version, const std::string& build)
{
    const int local = versionToNumber(version);
    const int remote = versionToNumber(candidate.version);
    // Example: running "1.2.3" build "40" against a candidate "1.2.3" build "41": both give
    // 1002003, and 41 > 40 makes it newer.
    return remote > local || (remote == local && buildNumber(candidate.buildNo) > buildNumber(build));
}

UpdateProcedure::UpdateProcedure(HttpRequestManager& requests, std::string version, std::string platform,
                                 std::string build, platform::InstallerLauncher& launcher, platform::Clock* clock)
    : UpdateProcedureBase(ProcedureType::SoftwareUpdate, requests, clock), launcher_(launcher)
{
    // These members belong to the base class, so they are assigned here instead of in the
    // initializer list.
    version_ = std::move(version);
    platform_ = std::move(platform);
    build_ = std::move(build);
}

bool UpdateProcedure::abort()
{
    // A first check without the mutex: a procedure that is not running returns false without its
    // request being touched.
    if (!isRunning())
        return false;
    abandonRequest(true);
    std::lock_guard lock(mutex_);
    // The transfer may have ended between the check and the drop: its outcome stands.
    if (!isRunning())
        return false;
    setState(UpdateState_Cancelled);
    step();
    return true;
}

SoftwareVersionInfo UpdateProcedure::selectedVersion(bool lock) const
{
    // With defer_lock the guard unlocks only if it was locked, so both callers share one path.
    std::unique_lock guard(mutex_, std::defer_lock);
    if (lock)
        guard.lock();
    return selected_;
}

void UpdateProcedure::notifyListener(UpdateProcedureNotifyInterface& listener, int state, int progress)
{
    listener.updateProcedureStateUpdate(this, state, progress);
}

void UpdateProcedure::sendVersionCheck()
{
    releaseRequest();
    // Clearing the candidate first means a failed check leaves none from an earlier run.
    selected_ = SoftwareVersionInfo{};
    sendCheck(HttpRequestType::SoftwareVersionCheck,
              checkRequestBody(version_, platform_, build_, "platformFilter", nlohmann::json::array({platform_})));
}

void UpdateProcedure::evaluateVersionCheck()
{
    // Without a request there is no response to read, and the state stays 2.
    if (!currentRequest())
        return;
    const std::optional<nlohmann::json> list = readCheckResponse(*currentRequest(), "softwareVersions");
    releaseRequest();
    if (!list) {
        setState(UpdateState_CheckUpdateFail);
        return;
    }
    if (list->empty()) {
        logMessage('E', "No updates found!");
        setState(nothingNewerState());
        return;
    }
    const bool plainHttp = plainHttpAllowed();
    SoftwareVersionInfo candidate;
    // The first valid entry ends the loop; otherwise candidate holds the last entry read, so
    // validity is tested again below.
    for (const nlohmann::json& entry : *list) {
        candidate = SoftwareVersionInfo::fromJson(entry);
        if (candidate.isValid(plainHttp))
            break;
    }
    // Only the first valid entry counts: if its platform differs, the check fails even when a
    // later entry would match.
    if (!candidate.isValid(plainHttp) || candidate.platform != platform_) {
        logMessage('E', "Unable to find a software version valid!");
        setState(UpdateState_CheckUpdateFail);
        return;
    }
    if (!isNewerVersion(candidate, version_, build_)) {
        logMessage('E', "Already to the latest version!");
        setState(nothingNewerState());
        return;
    }
    selected_ = std::move(candidate);
    // A download permission given up front skips question 3; step then goes on to state 4 at once.
    setState(downloadPermission_ ? UpdateState_StartDownloadUpdate : UpdateState_WaitForUserToAllowDownloadUpdate);
}

std::string UpdateProcedure::packagePath() const
{
    // An invalid candidate gives "", and so does a missing cache folder through cachedFilePath.
    if (!selected_.isValid(plainHttpAllowed()))
        return {};
    return cachedFilePath(selected_.checksum);
}

void UpdateProcedure::packageReady()
{
    setState(installPermission_ ? UpdateState_StartInstall : UpdateState_WaitForUserToStartInstall);
}

void UpdateProcedure::startDownload()
{
    if (!selected_.isValid(plainHttpAllowed()))
        return;
    // The cache folders are created before the path is derived, so a missing folder does not fail
    // the first download.
    createCacheDirs();
    const std::string path = packagePath();
    if (path.empty()) {
        logMessage('E', "No cache folder for the update package!");
        setState(UpdateState_DownloadUpdateFail);
        return;
    }
    // A cached package with the right digest is used without a transfer; if install permission is
    // set, step goes on to install it.
    if (fileHasDigest(path, selected_.checksum)) {
        packageReady();
        return;
    }
    // A cached file with a wrong digest is deleted so the download writes a fresh one.
    removeIfExists(path);
    sendDownload(HttpRequestType::SoftwareDownload, selected_.fileName, path);
}

void UpdateProcedure::verifyDownload()
{
    // The file decides, not the transfer's result: a failed transfer leaves no file or a wrong one.
    releaseRequest();
    const std::string path = packagePath();
    if (fileHasDigest(path, selected_.checksum)) {
        packageReady();
        return;
    }
    logMessage('E', "The downloaded update package is missing or damaged!");
    // The damaged file is deleted so the next run downloads it again.
    removeIfExists(path);
    setState(UpdateState_DownloadUpdateFail);
}

void UpdateProcedure::install()
{
    const std::string path = packagePath();
    // The package may sit in the cache while question 6 is open, so its digest is checked again
    // right before the launch.
    if (!fileHasDigest(path, selected_.checksum)) {
        logMessage('E', "The update package is missing or damaged!");
        removeIfExists(path);
        setState(UpdateState_DownloadUpdateFail);
        return;
    }
    // State 8 is set before the launcher is called; a failed launch turns it into 11, a successful
    // one into 14.
    setState(UpdateState_Installing);
    if (!launcher_.launch(path)) {
        // Nothing was started: the update failed, whatever the package.
        logMessage('E', "Unable to start the installer!");
        setState(UpdateState_DownloadUpdateFail);
        return;
    }
    setState(UpdateState_InstallerStarted);
}
