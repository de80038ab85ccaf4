#pragma once
// An input sink for benchmarks: takes every input and only counts them, so a benchmark measures
// the road to the sink and not the recording of what reached it.

#include "platform/input/InputSink.h"

#include <cstddef>

namespace benchsupport {

class CountingInputSink final : public platform::InputSink {
public:
    std::size_t send(std::span<const platform::InjectedInput> inputs) override
    {
        count += inputs.size();
        return inputs.size();
    }
    std::size_t count = 0;
};

} // namespace benchsupport
