/*
 * Holds what one device button does: the action type, a key with modifiers, a command with its
 * arguments, a macro by key, repeat timings, and the application context and window it applies to.
 * readFrom() and writeTo() convert it to and from a JSON tree by name, translating action types,
 * key codes and buttons through the catalogue tables. Macros and contexts are resolved through
 * PreferencesManager::current(), which must hold them when those calls run. key() and
 * specificity() tell preferences for the same button apart and rank them, context first, then
 * window.
 */
#include "common/preferences/ActionPreference.h"

#include "common/catalogue/ActionCatalogue.h"
#include "common/preferences/DefaultActions.h"
#include "common/catalogue/DeviceCatalogue.h"
#include "common/catalogue/KeyCatalogue.h"
#include "common/preferences/PreferenceKey.h"
#include "common/preferences/PreferencesManager.h"
#include "common/util/Utilities.h"

#include <cctype>
#include <utility>

namespace {

constexpr int kActionNone = 88;
constexpr int kRunMacro = 87;

bool isValidActionType(int type)
{
    // The unsigned cast folds in the negative check: -1 becomes a huge value and fails, so only 0
    // to 87 pass.
    return static_cast<unsigned>(type) <= 87u;
}

// The action type whose table name equals `text` without regard to case; 0 (disabled) when none.
int actionTypeFromName(const std::string& text)
{
    // An empty name skips the table scan; an unknown name also gives 0.
    if (text.empty())
        return 0;
    for (const auto& [type, name] : actionTypeNames()) {
        if (iequals(name, text))
            return static_cast<int>(type);
    }
    return 0;
}

} // namespace

ActionPreference::ActionPreference()
    : Preference(PreferenceKind::Action)
{
}

ActionPreference::ActionPreference(int deviceType, int deviceModel, bool builtInDefault,
                                   bool global, std::string comment, int actionType,
                                   int deviceButton, std::int64_t keyCode, bool useCtrl,
                                   bool useAlt, bool useShift, bool useSpecial, std::string command,
                                   const std::string& contextName, std::string appWindowName,
                                   int repeat, int startDelay, int delayRepeat,
                                   std::string commandArgs)
    : Preference(PreferenceKind::Action, deviceType, deviceModel, builtInDefault, global,
                 std::move(comment))
    , actionType_(actionType)
    , deviceButton_(deviceButton)
    , keyCode_(keyCode)
    , useCtrl_(useCtrl)
    , useAlt_(useAlt)
    , useShift_(useShift)
    , useSpecial_(useSpecial)
    , command_(std::move(command))
    , commandArgs_(std::move(commandArgs))
    , appWindowName_(std::move(appWindowName))
    , startDelay_(startDelay)
    , repeat_(repeat)
    , delayRepeat_(delayRepeat)
{
    setAppContext(contextName);
}

ActionPreference ActionPreference::defaultFor(int model, int button)
{
    // The model must have the button, and the table must have an entry for both; otherwise a
    // default-constructed preference is returned.
    if (modelHasButton(static_cast<DeviceModel>(model), static_cast<DeviceButton>(button))) {
        const auto& table = defaultActionsByModel();
        const auto modelIt = table.find(model);
        if (modelIt != table.end()) {
            const auto buttonIt = modelIt->second.find(button);
            if (buttonIt != modelIt->second.end())
                return buttonIt->second;
        }
    }
    return ActionPreference();
}

bool ActionPreference::moreSpecific(const ActionPreference& a, const ActionPreference& b)
{
    // Used as a sort comparator, this puts the higher specificity() first.
    return a.specificity() > b.specificity();
}

