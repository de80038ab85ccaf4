#pragma once
// URL opener for tests: records every URL it is asked to open and answers `result`; a watched
// handler never ends.

#include "platform/desktop/UrlOpener.h"

#include <mutex>
#include <vector>

namespace platform {

class FakeUrlOpener final : public UrlOpener {
public:
    int open(const std::string& url) override
    {
        std::lock_guard lock(mutex_);
        opened_.push_back(url);
        return result_;
    }
    int openWatched(const std::string& url, Ended) override { return open(url); }

    std::vector<std::string> opened() const
    {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    void setResult(int result)
    {
        std::lock_guard lock(mutex_);
        result_ = result;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    int result_ = 0;
};

} // namespace platform
