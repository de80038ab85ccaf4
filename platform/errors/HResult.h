#pragma once
// Status codes in the form the Windows shell and COM calls return them. The stand-ins
// report their failures with these numbers so callers keep the same checks.

#include "platform/errors/Win32Error.h"

#include <cstdint>

namespace platform {

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);

// HRESULT_FROM_WIN32 for a Win32 error code.
constexpr HRESULT hresultFromWin32(std::uint32_t error)
{
    return error == 0 ? S_OK : static_cast<HRESULT>((error & 0x0000FFFFu) | 0x80070000u);
}

} // namespace platform
