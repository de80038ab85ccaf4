/*
 * Hands out one process-wide SystemClock, created on first use.
 */
#include "platform/Clock.h"

namespace platform {

Clock& systemClock()
{
    static SystemClock clock;
    return clock;
}

} // namespace platform
