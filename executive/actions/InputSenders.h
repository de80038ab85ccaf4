#pragma once
// The input senders: each builds a list of inputs and hands it to the sink as one batch. They
// share no state and may be called from any thread. Each returns true when the sink injected
// every input of its list; an empty list sends nothing and returns false.

#include <cstdint>
#include <span>

namespace platform {
class InputSink;
}

namespace VelmoraGeneric {

// Presses the keys in list order or, with `up`, releases them in reverse order. Each code is
// sent as its low 16 bits.
bool sendKeys(platform::InputSink& sink, std::span<const std::int32_t> virtualKeys, bool up);

// One mouse input per flag value, without movement or data.
bool sendMouseEvents(platform::InputSink& sink, std::span<const std::uint32_t> mouseFlags);

// One mouse input per position, with that position's data and flags. Lists of different lengths,
// or no data, send nothing.
bool sendMouseEventsWithData(platform::InputSink& sink, std::span<const std::int32_t> mouseData,
                             std::span<const std::uint32_t> mouseFlags);

} // namespace VelmoraGeneric
