#pragma once
// Named locks that tell whether a program already runs for this user: a program takes its lock at
// start and holds it while it runs; another program may ask whether the lock is held.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

enum class LockResult {
    Taken,         // this process holds the lock now
    HeldElsewhere, // someone else holds it (another process, or an earlier taking in this one)
    Failed,        // the lock could not be made; the error number tells why
};

class InstanceLock {
public:
    virtual ~InstanceLock() = default;

    // Takes the lock `name` in one step: of two takings at the same instant exactly one gets it.
    // A taken lock is held until release() or the end of the process, whichever comes first.
    // `error` is set for Failed and 0 otherwise.
    virtual LockResult take(const std::string& name, int& error) = 0;
    // Whether anyone holds the lock `name` (this process included), asked without taking it, so
    // that a program starting at that moment never finds its lock taken by the question.
    virtual bool isHeld(const std::string& name) = 0;
    // Lets go of a lock this object took; nothing for a name it does not hold.
    virtual void release(const std::string& name) = 0;
};

// A lock is the file "<name>.lock" in the user's private runtime folder, created 0600 when
// missing and locked as a whole with an open-file-description lock (F_OFD_SETLK), which belongs
// to the descriptor rather than to the process: the system drops it when the holder ends, however
// it ends, and two takings in one process conflict as two processes do. The file itself stays.
// The holder writes its process id into the file, as a line of decimal text.
// The question uses F_OFD_GETLK, which never takes the lock. A name that is empty, ".", "..",
// or holds a "/" or a NUL byte fails with EINVAL; no runtime folder fails with ENOENT.
class PosixInstanceLock final : public InstanceLock {
public:
    using FolderSource = std::function<std::optional<std::string>()>;

    // Locks in the runtime folder (runtimeFolder()), or in the folder `folder` names.
    PosixInstanceLock();
    explicit PosixInstanceLock(FolderSource folder);
    // Releases every lock this object holds.
    ~PosixInstanceLock() override;
    PosixInstanceLock(const PosixInstanceLock&) = delete;
    PosixInstanceLock& operator=(const PosixInstanceLock&) = delete;

    LockResult take(const std::string& name, int& error) override;
    bool isHeld(const std::string& name) override;
    void release(const std::string& name) override;

    // The lock file of `name`; "" for a bad name or without a folder.
    std::string lockFilePath(const std::string& name) const;

private:
    FolderSource folder_;
    std::mutex mutex_;
    std::map<std::string, int> held_; // name -> descriptor holding its lock
};

// The locks the programs use; they live until the process ends.
InstanceLock& systemInstanceLock();

} // namespace platform
