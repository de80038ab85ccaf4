#pragma once
// The record of one button action: which button of which family or model it binds, what it does,
// and the program context and window title it is restricted to.

#include "common/preferences/ApplicationContextConfiguration.h"
#include "common/preferences/Preference.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

class MacroGroupPreference;

class ActionPreference final : public Preference {
public:
    // No action chosen: ActionType 88, no button, no key, StartDelay -1, Repeat 1, DelayRepeat 0.
    ActionPreference();
    // The full form (used for the built-in defaults). The context is looked up by name in the
    // preferences store; an empty name gives the empty context without asking the store.
    ActionPreference(int deviceType, int deviceModel, bool builtInDefault, bool global,
                     std::string comment, int actionType, int deviceButton, std::int64_t keyCode,
                     bool useCtrl, bool useAlt, bool useShift, bool useSpecial, std::string command,
                     const std::string& contextName, std::string appWindowName, int repeat,
                     int startDelay, int delayRepeat, std::string commandArgs);
    ActionPreference(const ActionPreference&) = default;
    ActionPreference(ActionPreference&&) noexcept = default;
    ActionPreference& operator=(const ActionPreference&) = default;
    ActionPreference& operator=(ActionPreference&&) noexcept = default;
    ~ActionPreference() override = default;

    // The built-in default action of a button of a model; a fresh record (ActionType 88, no
    // button) when the model has no such button or no default for it.
    static ActionPreference defaultFor(int model, int button);

    // True when `a` is aimed more narrowly than `b`: the order in which candidates are tried.
    static bool moreSpecific(const ActionPreference& a, const ActionPreference& b);

    // The name under which an action type is written: its table name in lower case; "" outside
    // 0 to 87.
    static std::string actionTypeName(int actionType);

    int getActionType() const { return actionType_; }
    void setActionType(int type) { actionType_ = type; }
    int getDeviceButton() const { return deviceButton_; }
    // For a record made for a button after the fact (a model's button without a built-in default
    // is given the fresh record, which names no button).
    void setDeviceButton(int button) { deviceButton_ = button; }
    std::int64_t getKeyCode() const { return keyCode_; }
    void setKeyCode(std::int64_t code) { keyCode_ = code; }
    bool getUseCtrl() const { return useCtrl_; }
    void setUseCtrl(bool value) { useCtrl_ = value; }
    bool getUseAlt() const { return useAlt_; }
    void setUseAlt(bool value) { useAlt_ = value; }
    bool getUseShift() const { return useShift_; }
    void setUseShift(bool value) { useShift_ = value; }
    bool getUseSpecial() const { return useSpecial_; }
    void setUseSpecial(bool value) { useSpecial_ = value; }
    const std::string& getCommand() const { return command_; }
    void setCommand(std::string command) { command_ = std::move(command); }
    const std::string& getCommandArgs() const { return commandArgs_; }
    void setCommandArgs(std::string args) { commandArgs_ = std::move(args); }
    const std::string& getAppWindowName() const { return appWindowName_; }
    const ApplicationContextConfiguration& getContext() const { return context_; }
    const std::string& getContextName() const { return context_.getConfigName(); }
    const std::string& getProgramContextPath() const { return context_.getProgramContextPath(); }
    int getStartDelay() const { return startDelay_; }
    int getRepeat() const { return repeat_; }
    int getDelayRepeat() const { return delayRepeat_; }
    const std::string& getMacroKey() const { return macroKey_; }

    // Context = the stored context of that name (empty for an empty or unknown name).
    void setAppContext(const std::string& configName);
    // The Name of the macro this action runs, from the store; "" when it is gone.
    std::string getMacroName() const;
    // Macro = the first stored macro of that Name for this action's family; ActionType unchanged.
    void setMacroByName(const std::string& name);

    // The macro group this action is a step of. Held weakly: once the group is gone this reads
    // as no group.
    std::shared_ptr<MacroGroupPreference> getParentGroup() const { return parentGroup_.lock(); }
    void setParentGroup(const std::shared_ptr<MacroGroupPreference>& group) { parentGroup_ = group; }

    // Named repetition preset of `repeatTypes`: the first row equal to this action's three values,
    // 1 when none. Setting copies the row; nothing for the current type, 21 or a type without row.
    int getRepeatType() const;
    void setRepeatType(int type);
    // Wait-time index of a macro step in `macroWaitTimes`, 14 when no row matches; setting ignores
    // indexes outside 0 to 13.
    int getWaitTimeIndex() const;
    void setWaitTimeIndex(int index);

    // Resets what the action does; its button, arguments, window, context and base fields stay.
    void clearAction();
    // Compares what two actions do (not where they apply).
    bool hasSameAction(const ActionPreference& other) const;

    // Copies the base fields of `source`, and every action field when it is an action.
    void copyFrom(const Preference* source);

    // Writes the action's members. False when the action has no valid type (0 to 87): such an
    // action would read back with another meaning.
    bool writeTo(JsonTree& tree, JsonTree::Index object) const override;
    // The full reader (fromJson reads through it too).
    bool readFrom(const PreferenceMembers& in, bool allowAnyDeviceType) override;
    bool isValid() const override;
    std::string key() const override;
    int specificity() const override;

    // Every field equal, the base fields, context and macro included; the parent group is not
    // compared (it is where the action sits, not what it is).
    bool operator==(const ActionPreference& other) const;

private:
    void setRepetition(int startDelay, int repeat, int delayRepeat);

    int actionType_ = 88;
    int deviceButton_ = 42;
    std::int64_t keyCode_ = 0;
    bool useCtrl_ = false;
    bool useAlt_ = false;
    bool useShift_ = false;
    bool useSpecial_ = false;
    std::string command_;
    std::string commandArgs_;
    std::string appWindowName_;
    ApplicationContextConfiguration context_;
    int startDelay_ = -1;
    int repeat_ = 1;
    int delayRepeat_ = 0;
    std::string macroKey_;
    std::weak_ptr<MacroGroupPreference> parentGroup_;
};

// Profiles copy and move actions by the dozen on every change of the foreground program.
static_assert(std::is_nothrow_move_constructible_v<ActionPreference>
                  && std::is_nothrow_move_assignable_v<ActionPreference>,
              "actions must move without copying their texts");
