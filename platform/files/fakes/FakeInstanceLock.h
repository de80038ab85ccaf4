#pragma once
// Named locks for tests: locks "held by another process" are listed in `heldElsewhere`; takings
// fail with `failure` (an error number) when it is set; every call is recorded in order, e.g.
// "take VelmoraNewSoftwareApp", "isHeld VelmoraLabsAgentMutex", "release X".

#include "platform/files/InstanceLock.h"

#include <set>
#include <vector>

namespace platform {

class FakeInstanceLock final : public InstanceLock {
public:
    std::set<std::string> heldElsewhere;
    std::set<std::string> heldHere;
    int failure = 0;
    std::vector<std::string> calls;

    LockResult take(const std::string& name, int& error) override
    {
        calls.push_back("take " + name);
        error = 0;
        if (failure != 0) {
            error = failure;
            return LockResult::Failed;
        }
        if (heldElsewhere.count(name) != 0 || !heldHere.insert(name).second)
            return LockResult::HeldElsewhere;
        return LockResult::Taken;
    }
    bool isHeld(const std::string& name) override
    {
        calls.push_back("isHeld " + name);
        return heldElsewhere.count(name) != 0 || heldHere.count(name) != 0;
    }
    void release(const std::string& name) override
    {
        calls.push_back("release " + name);
        heldHere.erase(name);
    }
};

} // namespace platform
