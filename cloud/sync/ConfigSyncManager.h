#pragma once
// The process-wide entry point of the cloud configuration sync in the configuration program.
//
// startSync queues a sync procedure when a user is signed in and the settings permit syncing
// (also for a sync the user asks for); the procedures run one at a time (ProcedureQueue, the
// updates manager's queue, with one kind). The procedure made current last stays current, so that
// the user's answers, an abort and the cloud record reach it, until the next one replaces it; a
// replaced procedure is let go once no report is under way in it. Every state and progress
// report of the current procedure goes to the subscribers.
//
// The signed-in state comes from an AccessTokenProvider (the authentication manager), and applied
// preferences go to the executive through a PreferencesSender (the program's IPC manager); both
// are set by the program and may be replaced at any time.
//
// Threads: startSync, answers, the abort, the cloud record and subscriptions come from the
// interface thread; reports come on whatever thread advanced the procedure. The manager's mutex
// guards the queue and the subscribers; subscribers are called with it (and the reporting
// procedure's mutex) held. A procedure is never started or called under the manager's mutex, as
// it reports back into the manager on the same thread: callers copy its shared pointer under the
// mutex and use it after releasing it. Lock order: a procedure's mutex, then the manager's.

#include "cloud/procedures/ProcedureNotifyInterfaces.h"
#include "cloud/sync/UserConfigModel.h"
#include "cloud/updates/ProcedureQueue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class AccessTokenProvider;
class ApplicationSettings;
class ConfigSyncManagerNotifyInterface;
class ConfigSyncProcedure;
class PreferencesManager;
class PreferencesSender;

class ConfigSyncManager final : public ConfigSyncProcedureNotifyInterface {
public:
    // The platform text every sync sends.
    static constexpr const char* kPlatform = "Win";

    // What the manager makes its procedures with and reads before each sync; null ones are the
    // process's own.
    struct Services {
        std::function<std::shared_ptr<ConfigSyncProcedure>()> makeProcedure;
        ApplicationSettings* settings = nullptr;   // the sync permission and the software version
        PreferencesManager* preferences = nullptr; // the loaded document's version
    };

    // The process's manager: procedures on the process's request manager, preference store and
    // file writer. Created on first use, destroyed at exit.
    static ConfigSyncManager& instance();
    // The services of instance().
    static Services defaultServices();

    explicit ConfigSyncManager(Services services);
    ~ConfigSyncManager() override;
    ConfigSyncManager(const ConfigSyncManager&) = delete;
    ConfigSyncManager& operator=(const ConfigSyncManager&) = delete;

    // Whether a user is signed in; nobody is while none is set. The provider must outlive its use.
    void setAccessTokenProvider(AccessTokenProvider* tokens) { tokens_ = tokens; }
    // Where the procedures created from now on send applied preferences; none while null.
    void setPreferencesSender(PreferencesSender* sender) { sender_ = sender; }

    // Adds `subscriber` unless it is null or listed. Not from inside a report.
    void subscribe(ConfigSyncManagerNotifyInterface* subscriber);
    // Removes `subscriber`; once this returns it is never called again. Not from inside a report.
    void unsubscribe(ConfigSyncManagerNotifyInterface* subscriber);

    // Queues one more sync and starts it when nothing else runs; `manual` tells whether the user
    // asked for it. Not signed in, or syncing not permitted: logs "User is not authenticated or
    // auto sync is not allowed" and does nothing.
    void startSync(bool manual);
    // The user's answer to the question the current sync procedure asks; nothing in any other
    // state or without a current procedure.
    void userResponse(bool answer);
    // Aborts the current sync procedure, if any, while it runs; true when it stopped one.
    bool abortSynchronization();
    // A copy of the current procedure's cloud record; the default record (id -1, configVersion -1,
    // empty texts) without a current procedure or a valid record. With `lock` false neither the
    // manager's nor the procedure's mutex is taken: only for a subscriber inside a report, whose
    // thread holds both.
    UserConfigModel getCloudConfig(bool lock);

    // The procedures' reports.
    void configSyncProcedureStateUpdate(ConfigSyncProcedure* procedure, int state, int progress) override;

    // What waits and what was replaced, for diagnostics and tests.
    std::size_t queuedCount() const;
    std::size_t finishedCount() const;
    // The current sync procedure; null before the first sync.
    std::shared_ptr<ConfigSyncProcedure> currentProcedure() const;

private:
    // With the mutex held.
    std::shared_ptr<ConfigSyncProcedure> currentLocked() const;
    // startNext; the procedure to start once the mutex is released, null for none.
    std::shared_ptr<ConfigSyncProcedure> startNextLocked(ProcedureQueue::Released& released);

    const Services services_;
    ApplicationSettings& settings_;
    PreferencesManager& preferences_;
    std::atomic<AccessTokenProvider*> tokens_{nullptr};
    std::atomic<PreferencesSender*> sender_{nullptr};

    mutable std::mutex mutex_;
    ProcedureQueue procedures_;
    std::vector<ConfigSyncManagerNotifyInterface*> subscribers_;
};
