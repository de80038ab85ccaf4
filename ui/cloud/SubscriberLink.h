#pragma once
// A controller's subscription to a cloud service that calls its subscribers on the service's own
// threads. The service keeps the link by a shared pointer and calls it without a lock of its own,
// so a call may be under way while the controller goes; the controller cuts the link in its
// destructor, which waits for a call under way, and no call reaches a destroyed controller.
//
// The target's operation called through the link must only hand the values on (post them to the
// controller's thread): it runs under the link's lock.

#include <mutex>

template <typename Target>
class SubscriberLink {
public:
    explicit SubscriberLink(Target& target) : target_(&target) {}
    SubscriberLink(const SubscriberLink&) = delete;
    SubscriberLink& operator=(const SubscriberLink&) = delete;

    // Calls `call` with the target, unless the link was cut.
    template <typename Call>
    void forward(Call&& call)
    {
        std::lock_guard lock(mutex_);
        if (target_ != nullptr)
            call(*target_);
    }

    // From now on nothing reaches the target; returns once a call under way has ended.
    void cut()
    {
        std::lock_guard lock(mutex_);
        target_ = nullptr;
    }

private:
    std::mutex mutex_;
    Target* target_;
};
