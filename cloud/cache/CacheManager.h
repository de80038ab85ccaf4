#pragma once
// The process's entry to the local cache database: one storage provider, initialised once at
// start-up, to which the cloud services hand their cache requests.

#include "cloud/cache/BasicCacheDataRequest.h"
#include "cloud/cache/SqliteCacheStorageProvider.h"

#include <memory>

class CacheManager {
public:
    // The process's manager, built on first use and destroyed at process exit.
    static CacheManager& instance();

    CacheManager() = default;
    virtual ~CacheManager() = default;
    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    // Creates the cache tables and starts the worker (SqliteCacheStorageProvider::initialise).
    virtual void initialise();
    // Queues a request; null does nothing.
    virtual void addNewRequest(std::shared_ptr<BasicCacheDataRequest> request);

    SqliteCacheStorageProvider& provider() { return provider_; }

private:
    SqliteCacheStorageProvider provider_;
};
