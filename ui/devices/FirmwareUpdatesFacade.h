#pragma once
// What the configuration program's devices ask of the updates manager: firmware checks, the
// observer list, and the firmware that the current firmware procedure found and downloaded. The
// application manager hands out one: the updates manager itself, or, without cloud services, one
// that skips every call.

#include "cloud/updates/DeviceFirmware.h"
#include "cloud/updates/UpdateManagerNotifyInterface.h"
#include "cloud/updates/UpdatesManager.h"

#include <string>
#include <vector>

class FirmwareUpdatesFacade {
public:
    // What became of a check.
    enum class CheckStart {
        Reported,    // queued: its states will be reported
        Busy,        // refused, or to be dropped: another firmware check runs or has just ended
        Unavailable, // no update service
    };

    virtual ~FirmwareUpdatesFacade() = default;

    // Queues a firmware check of `devices` for the program's version ("3.3.0"), platform ("Win")
    // and build ("116"); `manual` tells whether the user asked for it. The observers hear of it
    // only when it is Reported.
    virtual CheckStart checkForFirmwareUpdates(const std::string& version, const std::string& platform,
                                               const std::string& build, bool manual,
                                               const std::vector<DeviceFirmwareQuery>& devices) = 0;
    // Whether the current firmware procedure is a check the user asked for. The same rule for
    // `lock` as for getFirmwareUpdates.
    virtual bool currentFirmwareCheckIsManual(bool lock) = 0;
    // Adds an observer once (null is ignored); it is told of every report from then on.
    virtual void subscribe(UpdateManagerNotifyInterface* observer) = 0;
    // Removes an observer; once this returns it is not called any more.
    virtual void unsubscribe(UpdateManagerNotifyInterface* observer) = 0;
    // The downloaded firmware of the current firmware procedure; empty when there is none. An
    // observer asking from inside its report passes false: the reporting thread holds the locks.
    virtual std::vector<DeviceFirmwareInfo> getFirmwareUpdates(bool lock) = 0;
};

// No cloud service in this build: no check starts and no firmware is ever found.
class NullFirmwareUpdatesFacade final : public FirmwareUpdatesFacade {
public:
    CheckStart checkForFirmwareUpdates(const std::string&, const std::string&, const std::string&, bool,
                                       const std::vector<DeviceFirmwareQuery>&) override
    {
        return CheckStart::Unavailable;
    }
    bool currentFirmwareCheckIsManual(bool) override { return false; }
    void subscribe(UpdateManagerNotifyInterface*) override {}
    void unsubscribe(UpdateManagerNotifyInterface*) override {}
    std::vector<DeviceFirmwareInfo> getFirmwareUpdates(bool) override { return {}; }
};

// The updates manager's own.
class UpdatesManagerFirmwareUpdates final : public FirmwareUpdatesFacade {
public:
    explicit UpdatesManagerFirmwareUpdates(UpdatesManager& updates) : updates_(updates) {}

    CheckStart checkForFirmwareUpdates(const std::string& version, const std::string& platform, const std::string& build,
                                       bool manual, const std::vector<DeviceFirmwareQuery>& devices) override
    {
        return updates_.checkForFirmwareUpdates(version, platform, build, manual, devices) ? CheckStart::Reported
                                                                                          : CheckStart::Busy;
    }
    bool currentFirmwareCheckIsManual(bool lock) override { return updates_.getFirmwareOffer(lock).manual; }
    void subscribe(UpdateManagerNotifyInterface* observer) override { updates_.subscribe(observer); }
    void unsubscribe(UpdateManagerNotifyInterface* observer) override { updates_.unsubscribe(observer); }
    std::vector<DeviceFirmwareInfo> getFirmwareUpdates(bool lock) override { return updates_.getFirmwareUpdates(lock); }

private:
    UpdatesManager& updates_;
};
