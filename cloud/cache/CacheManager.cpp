/*
 * Forwards the process-wide manager's calls to its single SQLite storage provider.
 */
#include "cloud/cache/CacheManager.h"

CacheManager& CacheManager::instance()
{
    static CacheManager manager;
    return manager;
}

void CacheManager::initialise()
{
    provider_.initialise();
}

void CacheManager::addNewRequest(std::shared_ptr<BasicCacheDataRequest> request)
{
    if (request)
        provider_.addNewRequest(std::move(request));
}
