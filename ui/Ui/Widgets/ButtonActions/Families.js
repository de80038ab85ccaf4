// The members of the button action and macro step window families as data. Included by the
// windows, which import VelmoraUI (this file reads the controllers' enumerations from their
// scope). Label lists are named by their Strings property, so that a language change re-reads
// them.

// A button action window's member: "mouse", "touchpad" or "keyboard".
//   labels, wheelLabels   Strings lists of the action list (the wheel's on the scroll wheel)
//   clicks                the values of the five click toggles (Primary, Right, Middle, Back, Forward)
//   scrollUp … runMacro   the values the custom panel and the macro panel write
//   stepLabels            the macro step labels with the custom labels (the macro panel's)
//   pressKeyStep, runProgramStep  the macro step values of a key and of a program
//   primaryClickGuard     ask before an edit leaves the device without a primary click
//   repetitions           "chooser": the repetition chooser; "onceOnly": every custom apply
//                         writes OnceOnly
function buttonFamily(kind) {
    const B = DeviceButtonController
    const M = MacroGroupActionController
    if (kind === "keyboard")
        return {
            labels: "keyboardButtonsPrimaryActionsLabels", wheelLabels: "",
            clicks: [B.LeftClickKbd, B.RightClickKbd, B.MiddleClickKbd, B.FourthClickKbd, B.FifthClickKbd],
            scrollUp: B.ScrollUpKbd, scrollDown: B.ScrollDownKbd, pressKey: B.PressKeyKbd,
            runProgram: B.RunProgramKbd, customAction: B.CustomActionKbd, runMacro: B.RunMacroKbd,
            stepLabels: "macroKeyboardButtonsPrimaryActionsWithCustomActionsLabels",
            pressKeyStep: M.MacroAction_PressKeyKbd, runProgramStep: M.MacroAction_RunProgramKbd,
            primaryClickGuard: false, repetitions: "onceOnly"
        }
    if (kind === "touchpad")
        return {
            labels: "touchpadButtonsPrimaryActionsLabels", wheelLabels: "",
            clicks: [B.PrimaryClickTouch, B.SecondaryClickTouch, B.MiddleClickTouch, B.FourthClickTouch, B.FifthClickTouch],
            scrollUp: B.ScrollUpTouch, scrollDown: B.ScrollDownTouch, pressKey: B.PressKeyTouch,
            runProgram: B.RunProgramTouch, customAction: B.CustomActionTouch, runMacro: B.RunMacroTouch,
            stepLabels: "macroTouchpadButtonsPrimaryActionsLabelsWithCustomActions",
            pressKeyStep: M.MacroAction_PressKeyTouch, runProgramStep: M.MacroAction_RunProgramTouch,
            primaryClickGuard: false, repetitions: "chooser"
        }
    return {
        labels: "buttonsPrimaryActionsLabels", wheelLabels: "scrollWheelButtonActions",
        clicks: [B.PrimaryClick, B.SecondaryClick, B.MiddleClick, B.FourthClick, B.FifthClick],
        scrollUp: B.ScrollUp, scrollDown: B.ScrollDown, pressKey: B.PressKey,
        runProgram: B.RunProgram, customAction: B.CustomAction, runMacro: B.RunMacro,
        stepLabels: "macroButtonsPrimaryActionsLabelsWithCustomLabels",
        pressKeyStep: M.MacroAction_PressKey, runProgramStep: M.MacroAction_RunProgram,
        primaryClickGuard: true, repetitions: "chooser"
    }
}

// A macro step window's member: the step list and the values the custom panel writes.
function macroFamily(kind) {
    const M = MacroGroupActionController
    if (kind === "keyboard")
        return {
            labels: "macroKeyboardButtonsPrimaryActionsLabels",
            clicks: [M.MacroAction_LeftClickKbd, M.MacroAction_RightClickKbd, M.MacroAction_MiddleClickKbd,
                     M.MacroAction_FourthClickKbd, M.MacroAction_FifthClickKbd],
            scrollUp: M.MacroAction_ScrollUpKbd, scrollDown: M.MacroAction_ScrollDownKbd,
            pressKey: M.MacroAction_PressKeyKbd, runProgram: M.MacroAction_RunProgramKbd,
            customAction: M.MacroAction_CustomActionKbd
        }
    if (kind === "touchpad")
        return {
            labels: "macroTouchpadButtonsPrimaryActionsLabels",
            clicks: [M.MacroAction_PrimaryClickTouch, M.MacroAction_SecondaryClickTouch, M.MacroAction_MiddleClickTouch,
                     M.MacroAction_FourthClickTouch, M.MacroAction_FifthClickTouch],
            scrollUp: M.MacroAction_ScrollUpTouch, scrollDown: M.MacroAction_ScrollDownTouch,
            pressKey: M.MacroAction_PressKeyTouch, runProgram: M.MacroAction_RunProgramTouch,
            customAction: M.MacroAction_CustomActionTouch
        }
    return {
        labels: "macroButtonsPrimaryActionsLabels",
        clicks: [M.MacroAction_PrimaryClick, M.MacroAction_SecondaryClick, M.MacroAction_MiddleClick,
                 M.MacroAction_FourthClick, M.MacroAction_FifthClick],
        scrollUp: M.MacroAction_ScrollUp, scrollDown: M.MacroAction_ScrollDown,
        pressKey: M.MacroAction_PressKey, runProgram: M.MacroAction_RunProgram,
        customAction: M.MacroAction_CustomAction
    }
}
