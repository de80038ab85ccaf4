/*
 * Holds the acceleration values under a mutex, and reads never fail. Each write is stored, then
 * logged outside the lock; the persist and broadcast flags are ignored.
 */
#include "platform/input/MouseParameters.h"

namespace platform {

bool InMemoryMouseParameters::getMouse(AccelerationTriple& out)
{
    std::lock_guard lock(mutex_);
    out = values_;
    return true;
}

bool InMemoryMouseParameters::setMouse(const AccelerationTriple& values, bool, bool)
{
    {
        std::lock_guard lock(mutex_);
        values_ = values;
    }
    if (log_)
        log_("Mouse acceleration set to " + std::to_string(values[0]) + " " + std::to_string(values[1]) + " " +
             std::to_string(values[2]));
    return true;
}

} // namespace platform
