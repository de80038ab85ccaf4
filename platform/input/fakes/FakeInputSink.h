#pragma once
// Input sink for tests: records every batch it is handed, whole and in order, and can be told to
// inject only the first inputs of each batch. Thread-safe.

#include "platform/input/InputSink.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class FakeInputSink final : public InputSink {
public:
    std::size_t send(std::span<const InjectedInput> inputs) override
    {
        std::lock_guard lock(mutex_);
        batches_.emplace_back(inputs.begin(), inputs.end());
        return acceptLimit_ ? std::min(*acceptLimit_, inputs.size()) : inputs.size();
    }

    // From now on each batch injects at most `count` inputs (nullopt: every input).
    void acceptAtMost(std::optional<std::size_t> count)
    {
        std::lock_guard lock(mutex_);
        acceptLimit_ = count;
    }

    std::vector<std::vector<InjectedInput>> batches() const
    {
        std::lock_guard lock(mutex_);
        return batches_;
    }

    // Each batch as its journal lines joined with "; ", e.g. "key down 0xa2 lctrl; key down 0x43 C".
    std::vector<std::string> batchTexts() const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> texts;
        for (const auto& batch : batches_) {
            std::string text;
            for (const InjectedInput& input : batch) {
                if (!text.empty())
                    text += "; ";
                text += describeInput(input);
            }
            texts.push_back(std::move(text));
        }
        return texts;
    }

    std::size_t inputCount() const
    {
        std::lock_guard lock(mutex_);
        std::size_t count = 0;
        for (const auto& batch : batches_)
            count += batch.size();
        return count;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        batches_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::vector<InjectedInput>> batches_;
    std::optional<std::size_t> acceptLimit_;
};

} // namespace platform
