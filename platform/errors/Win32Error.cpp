#include "platform/errors/Win32Error.h"

#include <iterator>

namespace platform {
namespace {

struct Translation {
    std::uint32_t status;
    std::uint32_t error;
};

// The completion statuses of the drivers and the device stand-ins, with the errors the system
// gives for them.
constexpr Translation kTranslations[] = {
    {0x00000103, ERROR_IO_PENDING},            // STATUS_PENDING
    {0x80000005, ERROR_MORE_DATA},             // STATUS_BUFFER_OVERFLOW
    {0x8000001A, ERROR_NO_MORE_ITEMS},         // STATUS_NO_MORE_ENTRIES
    {0xC0000001, ERROR_GEN_FAILURE},           // STATUS_UNSUCCESSFUL
    {0xC0000002, ERROR_INVALID_FUNCTION},      // STATUS_NOT_IMPLEMENTED
    {0xC0000008, ERROR_INVALID_HANDLE},        // STATUS_INVALID_HANDLE
    {0xC000000D, ERROR_INVALID_PARAMETER},     // STATUS_INVALID_PARAMETER
    {0xC000000E, ERROR_FILE_NOT_FOUND},        // STATUS_NO_SUCH_DEVICE
    {0xC0000010, ERROR_INVALID_FUNCTION},      // STATUS_INVALID_DEVICE_REQUEST
    {0xC0000022, ERROR_ACCESS_DENIED},         // STATUS_ACCESS_DENIED
    {0xC0000023, ERROR_INSUFFICIENT_BUFFER},   // STATUS_BUFFER_TOO_SMALL
    {0xC0000034, ERROR_FILE_NOT_FOUND},        // STATUS_OBJECT_NAME_NOT_FOUND
    {0xC0000043, ERROR_SHARING_VIOLATION},     // STATUS_SHARING_VIOLATION
    {0xC000009A, ERROR_NO_SYSTEM_RESOURCES},   // STATUS_INSUFFICIENT_RESOURCES
    {0xC000009D, ERROR_DEVICE_NOT_CONNECTED},  // STATUS_DEVICE_NOT_CONNECTED
    {0xC00000BB, ERROR_NOT_SUPPORTED},         // STATUS_NOT_SUPPORTED
    {0xC0000120, ERROR_OPERATION_ABORTED},     // STATUS_CANCELLED
    {0xC0000184, ERROR_BAD_COMMAND},           // STATUS_INVALID_DEVICE_STATE
    {0xC0000240, ERROR_REQUEST_ABORTED},       // STATUS_REQUEST_ABORTED
    {0xC00002B6, ERROR_DEVICE_REMOVED},        // STATUS_DEVICE_REMOVED
};

} // namespace

std::uint32_t win32ErrorFromNtStatus(std::int32_t status)
{
    const auto bits = static_cast<std::uint32_t>(status);
    for (const Translation& translation : kTranslations)
        if (translation.status == bits)
            return translation.error;
    // Success and information statuses (severity 0 and 1) are successes.
    return (bits >> 30) <= 1 ? ERROR_SUCCESS : ERROR_MR_MID_NOT_FOUND;
}

} // namespace platform
