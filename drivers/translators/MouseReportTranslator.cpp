/*
 * Rewrites mouse HID input reports in place and posts DEVICE_EVENT records to the host.
 * translate() applies a pending reset, then sends every report of key-reporting models to
 * translateKeys and other ID 1 reports of at least kRewrittenSize bytes to translatePointer. That
 * path parses the plain or extended layout, runs the tilt state machine in extended mode, remaps
 * changed buttons through the configuration's action codes, scales motion and wheel, and writes
 * the result back in the plain layout. setMode, requestReset and holdTimerFired change only
 * atomics that this path reads, while state_ is changed from translate and its helpers. A record
 * is posted only when something it carries differs from what was last posted.
 */
#include "drivers/translators/MouseReportTranslator.h"

#include "drivers/translators/ModelFamilies.h"
#include "drivers/translators/ReportBytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

using Config = DEVICE_CONFIGURATION;

// Report IDs and offsets of the two pointer layouts.
constexpr std::uint8_t kPointerReportId = 1;
// Report 9 is handled only on key-reporting models, in translateKeys.
constexpr std::uint8_t kStatusReportId = 9;

struct Layout {
    std::size_t buttons, x, y, wheel;
};
// X and Y are 16-bit values and the other fields single bytes; the rewritten output always uses
// the plain offsets.
constexpr Layout kPlainLayout{1, 2, 4, 6};
constexpr Layout kExtendedLayout{9, 10, 12, 14};
constexpr std::size_t kExtendedFlagOffset = 1;
constexpr std::size_t kTiltValueOffset = 2;
// Lies above the byte-wide button field, so in the per-button loop it is slot 8.
constexpr std::uint32_t kExtraButtonBit = 1u << 8;

// A tilt is a tilt value beyond this while X stays within kTiltMaxX of 0.
constexpr std::int32_t kTiltThreshold = 12;
// A tilt value of 20 with X = 3 counts as a right tilt; with X = 5 it does not.
constexpr std::int32_t kTiltMaxX = 4;
// Models that send a small tilt in the low byte of the tilt value.
constexpr std::uint8_t kSmallTiltLeft = 0xF6;
constexpr std::uint8_t kSmallTiltRight = 0x0A;

// Buttons that take part in the per-button rule.
constexpr unsigned kButtonSlots = 15;
// Keys of models 60 to 62: byte 1 of report 1 names at most one of them.
constexpr std::size_t kKeyReportMinLength = 6;
constexpr unsigned kKeySlots = 8;
// statusRecord is given the whole report, but only once it has at least this many bytes.
constexpr std::size_t kStatusReportMinLength = 16;

// Pointer scales beyond this are not a sensitivity but a broken configuration.
constexpr float kMaxPointerScale = 100.0f;

// Keeps the scaled wheel within a signed byte, the width of the wheel byte in the rewritten
// report.
constexpr std::int32_t kWheelStepLimit = 127;

// Speeds of 1 to 9 become 10 and -9 to -1 become -10, giving a factor of ±1 rather than 0;
// otherwise integer division truncates: 25 gives 2, -35 gives -3, and 0 gives 0, which removes
// wheel movement.
std::int32_t wheelFactor(std::int8_t speed)
{
    std::int32_t s = speed;
    if (s >= 1 && s <= 9) {
        s = 10;
    } else if (s >= -9 && s <= -1) {
        s = -10;
    }
    return s / 10;
}

// Scales one axis, truncating toward zero and carrying what was truncated into the next report,
// so that slow movements at a scale below 1 still add up; the product saturates to 16 bits.
std::int32_t scaleAxis(std::int32_t value, float scale, float& remainder)
{
    // With value 3, scale 0.5 and remainder 0, exact is 1.5, so 1 is returned and 0.5 kept; the
    // next 3 gives exact 2.0 and returns 2. A value of -3 gives -1 and keeps -0.5.
    const double exact = static_cast<double>(value) * scale + remainder;
    const double whole = std::trunc(exact);
    if (whole > INT16_MAX || whole < INT16_MIN) {
        // On saturation the remainder is dropped so the overflow does not carry into later
        // reports.
        remainder = 0;
        return whole > 0 ? INT16_MAX : INT16_MIN;
    }
    remainder = static_cast<float>(exact - whole);
    return static_cast<std::int32_t>(whole);
}

