#pragma once
// The system's mouse acceleration as the active device's Acceleration setting wants it. Applied
// when a profile is applied to the active device and when the device that sends mouse input
// changes; the first mouse record after start applies it too (it is pending until then).

#include "platform/input/MouseParameters.h"

#include <atomic>
#include <optional>

namespace VelmoraGeneric {

class MouseAcceleration {
public:
    explicit MouseAcceleration(platform::MouseParameters& parameters) : parameters_(parameters) {}

    // The system values for an Acceleration setting: its level ceil(Acceleration / 25), in
    // single precision, at most 4, picks a row: 1 (10, 128, 1), 2 (7, 64, 1), 3 (1, 10, 2),
    // 4 (2, 6, 2). Nothing for a level of 0 or less: the system setting is left alone.
    static std::optional<platform::AccelerationTriple> valuesFor(int acceleration);

    // Clears the pending flag; writes the row of `acceleration` (kept in the user's profile and
    // told to every program) unless the system's two thresholds equal it already. The result of
    // the write, true when none was needed.
    bool apply(int acceleration);
    // True until the first apply().
    bool pending() const { return pending_.load(); }

private:
    platform::MouseParameters& parameters_;
    std::atomic<bool> pending_{true};
};

} // namespace VelmoraGeneric
