/*
 * Sets a button's action marker from its parent device controller's kind and stores the applied
 * action.
 */
#include "ui/DeviceButtonController.h"

#include "ui/DeviceController.h"

namespace {

// A null parent, or one that is not a DeviceController, counts as a mouse. Keyboard is tested
// before touchpad, so a device that is both gets the keyboard value.
int noneActionOf(const QObject* parent)
{
    const auto* device = qobject_cast<const DeviceController*>(parent);
    if (device == nullptr)
        return DeviceButtonController::kMouseNoneAction;
    if (device->isKeyboard())
        return DeviceButtonController::kKeyboardNoneAction;
    if (device->isTouchpad())
        return DeviceButtonController::kTouchpadNoneAction;
    return DeviceButtonController::kMouseNoneAction;
}

} // namespace

DeviceButtonController::DeviceButtonController(QObject* parent)
    : QObject(parent)
    , actionMarker_(noneActionOf(parent))
{
}

void DeviceButtonController::setCurrentAction(const ActionPreference& action)
{
    applied_ = action;
}
