/*
 * Runs the update dispatcher. Each check builds a procedure through the injected Services and
 * configures it before anyone else can see it. enqueueAndStart then queues it under the mutex,
 * picks the procedure to start and starts it only after unlocking. Procedure reports arrive
 * through the two StateUpdate overrides and both go through onReport, which releases finished
 * procedures, tells observers only when the sender is the current procedure of its kind, and may
 * start the next queued one. Released procedures are gathered in a list declared before the lock,
 * so they are destroyed after the mutex is unlocked.
 */
#include "cloud/updates/UpdatesManager.h"

#include "cloud/http/HttpRequestManager.h"
#include "cloud/procedures/ProcedureBase.h"
#include "cloud/updates/FirmwareUpgradeProcedure.h"
#include "cloud/updates/UpdateManagerNotifyInterface.h"
#include "cloud/updates/UpdateProcedure.h"
#include "common/system/LogManager.h"
#include "platform/time/Clock.h"
#include "platform/process/InstallerLauncher.h"

#include <chrono>

namespace {

// The installer of the programs: the journal that stands in for the package installer, whose
// lines also go to the log.
platform::InstallerLauncher& defaultInstallerLauncher()
{
    // Never destroyed: a procedure may install while the process ends.
    static auto* const launcher =
        new platform::JournalInstallerLauncher(platform::installerJournalPath(), [](char level, const std::string& text) {
            // The text goes through "%s" so that a '%' inside a journal line is printed rather
            // than read as a format directive.
            logMessage(level, "%s", text.c_str());
        });
    return *launcher;
}

// Hands `answer` to the question `procedure` asks: the download question in state 3, the install
// question in state 6; nothing in any other state.
template <typename Procedure>
void answerQuestion(Procedure& procedure, bool answer)
{
    switch (procedure.getState()) {
    case UpdateState_WaitForUserToAllowDownloadUpdate:
        procedure.setDownloadPermission(answer);
        break;
    case UpdateState_WaitForUserToStartInstall:
        procedure.setInstallPermission(answer);
        break;
    default:
        break;
    }
}

} // namespace

UpdatesManager& UpdatesManager::instance()
{
    // The request manager is built first so that it is destroyed after this manager's procedures.
    HttpRequestManager::instance();
    // A function-local static is built once, on the first call. It is destroyed at exit in reverse
    // order of construction, so it goes before the request manager's instance, which finished
    // building on the line above.
    static UpdatesManager manager(defaultServices());
    return manager;
}

UpdatesManager::Services UpdatesManager::defaultServices()
{
    Services services;
    // Both factories look up the request manager on each call. The check methods return early on a
    // null procedure, so Services injected elsewhere may decline to make one.
    services.makeUpdateProcedure = [](const std::string& version, const std::string& platform,
                                      const std::string& build) -> std::shared_ptr<UpdateProcedure> {
        return makeProcedure<UpdateProcedure>(HttpRequestManager::instance(), version, platform, build,
                                              defaultInstallerLauncher());
    };
    services.makeFirmwareProcedure = []() -> std::shared_ptr<FirmwareUpgradeProcedure> {
        return makeProcedure<FirmwareUpgradeProcedure>(HttpRequestManager::instance());
    };
    return services;
}

// clock_ reads services_.clock rather than the moved-from parameter. This works because services_
// is declared before clock_ and so is initialised first.
UpdatesManager::UpdatesManager(Services services)
    : services_(std::move(services)), clock_(services_.clock != nullptr ? *services_.clock : platform::systemClock())
{
}

UpdatesManager::~UpdatesManager()
{
    ProcedureQueue::Released procedures;
    {
        std::lock_guard lock(mutex_);
        // The procedures are taken out under the mutex, but removeListener is called after the
        // mutex is released, keeping the rule that no procedure is called under it.
        procedures = procedures_.takeAll();
        observers_.clear();
    }
    // A procedure someone else still holds must not report to a manager that is gone.
    for (const std::shared_ptr<UpProcedure>& procedure : procedures) {
        // The casts rely on the queue holding type SoftwareUpdate only as UpdateProcedure and
        // FirmwareUpgrade only as FirmwareUpgradeProcedure; a procedure of any other type is
        // skipped.
        if (procedure->getType() == ProcedureType::SoftwareUpdate)
            static_cast<UpdateProcedure&>(*procedure).removeListener(this);
        else if (procedure->getType() == ProcedureType::FirmwareUpgrade)
            static_cast<FirmwareUpgradeProcedure&>(*procedure).removeListener(this);
    }
}

void UpdatesManager::subscribe(UpdateManagerNotifyInterface* observer)
{
    std::lock_guard lock(mutex_);
    addOnce(observers_, observer);
}

void UpdatesManager::unsubscribe(UpdateManagerNotifyInterface* observer)
{
    std::lock_guard lock(mutex_);
    // Observers are called with this mutex held, so once this returns no report can still be
    // running through a removed observer.
    removeEvery(observers_, observer);
}

