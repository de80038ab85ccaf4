#pragma once
// The observer of a cache request: told on the request's own thread, outside the request's lock,
// whenever the request's state changed (in practice once, when its work ended).

class BasicCacheDataRequest;

class CacheDataSubscriber {
public:
    virtual ~CacheDataSubscriber() = default;
    virtual void cacheRequestUpdate(BasicCacheDataRequest* request) = 0;
};
