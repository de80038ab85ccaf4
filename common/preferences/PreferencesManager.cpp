// The preferences store: lifetime, data lock, subscribers and lookups by name.
#include "common/preferences/PreferencesManager.h"

#include "common/system/LogManager.h"
#include "platform/files/AtomicFileWriter.h"
#include "platform/time/Clock.h"
#include "platform/files/KnownFolders.h"
#include "platform/files/ShortcutResolver.h"

#include <algorithm>
#include <exception>
#include <utility>

PreferencesManager& PreferencesManager::instance()
{
    // A function-local static, so it is constructed once on the first call, with initialisation
    // made thread-safe by the language.
    static PreferencesManager store;
    return store;
}

PreferencesManager::Hold*& PreferencesManager::innermostHold()
{
    // The head of a per-thread chain of holds linked through previous_, so holds on different
    // threads never see each other.
    thread_local Hold* hold = nullptr;
    return hold;
}

const PreferencesManager& PreferencesManager::current()
{
    const Hold* hold = innermostHold();
    // The innermost hold wins, so a nested hold of another store makes that store current until it
    // ends.
    return hold != nullptr ? *hold->store_ : instance();
}

// Members initialise in declaration order, so the lock is taken before this hold becomes
// innermost. The recursive mutex lets one thread nest holds of the same store.
PreferencesManager::Hold::Hold(const PreferencesManager& store)
    : store_(&store)
    , lock_(store.dataMutex_)
    , previous_(innermostHold())
{
    innermostHold() = this;
}

PreferencesManager::Hold::~Hold()
{
    // The hold is unlinked before notifying. Otherwise notifySubscribers would find this ending
    // hold still in the chain and only set its flag again instead of notifying.
    innermostHold() = previous_;
    lock_.unlock();
    if (notifyOnRelease_) {
        // Only set by notifySubscribers, which runs on a store that is not const.
        const_cast<PreferencesManager*>(store_)->notifySubscribers();
    }
}

PreferencesManager::PreferencesManager() = default;

PreferencesManager::PreferencesManager(Services services)
    : services_(std::move(services))
{
}

PreferencesManager::~PreferencesManager() = default;

void PreferencesManager::subscribe(PreferencesUpdateSubscriber* subscriber)
{
    if (subscriber == nullptr)
        return;
    std::lock_guard lock(subscriberMutex_);
    // A subscriber that is already registered is not added a second time.
    if (std::find(subscribers_.begin(), subscribers_.end(), subscriber) == subscribers_.end())
        subscribers_.push_back(subscriber);
}

void PreferencesManager::unsubscribe(PreferencesUpdateSubscriber* subscriber)
{
    std::unique_lock lock(subscriberMutex_);
    const auto it = std::find(subscribers_.begin(), subscribers_.end(), subscriber);
    if (it != subscribers_.end())
        subscribers_.erase(it);
    const auto self = std::this_thread::get_id();
    // Waits only for calls on other threads, so a subscriber unsubscribing from its own callback
    // does not wait on itself. The wait releases subscriberMutex_ while it sleeps.
    subscriberIdle_.wait(lock, [&] {
        return std::none_of(callsInProgress_.begin(), callsInProgress_.end(), [&](const auto& call) {
            return call.first == subscriber && call.second != self;
        });
    });
}

void PreferencesManager::notifySubscribers()
{
    // Inside the data lock on this thread: leave it to the outermost hold of this store.
    Hold* outermost = nullptr;
    // Walks the whole chain and keeps the last match, which is the outermost hold of this store,
    // skipping holds of other stores in between.
    for (Hold* hold = innermostHold(); hold != nullptr; hold = hold->previous_) {
        if (hold->store_ == this)
            outermost = hold;
    }
    if (outermost != nullptr) {
        outermost->notifyOnRelease_ = true;
        return;
    }

    // Working from a copy lets subscribers subscribe or unsubscribe during the loop. Ones added
    // meanwhile are not called this round.
    std::vector<PreferencesUpdateSubscriber*> snapshot;
    {
        std::lock_guard lock(subscriberMutex_);
        snapshot = subscribers_;
    }
    const auto self = std::this_thread::get_id();
    for (PreferencesUpdateSubscriber* subscriber : snapshot) {
        {
            std::lock_guard lock(subscriberMutex_);
            // Skip one that unsubscribed since the snapshot: it may be gone already.
            if (std::find(subscribers_.begin(), subscribers_.end(), subscriber) == subscribers_.end())
                continue;
            // Recorded before the mutex is released, so an unsubscribe arriving from now on waits
            // for this call.
            callsInProgress_.emplace_back(subscriber, self);
        }
        // Exceptions are logged and swallowed, so the remaining subscribers are still told and the
        // in-progress entry below is still removed.
        try {
            subscriber->onPreferencesUpdated();
        } catch (const std::exception& e) {
            logMessage('E', "Preferences subscriber failed: %s", e.what());
        } catch (...) {
            logMessage('E', "Preferences subscriber failed");
        }
        {
            std::lock_guard lock(subscriberMutex_);
            // Only one matching entry is removed, since a nested notification on the same thread
            // may have added a second one for this subscriber.
            const auto it = std::find(callsInProgress_.begin(), callsInProgress_.end(),
                                      std::make_pair(subscriber, self));
            if (it != callsInProgress_.end())
                callsInProgress_.erase(it);
        }
        // Wakes any unsubscribe waiting on another thread so it checks again.
        subscriberIdle_.notify_all();
    }
}

ApplicationContextConfiguration PreferencesManager::contextByName(const std::string& configName) const
{
    // Returns without taking the data lock.
    if (configName.empty())
        return {};
    Hold hold(*this);
    const auto it = contexts_.find(configName);
    return it != contexts_.end() ? it->second : ApplicationContextConfiguration();
}

std::string PreferencesManager::macroKeyByName(const std::string& name, int deviceType) const
{
    if (name.empty())
        return {};
    Hold hold(*this);
    // Scans in key order and stops at the first match, so of several macros with the same Name and
    // family the smallest key wins.
    for (const auto& [key, macro] : macros_) {
        if (macro->getName() == name && macro->getDeviceType() == deviceType)
            return key;
    }
    return {};
}

std::string PreferencesManager::macroNameByKey(const std::string& key) const
{
    if (key.empty())
        return {};
    Hold hold(*this);
    const auto it = macros_.find(key);
    return it != macros_.end() ? it->second->getName() : std::string();
}

std::map<std::string, ApplicationContextConfiguration> PreferencesManager::getAppContexts() const
{
    Hold hold(*this);
    // The copy is made while the lock is held, so the caller gets a consistent map after the lock
    // is released.
    return contexts_;
}

std::map<std::string, std::shared_ptr<MacroPreference>> PreferencesManager::getMacros() const
{
    Hold hold(*this);
    return macros_;
}

platform::ShortcutResolver& PreferencesManager::shortcuts() const
{
    // Each call checks again, so a null service always falls back to the system one.
    return services_.shortcuts != nullptr ? *services_.shortcuts : platform::systemShortcutResolver();
}

platform::KnownFolders& PreferencesManager::folders() const
{
    return services_.folders != nullptr ? *services_.folders : platform::systemKnownFolders();
}

platform::AtomicFileWriter& PreferencesManager::fileWriter() const
{
    return services_.fileWriter != nullptr ? *services_.fileWriter : platform::systemFileWriter();
}

platform::Clock& PreferencesManager::clock() const
{
    return services_.clock != nullptr ? *services_.clock : platform::systemClock();
}
