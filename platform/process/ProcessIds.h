#pragma once
// The operating system's ids of the running process and of the calling thread.

#include <cstdint>

namespace platform {

std::uint32_t currentProcessId();
std::uint32_t currentThreadId();

} // namespace platform
