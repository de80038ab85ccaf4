#include "cloud/updates/FirmwareUpgradeProcedure.h"

#include "cloud/updates/UpdateSupport.h"
#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "common/util/Utilities.h"

#include <cstdint>

namespace {

// Reads the number member `key` into `out`. A missing member or one of another type leaves `out`
// as it is (true); a number that does not fit 32 bits (int32OfNumber) leaves it too but makes the
// entry unusable (false).
bool readInt32(const nlohmann::json& entry, const char* key, std::int32_t& out)
{
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number())
        return true;
    const std::optional<std::int32_t> value = int32OfNumber(*it);
    if (!value)
        return false;
    out = *value;
    return true;
}

// An element of "deviceFirmwares" when it is a usable entry: version, file name, release date
// and hash present, the hash 32 hexadecimal digits, the file name a URL files may be downloaded
// from, a build number of 0 or more and a product id above 0.
std::optional<DeviceFirmwareInfo> readEntry(const nlohmann::json& element, bool plainHttpAllowed)
{
    if (!element.is_object())
        return std::nullopt;
    DeviceFirmwareInfo info;
    info.version = textMember(element, "version");
    info.fileName = textMember(element, "fileName");
    info.releaseDate = textMember(element, "releaseDate");
    info.hash = textMember(element, "hash");
    const bool numbersRead = readInt32(element, "buildNo", info.buildNo) && readInt32(element, "pid", info.pid);
    if (!numbersRead || info.version.empty() || info.fileName.empty() || info.releaseDate.empty()
        || !isMd5Text(info.hash) || !isPermittedDownloadUrl(info.fileName, plainHttpAllowed) || info.buildNo < 0
        || info.pid <= 0)
        return std::nullopt;
    return info;
}

// Whether a queried device of the entry's product already runs the entry's version or a newer one.
bool someDeviceHasIt(const DeviceFirmwareInfo& entry, const std::vector<DeviceFirmwareQuery>& devices)
{
    for (const DeviceFirmwareQuery& device : devices) {
        if (device.pid == entry.pid && !device.currentFirmwareVersion.empty()
            && compareVersions(entry.version, device.currentFirmwareVersion) <= 0)
            return true;
    }
    return false;
}

} // namespace

FirmwareUpgradeProcedure::FirmwareUpgradeProcedure(HttpRequestManager& requests, platform::Clock* clock)
    : UpdateProcedureBase(ProcedureType::FirmwareUpgrade, requests, clock)
{
}

void FirmwareUpgradeProcedure::setVersion(std::string version)
{
    std::lock_guard lock(mutex_);
    version_ = std::move(version);
}

void FirmwareUpgradeProcedure::setPlatform(std::string platform)
{
    std::lock_guard lock(mutex_);
    platform_ = std::move(platform);
}

void FirmwareUpgradeProcedure::setBuild(std::string build)
{
    std::lock_guard lock(mutex_);
    build_ = std::move(build);
}

void FirmwareUpgradeProcedure::setDevices(std::vector<DeviceFirmwareQuery> devices)
{
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
}

std::vector<DeviceFirmwareInfo> FirmwareUpgradeProcedure::getDeviceFirmwares(bool lock) const
{
    std::unique_lock guard(mutex_, std::defer_lock);
    if (lock)
        guard.lock();
    std::vector<DeviceFirmwareInfo> downloaded;
    for (const DeviceFirmwareInfo& entry : firmwares_)
        if (entry.downloaded)
            downloaded.push_back(entry);
    return downloaded;
}

std::vector<DeviceFirmwareQuery> FirmwareUpgradeProcedure::queriedDevices(bool lock) const
{
    std::unique_lock guard(mutex_, std::defer_lock);
    if (lock)
        guard.lock();
    return devices_;
}

std::vector<DeviceFirmwareInfo> FirmwareUpgradeProcedure::getOfferedFirmwares(bool lock) const
{
    std::unique_lock guard(mutex_, std::defer_lock);
    if (lock)
        guard.lock();
    // An entry stays `newer` until its file is fetched, and is `downloaded` from then on; one that
    // no queried device needed is neither.
    std::vector<DeviceFirmwareInfo> offered;
    for (const DeviceFirmwareInfo& entry : firmwares_)
        if (entry.newer || entry.downloaded)
            offered.push_back(entry);
    return offered;
}

void FirmwareUpgradeProcedure::notifyListener(FirmwareUpgradeNotifyInterface& listener, int state, int progress)
{
    listener.firmwareUpgradeProcedureStateUpdate(this, state, progress);
}