bool isSystemButtonCode(std::uint8_t code)
{
    return code >= Config::kCodeFirstSystemButton && code <= Config::kCodeLastSystemButton;
}

} // namespace

bool MouseReportTranslator::isAcceptablePointerScale(float scale)
{
    // Unlike isUsablePointerScale this accepts zero and negative scales; translatePointer then
    // leaves motion unscaled.
    return std::isfinite(scale) && scale <= kMaxPointerScale;
}

bool MouseReportTranslator::isUsablePointerScale(float scale)
{
    // Written so that NaN fails both comparisons.
    return scale > 0.0f && scale <= kMaxPointerScale;
}

void MouseReportTranslator::setMode(std::uint32_t mode)
{
    // Modes 1 and 3 behave alike; an unknown mode leaves both atomics unchanged.
    switch (mode) {
    case 0:
        reportMode_.store(REPORT_MODE_PLAIN, std::memory_order_release);
        tiltState_.store(TILT_STATE_ARMED, std::memory_order_release);
        break;
    case 1:
    case 3:
        reportMode_.store(REPORT_MODE_EXTENDED, std::memory_order_release);
        tiltState_.store(TILT_STATE_ARMED, std::memory_order_release);
        break;
    case 2:
        reportMode_.store(REPORT_MODE_PLAIN, std::memory_order_release);
        tiltState_.store(TILT_STATE_OFF, std::memory_order_release);
        break;
    default:
        break;
    }
}

void MouseReportTranslator::holdTimerFired()
{
    pointerHold_.store(false, std::memory_order_release);
}

void MouseReportTranslator::requestReset()
{
    // The atomics take effect at once, but state_ is cleared only at the next translate, so only
    // the translating path writes it.
    reportMode_.store(REPORT_MODE_PLAIN, std::memory_order_release);
    tiltState_.store(TILT_STATE_OFF, std::memory_order_release);
    pointerHold_.store(false, std::memory_order_release);
    resetRequested_.store(true, std::memory_order_release);
}

void MouseReportTranslator::applyReset()
{
    // The relaxed load is a cheap check, and the exchange lets exactly one translate call consume
    // the request.
    if (resetRequested_.load(std::memory_order_relaxed) && resetRequested_.exchange(false, std::memory_order_acq_rel)) {
        state_ = State{};
    }
}

void MouseReportTranslator::translate(TranslatorHost& host, std::uint8_t* report, std::size_t length)
{
    if (report == nullptr || length == 0) {
        return;
    }
    applyReset();
    // For these models every report takes the key path, whatever its ID.
    if (isKeyReportingMouse(host.modelCode())) {
        translateKeys(host, report, length);
    } else if (report[0] == kPointerReportId && length >= kRewrittenSize) {
        // Both layouts read below byte 15 and the rewrite writes 16 bytes: a shorter report
        // is left as it came.
        translatePointer(host, report);
    }
}

