/*
 * Holds the steps every button action shares: a 200 ms pause before each run on a Bluetooth
 * keyboard, and the modifier batch. sendModifiers builds that batch by collecting the set flags
 * into a four-slot array in press order and sending only the filled prefix.
 */
#include "executive/actions/WindowsAction.h"
#include "executive/actions/ActionDevice.h"
#include "executive/actions/ActionServices.h"
#include "executive/actions/InputSenders.h"

#include "platform/time/Sleeper.h"
#include "platform/input/VirtualKeys.h"

#include <array>

void WindowsAction::beforeExecute(VelmoraGeneric::ActionDevice& device, VelmoraGeneric::ActionServices& services)
{
    if (device.deviceType() == DeviceType::Keyboard && device.isBluetooth())
        services.pause.sleepFor(kBluetoothKeyboardPause);
}

bool WindowsAction::sendModifiers(platform::InputSink& sink, bool up) const
{
    std::array<std::int32_t, 4> keys{};
    std::size_t n = 0;
    if (ctrl_)
        keys[n++] = platform::vk::LControl;
    if (alt_)
        keys[n++] = platform::vk::LMenu;
    if (shift_)
        keys[n++] = platform::vk::LShift;
    if (win_)
        keys[n++] = platform::vk::LWin;
    return VelmoraGeneric::sendKeys(sink, std::span(keys.data(), n), up);
}
