/*
 * Runs the notification service on a worker thread. The worker takes queued procedures one at a
 * time and starts them. Each procedure reports back through
 * currentNotificationProcedureStateUpdate, which moves it from the running map to the finished
 * list; a successful fetch is then merged into the store and a cache merge is queued. Cache merges
 * report through a relay that the destructor cuts off. Every change ends in notifySubscribers. One
 * mutex guards the queues, the store and the filters; procedures are started and subscribers are
 * called only with that mutex released.
 */
#include "cloud/notifications/NotificationManager.h"

#include "cloud/cache/CacheManager.h"
#include "cloud/http/HttpRequestManager.h"
#include "cloud/notifications/NotificationDownloadImageProcedure.h"
#include "cloud/notifications/NotificationUpdateProcedure.h"
#include "cloud/notifications/NotificationsCacheSyncRequest.h"
#include "platform/time/Clock.h"
#include "platform/time/Sleeper.h"

#include <algorithm>

// Passes cache reports on to the manager until the manager disconnects it. A cache request may
// end after its manager is gone (both are process-wide objects destroyed at exit); it then
// reports to this relay only. The lock is held while reporting, so disconnect() waits for a
// report under way; it is recursive, so a report that ends in disconnect() does not wait for
// itself.
class NotificationManager::CacheRelay final : public CacheDataSubscriber {
public:
    // The manager owns this relay through relay_ and hands it to each merge request as a shared
    // pointer. The raw pointer here is the only link back to the manager, and disconnect clears
    // it.
    explicit CacheRelay(NotificationManager& manager) : manager_(&manager) {}

    void cacheRequestUpdate(BasicCacheDataRequest* request) override
    {
        // manager_ is read and used under the same lock, so disconnect cannot clear it between the
        // check and the call; after disconnect, reports simply end here.
        std::lock_guard lock(mutex_);
        if (manager_ != nullptr)
            manager_->cacheRequestUpdate(request);
    }
    // Called by the destructor after stop(). From then on, cache requests that are still running
    // report to this relay only.
    void disconnect()
    {
        std::lock_guard lock(mutex_);
        manager_ = nullptr;
    }

private:
    std::recursive_mutex mutex_;
    NotificationManager* manager_;
};

// A function-local static, so it is built on the first call (the initialization is thread-safe)
// with default Services, and therefore uses the other process-wide managers.
NotificationManager& NotificationManager::instance()
{
    static NotificationManager manager;
    return manager;
}

NotificationManager::NotificationManager() : NotificationManager(Services{}) {}

// Each missing service falls back to the process's own. ownWait_ is declared before wait_, so it
// already exists when wait_ is bound to *ownWait_. When a sleeper is given, ownWait_ stays null
// and wait_ refers to the caller's sleeper, which must outlive this manager. relay_ is built last
// and points back at this object.
NotificationManager::NotificationManager(Services services)
    : requests_(services.requests != nullptr ? *services.requests : HttpRequestManager::instance()),
      cache_(services.cache != nullptr ? *services.cache : CacheManager::instance()),
      clock_(services.clock != nullptr ? *services.clock : platform::systemClock()),
      ownWait_(services.wait != nullptr ? nullptr : std::make_unique<platform::SystemSleeper>()),
      wait_(services.wait != nullptr ? *services.wait : *ownWait_), mergePause_(services.mergePause),
      cacheBusyTimeout_(services.cacheBusyTimeout), relay_(std::make_shared<CacheRelay>(*this))
{
}

NotificationManager::~NotificationManager()
{
    // The worker is stopped first so it no longer moves procedures between the containers. Then
    // the relay is cut, so no cache report reaches the manager while it is being destroyed.
    stop();
    relay_->disconnect();
    std::deque<ProcedurePtr> queue;
    std::unordered_map<NotificationBaseProcedure*, ProcedurePtr> running;
    std::list<ProcedurePtr> finished;
    {
        // Only the swap happens under the lock; the procedures are released below, once it is
        // free.
        std::lock_guard lock(mutex_);
        queue.swap(queue_);
        running.swap(runningProcedures_);
        finished.swap(finished_);
    }
    // Outside the lock: dropping a procedure detaches it from its request, which waits for a
    // report under way, and that report takes the lock.
    queue.clear();
    running.clear();
    finished.clear();
}

// Duplicates are found by pointer equality, so subscribing the same object twice keeps one entry
// and it is called once per update.
void NotificationManager::subscribe(const std::shared_ptr<NotificationInterface>& subscriber)
{
    if (!subscriber)
        return;
    std::lock_guard lock(mutex_);
    if (std::find(subscribers_.begin(), subscribers_.end(), subscriber) == subscribers_.end())
        subscribers_.push_back(subscriber);
}

