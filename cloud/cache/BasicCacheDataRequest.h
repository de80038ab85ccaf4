#pragma once
// One unit of work on the local cache database, run on a thread of its own.
//
// A requester builds a request (a subclass that does the work in execute()), adds itself as a
// subscriber and hands it to CacheManager::addNewRequest; the cache's worker starts it when one of
// the five slots is free. The work ends with setState(Done or Failed, notify), which tells every
// subscriber in the order they were added.
//
// Lifetime: requests are held by shared pointers. The request's thread holds one while execute()
// runs, so no subscriber can destroy a request under its own work; when that thread turns out to
// hold the last one, the request is destroyed on it as the thread ends, and lets the thread finish
// on its own instead of joining itself. Destroyed anywhere else, a request first waits for its
// thread to end.

#include "cloud/cache/CacheDataSubscriber.h"

#include <list>
#include <memory>
#include <mutex>
#include <thread>

class BasicCacheDataRequest : public std::enable_shared_from_this<BasicCacheDataRequest> {
public:
    enum Type : int { NotificationsSync = 1 };
    enum State : int { New = 0, Running = 1, Working = 2, Done = 3, Failed = 4 };

    explicit BasicCacheDataRequest(int type);
    virtual ~BasicCacheDataRequest();
    BasicCacheDataRequest(const BasicCacheDataRequest&) = delete;
    BasicCacheDataRequest& operator=(const BasicCacheDataRequest&) = delete;

    int getType() const { return type_; }
    int getState() const;
    // State 1 or 2.
    bool isRunning() const;

    // Appends `subscriber` unless it is null or already listed.
    void addSubscriber(std::shared_ptr<CacheDataSubscriber> subscriber);

    // Stores `state`; when it differs from the stored one and `notify` is set, tells every
    // subscriber (on this thread, outside the lock).
    void setState(int state, bool notify);

    // The work, on the request's thread. The base tells the subscribers unless the state is Done.
    virtual void execute();

    // Starts the request's thread, which runs execute(). Only once, and only for a request held
    // by a shared pointer; false otherwise.
    bool startThread();
    // Waits until the request's thread has ended (nothing when there is none, or when called on
    // that thread). For the request's owner; not from two threads at once.
    void join();

private:
    void notifySubscribers();

    mutable std::mutex mutex_;
    std::thread thread_;
    const int type_;
    std::list<std::shared_ptr<CacheDataSubscriber>> subscribers_;
    int state_ = New;
    bool started_ = false;
};
