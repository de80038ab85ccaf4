/*
 * Runs cache requests with at most kMaxRunning working at once. addNewRequest subscribes the
 * provider to a request and queues it; the worker moves it from queue_ to runningMap_ and starts
 * its thread; when the request reports it no longer runs, cacheRequestUpdate moves it to
 * finished_, freeing its slot, and the worker drops those references on its next pass. One mutex
 * guards queue_, runningMap_, finished_ and running_, and wake_ is signalled on each change the
 * worker waits for. Requests queued before initialise() wait until it starts the worker.
 */
#include "cloud/cache/SqliteCacheStorageProvider.h"

#include "cloud/cache/SqliteConnection.h"
#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"

#include <vector>

SqliteCacheStorageProvider::SqliteCacheStorageProvider()
    : asSubscriber_(std::shared_ptr<CacheDataSubscriber>(), this)
{
}

SqliteCacheStorageProvider::~SqliteCacheStorageProvider()
{
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();

    // Requests still queued are dropped without ever running.
    std::deque<std::shared_ptr<BasicCacheDataRequest>> queue;
    std::vector<std::shared_ptr<BasicCacheDataRequest>> started;
    {
        std::lock_guard lock(mutex_);
        queue.swap(queue_);
        for (auto& entry : runningMap_)
            started.push_back(std::move(entry.second));
        runningMap_.clear();
        started.insert(started.end(), finished_.begin(), finished_.end());
        finished_.clear();
    }
    // A started request reports its end to this provider: wait until every one has ended.
    for (const auto& request : started)
        request->join();
}

void SqliteCacheStorageProvider::initialise()
{
    {
        // Scoped so the connection closes before the lock is taken; open or SQL errors are only
        // logged, and the worker starts anyway.
        SqliteConnection db(cacheDbPath());
        if (!db.isOpen()) {
            logMessage('E', "Can't open database: %s\n", db.errorMessage().c_str());
        } else {
            for (const char* statement : {kCreateVersionTables, kCreateCacheSettings, kCreateCacheNotifications}) {
                if (!db.exec(statement))
                    logMessage('E', "SQL error: %s\n", db.errorMessage().c_str());
            }
        }
    }
    std::lock_guard lock(mutex_);
    // A second call reruns the statements but leaves the running worker as it is.
    if (running_)
        return;
    running_ = true;
    worker_ = std::thread([this] { workerLoop(); });
}

void SqliteCacheStorageProvider::addNewRequest(std::shared_ptr<BasicCacheDataRequest> request)
{
    if (request) {
        // Subscribed before queueing, so the provider hears of the end of every request it starts.
        request->addSubscriber(asSubscriber_);
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(request));
    }
    wake_.notify_all();
}

void SqliteCacheStorageProvider::cacheRequestUpdate(BasicCacheDataRequest* request)
{
    // Called on the request's thread; a request that is not in runningMap_ is ignored.
    if (request != nullptr && !request->isRunning()) {
        std::lock_guard lock(mutex_);
        if (auto it = runningMap_.find(request); it != runningMap_.end()) {
            finished_.push_back(std::move(it->second));
            runningMap_.erase(it);
        }
    }
    wake_.notify_all();
}

std::size_t SqliteCacheStorageProvider::queuedCount() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

std::size_t SqliteCacheStorageProvider::runningCount() const
{
    std::lock_guard lock(mutex_);
    return runningMap_.size();
}

void SqliteCacheStorageProvider::workerLoop()
{
    for (;;) {
        std::shared_ptr<BasicCacheDataRequest> request;
        std::list<std::shared_ptr<BasicCacheDataRequest>> released;
        {
            std::unique_lock lock(mutex_);
            // For example, with every slot taken, a queued request waits here until one request
            // reports its end.
            wake_.wait(lock, [&] { return !running_ || (runningMap_.size() < kMaxRunning && !queue_.empty()); });
            if (!running_)
                return;
            request = std::move(queue_.front());
            queue_.pop_front();
            runningMap_[request.get()] = request;
            // Finished requests are only released when a new request is taken, or in the
            // destructor.
            released.swap(finished_);
        }
        // Released outside the lock: a request's destructor waits for its thread, whose last
        // subscribers may still be queueing work here.
        released.clear();
        if (!request->startThread()) {
            // Started before (queued twice): it does not hold a slot of its own.
            std::lock_guard lock(mutex_);
            runningMap_.erase(request.get());
        }
    }
}
