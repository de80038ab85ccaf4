/*
 * Replaces a file's content in one step. The content goes into a hidden temporary file in the same
 * folder, is flushed to disk and then renamed over the target, so a reader sees either the old
 * file or the new one. The folder is synced afterwards so that the rename itself is kept.
 * beforeRename runs between closing the temporary file and renaming it, and an error from it
 * cancels the replacement.
 */
#include "platform/AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

// write may take only part of the buffer, so it is called until all of it is written; EINTR
// retries.
std::error_code writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::error_code PosixAtomicFileWriter::replace(const std::string& path, std::string_view content)
{
    // A path ending in '/' names no file.
    if (path.empty() || path.back() == '/')
        return std::make_error_code(std::errc::invalid_argument);
    const auto slash = path.find_last_of('/');
    // Examples: "a/b.txt" gives folder "a", name "b.txt", prefix "a/" and pattern
    // "a/.b.txt.XXXXXX". "/x" gives folder "/". "x" gives folder ".".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);

    std::string pattern = prefix + "." + name + ".XXXXXX";
    // mkostemp rewrites the six X's in place, so it needs a writable, NUL-terminated buffer.
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return lastError();
    const std::string tempPath(temp.data());

    std::error_code ec = writeAll(fd, content);
    if (!ec && ::fsync(fd) != 0)
        ec = lastError();
    if (::close(fd) != 0 && !ec)
        ec = lastError();
    if (!ec)
        ec = beforeRename(tempPath);
    if (!ec && ::rename(tempPath.c_str(), path.c_str()) != 0)
        ec = lastError();
    // Any failure removes the temporary file and leaves the target as it was.
    if (ec) {
        ::unlink(tempPath.c_str());
        return ec;
    }
    // The result of the folder sync is not reported, because the new content is already in place.
    syncFolder(folder);
    return {};
}

AtomicFileWriter& systemFileWriter()
{
    static PosixAtomicFileWriter writer;
    return writer;
}

} // namespace platform
