/*
 * Fills a caller's buffer with the running program's path: PosixModulePath reads the
 * /proc/self/exe link into a scratch buffer one byte larger than the caller's, and
 * copyModuleFileName applies the shared cut-and-terminate rules, so other ModulePath sources can
 * reuse them.
 */
#include "platform/process/ModulePath.h"

#include <cstring>
#include <unistd.h>
#include <vector>

namespace platform {

std::uint32_t copyModuleFileName(std::string_view path, char* buffer, std::uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    // A path of exactly `size` bytes is cut too, since the terminator needs a byte: with size 8
    // and a 12-byte path, 7 bytes are copied and 8 is returned.
    if (path.size() >= size) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        return size;
    }
    if (!path.empty())
        std::memcpy(buffer, path.data(), path.size());
    buffer[path.size()] = '\0';
    return static_cast<std::uint32_t>(path.size());
}

std::uint32_t PosixModulePath::fileName(char* buffer, std::uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    // One byte more than the caller's buffer tells a path that fits from one that was cut.
    std::vector<char> link(static_cast<std::size_t>(size) + 1);
    const ssize_t n = readlink("/proc/self/exe", link.data(), link.size());
    // readlink gives -1 on failure and never terminates; a failure becomes an empty path, which
    // copyModuleFileName turns into 0 and an empty string.
    const std::string_view path(link.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    return copyModuleFileName(path, buffer, size);
}

ModulePath& systemModulePath()
{
    static PosixModulePath modulePath;
    return modulePath;
}

} // namespace platform
