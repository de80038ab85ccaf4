/*
 * Turns an action preference into an action object that can be run. makeAction is the one switch
 * from ActionType to class and constructor arguments. createPrototype wraps it for a button:
 * run-macro types go through the store's macro lookup and buildRunMacro, the types
 * prototypeTakesModifiers accepts get the four flags, and every built prototype gets the clamped
 * repeat fields. createActionFromPreference uses the same switch for macro steps but adds nothing,
 * and buildRunMacro adds only the flags to each step. Wheel types get null from makeAction and are
 * built by createWheelAction instead.
 */
#include "executive/reports/ActionFactory.h"

#include "common/catalogue/ActionCatalogue.h"
#include "common/preferences/ActionPreference.h"
#include "common/preferences/MacroGroupPreference.h"
#include "common/preferences/MacroPreference.h"
#include "common/preferences/PreferencesManager.h"
#include "executive/actions/ActionClasses.h"
#include "executive/actions/KeyStroke.h"
#include "executive/actions/RunCommand.h"
#include "executive/actions/ScrollActions.h"
#include "executive/actions/SystemActions.h"

#include <algorithm>

namespace VelmoraGeneric {
namespace {

using T = ActionType;

// Passes the flags in the order setModifiers takes them: shift, ctrl, alt, then special.
void setModifiersOf(WindowsAction& action, const ActionPreference& preference)
{
    action.setModifiers(preference.getUseShift(), preference.getUseCtrl(), preference.getUseAlt(),
                        preference.getUseSpecial());
}

// The class the type names, with its constructor's arguments; null for a type without a class of
// its own here (the wheel types, those without an action, a macro, anything outside 0 to 87).
std::unique_ptr<WindowsAction> makeAction(const ActionTarget& target, const ActionPreference& action)
{
    // The default branch checks the raw int from getActionType, because only the named cases are
    // known values of the enum.
    const auto type = static_cast<ActionType>(action.getActionType());
    switch (type) {
    case T::Disabled:
        // Disabled gives a button action only on keyboards, and it always has softwareClick false
        // whatever the target says.
        if (target.type != DeviceType::Keyboard)
            return nullptr;
        return makeButtonAction(type, false);
    case T::Command:
        return std::make_unique<RunCommand>(action.getCommand(), action.getCommandArgs());
    case T::Keypress:
        // Casting through uint32 keeps only the low 32 bits of the key code. For example,
        // 0x100000041 becomes 0x41 (65), and a value with bit 31 set becomes negative.
        return std::make_unique<KeyStroke>(static_cast<std::int32_t>(static_cast<std::uint32_t>(action.getKeyCode())));
    case T::OpenCalculator:
        return std::make_unique<OpenCalculator>();
    case T::ScrollUp:
        return std::make_unique<ScrollUp>();
    case T::ScrollDown:
        return std::make_unique<ScrollDown>();
    case T::LockComputer:
        return std::make_unique<LockComputer>();
    case T::BrightnessUp:
        return std::make_unique<BrightnessUp>();
    case T::BrightnessDown:
        return std::make_unique<BrightnessDown>();
    case T::Volume:
    case T::Scroll:
    case T::Pan:
    case T::Default:
    case T::Search:
    case T::Preferences:
    case T::OpenFile:
    case T::OpenFolder:
    case T::RunMacro:
        // Wheel types are built by createWheelAction, and RunMacro only through createPrototype's
        // store lookup. So a RunMacro step inside a macro gets no action, and macros never nest.
        return nullptr;
    default:
        // Any value outside 0 to Count-1 gives null. Every other type falls through to a button
        // action that uses the target's click mode.
        if (action.getActionType() < 0 || action.getActionType() >= static_cast<int>(T::Count))
            return nullptr;
        return makeButtonAction(type, target.softwareClick());
    }
}

void applyRepeatFields(WindowsAction& action, const ActionPreference& preference)
{
    // The clamping lives in repeatFieldsOf, so prototypes and tests share the same values.
    const RepeatFields fields = repeatFieldsOf(preference);
    action.setRepeat(fields.repeatCount, fields.startDelay, fields.repeatDelay);
}

} // namespace

RepeatFields repeatFieldsOf(const ActionPreference& action)
{
    // Negatives are clamped before the unsigned cast, so the cast never wraps. For example, repeat
    // -5, start -1 and delay -30 give {-1, 0, 0}, and INT_MIN in all three also gives {-1, 0, 0}.
    return {action.getRepeat() >= 0 ? action.getRepeat() : -1, std::max(action.getStartDelay(), 0),
            static_cast<std::uint32_t>(std::max(action.getDelayRepeat(), 0))};
}

bool prototypeTakesModifiers(int actionType)
{
    // This relies on the click types being consecutive in ActionType from Click through
    // RightDoubleClick.
    return (actionType >= static_cast<int>(T::Click) && actionType <= static_cast<int>(T::RightDoubleClick)) ||
           actionType == static_cast<int>(T::Keypress);
}

std::unique_ptr<WindowsAction> createPrototype(const ActionTarget& target, const ActionPreference& action,
                                               const PreferencesManager& store)
{
    std::unique_ptr<WindowsAction> prototype;
    // The macro key gives a name, and the name plus the target's family give the macro. If the
    // lookup finds nothing, buildRunMacro still returns a RunMacro with no steps.
    if (action.getActionType() == static_cast<int>(T::RunMacro)) {
        const std::string name = store.macroNameByKey(action.getMacroKey());
        prototype = buildRunMacro(target, store.macroByName(name, static_cast<int>(target.type)));
    } else {
        prototype = makeAction(target, action);
    }
    // Nothing is built, so there are no flags or repeat fields to apply.
    if (!prototype)
        return nullptr;
    if (prototypeTakesModifiers(action.getActionType()))
        setModifiersOf(*prototype, action);
    // Repeat fields go on every built prototype, macros included, so a macro takes its button's
    // repeat rather than its steps'.
    applyRepeatFields(*prototype, action);
    return prototype;
}

std::unique_ptr<WindowsAction> createActionFromPreference(const ActionTarget& target, const ActionPreference& action)
{
    // ContextMenu is refused only as a step; as a prototype, makeAction's default branch builds
    // it.
    if (action.getActionType() == static_cast<int>(T::ContextMenu))
        return nullptr;
    return makeAction(target, action);
}

std::unique_ptr<RunMacro> buildRunMacro(const ActionTarget& target, const std::shared_ptr<MacroPreference>& macro)
{
    // Steps follow group order, then action order within each group.
    std::vector<MacroStep> steps;
    if (macro) {
        for (const std::shared_ptr<MacroGroupPreference>& group : macro->getGroups()) {
            for (const std::shared_ptr<ActionPreference>& step : group->getActions()) {
                // A null preference entry is dropped entirely. A step whose action cannot be built
                // is still kept below, with a null action and its wait code.
                if (!step)
                    continue;
                std::unique_ptr<WindowsAction> action = createActionFromPreference(target, *step);
                // Only the flags are applied here, not the repeat fields, so each step action
                // keeps its constructor's repeat values.
                if (action)
                    setModifiersOf(*action, *step);
                steps.push_back({std::move(action), step->getWaitTimeIndex()});
            }
        }
    }
    // A null macro, or one without groups, gives a RunMacro with an empty step list.
    return std::make_unique<RunMacro>(std::move(steps));
}

// Every other value, negatives included, gives null.
std::unique_ptr<WindowsWheelAction> createWheelAction(int actionType)
{
    if (actionType == static_cast<int>(T::Volume))
        return std::make_unique<VolumeAction>();
    if (actionType == static_cast<int>(T::Scroll))
        return std::make_unique<ScrollAction>();
    return nullptr;
}

} // namespace VelmoraGeneric
