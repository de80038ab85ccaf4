#include "executive/actions/InputSenders.h"

#include "platform/input/InputSink.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace VelmoraGeneric {
namespace {

// The inputs of one batch: on the stack for the short lists every action sends, on the heap
// only for longer ones, so the input path does not allocate. The stack room is left unfilled
// until each input is set.
class InputBatch {
public:
    explicit InputBatch(std::size_t size) : size_(size)
    {
        if (size > kInline) {
            heap_.resize(size);
            data_ = heap_.data();
        }
    }
    InputBatch(const InputBatch&) = delete;
    InputBatch& operator=(const InputBatch&) = delete;

    void set(std::size_t i, const platform::InjectedInput& input) { std::construct_at(data_ + i, input); }
    // Hands the batch to the sink; true when every input was injected.
    bool send(platform::InputSink& sink) const { return sink.send({data_, size_}) == size_; }

private:
    static constexpr std::size_t kInline = 16;
    std::size_t size_;
    alignas(platform::InjectedInput) std::byte inline_[kInline * sizeof(platform::InjectedInput)];
    std::vector<platform::InjectedInput> heap_;
    platform::InjectedInput* data_ = reinterpret_cast<platform::InjectedInput*>(inline_);
};

static_assert(std::is_trivially_copyable_v<platform::InjectedInput> &&
              std::is_trivially_destructible_v<platform::InjectedInput>);

} // namespace

bool sendKeys(platform::InputSink& sink, std::span<const std::int32_t> virtualKeys, bool up)
{
    const std::size_t n = virtualKeys.size();
    if (n == 0)
        return false;
    InputBatch batch(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t code = up ? virtualKeys[n - 1 - i] : virtualKeys[i];
        batch.set(i, platform::InjectedInput::key(static_cast<std::uint16_t>(code), up));
    }
    return batch.send(sink);
}

bool sendMouseEvents(platform::InputSink& sink, std::span<const std::uint32_t> mouseFlags)
{
    if (mouseFlags.empty())
        return false;
    InputBatch batch(mouseFlags.size());
    for (std::size_t i = 0; i < mouseFlags.size(); ++i)
        batch.set(i, platform::InjectedInput::mouse(mouseFlags[i]));
    return batch.send(sink);
}

bool sendMouseEventsWithData(platform::InputSink& sink, std::span<const std::int32_t> mouseData,
                             std::span<const std::uint32_t> mouseFlags)
{
    if (mouseData.empty() || mouseData.size() != mouseFlags.size())
        return false;
    InputBatch batch(mouseFlags.size());
    for (std::size_t i = 0; i < mouseFlags.size(); ++i)
        batch.set(i, platform::InjectedInput::mouse(mouseFlags[i], mouseData[i]));
    return batch.send(sink);
}

} // namespace VelmoraGeneric
