#pragma once
// The local cache database and the runner of its units of work.
//
// initialise() creates the tables of the cache database when they are missing and starts the
// worker, which starts queued requests first in, first started, each on its own thread, at most
// five at a time. A request leaves its slot when it reports that it no longer runs; the provider
// keeps it until the worker starts the next one (or the provider goes), and releases it outside
// its lock.
//
// The database file is the common core's cacheDbPath(). The programs each open it through their
// own provider, and every request opens its own connection.

#include "cloud/cache/BasicCacheDataRequest.h"
#include "cloud/cache/CacheDataSubscriber.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

class SqliteCacheStorageProvider : public CacheDataSubscriber {
public:
    static constexpr std::size_t kMaxRunning = 5;

    // The three tables of the cache database, each created with exactly this statement.
    static constexpr const char* kCreateVersionTables =
        "CREATE TABLE IF NOT EXISTS versionTables(id INT PRIMARY KEY     NOT NULL,name           TEXT    NOT "
        "NULL,intValue       INT(50));";
    static constexpr const char* kCreateCacheSettings =
        "CREATE TABLE IF NOT EXISTS cacheSettings(id INT PRIMARY KEY     NOT NULL,name           TEXT    NOT "
        "NULL,stringValue    TEXT     NOT NULL,intValue       INT(50),realValue      REAL );";
    static constexpr const char* kCreateCacheNotifications =
        "CREATE TABLE IF NOT EXISTS cacheNotifications(id INT PRIMARY KEY     NOT NULL,active         BOOLEAN    "
        "NOT NULL,description    VARCHAR(255)  ,image_file_name   VARCHAR(255)  ,platform_to_apply_notification    "
        "INT(11)  ,title    VARCHAR(255)  ,type       INT(11),url_link    VARCHAR(255)  ,image_checksum "
        "VARCHAR(255) ,update_time      DATETIME );";

    SqliteCacheStorageProvider();
    // Stops the worker, waits for the requests' threads, then releases every request.
    ~SqliteCacheStorageProvider() override;
    SqliteCacheStorageProvider(const SqliteCacheStorageProvider&) = delete;
    SqliteCacheStorageProvider& operator=(const SqliteCacheStorageProvider&) = delete;

    // Creates the missing tables and starts the worker (once; later calls create the tables
    // again where missing). A database that cannot be opened is logged ("Can't open database: %s")
    // and so is a failing statement ("SQL error: %s"); the worker starts in any case.
    void initialise();

    // Queues `request` (with the provider as its subscriber) and wakes the worker; null only wakes.
    void addNewRequest(std::shared_ptr<BasicCacheDataRequest> request);

    // A request's report: one that no longer runs frees its slot.
    void cacheRequestUpdate(BasicCacheDataRequest* request) override;

    // What waits and what runs, for diagnostics and tests.
    std::size_t queuedCount() const;
    std::size_t runningCount() const;

private:
    void workerLoop();

    mutable std::mutex mutex_;
    std::thread worker_;
    std::condition_variable wake_;
    bool running_ = false;
    std::deque<std::shared_ptr<BasicCacheDataRequest>> queue_;
    std::unordered_map<BasicCacheDataRequest*, std::shared_ptr<BasicCacheDataRequest>> runningMap_;
    std::list<std::shared_ptr<BasicCacheDataRequest>> finished_;
    // The provider as the requests' subscriber: a pointer that does not own it.
    std::shared_ptr<CacheDataSubscriber> asSubscriber_;
};
