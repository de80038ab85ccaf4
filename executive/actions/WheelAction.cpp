/*
 * Turns a device's scroll settings into wheel state: initFromSettings copies the inversion flag
 * and stores the speed factor, which is the setting divided by 10 and at least 1, so 35 gives 3
 * and 5 gives 1.
 */
#include "executive/actions/WheelAction.h"
#include "executive/actions/ActionDevice.h"

#include <algorithm>

namespace VelmoraGeneric {

std::int32_t wheelSpeedFactor(int scrollSpeed)
{
    return std::max(scrollSpeed / 10, 1);
}

} // namespace VelmoraGeneric

void WindowsWheelAction::initFromSettings(const VelmoraGeneric::ActionDevice& device)
{
    const VelmoraGeneric::ScrollSettings settings = device.scrollSettings();
    invert_ = settings.invertScroll;
    speed_ = VelmoraGeneric::wheelSpeedFactor(settings.scrollSpeed);
}