MouseReportTranslator::Fields MouseReportTranslator::parse(const std::uint8_t* report, std::int32_t model,
                                                           bool extended) const
{
    Fields in;
    const Layout& at = extended ? kExtendedLayout : kPlainLayout;
    in.buttons = report[at.buttons];
    in.x = reportbytes::loadI16(report + at.x);
    in.y = reportbytes::loadI16(report + at.y);
    in.wheel = static_cast<std::int8_t>(report[at.wheel]);
    if (!extended) {
        return in;
    }
    // The extended flag adds the extra button only when no other button is down.
    if (report[kExtendedFlagOffset] == 1 && in.buttons == 0) {
        in.buttons |= kExtraButtonBit;
    }
    const std::int32_t tilt = reportbytes::loadI16(report + kTiltValueOffset);
    const bool xQuiet = in.x >= -kTiltMaxX && in.x <= kTiltMaxX;
    // The comparisons are strict: a tilt value of 12 is not a tilt, 13 is.
    if (tilt > kTiltThreshold && xQuiet) {
        in.tilt = DEVICE_EVENT::kTiltRight;
    } else if (tilt < -kTiltThreshold && xQuiet) {
        in.tilt = DEVICE_EVENT::kTiltLeft;
    }
    // The small-tilt check runs only when no large tilt was found, X is exactly 0 and the model is
    // listed, and it compares only the low byte of the tilt value.
    if (in.tilt == 0 && in.x == 0 && sendsSmallTilt(model)) {
        if (report[kTiltValueOffset] == kSmallTiltLeft) {
            in.tilt = DEVICE_EVENT::kTiltLeft;
        } else if (report[kTiltValueOffset] == kSmallTiltRight) {
            in.tilt = DEVICE_EVENT::kTiltRight;
        }
    }
    return in;
}

void MouseReportTranslator::runTiltMachine(TranslatorHost& host, Fields& in)
{
    // ARMED moves to IN_PROGRESS on a left or right tilt, recording its direction and setting the
    // latch; IN_PROGRESS zeroes X and returns to ARMED on a report without tilt; any other state
    // clears the tilt.
    const std::int32_t before = tiltState_.load(std::memory_order_acquire);
    std::int32_t state = before;
    if (state == TILT_STATE_ARMED) {
        if (in.tilt & DEVICE_EVENT::kTiltLeft) {
            state_.tiltDirection = TILT_DIRECTION_LEFT;
        } else if (in.tilt & DEVICE_EVENT::kTiltRight) {
            state_.tiltDirection = TILT_DIRECTION_RIGHT;
        } else {
            in.tilt = 0;
            return;
        }
        state = TILT_STATE_IN_PROGRESS;
        state_.tiltLatch = true;
    }
    if (state != TILT_STATE_IN_PROGRESS) {
        in.tilt = 0;
        return;
    }
    // While a tilt lasts the pointer stays still, and the direction it started with holds
    // whichever side the reports show.
    in.x = 0;
    if ((in.tilt & (DEVICE_EVENT::kTiltLeft | DEVICE_EVENT::kTiltRight)) == 0) {
        state = TILT_STATE_ARMED;
        in.tilt = 0;
    } else {
        // A tilt that began left stays reported as left even if the report now shows right.
        in.tilt = state_.tiltDirection == TILT_DIRECTION_LEFT ? DEVICE_EVENT::kTiltLeft : DEVICE_EVENT::kTiltRight;
    }
    if (state != before) {
        tiltState_.store(state, std::memory_order_release);
    }
    // The pointer hold starts only on the IN_PROGRESS to ARMED step, unless configuration disables
    // it or the host has no hold timer; holdTimerFired ends it.
    if (before == TILT_STATE_IN_PROGRESS && state == TILT_STATE_ARMED &&
        (host.configuration().flags & Config::kFlagNoPointerHold) == 0 && host.hasHoldTimer()) {
        pointerHold_.store(true, std::memory_order_release);
        host.startHoldTimer(kPointerHoldMilliseconds);
    }
}

