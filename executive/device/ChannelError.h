#pragma once
// How the device layer reports a failure of a driver channel: a file-system error carrying the
// message, the system error code (a Win32 error, as the channel stand-in gives it) and the path
// of the device, which the device callbacks catch and turn into a failed result.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace VelmoraGeneric {

// The category of Win32 error codes: "Win32 error <n>" for each.
const std::error_category& win32Category();

[[noreturn]] void throwChannelError(const std::string& message, const std::string& path, std::uint32_t win32Error);

} // namespace VelmoraGeneric
