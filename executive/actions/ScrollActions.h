#pragma once
// Scrolling and the wheel: the button actions ScrollUp and ScrollDown (one wheel event, sized by
// the device's scroll speed, on press) and the wheel actions ScrollAction (the wheel scrolls at
// the wheel action's speed) and VolumeAction (the wheel turns the volume up and down).
//
// A wheel event goes only to a foreground program that takes input (ForegroundInfo); without
// one, or without that service, nothing is sent. One call of a wheel action gives one effect,
// whatever the number of steps the report carried.

#include "executive/actions/WheelAction.h"
#include "executive/actions/WindowsAction.h"

#include <cstdint>

// The wheel data of one scroll event at speed factor `speed`: 24 per unit of speed, held within
// the range of the event's 32-bit data (a huge scroll speed gives the largest event, never a
// wrapped one).
std::int32_t scrollWheelData(std::int32_t speed);

template <class Derived, int Direction>
class ScrollButtonAction : public WindowsLeaf<Derived> {
public:
    // Press: one wheel event of the device's speed (ScrollSpeed / 10, at least 1) in Direction.
    void execute(VelmoraGeneric::ActionDevice& device, VelmoraGeneric::ActionServices& services) override;
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return nativecode::kReport; }
};

class ScrollUp final : public ScrollButtonAction<ScrollUp, 1> {};
class ScrollDown final : public ScrollButtonAction<ScrollDown, -1> {};

extern template class ScrollButtonAction<ScrollUp, 1>;
extern template class ScrollButtonAction<ScrollDown, -1>;

class ScrollAction final : public WindowsWheelAction {
public:
    void wheelUp(VelmoraGeneric::ActionDevice& device, std::int32_t amount, VelmoraGeneric::ActionServices& services) override;
    void wheelDown(VelmoraGeneric::ActionDevice& device, std::int32_t amount, VelmoraGeneric::ActionServices& services) override;
    // The wheel stays in the device's own report.
    std::uint32_t driverFlags() const override { return 0; }
};

class VolumeAction final : public WindowsWheelAction {
public:
    // A volume-up (or volume-down) key tap: down, then up, as two batches.
    void wheelUp(VelmoraGeneric::ActionDevice& device, std::int32_t amount, VelmoraGeneric::ActionServices& services) override;
    void wheelDown(VelmoraGeneric::ActionDevice& device, std::int32_t amount, VelmoraGeneric::ActionServices& services) override;
    // The driver hands the wheel to the executive.
    std::uint32_t driverFlags() const override { return kDriverFlagWheelToExecutive; }
};
