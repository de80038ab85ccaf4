/*
 * Test double whose reads, writes and switches share one mutex. getMouse counts every call, even a
 * failing one. setMouse records each write and its flags before the failure switch can reject it,
 * so a rejected write leaves the values unchanged but still shows in writes(). set changes the
 * values without recording a write.
 */
#pragma once
// Mouse parameters for tests: the values in memory (the system default 6, 10, 1 at first),
// every write recorded, and reads and writes that can be made to fail.

#include "platform/input/MouseParameters.h"

#include <mutex>
#include <vector>

namespace platform {

class FakeMouseParameters final : public MouseParameters {
public:
    // One call to setMouse, compared field by field so a test can check the exact sequence of
    // writes.
    struct Write {
        AccelerationTriple values;
        bool persist;
        bool broadcast;
        friend bool operator==(const Write&, const Write&) = default;
    };

    bool getMouse(AccelerationTriple& out) override
    {
        std::lock_guard lock(mutex_);
        ++reads_;
        if (failGet_)
            return false;
        out = values_;
        return true;
    }
    bool setMouse(const AccelerationTriple& values, bool persist, bool broadcast) override
    {
        std::lock_guard lock(mutex_);
        writes_.push_back({values, persist, broadcast});
        if (failSet_)
            return false;
        values_ = values;
        return true;
    }

    // Seeds the values without adding to writes(), so a test can set up a starting state.
    void set(const AccelerationTriple& values)
    {
        std::lock_guard lock(mutex_);
        values_ = values;
    }
    AccelerationTriple values() const
    {
        std::lock_guard lock(mutex_);
        return values_;
    }
    std::vector<Write> writes() const
    {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    int reads() const
    {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    void failGet(bool fail)
    {
        std::lock_guard lock(mutex_);
        failGet_ = fail;
    }
    void failSet(bool fail)
    {
        std::lock_guard lock(mutex_);
        failSet_ = fail;
    }

private:
    mutable std::mutex mutex_;
    AccelerationTriple values_ = InMemoryMouseParameters::kSystemDefault;
    std::vector<Write> writes_;
    int reads_ = 0;
    bool failGet_ = false;
    bool failSet_ = false;
};

} // namespace platform