void MouseReportTranslator::applyButton(const DEVICE_CONFIGURATION& config, unsigned slot, bool pressed,
                                        Fields& out, std::uint32_t& recordBits)
{
    if (pressed) {
        state_.pressCodes[slot] = config.actionCodes[slot];
    }
    bool lockJustReleased = false;
    // Any press while a click-lock is active first releases the locked button, and
    // lockJustReleased keeps that same press from locking again, so pressing the click-lock slot
    // twice turns the lock on and then off.
    if (pressed && state_.clickLockMask != 0) {
        out.buttons &= ~state_.clickLockMask;
        state_.clickLockMask = 0;
        lockJustReleased = true;
    }
    // The code in force at the press also governs the release.
    const std::uint8_t code = state_.pressCodes[slot];
    const std::uint32_t slotBit = 1u << slot;
    if (isSystemButtonCode(code)) {
        // For example, kCodeFirstSystemButton + 2 drives bit 2 of the output buttons.
        const std::uint32_t button = 1u << (code - Config::kCodeFirstSystemButton);
        out.buttons = pressed ? (out.buttons | button) : (out.buttons & ~button);
    } else if (code == Config::kCodeClickLockButton0 || code == Config::kCodeClickLockButton1) {
        // Releasing the click-lock slot does nothing; the lock lasts until the next press of any
        // slot.
        if (pressed && !lockJustReleased) {
            state_.clickLockMask = 1u << (code - Config::kCodeClickLockButton0);
            out.buttons |= state_.clickLockMask;
        }
    } else if (code == Config::kCodeReport) {
        // Any other code leaves out.buttons unchanged, so that press does not reach the system.
        recordBits = pressed ? (recordBits | slotBit) : (recordBits & ~slotBit);
    }
}

void MouseReportTranslator::translatePointer(TranslatorHost& host, std::uint8_t* report)
{
    const DEVICE_CONFIGURATION& config = host.configuration();
    // The mode is read once, so one report is parsed and handled consistently even if setMode runs
    // meanwhile.
    const bool extended = reportMode_.load(std::memory_order_acquire) == REPORT_MODE_EXTENDED;
    Fields in = parse(report, host.modelCode(), extended);
    if (extended) {
        runTiltMachine(host, in);
    }

    DEVICE_EVENT record{};
    record.kind = DEVICE_EVENT::kKindPointer;
    // Starting from the last posted bits carries forward report bits held by buttons that did not
    // change.
    record.bits = state_.lastPostedBits;
    constexpr std::uint32_t kTiltBits = DEVICE_EVENT::kTiltLeft | DEVICE_EVENT::kTiltRight;
    const bool tiltChanged = ((in.tilt ^ state_.previousInput.tilt) & kTiltBits) != 0;
    if (tiltChanged) {
        record.tilt = in.tilt;
    }

    Fields out = in;
    // Output buttons start from the previous output, so remapped buttons stay down, and only slots
    // whose input changed are reconsidered.
    out.buttons = state_.previousOutput.buttons;
    // Visits set bits from lowest up, clearing each with changed &= changed - 1: 0b101 visits slot
    // 0 then slot 2; the mask limits slots to 0 to 14.
    for (std::uint32_t changed = (in.buttons ^ state_.previousInput.buttons) & ((1u << kButtonSlots) - 1);
         changed != 0; changed &= changed - 1) {
        const auto slot = static_cast<unsigned>(std::countr_zero(changed));
        applyButton(config, slot, (in.buttons >> slot) & 1u, out, record.bits);
    }
    bool post = record.bits != state_.lastPostedBits || tiltChanged;

    // A scale that is not above 0, is NaN or exceeds the maximum leaves X and Y as parsed.
    const bool scaled = isUsablePointerScale(config.pointerScale);
    if (in.x != 0) {
        if (state_.tiltLatch && ((in.x > 0 && state_.tiltDirection == TILT_DIRECTION_LEFT) ||
                                 (in.x < 0 && state_.tiltDirection == TILT_DIRECTION_RIGHT))) {
            // The first movement against the last tilt tells the executive the user took over.
            record.x = in.x;
            post = true;
            state_.tiltLatch = false;
        }
        // The latch check above runs first, so the takeover is reported even while the hold zeroes
        // X; Y is never held.
        if (pointerHold_.load(std::memory_order_acquire)) {
            out.x = 0;
        } else if (scaled) {
            out.x = scaleAxis(in.x, config.pointerScale, state_.remainderX);
        }
    }
    if (in.y != 0 && scaled) {
        out.y = scaleAxis(in.y, config.pointerScale, state_.remainderY);
    }
    if (in.wheel != 0) {
        // Wheel 1 at speed 25 becomes 2; wheel 100 at speed 30 becomes 300 and is clamped to 127.
        in.wheel = std::clamp(in.wheel * wheelFactor(config.wheelSpeed), -kWheelStepLimit, kWheelStepLimit);
        // In event mode each nonzero wheel step is posted and removed from the report.
        if (config.flags & Config::kFlagWheelToEvent) {
            record.wheel = in.wheel;
            out.wheel = 0;
            post = true;
        } else {
            out.wheel = in.wheel;
        }
    }

    if (post) {
        host.post(record);
        state_.lastPostedBits = record.bits;
    }
    // The tilt machine's and wheel scaling's changes to in are kept, so the next tilt comparison
    // uses the tilt that was reported.
    state_.previousInput = in;
    state_.previousOutput = out;

    // Both input layouts leave as the plain layout with ID 1, and the bytes from 7 up to
    // kRewrittenSize are zeroed, dropping the extended fields.
    report[0] = kPointerReportId;
    report[1] = static_cast<std::uint8_t>(out.buttons);
    reportbytes::storeU16(report + 2, static_cast<std::uint16_t>(out.x));
    reportbytes::storeU16(report + 4, static_cast<std::uint16_t>(out.y));
    report[6] = static_cast<std::uint8_t>(out.wheel);
    std::memset(report + 7, 0, kRewrittenSize - 7);
}

