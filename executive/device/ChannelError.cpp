/*
 * Reports a driver channel failure as a std::filesystem::filesystem_error carrying the device path
 * and an error code in a process-wide category that words every code as "Win32 error <n>".
 */
#include "executive/device/ChannelError.h"

namespace VelmoraGeneric {
namespace {

class Win32Category final : public std::error_category {
public:
    const char* name() const noexcept override { return "win32"; }
    std::string message(int code) const override { return "Win32 error " + std::to_string(code); }
};

} // namespace

const std::error_category& win32Category()
{
    // A function-local static is built once, on the first call, and that construction is
    // thread-safe, so every error_code made here refers to this one object and compares equal by
    // category.
    static const Win32Category category;
    return category;
}

void throwChannelError(const std::string& message, const std::string& path, std::uint32_t win32Error)
{
    throw std::filesystem::filesystem_error(message, std::filesystem::path(path),
                                            std::error_code(static_cast<int>(win32Error), win32Category()));
}

} // namespace VelmoraGeneric
