#pragma once
// The notification service of a program: it keeps the store of current notifications (id ->
// model), polls the web service on a worker thread of its own, runs the notification procedures,
// merges each fetch into the store, has the images fetched, has the read flags merged with the
// local cache, and tells its subscribers.
//
// Set-up (before start): platforms filter, types filter, updateNow() when polling is on, the check
// interval, start(). The worker waits max(60, interval / 2) seconds at a time (only for wake-ups
// when the interval is 0 or less), queues a fetch once more than the interval has passed since the
// last one, starts the queued procedures one per pass, and drops stopped procedures once a minute.
//
// A fetch that succeeds replaces the store's content: new and changed notifications get an image
// download (a changed one keeps its read flag), and notifications the service no longer returns
// are removed unless the types filter changed while the fetch ran; then the whole store is merged
// with the cache (the cache's read flags win). A fetch that fails leaves the store as it was.
//
// Shut-down: stop() ends the worker and waits for it. The programs call it before the HTTP
// manager's shutdown(); reports of requests still running then reach the procedures and this
// manager while it is alive. The destructor stops, detaches the procedures from their requests
// and stops listening to cache requests still under way, so that nothing reports to it once it
// is gone.
//
// Threads: the worker (also receiving reports of procedures it starts), HTTP request threads
// (reports of finished requests), cache request threads (cacheRequestUpdate) and the callers'
// threads (subscribe, getters, setters, markAllNotifAsRead). One lock guards every member; it is
// never held while a procedure is started, a subscriber is called or a model tells its
// subscribers. Lock order: a procedure's mutex, then this lock, then a model's lock.

#include "cloud/cache/CacheDataSubscriber.h"
#include "cloud/cache/SqliteConnection.h"
#include "cloud/notifications/NotificationInterface.h"
#include "cloud/notifications/NotificationModel.h"
#include "cloud/procedures/ProcedureNotifyInterfaces.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class CacheManager;
class HttpRequestManager;
class NotificationBaseProcedure;

namespace platform {
class Clock;
class Sleeper;
} // namespace platform

class NotificationManager : public NotificationProcedureNotifyInterface, public CacheDataSubscriber {
public:
    static constexpr int kDefaultMaxCount = 5;
    // The shortest wait between two looks of the worker while polling.
    static constexpr std::chrono::seconds kShortestWait{60};
    // How long stopped procedures are kept before the worker drops them.
    static constexpr std::chrono::seconds kPurgeInterval{60};
    // One wait of the worker while it only waits for wake-ups.
    static constexpr std::chrono::hours kIdleWait{24};

    // What the manager is built on; null ones are the process's own.
    struct Services {
        HttpRequestManager* requests = nullptr; // HttpRequestManager::instance()
        CacheManager* cache = nullptr;          // CacheManager::instance()
        platform::Clock* clock = nullptr;       // the system clock: stamps, deadlines, purges
        platform::Sleeper* wait = nullptr;      // the worker's wait and its wake-up
        platform::Sleeper* mergePause = nullptr; // the cache merges' pause before writing
        std::chrono::milliseconds cacheBusyTimeout = SqliteConnection::kDefaultBusyTimeout;
    };

    // The process's manager, built on first use (no polling, at most 5 notifications a fetch) and
    // destroyed at process exit.
    static NotificationManager& instance();

    NotificationManager();
    explicit NotificationManager(Services services);
    ~NotificationManager() override;
    NotificationManager(const NotificationManager&) = delete;
    NotificationManager& operator=(const NotificationManager&) = delete;

    // Adds a subscriber once (an empty pointer is ignored); the executive passes a pointer that
    // does not own it. unsubscribe removes it.
    void subscribe(const std::shared_ptr<NotificationInterface>& subscriber);
    void unsubscribe(const std::shared_ptr<NotificationInterface>& subscriber);
    // A copy of the store (the models shared).
    NotificationMap getNotifications() const;

    void setTypesFilter(std::vector<int> types);
    void setPlatformsFilter(int platforms);
    // Seconds between fetches; 0 or less: no polling. With `wake`, the worker applies it at once.
    void setCheckInterval(int seconds, bool wake);

    // Queues a fetch with the current filters and stamps the time of the last update.
    void updateNow();
    // Queues a fetch of `types` (with the current platforms filter), stamping the time of the last
    // update when `stamp` is set, and wakes the worker.
    void enqueueUpdate(std::vector<int> types, int maxCount, bool stamp);

    // Starts the worker (nothing when it runs).
    void start();
    // Ends the worker and waits for it (called on the worker, it only tells it to end).
    void stop();

    // Marks every stored notification read and has the cache store the flags that changed; the
    // subscribers hear of it when that merge ends. Nothing happens when all were read.
    void markAllNotifAsRead();
    // The same for the given notifications (the executive's shown toasts), without the manager's
    // lock; an empty map does nothing.
    void markNotifMapAsRead(const NotificationMap& notifications);

    // Merges a fetch into the store (see above); true when the store changed, after which the
    // subscribers have been told (afterCacheSync false).
    bool applyNotifications(NotificationMap fetched, bool filterUnchanged);
    // Calls every subscriber with its own copy of the store.
    void notifySubscribers(bool afterCacheSync);

    void currentNotificationProcedureStateUpdate(NotificationBaseProcedure* procedure, NotifUpdateState state,
                                                 int progress) override;
    void cacheRequestUpdate(BasicCacheDataRequest* request) override;

    // For diagnostics and tests.
    int checkInterval() const { return checkInterval_.load(); }
    // Seconds since 1970 of the last stamped fetch; 0 before the first.
    std::int64_t lastUpdateTime() const;
    std::size_t queuedCount() const;  // procedures waiting to be started
    std::size_t runningCount() const; // procedures started and not yet reported stopped
    std::size_t finishedCount() const; // stopped procedures not yet dropped

private:
    class CacheRelay;
    using ProcedurePtr = std::shared_ptr<NotificationBaseProcedure>;

    void workerLoop();
    // With the lock held: queues a fetch.
    void enqueueUpdateLocked(std::vector<int> types, int maxCount, bool stamp);
    // With the lock held: queues an image procedure for `model`.
    void enqueueImageLocked(const std::shared_ptr<NotificationModel>& model);
    // Queues a merge of `notifications` with the cache.
    void mergeWithCache(const NotificationMap& notifications, bool keepLocalRead);
    void markRead(const NotificationMap& notifications);
    std::int64_t nowSeconds() const;

    HttpRequestManager& requests_;
    CacheManager& cache_;
    platform::Clock& clock_;
    std::unique_ptr<platform::Sleeper> ownWait_;
    platform::Sleeper& wait_;
    platform::Sleeper* mergePause_;
    const std::chrono::milliseconds cacheBusyTimeout_;
    // This manager as the subscriber of its cache requests, until it goes.
    std::shared_ptr<CacheRelay> relay_;

    mutable std::mutex mutex_;
    std::thread worker_;
    std::atomic<bool> running_{false};
    std::vector<std::shared_ptr<NotificationInterface>> subscribers_;
    NotificationMap store_;
    std::deque<ProcedurePtr> queue_;
    std::unordered_map<NotificationBaseProcedure*, ProcedurePtr> runningProcedures_;
    std::list<ProcedurePtr> finished_;
    std::vector<int> typesFilter_;
    int maxCount_ = kDefaultMaxCount;
    int platformsFilter_ = 0;
    std::atomic<int> checkInterval_{-1};
    std::int64_t lastUpdate_ = 0;
    std::int64_t lastPurge_ = 0;
};
