#include "executive/actions/InputSenders.h"

#include "platform/input/InputSink.h"

#include <array>
#include <vector>

namespace VelmoraGeneric {
namespace {

// The inputs of one batch: on the stack for the short lists every action sends, on the heap
// only for longer ones, so the input path does not allocate.
class InputBatch {
public:
    explicit InputBatch(std::size_t size) : size_(size)
    {
        if (size > inline_.size()) {
            heap_.resize(size);
            data_ = heap_.data();
        }
    }
    InputBatch(const InputBatch&) = delete;
    InputBatch& operator=(const InputBatch&) = delete;

    platform::InjectedInput& operator[](std::size_t i) { return data_[i]; }
    // Hands the batch to the sink; true when every input was injected.
    bool send(platform::InputSink& sink) const { return sink.send({data_, size_}) == size_; }

private:
    std::size_t size_;
    std::array<platform::InjectedInput, 16> inline_{};
    std::vector<platform::InjectedInput> heap_;
    platform::InjectedInput* data_ = inline_.data();
};

} // namespace

bool sendKeys(platform::InputSink& sink, std::span<const std::int32_t> virtualKeys, bool up)
{
    const std::size_t n = virtualKeys.size();
    if (n == 0)
        return false;
    InputBatch batch(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t code = up ? virtualKeys[n - 1 - i] : virtualKeys[i];
        batch[i] = platform::InjectedInput::key(static_cast<std::uint16_t>(code), up);
    }
    return batch.send(sink);
}

bool sendMouseEvents(platform::InputSink& sink, std::span<const std::uint32_t> mouseFlags)
{
    if (mouseFlags.empty())
        return false;
    InputBatch batch(mouseFlags.size());
    for (std::size_t i = 0; i < mouseFlags.size(); ++i)
        batch[i] = platform::InjectedInput::mouse(mouseFlags[i]);
    return batch.send(sink);
}

bool sendMouseEventsWithData(platform::InputSink& sink, std::span<const std::int32_t> mouseData,
                             std::span<const std::uint32_t> mouseFlags)
{
    if (mouseData.empty() || mouseData.size() != mouseFlags.size())
        return false;
    InputBatch batch(mouseFlags.size());
    for (std::size_t i = 0; i < mouseFlags.size(); ++i)
        batch[i] = platform::InjectedInput::mouse(mouseFlags[i], mouseData[i]);
    return batch.send(sink);
}

} // namespace VelmoraGeneric