void NotificationManager::unsubscribe(const std::shared_ptr<NotificationInterface>& subscriber)
{
    std::lock_guard lock(mutex_);
    // Removes every entry equal to the pointer. An empty pointer matches nothing, since subscribe
    // never stores one.
    subscribers_.erase(std::remove(subscribers_.begin(), subscribers_.end(), subscriber), subscribers_.end());
}

NotificationMap NotificationManager::getNotifications() const
{
    std::lock_guard lock(mutex_);
    return store_;
}

void NotificationManager::setTypesFilter(std::vector<int> types)
{
    std::lock_guard lock(mutex_);
    typesFilter_ = std::move(types);
}

void NotificationManager::setPlatformsFilter(int platforms)
{
    std::lock_guard lock(mutex_);
    platformsFilter_ = platforms;
}

void NotificationManager::setCheckInterval(int seconds, bool wake)
{
    {
        std::lock_guard lock(mutex_);
        // checkInterval_ is atomic, so the worker reads it without the lock and recomputes its
        // wait when it differs from the value it last saw. Without `wake`, the change is noticed
        // only when the current sleep ends, which can be up to kIdleWait while idle.
        checkInterval_ = seconds;
    }
    if (wake)
        wait_.wake();
}

void NotificationManager::updateNow()
{
    {
        std::lock_guard lock(mutex_);
        // Uses the stored filters and maxCount_, and stamps lastUpdate_, which pushes the next
        // timed fetch a full interval away.
        enqueueUpdateLocked(typesFilter_, maxCount_, true);
    }
    wait_.wake();
}

void NotificationManager::enqueueUpdate(std::vector<int> types, int maxCount, bool stamp)
{
    {
        std::lock_guard lock(mutex_);
        enqueueUpdateLocked(std::move(types), maxCount, stamp);
    }
    wait_.wake();
}

void NotificationManager::enqueueUpdateLocked(std::vector<int> types, int maxCount, bool stamp)
{
    // Configured under the lock while no other thread knows the procedure.
    auto procedure = makeProcedure<NotificationUpdateProcedure>(requests_);
    procedure->setMaxCount(maxCount);
    procedure->setTypesFilter(std::move(types));
    procedure->setPlatformsFilter(platformsFilter_);
    // The manager listens to each procedure, so its state reports arrive in
    // currentNotificationProcedureStateUpdate.
    procedure->addListener(this);
    queue_.push_back(std::move(procedure));
    if (stamp)
        lastUpdate_ = nowSeconds();
}

void NotificationManager::enqueueImageLocked(const std::shared_ptr<NotificationModel>& model)
{
    // Image procedures go behind any fetch already waiting; the worker starts everything in queue
    // order, one per pass.
    auto procedure = makeProcedure<NotificationDownloadImageProcedure>(requests_);
    procedure->setModel(model);
    procedure->addListener(this);
    queue_.push_back(std::move(procedure));
}

void NotificationManager::start()
{
    std::lock_guard lock(mutex_);
    // A second start while the worker runs does nothing. stop() moves the thread out of worker_,
    // so a start() after stop() launches a fresh worker.
    if (worker_.joinable())
        return;
    running_ = true;
    worker_ = std::thread([this] { workerLoop(); });
}

void NotificationManager::stop()
{
    std::thread worker;
    {
        // running_ is cleared before the wake, so the woken worker sees false at its next check
        // and returns. The thread is taken out under the lock and joined outside it, because the
        // worker takes this same lock on every pass.
        std::lock_guard lock(mutex_);
        running_ = false;
        worker.swap(worker_);
    }
    wait_.wake();
    // When the worker was never started or was already stopped, there is nothing to wait for.
    if (!worker.joinable())
        return;
    // Joining the current thread throws std::system_error, so a stop issued from the worker's own
    // call chain detaches instead.
    if (worker.get_id() == std::this_thread::get_id())
        worker.detach(); // a subscriber on the worker: the loop ends when this call returns
    else
        worker.join();
}

