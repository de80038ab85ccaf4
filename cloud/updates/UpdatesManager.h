#pragma once
// The process-wide dispatcher of the software update and firmware upgrade procedures.
//
// It queues the checks asked for, runs one procedure at a time (ProcedureQueue), keeps the last
// procedure of each kind current so that answers, an abort and the firmware results reach it,
// forwards the current procedures' state and progress reports to its observers, and lets go of
// replaced procedures once no report is under way in them. It holds the download and install
// permissions new software update procedures start with.
//
// A firmware check is refused while another one waits in the queue, or while the current
// procedure is a firmware procedure whose last state change is less than 5 seconds old (the
// devices manager asks again as devices connect); a queued firmware check reaching the front
// under that condition is dropped, and the next queued check is looked at at once.
//
// Threads: checks, answers, the abort and subscriptions come from the interface thread; reports
// come on whatever thread advanced a procedure. The manager's mutex guards the queue, the current
// procedures and the observers; observers are called with it (and the reporting procedure's
// mutex) held. A procedure is never started or called under the manager's mutex, as it reports
// back into the manager on the same thread: callers copy its shared pointer under the mutex and
// use it after releasing it. Lock order: a procedure's mutex, then the manager's.

#include "cloud/procedures/ProcedureNotifyInterfaces.h"
#include "cloud/updates/DeviceFirmware.h"
#include "cloud/updates/ProcedureQueue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FirmwareUpgradeProcedure;
class UpdateManagerNotifyInterface;
class UpdateProcedure;

namespace platform {
class Clock;
} // namespace platform

class UpdatesManager final : public UpdateProcedureNotifyInterface, public FirmwareUpgradeNotifyInterface {
public:
    // How the manager makes its procedures and reads the time of the 5-second rule.
    struct Services {
        // A software update procedure for the running program's version, platform and build.
        std::function<std::shared_ptr<UpdateProcedure>(const std::string& version, const std::string& platform,
                                                       const std::string& build)>
            makeUpdateProcedure;
        std::function<std::shared_ptr<FirmwareUpgradeProcedure>()> makeFirmwareProcedure;
        // The clock the procedures stamp their state changes with; the system clock when null.
        platform::Clock* clock = nullptr;
    };
    // The firmware rule's interval.
    static constexpr std::int64_t kFirmwareCheckSpacingSeconds = 5;

    // The process's manager: procedures on the process's request manager, installer launcher and
    // the system clock. Created on first use, destroyed at exit.
    static UpdatesManager& instance();
    // The services of instance().
    static Services defaultServices();

    explicit UpdatesManager(Services services);
    ~UpdatesManager() override;
    UpdatesManager(const UpdatesManager&) = delete;
    UpdatesManager& operator=(const UpdatesManager&) = delete;

    // Adds `observer` unless it is null or listed. Not from inside a report.
    void subscribe(UpdateManagerNotifyInterface* observer);
    // Removes `observer`; once this returns it is never called again. Not from inside a report.
    void unsubscribe(UpdateManagerNotifyInterface* observer);

    // The permissions later software update procedures start with (false at first).
    void setDownloadPermission(bool allowed) { downloadPermission_ = allowed; }
    void setInstallPermission(bool allowed) { installPermission_ = allowed; }

    // Queues a software update check (never refused) and starts it when nothing else runs.
    void checkForSoftwareUpdates(const std::string& version, const std::string& platform, const std::string& build,
                                 bool manual);
    // Queues a firmware check for `devices` unless the firmware rule refuses it, and starts it when
    // nothing else runs. True when its states will be reported: false when it was refused or
    // waits behind a running firmware procedure, whose end drops it (nobody is told of either).
    bool checkForFirmwareUpdates(const std::string& version, const std::string& platform, const std::string& build,
                                 bool manual, const std::vector<DeviceFirmwareQuery>& devices);

    // Aborts the current software update procedure, if any, while it runs; true when it stopped one.
    bool abortUpdate();
    // The user's answer to the question the current procedure asks (the download question in
    // state 3, the install question in state 6); dropped in any other state. The manager's own
    // permissions do not change.
    void userResponse(bool answer);

    // The downloaded entries of the current firmware procedure; empty without one. With `lock`
    // false neither the manager's nor the procedure's mutex is taken: only for an observer inside
    // a firmware report, whose thread holds both.
    std::vector<DeviceFirmwareInfo> getFirmwareUpdates(bool lock);

    // What the current firmware procedure's questions are about: the entries it found newer than
    // the queried devices' firmware (downloaded ones included), whether the user asked for the
    // check, and the devices it queried. Empty without a firmware procedure. The same rule for
    // `lock` as for getFirmwareUpdates.
    struct FirmwareOffer {
        bool manual = false;
        std::vector<DeviceFirmwareInfo> firmware;
        std::vector<DeviceFirmwareQuery> devices;
    };
    FirmwareOffer getFirmwareOffer(bool lock);
    // The version text the current software update procedure chose; empty without one. With
    // `lock` false, only for an observer inside a software report.
    std::string getOfferedSoftwareVersion(bool lock);

    // The current software update procedure (null before the first check), for a caller that
    // watches its state (the executive).
    std::shared_ptr<UpdateProcedure> currentUpdateProcedure() const;

    // The procedures' reports.
    void updateProcedureStateUpdate(UpdateProcedure* procedure, int state, int progress) override;
    void firmwareUpgradeProcedureStateUpdate(FirmwareUpgradeProcedure* procedure, int state, int progress) override;

    // What waits and what was replaced, for diagnostics and tests.
    std::size_t queuedCount() const;
    std::size_t finishedCount() const;

private:
    // With the mutex held.
    std::shared_ptr<UpdateProcedure> currentUpdateLocked() const;
    std::shared_ptr<FirmwareUpgradeProcedure> currentFirmwareLocked() const;
    // Whether the current procedure is a firmware procedure that changed state less than 5
    // seconds ago.
    bool firmwareCheckedRecently(const UpProcedure* current) const;
    // startNext; the procedure to start after unlocking, null for none.
    std::shared_ptr<UpProcedure> startNextLocked(ProcedureQueue::Released& released);
    // Queues a new, configured procedure unless the firmware rule refuses it, and starts the next
    // queued procedure when that may run. Whether the new one's states will be reported.
    bool enqueueAndStart(std::shared_ptr<UpProcedure> procedure);
    // A report of `procedure` of `kind`: lets go of finished procedures no longer in use, has
    // `tell` call every observer when the procedure is the current one of its kind, and starts
    // the next queued procedure when that may run.
    void onReport(const UpProcedure* procedure, ProcedureType kind,
                  const std::function<void(UpdateManagerNotifyInterface&)>& tell);
    // Starts `next` unless it is null; called once the mutex is released.
    static void start(const std::shared_ptr<UpProcedure>& next);

    const Services services_;
    platform::Clock& clock_;
    std::atomic<bool> downloadPermission_{false};
    std::atomic<bool> installPermission_{false};

    mutable std::mutex mutex_;
    ProcedureQueue procedures_;
    std::vector<UpdateManagerNotifyInterface*> observers_;
};
