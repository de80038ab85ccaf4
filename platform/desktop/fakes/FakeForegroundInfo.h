#pragma once
// Foreground information for tests: answers what the test sets (a foreground thread at first)
// and counts the questions.

#include "platform/desktop/ForegroundInfo.h"

#include <atomic>

namespace platform {

class FakeForegroundInfo final : public ForegroundInfo {
public:
    bool hasForegroundGuiThread() override
    {
        ++queries;
        return present.load();
    }

    std::atomic<bool> present{true};
    std::atomic<int> queries{0};
};

} // namespace platform
