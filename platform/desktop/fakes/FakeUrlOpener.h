#pragma once
// URL opener for tests: records every URL it is asked to open and answers `result`; a watched
// handler runs until the test ends it (end), as a handler that ends late does.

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
    int openWatched(const std::string& url, Ended ended) override
    {
        const int result = open(url);
        if (result == 0) {
            std::lock_guard lock(mutex_);
            watched_.push_back(std::move(ended));
        }
        return result;
    }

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
    // The handler of the `n`-th watched opening that started ends with `exitStatus`, reported as
    // a real one's end is; false when there is no such handler or it has ended already.
    bool end(std::size_t n, int exitStatus)
    {
        Ended ended;
        {
            std::lock_guard lock(mutex_);
            if (n >= watched_.size() || !watched_[n])
                return false;
            ended = std::move(watched_[n]);
            watched_[n] = nullptr;
        }
        ended(exitStatus);
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    std::vector<Ended> watched_; // of the handlers that started, in order; empty once ended
    int result_ = 0;
};

} // namespace platform
