#pragma once
// The notification area for tests: records every call ("add <tooltip>", "remove", "menu <id>
// <text> | ..."), answers each menu with the next scripted choice (0, dismissed, when none is
// left), can refuse the icon, and lets the test click it.

#include "platform/desktop/TrayHost.h"

#include <deque>
#include <mutex>
#include <vector>

namespace platform {

class FakeTrayHost final : public TrayHost {
public:
    bool failIcon = false;
    std::deque<std::uint32_t> choices;

    bool addIcon(const std::string& tooltip, TrayIconSink& sink) override
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("add " + tooltip);
        if (failIcon)
            return false;
        target_.set(&sink);
        return true;
    }
    void removeIcon() override
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("remove");
        target_.set(nullptr);
    }
    std::uint32_t showMenu(const std::vector<TrayMenuItem>& items) override
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("menu " + describeTrayMenu(items));
        if (choices.empty())
            return 0;
        const std::uint32_t id = choices.front();
        choices.pop_front();
        return id;
    }

    // Clicks the icon on the test's thread; false when none is shown.
    bool click(TrayClick click) { return target_.click(click); }
    std::vector<std::string> calls()
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    TrayClickTarget target_;
    std::vector<std::string> calls_;
};

} // namespace platform
