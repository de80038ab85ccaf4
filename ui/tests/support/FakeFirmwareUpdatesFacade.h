#pragma once
// Updates facade for tests: records every firmware check (from any thread), keeps the observers,
// returns the firmware a test set, and reports a firmware procedure state to the observers as the
// updates manager would. A check reads as one line, e.g. "auto 3.3.0 Win 116 3021=1.2 2105=/stale"
// (the product id in hexadecimal, "=" and the version, "/stale" when flagged).

#include "ui/devices/FirmwareUpdatesFacade.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FakeFirmwareUpdatesFacade final : public FirmwareUpdatesFacade {
public:
    struct Check {
        std::string version, platform, build;
        bool manual = false;
        std::vector<DeviceFirmwareQuery> devices;

        // "3021=1.2 2105=/stale"
        std::string queries() const
        {
            std::string out;
            for (const DeviceFirmwareQuery& q : devices)
                out += (out.empty() ? "" : " ") + query(q);
            return out;
        }
        std::string line() const
        {
            return std::string(manual ? "manual " : "auto ") + version + " " + platform + " " + build + " " + queries();
        }
    };

    // Called with each check as it is made, on the caller's thread.
    std::function<void(const Check&)> onCheck;
    // What getFirmwareUpdates returns, and the lock flag of every call.
    std::vector<DeviceFirmwareInfo> firmware;
    std::vector<bool> locks;
    // What every check becomes; whether the procedure reporting is a check the user asked for (by
    // default: whether the last check was).
    CheckStart checkStart = CheckStart::Reported;
    std::optional<bool> manualReports;

    CheckStart checkForFirmwareUpdates(const std::string& version, const std::string& platform, const std::string& build,
                                       bool manual, const std::vector<DeviceFirmwareQuery>& devices) override
    {
        const Check check {version, platform, build, manual, devices};
        {
            std::lock_guard lock(mutex_);
            checks_.push_back(check);
        }
        if (onCheck)
            onCheck(check);
        return checkStart;
    }
    bool currentFirmwareCheckIsManual(bool) override
    {
        if (manualReports)
            return *manualReports;
        std::lock_guard lock(mutex_);
        return !checks_.empty() && checks_.back().manual;
    }
    void subscribe(UpdateManagerNotifyInterface* observer) override
    {
        std::lock_guard lock(mutex_);
        if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
            observers_.push_back(observer);
    }
    void unsubscribe(UpdateManagerNotifyInterface* observer) override
    {
        std::lock_guard lock(mutex_);
        observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
    }
    std::vector<DeviceFirmwareInfo> getFirmwareUpdates(bool lock) override
    {
        locks.push_back(lock);
        return firmware;
    }

    // A firmware procedure's report, to every observer.
    void reportFirmwareState(int state, int progress = 0)
    {
        for (UpdateManagerNotifyInterface* o : observers())
            o->firmwareUpgradeStateUpdate(state, progress);
    }
    std::vector<Check> checks() const
    {
        std::lock_guard lock(mutex_);
        return checks_;
    }
    std::vector<UpdateManagerNotifyInterface*> observers() const
    {
        std::lock_guard lock(mutex_);
        return observers_;
    }
    static std::string query(const DeviceFirmwareQuery& q)
    {
        char pid[16];
        std::snprintf(pid, sizeof pid, "%04X", static_cast<unsigned>(q.pid));
        return pid + ("=" + q.currentFirmwareVersion) + (q.stale ? "/stale" : "");
    }

private:
    mutable std::mutex mutex_;
    std::vector<Check> checks_;
    std::vector<UpdateManagerNotifyInterface*> observers_;
};