void UpdatesManager::checkForSoftwareUpdates(const std::string& version, const std::string& platform,
                                             const std::string& build, bool manual)
{
    // The permissions are copied from the atomics when the procedure is made; later
    // setDownloadPermission or setInstallPermission calls do not reach it.
    std::shared_ptr<UpdateProcedure> procedure = services_.makeUpdateProcedure(version, platform, build);
    if (!procedure)
        return;
    // Not started yet: configuring it needs neither the manager's mutex nor any care for reports.
    procedure->setDownloadPermission(downloadPermission_);
    procedure->setInstallPermission(installPermission_);
    procedure->setManualCheck(manual);
    // The listener is attached before enqueueAndStart, which is the only place the procedure can
    // start, so its first report is not missed.
    procedure->addListener(this);
    // The result is ignored because only firmware checks can be refused or left unreported.
    enqueueAndStart(std::move(procedure));
}

bool UpdatesManager::checkForFirmwareUpdates(const std::string& version, const std::string& platform,
                                             const std::string& build, bool manual,
                                             const std::vector<DeviceFirmwareQuery>& devices)
{
    std::shared_ptr<FirmwareUpgradeProcedure> procedure = services_.makeFirmwareProcedure();
    if (!procedure)
        return false;
    procedure->setManualCheck(manual);
    procedure->addListener(this);
    procedure->setVersion(version);
    procedure->setPlatform(platform);
    procedure->setBuild(build);
    procedure->setDevices(devices);
    return enqueueAndStart(std::move(procedure));
}

bool UpdatesManager::enqueueAndStart(std::shared_ptr<UpProcedure> procedure)
{
    ProcedureQueue::Released released; // destroyed once the mutex is released
    std::shared_ptr<UpProcedure> next;
    bool reported = true;
    {
        std::lock_guard lock(mutex_);
        if (procedure->getType() == ProcedureType::FirmwareUpgrade) {
            const UpProcedure* current = procedures_.current().get();
            // Example: the current procedure is a firmware procedure whose state changed 3 seconds
            // ago. The check is refused and destroyed, and false is returned.
            const bool refused =
                procedures_.holds(ProcedureType::FirmwareUpgrade) || firmwareCheckedRecently(current);
            // Queued behind a firmware procedure, a check is dropped when that one ends: its last
            // state change is then less than 5 seconds old.
            const bool behindFirmware = current != nullptr && current->getType() == ProcedureType::FirmwareUpgrade
                                        && (current->isRunning() || current->isIdle());
            // A check that is not refused but sits behind a running or idle firmware procedure is
            // still queued, yet returns false.
            reported = !refused && !behindFirmware;
            if (refused)
                released.push_back(std::move(procedure)); // destroyed unstarted, nobody is told
        }
        // After a refusal the pointer was moved into released and is null, so nothing is appended.
        if (procedure)
            procedures_.append(std::move(procedure));
        // Called even when nothing was appended, because the queue may now let a waiting procedure
        // run.
        next = startNextLocked(released);
    }
    // Started after unlocking: start reports back on this thread, and onReport would otherwise try
    // to lock the non-recursive mutex again.
    start(next);
    return reported;
}

bool UpdatesManager::abortUpdate()
{
    std::shared_ptr<UpdateProcedure> update;
    {
        std::lock_guard lock(mutex_);
        update = currentUpdateLocked();
    }
    // abort is called outside the mutex. The result is false when there is no current software
    // procedure.
    return update && update->abort();
}

void UpdatesManager::userResponse(bool answer)
{
    std::shared_ptr<UpProcedure> current;
    std::shared_ptr<UpdateProcedure> update;
    std::shared_ptr<FirmwareUpgradeProcedure> firmware;
    {
        std::lock_guard lock(mutex_);
        current = procedures_.current();
        update = currentUpdateLocked();
        firmware = currentFirmwareLocked();
    }
    if (!current)
        return;
    // The overall current procedure decides which kind gets the answer. The current procedure of
    // the other kind may still exist, but it is not asked.
    if (current->getType() == ProcedureType::SoftwareUpdate && update)
        answerQuestion(*update, answer);
    else if (current->getType() == ProcedureType::FirmwareUpgrade && firmware)
        answerQuestion(*firmware, answer);
}

std::vector<DeviceFirmwareInfo> UpdatesManager::getFirmwareUpdates(bool lock)
{
    if (!lock) {
        // Inside a firmware report: this thread holds the manager's mutex already.
        const std::shared_ptr<FirmwareUpgradeProcedure> firmware = currentFirmwareLocked();
        // Passing false keeps the procedure from taking its own mutex, which this reporting thread
        // already holds.
        return firmware ? firmware->getDeviceFirmwares(false) : std::vector<DeviceFirmwareInfo>{};
    }
    std::shared_ptr<FirmwareUpgradeProcedure> firmware;
    {
        std::lock_guard guard(mutex_);
        firmware = currentFirmwareLocked();
    }
    return firmware ? firmware->getDeviceFirmwares(true) : std::vector<DeviceFirmwareInfo>{};
}

