#pragma once
// The firmware upgrade procedure (procedure type 1): asks the web service which firmware exists
// for the connected devices, marks the entries newer than each device's firmware, and downloads
// those files one after the other into the cache folder, each verified by its MD5 digest. It
// asks before downloading (unless permitted, or every file is in the cache already) and before
// the installation; it flashes nothing: the interface flashes the files it reads through
// getDeviceFirmwares. States:
// FirmUpdateState (UpdateStates.h); there is no abort.
//
// The request is a POST to "/api/firmware-versions" with the compact JSON object
// {"currentBuildNo", "currentPlatform", "currentVersion", "filterDevicesPid": [{"currentFirmwareVersion",
// "pid"} per device]} and a zero byte after it. The response is {"result": "success",
// "deviceFirmwares": [entries]}; every valid entry counts.
//
// An entry is newer unless a queried device of its product runs a version at least as new (the
// dot-separated parts compared as numbers: 1.10 is newer than 1.9; a device without a version
// is older than anything). A firmware file is the cache file named by the entry's hash text;
// files already there with the right digest are not downloaded again, others are replaced. A
// wrong digest after a download ends the procedure in 11; the files verified before it stay in
// the cache for the next run.

#include "cloud/procedures/ProcedureNotifyInterfaces.h"
#include "cloud/updates/DeviceFirmware.h"
#include "cloud/updates/UpdateProcedureBase.h"

#include <optional>
#include <string>
#include <vector>

class FirmwareUpgradeProcedure : public UpdateProcedureBase<FirmwareUpgradeNotifyInterface> {
public:
    // `clock` stamps the state changes (the system clock when null).
    explicit FirmwareUpgradeProcedure(HttpRequestManager& requests, platform::Clock* clock = nullptr);

    // The running program's texts, set before the start.
    void setVersion(std::string version);
    void setPlatform(std::string platform);
    void setBuild(std::string build);
    // The connected devices the check is about, set before the start.
    void setDevices(std::vector<DeviceFirmwareQuery> devices);

    // Copies of the entries whose files are downloaded and verified, in the service's order.
    // With `lock` false the procedure's mutex is not taken: only for a caller inside a report of
    // this procedure, whose thread holds it already.
    std::vector<DeviceFirmwareInfo> getDeviceFirmwares(bool lock) const;
    // Copies of the entries the last check found newer than the queried devices' firmware, whether
    // their files are downloaded yet or not: what the download question is about. The same rule
    // for `lock`.
    std::vector<DeviceFirmwareInfo> getOfferedFirmwares(bool lock) const;
    // The devices the check is about, as setDevices gave them. The same rule for `lock`.
    std::vector<DeviceFirmwareQuery> queriedDevices(bool lock) const;

protected:
    void notifyListener(FirmwareUpgradeNotifyInterface& listener, int state, int progress) override;

private:
    void sendVersionCheck() override;
    void evaluateVersionCheck() override;
    // Downloads the next newer entry's file; 6 once none is left.
    void startDownload() override;
    void verifyDownload() override;
    // Nothing to install here: the interface flashes the files; 14.
    void install() override;
    // Marks `entry` downloaded from its verified file `path`.
    static void markDownloaded(DeviceFirmwareInfo& entry, const std::string& path);

    // Guarded by the mutex.
    std::vector<DeviceFirmwareQuery> devices_;
    std::vector<DeviceFirmwareInfo> firmwares_;
    std::optional<std::size_t> cursor_; // the entry being downloaded
};
