/*
 * Runs cloud configuration syncs for the process one at a time. startSync checks sign-in and
 * permission, builds and configures a procedure outside the lock, queues it and starts whatever
 * the queue makes current. Reports come back through configSyncProcedureStateUpdate, which purges
 * finished procedures, forwards the current procedure's reports to subscribers and starts the next
 * one. Shared pointers are copied under the mutex and used after it is released. Procedures the
 * queue lets go are moved into a local Released that outlives the lock, so they are destroyed
 * without the mutex held.
 */
#include "cloud/sync/ConfigSyncManager.h"

#include "cloud/http/AccessTokenProvider.h"
#include "cloud/http/ListenerList.h"
#include "cloud/http/HttpRequestManager.h"
#include "cloud/procedures/ProcedureBase.h"
#include "cloud/sync/ConfigSyncManagerNotifyInterface.h"
#include "cloud/sync/ConfigSyncProcedure.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/ApplicationSettings.h"
#include "common/system/LogManager.h"
#include "platform/files/AtomicFileWriter.h"

ConfigSyncManager& ConfigSyncManager::instance()
{
    // The request manager and the store are built first so that they are destroyed after this
    // manager's procedures.
    HttpRequestManager::instance();
    PreferencesManager::instance();
    static ConfigSyncManager manager(defaultServices());
    return manager;
}

ConfigSyncManager::Services ConfigSyncManager::defaultServices()
{
    Services services;
    // Each call builds a new procedure and looks the singletons up at that moment. settings and
    // preferences stay null, so the constructor falls back to the process instances.
    services.makeProcedure = []() -> std::shared_ptr<ConfigSyncProcedure> {
        return makeProcedure<ConfigSyncProcedure>(HttpRequestManager::instance(), PreferencesManager::instance(),
                                                  platform::systemFileWriter());
    };
    return services;
}

// A null settings or preferences pointer binds the process singleton. The references are bound
// once and never rebound.
ConfigSyncManager::ConfigSyncManager(Services services)
    : services_(std::move(services)),
      settings_(services_.settings != nullptr ? *services_.settings : ApplicationSettings::instance()),
      preferences_(services_.preferences != nullptr ? *services_.preferences : PreferencesManager::instance())
{
}

ConfigSyncManager::~ConfigSyncManager()
{
    ProcedureQueue::Released procedures;
    {
        std::lock_guard lock(mutex_);
        procedures = procedures_.takeAll();
        subscribers_.clear();
    }
    // A procedure someone else still holds must not report to a manager that is gone.
    for (const std::shared_ptr<UpProcedure>& procedure : procedures)
        static_cast<ConfigSyncProcedure&>(*procedure).removeListener(this);
}

void ConfigSyncManager::subscribe(ConfigSyncManagerNotifyInterface* subscriber)
{
    std::lock_guard lock(mutex_);
    addOnce(subscribers_, subscriber);
}

void ConfigSyncManager::unsubscribe(ConfigSyncManagerNotifyInterface* subscriber)
{
    std::lock_guard lock(mutex_);
    removeEvery(subscribers_, subscriber);
}

void ConfigSyncManager::startSync(bool manual)
{
    // The provider is loaded once, so the pointer checked here is the one used even if another
    // thread replaces it meanwhile.
    AccessTokenProvider* const tokens = tokens_.load();
    if (tokens == nullptr || !tokens->isAuthenticated() || !settings_.configSyncPermission()) {
        logMessage('E', "User is not authenticated or auto sync is not allowed");
        return;
    }
    // With no factory, or a factory that yields null, nothing is queued and nothing is logged.
    std::shared_ptr<ConfigSyncProcedure> procedure = services_.makeProcedure ? services_.makeProcedure() : nullptr;
    if (!procedure)
        return;
    // Not started yet: configuring it needs neither the manager's mutex nor any care for reports.
    procedure->setConfigVersion(preferences_.loadedVersion());
    procedure->setPlatform(kPlatform);
    procedure->setSoftwareVersion(settings_.versionString());
    procedure->setManual(manual);
    procedure->setPreferencesSender(sender_.load());
    // The listener is registered before queuing, so the very first report after start reaches the
    // manager.
    procedure->addListener(this);

    ProcedureQueue::Released released; // destroyed once the mutex is released
    std::shared_ptr<ConfigSyncProcedure> next;
    {
        std::lock_guard lock(mutex_);
        procedures_.append(std::move(procedure));
        next = startNextLocked(released);
    }
    // start runs outside the lock because the procedure reports back into
    // configSyncProcedureStateUpdate on this thread, which locks the same non-recursive mutex.
    if (next)
        next->start();
}

