#include "platform/files/InstanceLock.h"

#include "platform/files/RuntimeFolder.h"

#include <cerrno>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

// The whole file, from its start to any length.
struct flock wholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

} // namespace

PosixInstanceLock::PosixInstanceLock()
    : PosixInstanceLock(runtimeFolder)
{
}

PosixInstanceLock::PosixInstanceLock(FolderSource folder)
    : folder_(std::move(folder))
{
}

PosixInstanceLock::~PosixInstanceLock()
{
    for (const auto& [name, fd] : held_)
        ::close(fd);
}

std::string PosixInstanceLock::lockFilePath(const std::string& name) const
{
    if (!isPlainName(name))
        return {};
    const std::optional<std::string> folder = folder_ ? folder_() : std::nullopt;
    if (!folder || folder->empty())
        return {};
    return (folder->back() == '/' ? *folder : *folder + "/") + name + ".lock";
}

LockResult PosixInstanceLock::take(const std::string& name, int& error)
{
    error = 0;
    if (!isPlainName(name)) {
        error = EINVAL;
        return LockResult::Failed;
    }
    const std::string path = lockFilePath(name);
    if (path.empty()) {
        error = ENOENT;
        return LockResult::Failed;
    }
    std::lock_guard guard(mutex_);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return LockResult::Failed;
    }
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EAGAIN || e == EACCES)
            return LockResult::HeldElsewhere;
        error = e;
        return LockResult::Failed;
    }
    // The holder's process id is the file's text, so the lock's holder can be named from outside
    // (`pkill -L -F <file>` signals it only while the lock is held, never a stale id's process).
    // A failure to write it loses only that.
    const std::string pid = std::to_string(::getpid()) + "\n";
    [[maybe_unused]] const bool named =
        ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    // A name this object holds already was refused above: its own lock conflicts.
    held_.emplace(name, fd);
    return LockResult::Taken;
}

bool PosixInstanceLock::isHeld(const std::string& name)
{
    const std::string path = lockFilePath(name);
    if (path.empty())
        return false;
    // Without the file no one has ever taken the lock; the question never creates it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = wholeFile(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

void PosixInstanceLock::release(const std::string& name)
{
    std::lock_guard guard(mutex_);
    const auto it = held_.find(name);
    if (it == held_.end())
        return;
    ::close(it->second);
    held_.erase(it);
}

InstanceLock& systemInstanceLock()
{
    // Never destroyed: a lock taken at start-up is held until the process has ended.
    static PosixInstanceLock* locks = new PosixInstanceLock();
    return *locks;
}

} // namespace platform
