// The texts the product layouts show for a button. Included by the layouts' components, which
// import Strings and VelmoraUI (this file reads both from their scope).

// The action names of the click and scroll types, per family: { action value: name }.
function clickNames(family) {
    if (family === "keyboard")
        return { 63: "Left Click", 64: "Right Click", 65: "Middle Click", 66: "Fourth Click", 67: "Fifth Click",
                 68: "Scroll Up", 69: "Scroll Down" }
    if (family === "touchpad")
        return { 2: "Left Click", 3: "Right Click", 4: "Middle Click", 5: "Fourth Click", 6: "Fifth Click",
                 68: "Scroll Up", 69: "Scroll Down" }
    return { 2: "Left Click", 3: "Right Click", 4: "Middle Click", 5: "Fourth Click", 6: "Fifth Click",
             25: "Scroll Up", 26: "Scroll Down" }
}

function familyOf(button) {
    return button.isKeyboard ? "keyboard" : button.isTouchpad ? "touchpad" : "mouse"
}

function pressKeyValue(family) {
    return family === "mouse" ? DeviceButtonController.PressKey
                              : family === "touchpad" ? DeviceButtonController.PressKeyTouch
                                                      : DeviceButtonController.PressKeyKbd
}

function runProgramValue(family) {
    return family === "mouse" ? DeviceButtonController.RunProgram
                              : family === "touchpad" ? DeviceButtonController.RunProgramTouch
                                                      : DeviceButtonController.RunProgramKbd
}

// "Run " and the program's file name (what follows the last "\" or "/" of the path, the whole
// path when it has neither), or the modifiers and the action joined by " + ", with no blank at
// either end: "Alt + F20", "Shift + Right Click" (as the macro panel writes a step,
// ButtonActions/MacroStepText.js).
function customDescription(button) {
    if (!button)
        return ""
    const family = familyOf(button)
    const action = button.mainActionType
    if (action === runProgramValue(family)) {
        const path = String(button.getRunProgramPath())
        const slash = Math.max(path.lastIndexOf("\\"), path.lastIndexOf("/"))
        return "Run " + path.substring(slash + 1)
    }
    const modifiers = [[DeviceButtonController.ModifierType_Shift, "Shift"],
                       [DeviceButtonController.ModifierType_Alt, "Alt"],
                       [DeviceButtonController.ModifierType_Control, "Ctrl"],
                       [DeviceButtonController.ModifierType_Special, "Windows Key"]]
    const parts = []
    for (const [modifier, name] of modifiers) {
        if (button.getModifierStatus(modifier))
            parts.push(name)
    }
    let name = clickNames(family)[action]
    if (name === undefined && action === pressKeyValue(family))
        name = Strings.getKeyStrFromKeyCode(button.getPressKey())
    if (name !== undefined && name !== "")
        parts.push(name)
    return parts.join(" + ")
}

function repeats(button) {
    const repeat = button.getRepeatType()
    return repeat !== DeviceButtonController.OnceOnly && repeat !== DeviceButtonController.SyncWithClick
}

// The first line of a point tip: the action's name in the button's list.
function tipActionName(button) {
    if (!button)
        return ""
    if (button.isTouchpad)
        return Strings.textAt(Strings.touchpadButtonsPrimaryActionsLabels,
                              button.isCustomAction ? DeviceButtonController.CustomActionTouch : button.mainActionType)
    if (button.isScrollWheel)
        return Strings.textAt(Strings.scrollWheelButtonActions, button.mainActionType)
    return Strings.textAt(Strings.allActionsLabels,
                          button.isCustomAction ? DeviceButtonController.CustomAction : button.mainActionType)
}

// The name of a button, or of a keyboard key by its caption on the model's layout (`modelType`).
function buttonName(button, modelType) {
    if (!button)
        return ""
    const type = button.buttonType
    if (button.isKeyboard) {
        // The Mid-Size layout has no key Custom1: its keys after F12 move up by one.
        let offset = type - DeviceButtonController.Keyboard_F1
        const mid = modelType === DeviceController.TobrennaKeyboardMidLayout
        if (mid && type > DeviceButtonController.Keyboard_Custom1)
            offset -= 1
        const caption = Strings.textAt(mid ? Strings.tobrennaMidLayoutButtons : Strings.tobrennaFullLayoutButtons, offset)
        return caption !== "" ? Strings.keyboardKeyName.arg(caption) : ""
    }
    return Strings.textAt(button.isHandheld ? Strings.deviceButtonsHandheldNames : Strings.deviceButtonsNames, type)
}

// The second line of a point tip: the custom description, the macro or the button's name.
function tipExplanation(button) {
    if (!button)
        return ""
    if (button.isCustomAction)
        return customDescription(button) + (repeats(button) ? " (Repeat)" : "")
    if (button.macroNameSelected !== "")
        return button.macroNameSelected
    return Strings.textAt(button.isHandheld ? Strings.deviceButtonsHandheldNames : Strings.deviceButtonsNames,
                          button.buttonType)
}

// A key's action text on its row, with the default or the custom action in brackets.
function keyActionText(button, defaultLabel) {
    if (!button)
        return ""
    const action = button.mainActionType
    const label = Strings.textAt(Strings.keyboardButtonsPrimaryActionsWithCustomActionsLabels, action)
    if (action === DeviceButtonController.DefaultKbd)
        return label + " (" + defaultLabel + ")"
    const custom = button.isCustomAction ? customDescription(button) : ""
    if (action === DeviceButtonController.PressKeyKbd || action === DeviceButtonController.RunProgramKbd
            || custom !== "")
        return label + " (" + custom + ")"
    return label
}

// A key overlay's tooltip.
function keyToolTip(button, defaultLabel) {
    if (!button)
        return ""
    const action = button.mainActionType
    if (action === DeviceButtonController.PressKeyKbd || action === DeviceButtonController.RunProgramKbd)
        return customDescription(button)
    if (action === DeviceButtonController.DefaultKbd)
        return Strings.defaultLabel + " (" + defaultLabel + ")"
    return Strings.textAt(Strings.keyboardButtonsPrimaryActionsWithCustomActionsLabels, action)
}