void ConfigSyncManager::userResponse(bool answer)
{
    std::shared_ptr<UpProcedure> current;
    std::shared_ptr<ConfigSyncProcedure> sync;
    {
        std::lock_guard lock(mutex_);
        current = procedures_.current();
        sync = currentLocked();
    }
    if (!current || current->getType() != ProcedureType::ConfigSync || !sync)
        return;
    // The state is read without the procedure's mutex. Each userResponseOn method rechecks it
    // under that mutex, so an answer that races a state change is dropped.
    switch (sync->getState()) {
    case SyncUpdateState_WaitForUserToChooseSync:
        sync->userResponseOnSync(answer);
        break;
    case SyncUpdateState_WaitForUserToResponseInvalidDownloadedConfig:
    case SyncUpdateState_WaitForUserToResponseInvalidLocalConfig:
        sync->userResponseOnRepairConfig(answer);
        break;
    case SyncUpdateState_WaitForUserToRespondUpload:
        sync->userResponseOnUpload(answer);
        break;
    case SyncUpdateState_WaitForUserToResponseAllConfigInvalid:
        sync->userResponseOnResetConfig(answer);
        break;
    default:
        break;
    }
}

bool ConfigSyncManager::abortSynchronization()
{
    const std::shared_ptr<ConfigSyncProcedure> sync = currentProcedure();
    return sync && sync->abort();
}

UserConfigModel ConfigSyncManager::getCloudConfig(bool lock)
{
    // Inside a report this thread holds the manager's mutex already.
    const std::shared_ptr<ConfigSyncProcedure> sync = lock ? currentProcedure() : currentLocked();
    const std::shared_ptr<UserConfigModel> record = sync ? sync->getCloudConfig(lock) : nullptr;
    // The record is copied out, so the caller keeps it after the procedure moves on or is
    // released.
    return record ? *record : UserConfigModel();
}

void ConfigSyncManager::configSyncProcedureStateUpdate(ConfigSyncProcedure* procedure, int state, int progress)
{
    ProcedureQueue::Released released; // destroyed once the mutex is released
    std::shared_ptr<ConfigSyncProcedure> next;
    {
        std::lock_guard lock(mutex_);
        procedures_.purgeFinished(procedure, released);
        // Only the current procedure's reports reach subscribers. A replaced procedure that still
        // reports is purged but stays silent.
        if (procedure != nullptr && procedure == currentLocked().get())
            for (ConfigSyncManagerNotifyInterface* subscriber : subscribers_)
                subscriber->configSyncStateUpdate(state, progress);
        // A report that ends the current procedure lets startNext promote the next queued one,
        // which is started below once the lock is gone.
        next = startNextLocked(released);
    }
    if (next)
        next->start();
}

std::size_t ConfigSyncManager::queuedCount() const
{
    std::lock_guard lock(mutex_);
    return procedures_.queuedCount();
}

std::size_t ConfigSyncManager::finishedCount() const
{
    std::lock_guard lock(mutex_);
    return procedures_.finishedCount();
}

std::shared_ptr<ConfigSyncProcedure> ConfigSyncManager::currentProcedure() const
{
    std::lock_guard lock(mutex_);
    return currentLocked();
}

std::shared_ptr<ConfigSyncProcedure> ConfigSyncManager::currentLocked() const
{
    // The manager queues only ConfigSyncProcedure.
    return std::static_pointer_cast<ConfigSyncProcedure>(procedures_.currentOf(ProcedureType::ConfigSync));
}

std::shared_ptr<ConfigSyncProcedure> ConfigSyncManager::startNextLocked(ProcedureQueue::Released& released)
{
    // startNext reports whether it made a procedure current. Only then is that procedure returned
    // for the caller to start.
    return procedures_.startNext(released) ? currentLocked() : nullptr;
}
