#include "platform/time/Clock.h"

namespace platform {

Clock& systemClock()
{
    // Never destroyed, so it still answers callers that run while the process ends (the logger).
    static SystemClock* const clock = new SystemClock;
    return *clock;
}

} // namespace platform
