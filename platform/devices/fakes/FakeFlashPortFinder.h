#pragma once
// Port finder for tests, scripted per call: each prepare takes the next queued result (Ready once
// they are used up), each search the next queued list of ports (none once they are used up).
// Records every call in order ("prepare", "search", "release"). Thread-safe: the code under test
// searches on a worker thread while the test scripts and reads.

#include "platform/devices/FlashPortFinder.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class FakeFlashPortFinder final : public FlashPortFinder {
public:
    void queuePreparation(Preparation result)
    {
        std::lock_guard lock(mutex_);
        preparations_.push_back(result);
    }
    void queueSearch(std::vector<std::string> ports)
    {
        std::lock_guard lock(mutex_);
        searches_.push_back(std::move(ports));
    }
    std::vector<std::string> calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    Preparation prepare() override
    {
        std::lock_guard lock(mutex_);
        calls_.emplace_back("prepare");
        if (preparations_.empty())
            return Preparation::Ready;
        const Preparation result = preparations_.front();
        preparations_.pop_front();
        return result;
    }
    std::vector<std::string> search() override
    {
        std::lock_guard lock(mutex_);
        calls_.emplace_back("search");
        if (searches_.empty())
            return {};
        std::vector<std::string> ports = std::move(searches_.front());
        searches_.pop_front();
        return ports;
    }
    void release() override
    {
        std::lock_guard lock(mutex_);
        calls_.emplace_back("release");
    }

private:
    mutable std::mutex mutex_;
    std::deque<Preparation> preparations_;
    std::deque<std::vector<std::string>> searches_;
    std::vector<std::string> calls_;
};

} // namespace platform
