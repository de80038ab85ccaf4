#include "platform/files/AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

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

// A writer holds a write lock on its temporary file from creating it until the rename, so a file
// of that name on which a read lock can be taken was left by a writer that died.
bool lockWholeFile(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether `entry` is a temporary name of `name`: "." + name + "." + the six letters or digits
// mkostemp puts in place of "XXXXXX".
bool isTemporaryNameOf(const std::string& entry, const std::string& name)
{
    constexpr std::size_t kRandom = 6;
    if (entry.size() != name.size() + 2 + kRandom || entry[0] != '.' || entry.compare(1, name.size(), name) != 0
        || entry[name.size() + 1] != '.')
        return false;
    for (std::size_t i = entry.size() - kRandom; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the temporary files of `name` that earlier writers killed before their rename left in
// `folder`: regular files of this user that no live writer holds and that are older than a writer
// needs to take its lock after creating the file. Anything else of a matching name stays.
void removeStaleTemporaries(const std::string& folder, const std::string& name)
{
    constexpr std::time_t kMinimumAge = 2;
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return;
    }
    std::vector<std::string> stale;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (!isTemporaryNameOf(entryName, name))
            continue;
        const int fd = ::openat(dirFd, entryName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && now - st.st_mtime >= kMinimumAge && lockWholeFile(fd, F_RDLCK))
            stale.push_back(entryName);
        ::close(fd);
    }
    // A name found stale stays stale: a new writer never takes an existing name.
    for (const std::string& entryName : stale)
        ::unlinkat(dirFd, entryName.c_str(), 0);
    ::closedir(dir);
}

} // namespace

std::error_code PosixAtomicFileWriter::replace(const std::string& path, std::string_view content)
{
    if (path.empty() || path.back() == '/')
        return std::make_error_code(std::errc::invalid_argument);
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);

    removeStaleTemporaries(folder, name);

    std::string pattern = prefix + "." + name + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return lastError();
    const std::string tempPath(temp.data());

    // Held until the rename: the file is ours, not a leftover another writer may remove.
    lockWholeFile(fd, F_WRLCK);
    std::error_code ec = writeAll(fd, content);
    if (!ec && ::fsync(fd) != 0)
        ec = lastError();
    if (!ec)
        ec = beforeRename(tempPath);
    if (!ec && ::rename(tempPath.c_str(), path.c_str()) != 0)
        ec = lastError();
    if (ec)
        ::unlink(tempPath.c_str());
    // The content is on disk (fsync above), so closing cannot lose it.
    ::close(fd);
    if (ec)
        return ec;
    syncFolder(folder);
    return {};
}

AtomicFileWriter& systemFileWriter()
{
    static PosixAtomicFileWriter writer;
    return writer;
}

} // namespace platform
