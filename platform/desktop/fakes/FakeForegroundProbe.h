#pragma once
// The program in front for tests: the test sets the window, program and title; every query is
// counted.

#include "platform/desktop/ForegroundProbe.h"

#include <atomic>
#include <mutex>

namespace platform {

class FakeForegroundProbe final : public ForegroundProbe {
public:
    // No foreground window after show(0, ...). An empty path stands for a process that cannot
    // be opened.
    void show(WindowId window, std::string path = {}, std::string title = {})
    {
        std::lock_guard lock(mutex_);
        window_ = window;
        path_ = std::move(path);
        title_ = std::move(title);
    }

    WindowId foregroundRootWindow() override
    {
        std::lock_guard lock(mutex_);
        ++windowQueries;
        return window_;
    }
    std::string programPath(WindowId window) override
    {
        std::lock_guard lock(mutex_);
        ++pathQueries;
        return window == window_ ? path_ : std::string();
    }
    std::string windowTitle(WindowId window) override
    {
        std::lock_guard lock(mutex_);
        ++titleQueries;
        return window == window_ ? title_ : std::string();
    }

    std::atomic<int> windowQueries {0};
    std::atomic<int> pathQueries {0};
    std::atomic<int> titleQueries {0};

private:
    std::mutex mutex_;
    WindowId window_ = 0;
    std::string path_;
    std::string title_;
};

} // namespace platform
