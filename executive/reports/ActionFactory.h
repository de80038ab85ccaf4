#pragma once
// Actions from the user's preferences: the prototype a button's action preference gives on a
// device (the class its ActionType names, with the constructor's arguments, the modifier flags
// where the class reads them, and the repeat fields), the wheel action, the steps of a macro,
// and the step factory they are built with.

#include "common/catalogue/DeviceCatalogue.h"
#include "executive/actions/RunMacro.h"
#include "executive/actions/WheelAction.h"
#include "executive/actions/WindowsAction.h"

#include <memory>

class ActionPreference;
class MacroPreference;
class PreferencesManager;

namespace VelmoraGeneric {

// What the factory needs to know of the device an action is built for.
struct ActionTarget {
    DeviceType type = DeviceType::All;
    bool keyboardProxy = false; // the device's proxy is the keyboard proxy

    // Clicks on keyboards and the touchpad are injected by the executive, not by the driver.
    bool softwareClick() const { return keyboardProxy || type == DeviceType::TouchPad; }
};

// The repeat fields a prototype takes from its preference: repeat count = Repeat, or -1 (until
// stopped) for a negative one; start delay = StartDelay, or 0 for a negative one; repeat delay =
// DelayRepeat, or 0 for a negative one (as an unsigned wait it would last 49 days).
struct RepeatFields {
    std::int32_t repeatCount = 1;
    std::int32_t startDelay = 0;
    std::uint32_t repeatDelay = 0;
    friend bool operator==(const RepeatFields&, const RepeatFields&) = default;
};
RepeatFields repeatFieldsOf(const ActionPreference& action);

// Whether a prototype of the action type takes the preference's Shift, Ctrl, Alt and Win flags:
// the clicks, the double clicks and the key stroke, the classes that read them.
bool prototypeTakesModifiers(int actionType);

// The prototype of a button's action on the device: null when the type has none there (a wheel
// type on a button, a type without an action, "disabled" on a device that is no keyboard, a
// type above 87). A run-macro action gets the macro the preference names, looked up by Name and
// the device's family in `store`.
std::unique_ptr<WindowsAction> createPrototype(const ActionTarget& target, const ActionPreference& action,
                                               const PreferencesManager& store);

// The action of a macro step: the class the step's type names, with the constructor's
// arguments and repeat fields, and no modifier flags; null for the wheel types, the types without
// an action, "ContextMenu", another macro, and "disabled" on a device that is no keyboard.
std::unique_ptr<WindowsAction> createActionFromPreference(const ActionTarget& target, const ActionPreference& action);

// The macro action of `macro` (none: a macro without steps): a step per action of its groups, in
// order, each with its action (or none) given the step's four modifier flags, and the wait code
// of the step's repeat fields.
std::unique_ptr<RunMacro> buildRunMacro(const ActionTarget& target, const std::shared_ptr<MacroPreference>& macro);

// The wheel's action for the wheel button's action type: VolumeAction for "volume", ScrollAction
// for "scroll" (speed 1, not inverted, until the configuration takes them from the setting);
// null for any other type.
std::unique_ptr<WindowsWheelAction> createWheelAction(int actionType);

} // namespace VelmoraGeneric
