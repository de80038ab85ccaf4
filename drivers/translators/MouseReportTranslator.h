#pragma once
// The report translator of the Bluetooth mouse filter. Every input report of the filtered
// collection passes through translate() before the mouse class driver sees it: buttons are
// remapped, click-locked or taken out, motion is scaled, the wheel is scaled or diverted, a
// sideways tilt of the wheel becomes tilt bits, and a DEVICE_EVENT goes to the executive whenever
// something it must know has changed. Ordinary models get their report rewritten in place into
// one fixed layout; models 60 to 62 only have keys taken out and status reports forwarded.
//
// The object is the per-device state. translate() runs on the report path (reads of one device
// complete one after another). setMode(), holdTimerFired() and requestReset() come from other
// threads: they touch only the atomic fields, and leave the rest to the report path.

#include "drivers/translators/TranslatorHost.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// Report layouts.
constexpr std::int32_t REPORT_MODE_PLAIN = 0;
constexpr std::int32_t REPORT_MODE_EXTENDED = 1;

// Tilt machine.
constexpr std::int32_t TILT_STATE_OFF = 0;
constexpr std::int32_t TILT_STATE_IN_PROGRESS = 1;
constexpr std::int32_t TILT_STATE_ARMED = 2;
constexpr std::int32_t TILT_DIRECTION_RIGHT = 1;
constexpr std::int32_t TILT_DIRECTION_LEFT = 2;

class MouseReportTranslator {
public:
    // Bytes of the rewritten report; shorter reports of ID 1 are left alone.
    static constexpr std::size_t kRewrittenSize = 16;
    static constexpr std::uint32_t kPointerHoldMilliseconds = 300;

    // Rewrites the report in place and may post one record.
    void translate(TranslatorHost& host, std::uint8_t* report, std::size_t length);

    // IOCTL_SET_MODE: 0 plain layout, 1 or 3 extended layout (both arm the tilt machine),
    // 2 plain layout with the tilt machine off; other values change nothing.
    void setMode(std::uint32_t mode);

    // The one-shot timer of the pointer hold fired.
    void holdTimerFired();

    // The executive closed the channel: the device goes back to a fresh device's state (plain
    // layout, tilt machine off, no pointer hold; and before its next report no click-lock, no
    // held buttons, no press-time codes).
    void requestReset();

    std::int32_t reportMode() const { return reportMode_.load(std::memory_order_acquire); }
    std::int32_t tiltState() const { return tiltState_.load(std::memory_order_acquire); }
    bool pointerHold() const { return pointerHold_.load(std::memory_order_acquire); }

    // A pointer scale a configuration may carry: a finite number up to the largest scale (zero
    // or less means no scaling).
    static bool isAcceptablePointerScale(float scale);
    // A pointer scale the translator applies; anything else leaves motion unscaled.
    static bool isUsablePointerScale(float scale);

private:
    // The fields of a report in the shape the translator works with.
    struct Fields {
        std::uint32_t buttons = 0;
        std::int32_t wheel = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::uint32_t tilt = 0;
    };

    void applyReset();
    void translatePointer(TranslatorHost& host, std::uint8_t* report);
    void translateKeys(TranslatorHost& host, std::uint8_t* report, std::size_t length);
    Fields parse(const std::uint8_t* report, std::int32_t model, bool extended) const;
    void runTiltMachine(TranslatorHost& host, Fields& in);
    void applyButton(const DEVICE_CONFIGURATION& config, unsigned slot, bool pressed, Fields& out,
                     std::uint32_t& recordBits);

    // What only the report path keeps between reports; a fresh device has all of it zero.
    struct State {
        std::uint8_t pressCodes[DEVICE_CONFIGURATION::kSlotCount] = {};
        std::uint32_t lastPostedBits = 0;
        Fields previousInput;
        Fields previousOutput;
        std::int32_t tiltDirection = 0;
        bool tiltLatch = false;
        std::uint32_t clickLockMask = 0;
        // What scaling truncated away, carried into the next report of the same axis.
        float remainderX = 0;
        float remainderY = 0;
    };
    State state_;

    // Shared with the mode requests, the closing of the channel and the timer.
    std::atomic<std::int32_t> reportMode_{REPORT_MODE_PLAIN};
    std::atomic<std::int32_t> tiltState_{TILT_STATE_OFF};
    std::atomic<bool> pointerHold_{false};
    std::atomic<bool> resetRequested_{false};
};
