/*
 * Builds wheel events and volume key taps for the scroll button and wheel actions.
 * ScrollButtonAction takes its speed from the device's scroll settings and ScrollAction from its
 * own speed. Both pass through scrollWheelData and sendWheel. VolumeAction taps a volume key
 * instead and ignores the wheel amount.
 */
#include "executive/actions/ScrollActions.h"
#include "executive/actions/ActionDevice.h"
#include "executive/actions/ActionServices.h"
#include "executive/actions/InputSenders.h"

#include "platform/desktop/ForegroundInfo.h"
#include "platform/input/InputSink.h"
#include "platform/input/VirtualKeys.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kWheelDataPerSpeed = 24;

// One wheel event with `data`, when a foreground program takes input.
void sendWheel(VelmoraGeneric::ActionServices& services, std::int32_t data)
{
    // This is checked first, so neither a missing service nor a program without a GUI thread
    // receives an event.
    if (services.foreground == nullptr || !services.foreground->hasForegroundGuiThread())
        return;
    const platform::InjectedInput wheel = platform::InjectedInput::mouse(platform::mouseevent::Wheel, data);
    services.input.send({&wheel, 1});
}

void tap(VelmoraGeneric::ActionServices& services, std::int32_t key)
{
    const std::int32_t keys[] = {key};
    VelmoraGeneric::sendKeys(services.input, keys, false);
    VelmoraGeneric::sendKeys(services.input, keys, true);
}

} // namespace

std::int32_t scrollWheelData(std::int32_t speed)
{
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    // The product is taken in 64 bits and clamped to a range symmetric around zero, so negating it
    // for a downward scroll never overflows. Speed 5 gives 120, and a speed of 100,000,000 gives
    // 2,147,483,647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(speed * kWheelDataPerSpeed, -limit, limit));
}

template <class Derived, int Direction>
void ScrollButtonAction<Derived, Direction>::execute(VelmoraGeneric::ActionDevice& device,
                                                     VelmoraGeneric::ActionServices& services)
{
    if (!this->isPressed())
        return;
    const std::int32_t data = scrollWheelData(VelmoraGeneric::wheelSpeedFactor(device.scrollSettings().scrollSpeed));
    sendWheel(services, Direction * data);
}

// Explicit instantiations that match the extern declarations, so the template's body is compiled
// only here.
template class ScrollButtonAction<ScrollUp, 1>;
template class ScrollButtonAction<ScrollDown, -1>;

void ScrollAction::wheelUp(VelmoraGeneric::ActionDevice&, std::int32_t, VelmoraGeneric::ActionServices& services)
{
    // The report's amount is ignored: each call sends one event at the action's speed.
    sendWheel(services, scrollWheelData(speed()));
}

void ScrollAction::wheelDown(VelmoraGeneric::ActionDevice&, std::int32_t, VelmoraGeneric::ActionServices& services)
{
    sendWheel(services, -scrollWheelData(speed()));
}

void VolumeAction::wheelUp(VelmoraGeneric::ActionDevice&, std::int32_t, VelmoraGeneric::ActionServices& services)
{
    tap(services, platform::vk::VolumeUp);
}

void VolumeAction::wheelDown(VelmoraGeneric::ActionDevice&, std::int32_t, VelmoraGeneric::ActionServices& services)
{
    tap(services, platform::vk::VolumeDown);
}

static_assert(sizeof(ScrollUp) <= VelmoraGeneric::Action::kPooledSize, "copies come from the action pool");
static_assert(sizeof(ScrollDown) <= VelmoraGeneric::Action::kPooledSize, "copies come from the action pool");
