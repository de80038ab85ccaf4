#include "platform/Sleeper.h"

#include <condition_variable>
#include <mutex>

namespace platform {

bool PosixSleeper::sleepFor(std::chrono::milliseconds duration, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Nothing but the stop request ends the wait early.
    wake.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

Sleeper& systemSleeper()
{
    static PosixSleeper sleeper;
    return sleeper;
}

} // namespace platform