void MouseReportTranslator::translateKeys(TranslatorHost& host, std::uint8_t* report, std::size_t length)
{
    if (length < kKeyReportMinLength) {
        return;
    }
    if (report[0] == kStatusReportId) {
        if (length >= kStatusReportMinLength) {
            host.post(reportbytes::statusRecord(host.modelCode(), report, length));
        }
        return;
    }
    if (report[0] != kPointerReportId) {
        return;
    }
    // Byte 1 equal to 8 presses slot 1 and 16 presses slot 2; any other value means nothing is
    // pressed.
    const std::uint32_t pressed = report[1] == 8 ? 0x2u : report[1] == 16 ? 0x4u : 0u;
    const std::uint32_t changed = pressed ^ state_.previousInput.buttons;
    // Only the button state is kept, so leftover pointer fields cannot affect later comparisons.
    state_.previousInput = Fields{};
    state_.previousInput.buttons = pressed;

    const DEVICE_CONFIGURATION& config = host.configuration();
    std::uint32_t bits = state_.lastPostedBits;
    bool take = false;
    for (unsigned slot = 0; slot < kKeySlots; ++slot) {
        const std::uint32_t slotBit = 1u << slot;
        if (((pressed | changed) & slotBit) == 0) {
            continue;
        }
        if (pressed & changed & slotBit) {
            state_.pressCodes[slot] = config.actionCodes[slot];
        }
        // As for buttons, the code at the press holds until the release, so a key taken out
        // at its press is taken out (and reported released) even if its code changed since.
        const std::uint8_t code = state_.pressCodes[slot];
        // The report bit changes only on a press or release, but take holds for every report in
        // which the slot is down or just released, so the release is blanked too.
        if (code == Config::kCodeReport) {
            if (changed & slotBit) {
                bits = (pressed & slotBit) ? (bits | slotBit) : (bits & ~slotBit);
            }
            take = true;
        } else if (code == Config::kCodeSwallow) {
            take = true;
        }
    }
    if (take) {
        // Everything after the report ID is zeroed, so nothing of the report reaches the system.
        std::memset(report + 1, 0, length - 1);
    }
    if (bits != state_.lastPostedBits) {
        DEVICE_EVENT record{};
        record.kind = DEVICE_EVENT::kKindPointer;
        record.bits = bits;
        host.post(record);
        state_.lastPostedBits = bits;
    }
}
