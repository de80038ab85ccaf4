#pragma once
// A framework spin lock: held only for short work that does not block.

#include "drivers/framework/Object.h"

#include <atomic>

namespace wdf {

class SpinLock final : public Object {
public:
    explicit SpinLock(System& system) : Object(system) {}

    void acquire();
    void release() { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_;
};

} // namespace wdf

// The attributes must name a parent.
NTSTATUS WdfSpinLockCreate(const WDF_OBJECT_ATTRIBUTES* attributes, WDFSPINLOCK* spinLock);
void WdfSpinLockAcquire(WDFSPINLOCK spinLock);
void WdfSpinLockRelease(WDFSPINLOCK spinLock);
