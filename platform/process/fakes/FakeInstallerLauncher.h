#pragma once
// Installer launcher for tests: records every package it is asked to start and answers `result`.

#include "platform/process/InstallerLauncher.h"

#include <mutex>
#include <vector>

namespace platform {

class FakeInstallerLauncher final : public InstallerLauncher {
public:
    bool launch(const std::string& packagePath) override
    {
        std::lock_guard lock(mutex_);
        launches_.push_back(packagePath);
        return result_;
    }

    // What the next launches answer (true: started).
    void setResult(bool started)
    {
        std::lock_guard lock(mutex_);
        result_ = started;
    }
    std::vector<std::string> launches() const
    {
        std::lock_guard lock(mutex_);
        return launches_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> launches_;
    bool result_ = true;
};

} // namespace platform
