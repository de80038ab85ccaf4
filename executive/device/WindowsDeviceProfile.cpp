// The profile of a device: the actions and the setting the preferences store gives it for the
// foreground program, built into its action slots and wheel action and sent to its driver.

#include "executive/device/WindowsDevice.h"

#include "common/preferences/PreferencesManager.h"
#include "executive/device/WindowsDeviceProxy.h"
#include "executive/registry/VLExecutive.h"
#include "executive/reports/ActionFactory.h"
#include "executive/reports/ActionSlots.h"

namespace VelmoraGeneric {

std::optional<std::size_t> WindowsDevice::actionSlotForButton(DeviceButton button) const
{
    return actionSlotFor(static_cast<DeviceType>(type.load()), static_cast<DeviceModel>(model.load()), button);
}

void WindowsDevice::applyContext(PreferencesManager& store, const std::string& windowTitle, const std::string& programPath)
{
    const std::int32_t deviceType = type;
    const std::int32_t deviceModel = model;
    // The actions are asked for with the device's own model, the setting with the model its
    // family's setting is stored under (a Ferrando of model 0 or 1 as 2, a Velmora mouse of
    // model 0 or 11 as 12).
    const std::vector<ActionPreference> actions = store.getActions(deviceType, deviceModel, programPath, windowTitle);
    const SettingPreference setting = store.getSettingsFor(deviceType, deviceModel);

    // The new profile is built before the device lock is taken, so that reports wait for the
    // exchange only, and the old prototypes go after it is released. Held buttons keep the
    // actions they pressed (see processParsedReport).
    const ActionTarget target{static_cast<DeviceType>(deviceType), proxy_ && proxy_->isKeyboard()};
    std::array<std::shared_ptr<const WindowsAction>, kActionSlotCount> slots;
    std::unique_ptr<WindowsWheelAction> wheel;
    bool wheelGiven = false;
    for (const ActionPreference& action : actions) {
        const int button = action.getDeviceButton();
        if (button < 0 || button >= static_cast<int>(DeviceButton::Count))
            continue;
        if (button == static_cast<int>(DeviceButton::MouseButton_ScrollWheel)) {
            wheel = createWheelAction(action.getActionType());
            wheelGiven = true;
            continue;
        }
        const std::optional<std::size_t> slot = actionSlotForButton(static_cast<DeviceButton>(button));
        if (slot)
            slots[*slot] = createPrototype(target, action, store);
    }

    const auto lock = lockDevice();
    setSetting(setting);
    actionSlots.swap(slots);
    if (wheelGiven)
        wheelAction.swap(wheel);
    if (!proxy_)
        return;
    proxy_->sendConfiguration();
    if (services_.registry != nullptr && services_.registry->activeDevice() == driverModelCode)
        applyMouseAcceleration();
}

} // namespace VelmoraGeneric