std::string ActionPreference::actionTypeName(int actionType)
{
    if (!isValidActionType(actionType))
        return {};
    const auto& names = actionTypeNames();
    const auto it = names.find(static_cast<ActionType>(actionType));
    if (it == names.end())
        return {};
    // Names are lower-cased on output; actionTypeFromName ignores case, so a written name reads
    // back to the same type.
    std::string name = it->second;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void ActionPreference::setAppContext(const std::string& configName)
{
    if (configName.empty()) {
        context_ = ApplicationContextConfiguration();
        return;
    }
    // The context is looked up by name in the current PreferencesManager at the moment of the
    // call, so the result depends on the contexts it holds then.
    context_ = PreferencesManager::current().contextByName(configName);
}

std::string ActionPreference::getMacroName() const
{
    if (macroKey_.empty())
        return {};
    return PreferencesManager::current().macroNameByKey(macroKey_);
}

void ActionPreference::setMacroByName(const std::string& name)
{
    // The lookup is per device type, so the device type must already hold its final value;
    // readFrom relies on this order.
    macroKey_ = name.empty() ? std::string()
                             : PreferencesManager::current().macroKeyByName(name, getDeviceType());
}

void ActionPreference::setRepetition(int startDelay, int repeat, int delayRepeat)
{
    startDelay_ = startDelay;
    repeat_ = repeat;
    delayRepeat_ = delayRepeat;
}

int ActionPreference::getRepeatType() const
{
    // Gives the type whose three timings all match; any other combination reports 1.
    for (const auto& [type, values] : repeatTypes()) {
        if (values.startDelay == startDelay_ && values.repeat == repeat_
            && values.delayRepeat == delayRepeat_)
            return type;
    }
    return 1;
}

void ActionPreference::setRepeatType(int type)
{
    // Type 21, the type already in force, and a type missing from the table all leave the timings
    // unchanged.
    if (type == 21 || type == getRepeatType())
        return;
    const auto& table = repeatTypes();
    const auto it = table.find(type);
    if (it == table.end())
        return;
    setRepetition(it->second.startDelay, it->second.repeat, it->second.delayRepeat);
}

int ActionPreference::getWaitTimeIndex() const
{
    for (const auto& [index, values] : macroWaitTimes()) {
        if (values.startDelay == startDelay_ && values.repeat == repeat_
            && values.delayRepeat == delayRepeat_)
            return index;
    }
    // 14 is returned when nothing matches, one past the highest index setWaitTimeIndex accepts.
    return 14;
}

void ActionPreference::setWaitTimeIndex(int index)
{
    if (index < 0 || index > 13)
        return;
    const auto& table = macroWaitTimes();
    const auto it = table.find(index);
    if (it == table.end())
        return;
    setRepetition(it->second.startDelay, it->second.repeat, it->second.delayRepeat);
}

void ActionPreference::clearAction()
{
    // Resets the action and its timings to those of repeat type 2, but keeps the button, command
    // arguments, window name and context.
    actionType_ = kActionNone;
    keyCode_ = 0;
    useCtrl_ = useAlt_ = useShift_ = useSpecial_ = false;
    command_.clear();
    macroKey_.clear();
    const auto& table = repeatTypes();
    const auto it = table.find(2);
    if (it != table.end())
        setRepetition(it->second.startDelay, it->second.repeat, it->second.delayRepeat);
}

bool ActionPreference::hasSameAction(const ActionPreference& other) const
{
    // Compares the action itself, leaving out the window name, context and parent group;
    // operator== adds the first two.
    return actionType_ == other.actionType_ && deviceButton_ == other.deviceButton_
        && keyCode_ == other.keyCode_ && useCtrl_ == other.useCtrl_ && useAlt_ == other.useAlt_
        && useShift_ == other.useShift_ && useSpecial_ == other.useSpecial_
        && command_ == other.command_ && commandArgs_ == other.commandArgs_
        && macroKey_ == other.macroKey_ && startDelay_ == other.startDelay_
        && repeat_ == other.repeat_ && delayRepeat_ == other.delayRepeat_;
}

void ActionPreference::copyFrom(const Preference* source)
{
    if (source == nullptr || source == this)
        return;
    // Base fields are copied before the type check, so a source of another kind still passes on
    // its base part.
    copyBase(source);
    const auto* action = dynamic_cast<const ActionPreference*>(source);
    if (action == nullptr)
        return;
    actionType_ = action->actionType_;
    deviceButton_ = action->deviceButton_;
    keyCode_ = action->keyCode_;
    useCtrl_ = action->useCtrl_;
    useAlt_ = action->useAlt_;
    useShift_ = action->useShift_;
    useSpecial_ = action->useSpecial_;
    command_ = action->command_;
    commandArgs_ = action->commandArgs_;
    macroKey_ = action->macroKey_;
    appWindowName_ = action->appWindowName_;
    context_ = action->context_;
    setRepetition(action->startDelay_, action->repeat_, action->delayRepeat_);
    parentGroup_ = action->parentGroup_;
}

bool ActionPreference::readFrom(const PreferenceMembers& in, bool allowAnyDeviceType)
{
    if (!Preference::readFrom(in, allowAnyDeviceType))
        return false;
    if (!in.isObject())
        return true;

    std::string text;
    // "MouseButton" is the older name, read only when "DeviceButton" is absent.
    const JsonTree::Index deviceButton = in[PreferenceKey::DeviceButton];
    if (deviceButton != JsonTree::kNone) {
        // A DeviceButton entry that is present but not a string leaves the button unchanged and
        // still blocks the MouseButton fallback.
        if (in.tree().type(deviceButton) == JsonTree::Type::String)
            deviceButton_ = static_cast<int>(deviceButtonFromName(in.tree().string(deviceButton)));
    } else if (in.readString(PreferenceKey::MouseButton, text)) {
        deviceButton_ = static_cast<int>(deviceButtonFromName(text));
    }

    if (in.readString(PreferenceKey::KeyCode, text))
        keyCode_ = static_cast<std::int64_t>(keyCodeForName(text));

    in.readBool(PreferenceKey::UseCtrl, useCtrl_);
    in.readBool(PreferenceKey::UseAlt, useAlt_);
    in.readBool(PreferenceKey::UseShift, useShift_);
    in.readBool(PreferenceKey::UseSpecial, useSpecial_);

    if (in.readString(PreferenceKey::ActionType, text))
        actionType_ = actionTypeFromName(text);

    in.readString(PreferenceKey::Command, command_);
    in.readString(PreferenceKey::CommandArgs, commandArgs_);

    // The macro is looked up by Name for this action's family, which is read by now.
    if (actionType_ == kRunMacro) {
        if (in.readString(PreferenceKey::MacroToRun, text)) {
            setMacroByName(text);
            // An unknown macro name sets the type to 0; with no MacroToRun entry, the existing key
            // stays.
            if (macroKey_.empty())
                actionType_ = 0;
        }
    } else {
        // Any other type drops a macro key left over from before.
        macroKey_.clear();
    }

    in.readInt(PreferenceKey::Repeat, repeat_);
    in.readInt(PreferenceKey::DelayRepeat, delayRepeat_);
    in.readInt(PreferenceKey::StartDelay, startDelay_);

    if (in.readString(PreferenceKey::AppContextConfig, text))
        setAppContext(text);
    in.readString(PreferenceKey::AppWindowName, appWindowName_);
    return true;
}

bool ActionPreference::writeTo(JsonTree& tree, JsonTree::Index object) const
{
    // Returns false before anything is written to the object.
    if (!isValidActionType(actionType_))
        return false;
    if (!writeBase(tree, object, true))
        return false;
    writeString(tree, object, PreferenceKey::ActionType, actionTypeName(actionType_));
    writeString(tree, object, PreferenceKey::KeyCode,
                keyNameForCode(static_cast<std::int32_t>(static_cast<std::uint32_t>(keyCode_))));
    writeString(tree, object, PreferenceKey::DeviceButton,
                deviceButtonName(static_cast<DeviceButton>(deviceButton_)));
    writeBool(tree, object, PreferenceKey::UseCtrl, useCtrl_);
    writeBool(tree, object, PreferenceKey::UseAlt, useAlt_);
    writeBool(tree, object, PreferenceKey::UseShift, useShift_);
    writeBool(tree, object, PreferenceKey::UseSpecial, useSpecial_);
    writeString(tree, object, PreferenceKey::Command, command_);
    writeString(tree, object, PreferenceKey::CommandArgs, commandArgs_);
    // The macro name is written only for run-macro actions, and an empty string otherwise.
    writeString(tree, object, PreferenceKey::MacroToRun, actionType_ == kRunMacro ? getMacroName() : "");
    writeInt(tree, object, PreferenceKey::Repeat, repeat_);
    writeInt(tree, object, PreferenceKey::DelayRepeat, delayRepeat_);
    writeInt(tree, object, PreferenceKey::StartDelay, startDelay_);
    writeString(tree, object, PreferenceKey::AppContextConfig, context_.getConfigName());
    writeString(tree, object, PreferenceKey::AppWindowName, appWindowName_);
    return true;
}

bool ActionPreference::isValid() const
{
    return Preference::isValid() && isValidActionType(actionType_);
}

std::string ActionPreference::key() const
{
    // Empty parts keep their separators: with context "Edit", no window name and button B, the key
    // ends in "#Edit##B".
    std::string result = Preference::key();
    result += '#';
    result += context_.getConfigName();
    result += '#';
    result += appWindowName_;
    result += '#';
    result += deviceButtonName(static_cast<DeviceButton>(deviceButton_));
    return result;
}

int ActionPreference::specificity() const
{
    // A context adds 10000 and a window name adds 1000: base 3 with both gives 11003, and with a
    // window name alone gives 1003.
    return Preference::specificity() + (context_.getConfigName().empty() ? 0 : 10000)
        + (appWindowName_.empty() ? 0 : 1000);
}

bool ActionPreference::operator==(const ActionPreference& other) const
{
    return sameBase(other) && hasSameAction(other) && appWindowName_ == other.appWindowName_
        && context_ == other.context_;
}
