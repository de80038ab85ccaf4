#include "platform/process/ProcessIds.h"

#include <unistd.h>

namespace platform {

std::uint32_t currentProcessId()
{
    return static_cast<std::uint32_t>(getpid());
}

std::uint32_t currentThreadId()
{
    // The kernel's id of the thread, as tools like ps and top show it.
    thread_local const auto id = static_cast<std::uint32_t>(gettid());
    return id;
}

} // namespace platform
