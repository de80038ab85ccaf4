#pragma once
// The preferences store: the whole user configuration (device settings, button actions, macros and
// program contexts) of one process, with its data lock and its subscribers.

#include "common/ActionPreference.h"
#include "common/ApplicationContextConfiguration.h"
#include "common/MacroGroupPreference.h"
#include "common/MacroPreference.h"
#include "common/PreferencesUpdateSubscriber.h"
#include "common/SettingPreference.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class PreferencesManager {
public:
    // The process-wide store, created on first use.
    static PreferencesManager& instance();

    // The store that the records consult for contexts and macros by name: the store running an
    // operation on this thread (so a store made for a test resolves against itself), otherwise
    // instance().
    static const PreferencesManager& current();

    // A store of its own, empty; creates only containers and locks.
    PreferencesManager();
    ~PreferencesManager();
    PreferencesManager(const PreferencesManager&) = delete;
    PreferencesManager& operator=(const PreferencesManager&) = delete;

    // --- Subscribers ---------------------------------------------------------------------------
    // Adds a subscriber once; it stays registered until unsubscribe, which it calls in its
    // destructor. The list never owns its subscribers.
    void subscribe(PreferencesUpdateSubscriber* subscriber);
    // Removes a subscriber. When another thread is calling it at that moment, waits until that
    // call has returned, so the subscriber may be destroyed right afterwards; a subscriber may
    // unsubscribe itself from its own callback.
    void unsubscribe(PreferencesUpdateSubscriber* subscriber);
    // Tells every subscriber, in order of registration, on the calling thread, from a snapshot of
    // the list. Never from inside the data lock: called while this thread holds it, the
    // notification is made once the thread has fully released it (several such calls make one).
    void notifySubscribers();

    // --- Lookups (each holds the data lock for its whole run) ------------------------------------
    // The stored context of that name; an empty one for an empty or unknown name.
    ApplicationContextConfiguration contextByName(const std::string& configName) const;
    // The key of the first macro, in key order, with exactly that Name and family; "" when none.
    std::string macroKeyByName(const std::string& name, int deviceType) const;
    // The Name of the macro stored under `key`; "" when none.
    std::string macroNameByKey(const std::string& key) const;
    std::map<std::string, ApplicationContextConfiguration> getAppContexts() const;
    // The stored macros themselves, shared: change them through the store's macro operations.
    std::map<std::string, std::shared_ptr<MacroPreference>> getMacros() const;

private:
    friend struct PreferencesManagerTestPeer;

    // Holds the data lock and makes this store current() on this thread while it lives. When the
    // thread's outermost hold of this store ends, a notification asked for meanwhile is made,
    // after the lock is released.
    class Hold {
    public:
        explicit Hold(const PreferencesManager& store);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        friend class PreferencesManager;
        const PreferencesManager* store_;
        std::unique_lock<std::recursive_mutex> lock_;
        Hold* previous_;
        bool notifyOnRelease_ = false;
    };
    // This thread's innermost hold of any store.
    static Hold*& innermostHold();


    // Data, guarded by dataMutex_. The maps are ordered by byte-wise key.
    mutable std::recursive_mutex dataMutex_;
    std::map<std::string, SettingPreference> settings_;
    std::map<std::string, ActionPreference> actions_;
    std::map<std::string, ApplicationContextConfiguration> contexts_;
    std::map<std::string, std::shared_ptr<MacroPreference>> macros_;
    std::string comment_;
    int majorVersion_ = -1;
    int minorVersion_ = -1;

    // Subscribers, guarded by subscriberMutex_, which is never held while a subscriber runs.
    std::mutex subscriberMutex_;
    std::condition_variable subscriberIdle_;
    std::vector<PreferencesUpdateSubscriber*> subscribers_;
    std::vector<std::pair<PreferencesUpdateSubscriber*, std::thread::id>> callsInProgress_;
};
