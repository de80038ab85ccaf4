#pragma once
// Where the pointer is and the rectangle of the monitor nearest to it, in place of GetCursorPos,
// MonitorFromPoint (nearest monitor) and GetMonitorInfo. The cursor drift reads them to stop at
// a monitor's edge; a query that fails only skips that test.

#include <cstdint>

namespace platform {

struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A monitor's rectangle in virtual-screen pixels; right and bottom lie just outside it.
struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;

    // The pointer's position; false when it cannot be read.
    virtual bool cursorPosition(ScreenPoint& out) = 0;
    // The rectangle of the monitor nearest to `point`; false when there is none.
    virtual bool nearestMonitor(ScreenPoint point, ScreenRect& out) = 0;
};

// This system has no desktop session whose pointer the executive could read: both queries fail,
// so a cursor drift ends by its time limit or by a movement against it, never at an edge.
class SessionlessScreenInfo final : public ScreenInfo {
public:
    bool cursorPosition(ScreenPoint&) override { return false; }
    bool nearestMonitor(ScreenPoint, ScreenRect&) override { return false; }
};

} // namespace platform
