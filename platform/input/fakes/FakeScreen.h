#pragma once
// A screen for tests: monitors, a pointer, and an input sink in front of the one the test reads.
// Every relative move injected through it moves the pointer, held within the rectangle that
// spans the monitors, as the system does with the real pointer; every batch then goes on to the
// inner sink unchanged. Either query can be made to fail. Thread-safe.

#include "platform/input/InputSink.h"
#include "platform/input/ScreenInfo.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

namespace platform {

class FakeScreen final : public ScreenInfo, public InputSink {
public:
    // One monitor of 1920 x 1080 pixels, the pointer in its middle.
    explicit FakeScreen(InputSink& inner) : inner_(inner) {}

    void setMonitors(std::vector<ScreenRect> monitors)
    {
        std::lock_guard lock(mutex_);
        monitors_ = std::move(monitors);
    }
    void setCursor(ScreenPoint point)
    {
        std::lock_guard lock(mutex_);
        cursor_ = point;
    }
    ScreenPoint cursor() const
    {
        std::lock_guard lock(mutex_);
        return cursor_;
    }
    void failCursor(bool fail)
    {
        std::lock_guard lock(mutex_);
        failCursor_ = fail;
    }
    void failMonitor(bool fail)
    {
        std::lock_guard lock(mutex_);
        failMonitor_ = fail;
    }

    bool cursorPosition(ScreenPoint& out) override
    {
        std::lock_guard lock(mutex_);
        if (failCursor_)
            return false;
        out = cursor_;
        return true;
    }

    bool nearestMonitor(ScreenPoint point, ScreenRect& out) override
    {
        std::lock_guard lock(mutex_);
        if (failMonitor_ || monitors_.empty())
            return false;
        const auto distance = [&](const ScreenRect& r) {
            const std::int64_t dx = point.x < r.left ? r.left - point.x : point.x >= r.right ? point.x - r.right + 1 : 0;
            const std::int64_t dy = point.y < r.top ? r.top - point.y : point.y >= r.bottom ? point.y - r.bottom + 1 : 0;
            return dx * dx + dy * dy;
        };
        out = *std::min_element(monitors_.begin(), monitors_.end(),
                                [&](const ScreenRect& a, const ScreenRect& b) { return distance(a) < distance(b); });
        return true;
    }

    std::size_t send(std::span<const InjectedInput> inputs) override
    {
        {
            std::lock_guard lock(mutex_);
            for (const InjectedInput& input : inputs)
                if (input.kind == InputKind::Mouse && (input.flags & mouseevent::Move) != 0 &&
                    (input.flags & mouseevent::Absolute) == 0)
                    moveLocked(input.dx, input.dy);
        }
        return inner_.send(inputs);
    }

private:
    void moveLocked(std::int64_t dx, std::int64_t dy)
    {
        if (monitors_.empty())
            return;
        ScreenRect span = monitors_.front();
        for (const ScreenRect& r : monitors_) {
            span.left = std::min(span.left, r.left);
            span.top = std::min(span.top, r.top);
            span.right = std::max(span.right, r.right);
            span.bottom = std::max(span.bottom, r.bottom);
        }
        cursor_.x = static_cast<std::int32_t>(std::clamp<std::int64_t>(cursor_.x + dx, span.left, span.right - 1));
        cursor_.y = static_cast<std::int32_t>(std::clamp<std::int64_t>(cursor_.y + dy, span.top, span.bottom - 1));
    }

    InputSink& inner_;
    mutable std::mutex mutex_;
    std::vector<ScreenRect> monitors_{{0, 0, 1920, 1080}};
    ScreenPoint cursor_{960, 540};
    bool failCursor_ = false;
    bool failMonitor_ = false;
};

} // namespace platform
