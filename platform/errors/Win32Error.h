#pragma once
// The system error codes that the device stand-ins report, with the numbers the real calls give,
// and the translation of a driver's completion status (an NTSTATUS value) into the error that the
// caller of a device sees, as the I/O manager makes it when it completes a caller's request.

#include <cstdint>

namespace platform {

constexpr std::uint32_t ERROR_SUCCESS = 0;
constexpr std::uint32_t ERROR_INVALID_FUNCTION = 1;
constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
constexpr std::uint32_t ERROR_BAD_COMMAND = 22;
constexpr std::uint32_t ERROR_GEN_FAILURE = 31;
constexpr std::uint32_t ERROR_SHARING_VIOLATION = 32;
constexpr std::uint32_t ERROR_NOT_SUPPORTED = 50;
constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
constexpr std::uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
constexpr std::uint32_t ERROR_MORE_DATA = 234;
constexpr std::uint32_t ERROR_NO_MORE_ITEMS = 259;
constexpr std::uint32_t ERROR_MR_MID_NOT_FOUND = 317; // a status without a translation
constexpr std::uint32_t ERROR_OPERATION_ABORTED = 995;
constexpr std::uint32_t ERROR_IO_INCOMPLETE = 996;
constexpr std::uint32_t ERROR_IO_PENDING = 997;
constexpr std::uint32_t ERROR_DEVICE_NOT_CONNECTED = 1167;
constexpr std::uint32_t ERROR_REQUEST_ABORTED = 1235;
constexpr std::uint32_t ERROR_NO_SYSTEM_RESOURCES = 1450;
constexpr std::uint32_t ERROR_TIMEOUT = 1460;
constexpr std::uint32_t ERROR_DEVICE_REMOVED = 1617;

// The error a caller sees for a request its driver completed with `status`: ERROR_SUCCESS for a
// success, the system's translation for the statuses drivers complete requests with, and
// ERROR_MR_MID_NOT_FOUND for a failure the system has no translation for.
std::uint32_t win32ErrorFromNtStatus(std::int32_t status);

} // namespace platform
