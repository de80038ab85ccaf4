/*
 * Implements the state, the subscriber list and the thread of a cache request. One mutex guards
 * state_, subscribers_, thread_ and started_; setState stores under it, and notifySubscribers
 * copies the list under it and calls each subscriber after releasing it, so a subscriber may call
 * back into the request. startThread runs execute() on a thread that holds a shared pointer to the
 * request, and join() and the destructor wait for that thread.
 */
#include "cloud/cache/BasicCacheDataRequest.h"

#include <algorithm>
#include <vector>

BasicCacheDataRequest::BasicCacheDataRequest(int type) : type_(type) {}

// When the last reference was dropped on the request's own thread, joining would make
// std::thread::join throw, so that case detaches instead.
BasicCacheDataRequest::~BasicCacheDataRequest()
{
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach(); // the thread's last act: it ends on its own
        else
            thread_.join();
    }
}

int BasicCacheDataRequest::getState() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

bool BasicCacheDataRequest::isRunning() const
{
    const int state = getState();
    // New, Done and Failed all count as not running; the provider frees a slot on any of them.
    return state == Running || state == Working;
}

void BasicCacheDataRequest::addSubscriber(std::shared_ptr<CacheDataSubscriber> subscriber)
{
    if (!subscriber)
        return;
    std::lock_guard lock(mutex_);
    // Duplicates are found by pointer identity, with a linear search.
    if (std::find(subscribers_.begin(), subscribers_.end(), subscriber) == subscribers_.end())
        subscribers_.push_back(std::move(subscriber));
}

void BasicCacheDataRequest::setState(int state, bool notify)
{
    {
        std::lock_guard lock(mutex_);
        // A repeated state notifies nobody, even with notify set.
        if (state == state_)
            return;
        state_ = state;
    }
    if (notify)
        notifySubscribers();
}

// For example, a base request run by the provider still has state New here, so the provider is
// told, sees it is not running and frees its slot.
void BasicCacheDataRequest::execute()
{
    if (getState() != Done)
        notifySubscribers();
}

bool BasicCacheDataRequest::startThread()
{
    // Taken before the mutex; it is null when no shared pointer owns the request.
    std::shared_ptr<BasicCacheDataRequest> self = weak_from_this().lock();
    std::lock_guard lock(mutex_);
    if (started_ || !self)
        return false;
    started_ = true;
    thread_ = std::thread([self = std::move(self)]() mutable {
        self->execute();
        // Dropping the reference on the thread lets the destructor run there when it was the last
        // one.
        self.reset();
    });
    return true;
}

void BasicCacheDataRequest::join()
{
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id())
            return;
    }
    // Joined outside the lock, which the thread takes to report its end. Only a holder of the
    // request calls this, so the thread cannot destroy the request meanwhile.
    thread_.join();
}

void BasicCacheDataRequest::notifySubscribers()
{
    std::vector<std::shared_ptr<CacheDataSubscriber>> subscribers;
    {
        std::lock_guard lock(mutex_);
        subscribers.assign(subscribers_.begin(), subscribers_.end());
    }
    for (const auto& subscriber : subscribers)
        subscriber->cacheRequestUpdate(this);
}
