#pragma once
// One I/O operation as its issuer sees it (a client of a device, or the driver above a filter):
// it completes once, with a status, the bytes transferred and the data returned.

#include "drivers/framework/WdfTypes.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace wdf {

class System;

class IoOperation {
public:
    explicit IoOperation(System& system) : system_(system) {}

    bool done() const;
    NTSTATUS status() const;
    std::size_t information() const;
    // The bytes returned (at most the output length; none when the operation failed).
    std::vector<std::uint8_t> output() const;
    // Blocks until the operation has completed.
    void wait() const;
    // Cancels the operation: a request parked in a queue completes with STATUS_CANCELLED at once;
    // a request a driver holds is marked, and completes as that driver decides.
    void cancel();
    // Runs `callback` once the operation has completed: at once on this thread when it already
    // has, else on the thread that completes it, which may be inside a driver's callback holding
    // its spin lock (so the callback must not block or issue I/O). One callback per operation;
    // it is dropped once it has run.
    void whenDone(std::function<void(const IoOperation&)> callback);

    // Framework side.
    void finish(NTSTATUS status, std::size_t information, std::vector<std::uint8_t> output);
    Request* request = nullptr; // guarded by the system's I/O mutex; null once completed

private:
    System& system_;
    mutable std::mutex mutex_;
    mutable std::condition_variable completed_;
    bool done_ = false;
    NTSTATUS status_ = STATUS_PENDING;
    std::size_t information_ = 0;
    std::vector<std::uint8_t> output_;
    std::function<void(const IoOperation&)> whenDone_;
};

} // namespace wdf