void NotificationManager::workerLoop()
{
    // Wait per pass: an interval of 300 gives max(60, 150) = 150 s, and 90 gives max(60, 45) = 60
    // s. An interval of 0 or less gives 0, which below means sleeping in kIdleWait chunks until a
    // wake-up.
    const auto waitFor = [](int interval) {
        return interval > 0 ? std::max<std::chrono::seconds>(kShortestWait, std::chrono::seconds(interval / 2))
                            : std::chrono::seconds(0);
    };
    // seen is the interval from which the current wait was computed.
    int seen = checkInterval_.load();
    std::chrono::seconds wait = waitFor(seen);
    for (;;) {
        if (!running_)
            return;
        if (checkInterval_.load() != seen) {
            seen = checkInterval_.load();
            wait = waitFor(seen);
        }

        std::unique_lock lock(mutex_);
        // The deadline is fixed once per pass. A sleep ended early by a wake-up, while the queue
        // is still empty, resumes towards the same deadline instead of restarting the full wait.
        const auto deadline = clock_.steadyNow() + wait;
        while (queue_.empty()) {
            if (!running_)
                return;
            // A changed interval ends the wait at once; the top of the next pass recomputes the
            // wait from it.
            if (checkInterval_.load() != seen)
                break;
            std::chrono::milliseconds remaining = kIdleWait;
            if (wait.count() > 0) {
                const auto now = clock_.steadyNow();
                if (now >= deadline)
                    break;
                // Rounded up, so 0.4 ms left becomes a 1 ms sleep rather than 0 ms.
                remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            }
            // The wake-up is kept while no one waits, so one given between here and the wait
            // still ends it.
            lock.unlock();
            wait_.sleepFor(remaining);
            lock.lock();
        }
        if (!running_)
            return;

        const std::int64_t now = nowSeconds();
        const int interval = checkInterval_.load();
        // A timed fetch is queued only when nothing else waits and polling is on, and the gap must
        // exceed the interval. With an interval of 300 and lastUpdate_ at 1000, a time of 1300
        // queues nothing and 1301 queues a fetch. lastUpdate_ starts at 0, so the first pass
        // queues one. A wall clock set back makes the difference negative, and the unsigned cast
        // turns it huge, so that queues one too.
        if (queue_.empty() && interval >= 1 && static_cast<std::uint64_t>(now - lastUpdate_) > static_cast<std::uint64_t>(interval))
            enqueueUpdateLocked(typesFilter_, maxCount_, true);

        ProcedurePtr procedure;
        if (!queue_.empty()) {
            // Only one procedure is taken per pass. runningProcedures_ owns it, keyed by its
            // address, so its stopped report can find and move it.
            procedure = std::move(queue_.front());
            queue_.pop_front();
            runningProcedures_[procedure.get()] = procedure;
        }

        std::list<ProcedurePtr> dropped;
        // The same unsigned comparison applies here. lastPurge_ starts at 0, so the first pass
        // purges; after that, purges happen at most once per kPurgeInterval.
        if (static_cast<std::uint64_t>(now - lastPurge_) > static_cast<std::uint64_t>(kPurgeInterval.count())) {
            // A procedure still inside its own report is kept for the next purge.
            for (auto it = finished_.begin(); it != finished_.end();) {
                auto next = std::next(it);
                if ((*it)->isReleasable())
                    dropped.splice(dropped.end(), finished_, it);
                it = next;
            }
            lastPurge_ = now;
        }
        lock.unlock();
        dropped.clear(); // detaching from a request may wait for a report, which takes the lock

        // Started with the lock released: mutex_ is a plain std::mutex, and a procedure may report
        // from inside start() into a method that takes it. With more procedures queued, the next
        // pass skips the wait.
        if (procedure)
            procedure->start();
    }
}

void NotificationManager::currentNotificationProcedureStateUpdate(NotificationBaseProcedure* procedure,
                                                                  NotifUpdateState state, int)
{
    // A null procedure, or one still running (a progress report), only wakes the worker.
    if (procedure == nullptr || procedure->isRunning()) {
        wait_.wake();
        return;
    }
    bool stopped = false;
    bool filterUnchanged = false;
    {
        std::lock_guard lock(mutex_);
        // Only the first stopped report of a procedure finds it here; any later one only wakes the
        // worker. The procedure moves to finished_ instead of being released while its own report
        // is still on the stack.
        if (auto it = runningProcedures_.find(procedure); it != runningProcedures_.end()) {
            finished_.push_back(std::move(it->second));
            runningProcedures_.erase(it);
            stopped = true;
            // Compared under the same lock as typesFilter_. A setTypesFilter during the fetch, or
            // a fetch queued by enqueueUpdate with other types, makes this false, so stored
            // notifications outside the fetched types are kept.
            if (procedure->getType() == ProcedureType::NotificationUpdate)
                filterUnchanged = static_cast<NotificationUpdateProcedure*>(procedure)->getTypesFilter() == typesFilter_;
        }
    }
    if (stopped) {
        if (procedure->getType() == ProcedureType::NotificationUpdate) {
            // Only an answered check says what the service holds: a failed one changes nothing.
            if (state == NotifUpdateState::Done) {
                applyNotifications(static_cast<NotificationUpdateProcedure*>(procedure)->getNotifications(),
                                   filterUnchanged);
                // The merge is queued even when applyNotifications found no change, and it covers
                // the whole store, not only what changed.
                mergeWithCache(getNotifications(), true);
            }
        } else if (procedure->getType() == ProcedureType::NotificationDownloadImage) {
            // Subscribers hear of an image download whatever state it stopped in.
            notifySubscribers(false);
        }
    }
    // Wakes the worker so that image procedures queued by applyNotifications start without waiting
    // out its timer.
    wait_.wake();
}

