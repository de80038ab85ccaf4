#pragma once
// The device below a filter device, and the I/O target through which the filter sends to it.

#include "drivers/framework/Object.h"

namespace wdf {

// The next lower device of a device node.
class LowerDevice {
public:
    virtual ~LowerDevice() = default;
    // Takes a request; returns STATUS_PENDING when it will complete it (possibly before
    // returning), or the status with which it refuses it (the request stays the sender's).
    virtual NTSTATUS submit(WDFREQUEST request) = 0;
    // Completes every request it still holds (the device is going away).
    virtual void cancelAll() {}
};

class IoTarget final : public Object {
public:
    IoTarget(System& system, LowerDevice* lower) : Object(system), lower_(lower) {}
    LowerDevice* lower() const { return lower_; }
    void close() { lower_ = nullptr; }

private:
    LowerDevice* lower_;
};

} // namespace wdf