void FirmwareUpgradeProcedure::sendVersionCheck()
{
    releaseRequest();
    firmwares_.clear();
    cursor_.reset();
    nlohmann::json devices = nlohmann::json::array();
    for (const DeviceFirmwareQuery& device : devices_)
        devices.push_back({{"pid", device.pid}, {"currentFirmwareVersion", device.currentFirmwareVersion}});
    sendCheck(HttpRequestType::FirmwareVersionCheck,
              checkRequestBody(version_, platform_, build_, "filterDevicesPid", std::move(devices)));
}

void FirmwareUpgradeProcedure::evaluateVersionCheck()
{
    if (!currentRequest())
        return;
    const std::optional<nlohmann::json> list = readCheckResponse(*currentRequest(), "deviceFirmwares");
    releaseRequest();
    if (!list) {
        setState(FirmUpdateState_CheckUpdateFail);
        return;
    }
    if (list->empty()) {
        logMessage('E', "Response data error!");
        setState(FirmUpdateState_CheckUpdateFail);
        return;
    }
    const bool plainHttp = plainHttpAllowed();
    for (const nlohmann::json& element : *list)
        if (std::optional<DeviceFirmwareInfo> entry = readEntry(element, plainHttp))
            firmwares_.push_back(std::move(*entry));
    if (firmwares_.empty()) {
        logMessage('E', "Unable to find a software version valid!");
        setState(FirmUpdateState_CheckUpdateFail);
        return;
    }

    bool anyNewer = false;
    for (DeviceFirmwareInfo& entry : firmwares_) {
        entry.newer = !someDeviceHasIt(entry, devices_);
        anyNewer = anyNewer || entry.newer;
    }
    if (!anyNewer) {
        logMessage('E', "Already to the latest version!");
        setState(nothingNewerState());
        return;
    }
    // Files fetched by an earlier run that are still right need no download.
    bool anyToFetch = false;
    for (DeviceFirmwareInfo& entry : firmwares_) {
        if (!entry.newer)
            continue;
        const std::string path = cachedFilePath(entry.hash);
        if (fileHasDigest(path, entry.hash)) {
            entry.newer = false;
            markDownloaded(entry, path);
        } else {
            removeIfExists(path);
            anyToFetch = true;
        }
    }
    // With every file already in the cache there is nothing to ask a download for: what is left
    // is the install question.
    setState(downloadPermission_ || !anyToFetch ? FirmUpdateState_StartDownloadUpdate
                                                : FirmUpdateState_WaitForUserToAllowDownloadUpdate);
}

void FirmwareUpgradeProcedure::markDownloaded(DeviceFirmwareInfo& entry, const std::string& path)
{
    entry.downloaded = true;
    entry.localPath = path;
}

void FirmwareUpgradeProcedure::startDownload()
{
    cursor_.reset();
    if (!firmwares_.empty())
        createCacheDirs();
    for (std::size_t i = 0; i < firmwares_.size(); ++i) {
        DeviceFirmwareInfo& entry = firmwares_[i];
        if (!entry.newer)
            continue;
        entry.newer = false;
        const std::string path = cachedFilePath(entry.hash);
        if (path.empty()) {
            logMessage('E', "No cache folder for the firmware files!");
            setState(FirmUpdateState_DownloadUpdateFail);
            return;
        }
        if (fileHasDigest(path, entry.hash)) {
            markDownloaded(entry, path);
            continue;
        }
        removeIfExists(path);
        cursor_ = i;
        sendDownload(HttpRequestType::FirmwareDownload, entry.fileName, path);
        return;
    }
    setState(firmwares_.empty() ? FirmUpdateState_ReadyToFlash : FirmUpdateState_WaitForUserToStartInstall);
}

void FirmwareUpgradeProcedure::verifyDownload()
{
    releaseRequest();
    if (!cursor_) {
        setState(FirmUpdateState_StartDownloadUpdate);
        return;
    }
    DeviceFirmwareInfo& entry = firmwares_[*cursor_];
    const std::string path = cachedFilePath(entry.hash);
    if (fileHasDigest(path, entry.hash)) {
        markDownloaded(entry, path);
        setState(FirmUpdateState_StartDownloadUpdate);
        return;
    }
    logMessage('E', "The downloaded firmware file is missing or damaged!");
    removeIfExists(path);
    setState(FirmUpdateState_DownloadUpdateFail);
}

void FirmwareUpgradeProcedure::install()
{
    setState(FirmUpdateState_ReadyToFlash);
}
