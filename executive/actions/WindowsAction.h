#pragma once
// The base of the button actions the executive performs: the modifier keys an action may hold
// around its input, the software-click flag of the click actions, the pause before each run on
// Bluetooth keyboards, and the native code that tells the filter driver how to treat the button.

#include "executive/actions/Action.h"

#include "drivers/channel/DeviceConfiguration.h"

#include <chrono>
#include <cstdint>

namespace platform {
class InputSink;
}

// Native codes: what the filter driver does with a button (an action code of the driver's
// configuration).
namespace nativecode {
// The driver passes the button on as system mouse button 0..4 (left, right, middle, fourth, fifth).
inline constexpr std::uint8_t kFirstSystemButton = DEVICE_CONFIGURATION::kCodeFirstSystemButton;
inline constexpr std::uint8_t kLeftClickLock = DEVICE_CONFIGURATION::kCodeClickLockButton0;
inline constexpr std::uint8_t kRightClickLock = DEVICE_CONFIGURATION::kCodeClickLockButton1;
// Taken out of the report and reported to the executive, which performs the action.
inline constexpr std::uint8_t kReport = DEVICE_CONFIGURATION::kCodeReport;
// Taken out of the report and not reported.
inline constexpr std::uint8_t kSwallow = DEVICE_CONFIGURATION::kCodeSwallow;
} // namespace nativecode

class WindowsAction : public VelmoraGeneric::Action {
public:
    // Pause before every run of an action on a Bluetooth keyboard.
    static constexpr std::chrono::milliseconds kBluetoothKeyboardPause{200};

    // The pause above for a Bluetooth keyboard; nothing for any other device.
    void beforeExecute(VelmoraGeneric::ActionDevice& device, VelmoraGeneric::ActionServices& services) override;
    // How the filter driver treats the button; the device is not read.
    virtual std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice& device) const = 0;

    void setModifiers(bool shift, bool ctrl, bool alt, bool win)
    {
        shift_ = shift;
        ctrl_ = ctrl;
        alt_ = alt;
        win_ = win;
    }
    bool shift() const { return shift_; }
    bool ctrl() const { return ctrl_; }
    bool alt() const { return alt_; }
    bool win() const { return win_; }
    bool hasModifiers() const { return shift_ || ctrl_ || alt_ || win_; }
    // The click must be injected by the executive instead of performed by the driver.
    bool softwareClick() const { return softwareClick_; }

    // Presses (or, with `up`, releases) the modifiers whose flags are set, as one batch: down in
    // the order left Ctrl, left Alt, left Shift, left Windows key, up in reverse. No flag set:
    // nothing is sent and the result is false.
    bool sendModifiers(platform::InputSink& sink, bool up) const;

protected:
    explicit WindowsAction(bool softwareClick = false) : softwareClick_(softwareClick) {}
    WindowsAction(const WindowsAction&) = default;

private:
    bool shift_ = false;
    bool ctrl_ = false;
    bool alt_ = false;
    bool win_ = false;
    bool softwareClick_ = false;
};

// A leaf of WindowsAction with its clone: `class Home final : public WindowsLeaf<Home> {...};`.
template <class Derived>
using WindowsLeaf = VelmoraGeneric::ClonableAction<Derived, WindowsAction>;
