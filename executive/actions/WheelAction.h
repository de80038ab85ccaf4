#pragma once
// The action of a device's wheel. Unlike the button actions it is never copied or scheduled:
// report processing calls wheelUp or wheelDown once per report that carries wheel steps.

#include <cstdint>

namespace VelmoraGeneric {

class ActionDevice;
struct ActionServices;

class WheelAction {
public:
    virtual ~WheelAction() = default;

    // Wheel speed factor, at least 1.
    std::int32_t speed() const { return speed_; }
    // Wheel direction inverted.
    bool invert() const { return invert_; }

protected:
    WheelAction() = default;

    std::int32_t speed_ = 1;
    bool invert_ = false;
};

// The wheel speed factor of a ScrollSpeed setting: tenths, rounded towards zero, at least 1.
std::int32_t wheelSpeedFactor(int scrollSpeed);

} // namespace VelmoraGeneric

class WindowsWheelAction : public VelmoraGeneric::WheelAction {
public:
    // Flag of driverFlags: the driver hands the wheel to the executive instead of the report.
    static constexpr std::uint32_t kDriverFlagWheelToExecutive = 0x1;

    // One wheel effect per call; `amount` (the report's steps, positive) is not read by the
    // wheel actions of this system.
    virtual void wheelUp(VelmoraGeneric::ActionDevice& device, std::int32_t amount,
                         VelmoraGeneric::ActionServices& services) = 0;
    virtual void wheelDown(VelmoraGeneric::ActionDevice& device, std::int32_t amount,
                           VelmoraGeneric::ActionServices& services) = 0;
    // Takes speed and inversion from the device's settings, before each configuration send.
    virtual void initFromSettings(const VelmoraGeneric::ActionDevice& device);
    // The flags this wheel action adds to the driver configuration.
    virtual std::uint32_t driverFlags() const = 0;
};
