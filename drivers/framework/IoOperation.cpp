/*
 * Holds the result of one request. finish stores the status, information and output under the
 * mutex, then wakes waiters. It then runs the whenDone callback outside the lock.
 */
#include "drivers/framework/IoOperation.h"

#include "drivers/framework/IoQueue.h"

namespace wdf {

bool IoOperation::done() const
{
    std::lock_guard lock(mutex_);
    return done_;
}

NTSTATUS IoOperation::status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

std::size_t IoOperation::information() const
{
    std::lock_guard lock(mutex_);
    return information_;
}

std::vector<std::uint8_t> IoOperation::output() const
{
    std::lock_guard lock(mutex_);
    return output_;
}

void IoOperation::wait() const
{
    std::unique_lock lock(mutex_);
    completed_.wait(lock, [this] { return done_; });
}

void IoOperation::cancel()
{
    // Cancellation goes through the system, not through this object.
    cancelOperation(system_, *this);
}

void IoOperation::whenDone(std::function<void(const IoOperation&)> callback)
{
    {
        std::lock_guard lock(mutex_);
        // Only one callback is kept: a second whenDone before finish replaces the first. After
        // finish, the callback runs at once on the calling thread.
        if (!done_) {
            whenDone_ = std::move(callback);
            return;
        }
    }
    callback(*this);
}

void IoOperation::finish(NTSTATUS status, std::size_t information, std::vector<std::uint8_t> output)
{
    std::function<void(const IoOperation&)> callback;
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        information_ = information;
        output_ = std::move(output);
        done_ = true;
        callback = std::move(whenDone_);
        whenDone_ = nullptr;
    }
    completed_.notify_all();
    // The callback runs after the lock is released, so it may call status() or output() without
    // deadlocking.
    if (callback)
        callback(*this);
}

} // namespace wdf
