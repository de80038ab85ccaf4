/*
 * Picks the stamping clock once, counts the in-use counter down without passing 0, and stamps
 * state changes in whole seconds since the clock's epoch.
 */
#include "cloud/procedures/UpProcedure.h"

#include "platform/time/Clock.h"

#include <chrono>

UpProcedure::UpProcedure(ProcedureType type, platform::Clock* clock)
    : type_(type), clock_(clock != nullptr ? *clock : platform::systemClock())
{
}

void UpProcedure::release()
{
    std::int32_t count = inUse_.load();
    // A failed exchange reloads count and retries; once count is 0 the loop stops and the counter
    // stays 0.
    while (count > 0 && !inUse_.compare_exchange_weak(count, count - 1)) {
    }
}

void UpProcedure::markStateChanged()
{
    const auto now = clock_.now().time_since_epoch();
    stateTime_ = std::chrono::duration_cast<std::chrono::seconds>(now).count();
}
