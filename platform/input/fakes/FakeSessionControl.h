#pragma once
// Session control for tests: counts the lock requests.

#include "platform/input/SessionControl.h"

#include <atomic>

namespace platform {

class FakeSessionControl final : public SessionControl {
public:
    bool lockSession() override
    {
        ++locks;
        return true;
    }

    std::atomic<int> locks{0};
};

} // namespace platform
