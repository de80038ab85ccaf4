#pragma once
// The full path of the running program's file.

#include <cstdint>
#include <string_view>

namespace platform {

class ModulePath {
public:
    virtual ~ModulePath() = default;

    // Copies the program's full path into `buffer` (of `size` bytes) and NUL-terminates it.
    // Returns the path's length. When the path does not fit, it is cut to `size` - 1 bytes and
    // the result is `size`. On failure returns 0 and leaves an empty string (when `size` > 0).
    virtual std::uint32_t fileName(char* buffer, std::uint32_t size) = 0;
};

// Reads the link /proc/self/exe.
class PosixModulePath final : public ModulePath {
public:
    std::uint32_t fileName(char* buffer, std::uint32_t size) override;
};

// Copies `path` into `buffer` by the rules of ModulePath::fileName; an empty `path` is a failure.
std::uint32_t copyModuleFileName(std::string_view path, char* buffer, std::uint32_t size);

// The module path the programs use.
ModulePath& systemModulePath();

} // namespace platform