UpdatesManager::FirmwareOffer UpdatesManager::getFirmwareOffer(bool lock)
{
    std::shared_ptr<FirmwareUpgradeProcedure> firmware;
    if (lock) {
        std::lock_guard guard(mutex_);
        // The guard lives only in the if block, so the calls on firmware below run without the
        // manager's mutex.
        firmware = currentFirmwareLocked();
    } else {
        firmware = currentFirmwareLocked(); // this thread holds the mutex already
    }
    if (!firmware)
        return {};
    return {firmware->isManualCheck(lock), firmware->getOfferedFirmwares(lock), firmware->queriedDevices(lock)};
}

std::string UpdatesManager::getOfferedSoftwareVersion(bool lock)
{
    std::shared_ptr<UpdateProcedure> update;
    if (lock) {
        std::lock_guard guard(mutex_);
        update = currentUpdateLocked();
    } else {
        update = currentUpdateLocked();
    }
    return update ? update->selectedVersion(lock).version : std::string();
}

std::shared_ptr<UpdateProcedure> UpdatesManager::currentUpdateProcedure() const
{
    std::lock_guard lock(mutex_);
    return currentUpdateLocked();
}

void UpdatesManager::updateProcedureStateUpdate(UpdateProcedure* procedure, int state, int progress)
{
    // The lambda captures state and progress by reference. This is safe because onReport calls
    // tell before returning.
    onReport(procedure, ProcedureType::SoftwareUpdate,
             [&](UpdateManagerNotifyInterface& observer) { observer.updateStateUpdate(state, progress); });
}

void UpdatesManager::firmwareUpgradeProcedureStateUpdate(FirmwareUpgradeProcedure* procedure, int state, int progress)
{
    onReport(procedure, ProcedureType::FirmwareUpgrade,
             [&](UpdateManagerNotifyInterface& observer) { observer.firmwareUpgradeStateUpdate(state, progress); });
}

void UpdatesManager::onReport(const UpProcedure* procedure, ProcedureType kind,
                              const std::function<void(UpdateManagerNotifyInterface&)>& tell)
{
    ProcedureQueue::Released released; // destroyed once the mutex is released
    std::shared_ptr<UpProcedure> next;
    {
        std::lock_guard lock(mutex_);
        // The reporting procedure is passed in so it is not released while its report is still
        // running.
        procedures_.purgeFinished(procedure, released);
        // Reports from a procedure that has been replaced as current of its kind reach no
        // observer.
        const bool current = procedure != nullptr && procedure == procedures_.currentOf(kind).get();
        if (current)
            for (UpdateManagerNotifyInterface* observer : observers_)
                tell(*observer);
        // Any software procedure's report may let the queue move on; a firmware procedure's only
        // while it is the current one.
        if (current || kind == ProcedureType::SoftwareUpdate)
            next = startNextLocked(released);
    }
    start(next);
}

std::size_t UpdatesManager::queuedCount() const
{
    std::lock_guard lock(mutex_);
    return procedures_.queuedCount();
}

std::size_t UpdatesManager::finishedCount() const
{
    std::lock_guard lock(mutex_);
    return procedures_.finishedCount();
}

// static_pointer_cast does no check, so queuing any other class under these types would break
// these casts.
std::shared_ptr<UpdateProcedure> UpdatesManager::currentUpdateLocked() const
{
    // The manager queues procedures of type 0 only as UpdateProcedure, and of type 1 only as
    // FirmwareUpgradeProcedure.
    return std::static_pointer_cast<UpdateProcedure>(procedures_.currentOf(ProcedureType::SoftwareUpdate));
}

std::shared_ptr<FirmwareUpgradeProcedure> UpdatesManager::currentFirmwareLocked() const
{
    return std::static_pointer_cast<FirmwareUpgradeProcedure>(procedures_.currentOf(ProcedureType::FirmwareUpgrade));
}

bool UpdatesManager::firmwareCheckedRecently(const UpProcedure* current) const
{
    if (current == nullptr || current->getType() != ProcedureType::FirmwareUpgrade)
        return false;
    // Example: now is 1000 s and the state time is 996 s, so 4 < 5 and the check counts as recent;
    // at 995 s the difference is 5 and it does not.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(clock_.now().time_since_epoch()).count();
    return now - current->getStateTime() < kFirmwareCheckSpacingSeconds;
}

std::shared_ptr<UpProcedure> UpdatesManager::startNextLocked(ProcedureQueue::Released& released)
{
    // The predicate makes startNext drop a firmware check that reaches the front while the
    // 5-second rule holds.
    const bool started = procedures_.startNext(released, [this](const UpProcedure& front, const UpProcedure* current) {
        return front.getType() == ProcedureType::FirmwareUpgrade && firmwareCheckedRecently(current);
    });
    // Null when nothing started, so start() then does nothing.
    return started ? procedures_.current() : nullptr;
}

void UpdatesManager::start(const std::shared_ptr<UpProcedure>& next)
{
    if (next)
        next->start();
}
