#include "drivers/framework/SpinLock.h"

#include "drivers/framework/System.h"

#include <thread>

namespace wdf {

void SpinLock::acquire()
{
    // A holder here is a preemptible thread, not a processor at raised level: after a short spin,
    // give the processor away instead of burning it.
    for (unsigned spins = 0; flag_.test_and_set(std::memory_order_acquire); ++spins) {
        while (flag_.test(std::memory_order_relaxed)) {
            if (++spins > 64)
                std::this_thread::yield();
        }
    }
}

} // namespace wdf

NTSTATUS WdfSpinLockCreate(const WDF_OBJECT_ATTRIBUTES* attributes, WDFSPINLOCK* spinLock)
{
    return wdf::createChildObject(attributes, wdf::FaultPoint::SpinLockCreate, spinLock);
}

void WdfSpinLockAcquire(WDFSPINLOCK spinLock)
{
    spinLock->acquire();
}

void WdfSpinLockRelease(WDFSPINLOCK spinLock)
{
    spinLock->release();
}