bool NotificationManager::applyNotifications(NotificationMap fetched, bool filterUnchanged)
{
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        // Trace: the store holds {1, 2}, fetched holds {2', 3}, and filterUnchanged is true. Then
        // 1 is erased, 2 takes the content of 2', and the second loop adds 3 with an image
        // download. With filterUnchanged false, 1 stays.
        for (auto it = store_.begin(); it != store_.end();) {
            const auto found = fetched.find(it->first);
            if (found == fetched.end()) {
                if (filterUnchanged) {
                    it = store_.erase(it);
                    changed = true;
                } else {
                    ++it;
                }
                continue;
            }
            // The stored model takes the new content and keeps its read flag.
            if (found->second && it->second->copyFrom(*found->second, false)) {
                // Reached only when copyFrom changed some field, so a notification whose content
                // is identical gets no new download.
                enqueueImageLocked(it->second);
                changed = true;
            }
            // Erased whether or not it was copied, so the second loop sees only new ids. A null
            // fetched model for a stored id therefore leaves the stored one as it is.
            fetched.erase(found);
            ++it;
        }
        for (auto& [id, model] : fetched) {
            // Null models in fetched are skipped and never stored.
            if (!model)
                continue;
            store_[id] = model;
            enqueueImageLocked(model);
            changed = true;
        }
    }
    if (changed) {
        // Subscribers are called and the worker woken only after the lock is released.
        notifySubscribers(false);
        wait_.wake();
    }
    return changed;
}

void NotificationManager::notifySubscribers(bool afterCacheSync)
{
    std::vector<std::shared_ptr<NotificationInterface>> subscribers;
    NotificationMap store;
    {
        std::lock_guard lock(mutex_);
        // Both are copied under the lock and used outside it, so a subscriber may subscribe,
        // unsubscribe or read the store during its call. Each call receives its own copy of the
        // map, since the parameter is taken by value.
        subscribers = subscribers_;
        store = store_;
    }
    for (const auto& subscriber : subscribers)
        subscriber->notificationsUpdate(store, afterCacheSync);
}

void NotificationManager::cacheRequestUpdate(BasicCacheDataRequest* request)
{
    // A merge that failed has not settled the read flags: the subscribers must not take them for
    // the cache's.
    if (request != nullptr && !request->isRunning())
        notifySubscribers(request->getState() == BasicCacheDataRequest::Done);
    // Every report wakes the worker, including reports from a request that is still running.
    wait_.wake();
}

void NotificationManager::mergeWithCache(const NotificationMap& notifications, bool keepLocalRead)
{
    // The pause and busy timeout come from Services. The manager keeps no handle on the request
    // once the cache manager has it.
    auto request = std::make_shared<NotificationsCacheSyncRequest>(mergePause_, cacheBusyTimeout_);
    request->addSubscriber(relay_);
    request->setNotifications(notifications);
    request->setKeepLocalRead(keepLocalRead);
    cache_.addNewRequest(std::move(request));
}

void NotificationManager::markRead(const NotificationMap& notifications)
{
    NotificationMap changed;
    // setRead returns true only when the flag changed, so only notifications that were unread go
    // to the cache, and each such model also tells its own subscribers. Null models are skipped.
    for (const auto& [id, model] : notifications)
        if (model && model->setRead(true))
            changed.emplace(id, model);
    // When nothing changed, no merge is queued and so no subscriber is called.
    if (!changed.empty())
        mergeWithCache(changed, false);
}

void NotificationManager::markAllNotifAsRead()
{
    // Works on a copy of the store, so markRead runs without the manager's lock while each model
    // takes its own.
    markRead(getNotifications());
}

void NotificationManager::markNotifMapAsRead(const NotificationMap& notifications)
{
    markRead(notifications);
}

std::int64_t NotificationManager::lastUpdateTime() const
{
    std::lock_guard lock(mutex_);
    return lastUpdate_;
}

std::size_t NotificationManager::queuedCount() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

std::size_t NotificationManager::runningCount() const
{
    std::lock_guard lock(mutex_);
    return runningProcedures_.size();
}

std::size_t NotificationManager::finishedCount() const
{
    std::lock_guard lock(mutex_);
    return finished_.size();
}

std::int64_t NotificationManager::nowSeconds() const
{
    // Wall-clock seconds since 1970, truncated. These stamp lastUpdate_ and lastPurge_, while
    // waits use steadyNow, so a clock change does not stretch or cut a wait.
    return std::chrono::duration_cast<std::chrono::seconds>(clock_.now().time_since_epoch()).count();
}
