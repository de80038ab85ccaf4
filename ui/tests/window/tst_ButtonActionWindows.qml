import QtQuick
import QtQuick.Controls.Basic
import QtTest
import VelmoraUI 1.0
import "qrc:/Ui/Localization"
import "qrc:/Ui/Themes"
import "WindowChecks.js" as Checks

// The button action windows and the macro step windows of the real main window, over the
// program's controllers and store, driven with real mouse and key events.
TestCase {
    id: testCase
    name: "ButtonActionWindows"
    when: windowShown

    readonly property var mainComponent: Qt.createComponent("qrc:/Ui/main.qml")
    property var window: null
    // Buttons a test edited ({ model, index }), reset to their defaults afterwards; macros it
    // added ({ model, name }), deleted.
    property var touchedButtons: []
    property var addedMacros: []
    // How far a test moved the program's clock on; moved back afterwards.
    property int clockMoved: 0

    // One button of each family; its action values.
    readonly property var families: ({
        mouse: { model: DeviceController.FerrandoLeft, button: DeviceButtonController.MouseButton_4,
                 typeName: "ferrando", buttonName: "MOUSEBUTTON_4",
                 pressKey: DeviceButtonController.PressKey, custom: DeviceButtonController.CustomAction,
                 runMacro: DeviceButtonController.RunMacro },
        touchpad: { model: DeviceController.OstrelTouchpadMouse, button: DeviceButtonController.MouseButton_Copy,
                    typeName: "touchpad", buttonName: "MOUSEBUTTON_Copy",
                    pressKey: DeviceButtonController.PressKeyTouch, custom: DeviceButtonController.CustomActionTouch,
                    runMacro: DeviceButtonController.RunMacroTouch },
        keyboard: { model: DeviceController.TobrennaKeyboardFullLayout, button: DeviceButtonController.Keyboard_F1,
                    typeName: "velmorakeyboard", buttonName: "Keyboard_F1",
                    pressKey: DeviceButtonController.PressKeyKbd, custom: DeviceButtonController.CustomActionKbd,
                    runMacro: DeviceButtonController.RunMacroKbd }
    })

    function child(name, parentItem) {
        const found = findChild(parentItem || window.contentItem, name)
        verify(found !== null, "no " + name)
        return found
    }

    function init() {
        window = mainComponent.createObject(null, { uiReadyDelay: 10, loginWindowDelay: 3600000, width: 1200, height: 800 })
        verify(window !== null, mainComponent.errorString())
        tryCompare(window, "uiIsReady", true)
        const splash = child("splashScreen")
        mouseDoubleClickSequence(splash, 20, splash.height / 2)
        window.createConfigurationAction(0)
        touchedButtons = []
        addedMacros = []
    }

    function cleanup() {
        window.hideMacroActionWindow()
        window.hideButtonsActionsWindow()
        for (const touched of touchedButtons) {
            window.appController.setSelectedProductByType(touched.model)
            window.appController.selectedDeviceController.listButtons[touched.index].resetToDefault("")
        }
        for (const macro of addedMacros) {
            window.appController.setSelectedProductByType(macro.model)
            window.appController.deleteMacro(macro.name)
        }
        if (window.appController.countConnectedDevices > 0)
            reportDevices([])
        programClock.advance(-clockMoved)
        clockMoved = 0
        window.destroy()
        window = null
        wait(0)
    }

    // --- Helpers ---------------------------------------------------------------------------------------

    SignalSpy {
        id: devicesSpy
        signalName: "connectedDevicesUpdated"
    }
    // The executive reports `devices`; waits until the application controller has told the views.
    function reportDevices(devices) {
        devicesSpy.target = window.appController
        devicesSpy.clear()
        executive.report(devices)
        devicesSpy.wait(5000)
        compare(window.appController.countConnectedDevices, devices.length)
    }

    function buttonWindow() { return child("buttonActionWindowLoader").item }
    function macroWindow() { return child("macroActionWindowLoader").item }

    // Selects the model and opens the window on one of its buttons, as a click on the layout does.
    function openButton(model, buttonIndex) {
        window.appController.setSelectedProductByType(model)
        const button = window.appController.selectedDeviceController.listButtons[buttonIndex]
        verify(button, "no button " + buttonIndex)
        touchedButtons.push({ model: model, index: buttonIndex })
        return reopen(button)
    }
    // The device's controller of the button after a stored change (the device refreshes its list
    // of buttons from the store).
    function storedButton(old) {
        const device = window.appController.selectedDeviceController
        const index = old.buttonType
        tryVerify(() => device.listButtons[index] !== undefined && device.listButtons[index] !== null, 3000,
                  "button " + index + " is gone")
        return device.listButtons[index]
    }
    function reopen(button) {
        tryVerify(() => buttonWindow() !== null)
        button.prepareForButtonEdit()
        window.showButtonsActionsWindow(button)
        const actionWindow = buttonWindow()
        verify(actionWindow.visible)
        waitForRendering(actionWindow)
        return button
    }

    // Clicks a row of the shown window's action list.
    function clickRow(actionWindow, row) {
        const list = child("actionList", actionWindow)
        list.positionViewAtIndex(row, ListView.Contain)
        wait(0)
        const item = child("actionRow" + row, list)
        mouseClick(item, item.width / 2, item.height / 2)
    }

    // Scrolls the custom panel to `item` and clicks it.
    function clickInPanel(panel, item) {
        const top = item.mapToItem(panel.contentItem, 0, 0).y
        panel.contentY = Math.max(0, Math.min(top - 10, panel.contentHeight - panel.height))
        wait(0)
        mouseClick(item, item.width / 2, item.height / 2)
    }
    function panelOf(actionWindow) { return child("customActionPanel", actionWindow) }
    function clickPart(actionWindow, name) {
        const panel = panelOf(actionWindow)
        clickInPanel(panel, child(name, panel))
    }
    // A key pressed and released in the key field.
    function typeKey(actionWindow, key) {
        const panel = panelOf(actionWindow)
        clickInPanel(panel, child("keyInput", child("keyField", panel)))
        keyClick(key)
    }

    // The newest preference document the program sent the executive (message type 3).
    function sentDocument() {
        const documents = executive.sentMessages(3)
        verify(documents.length > 0, "no preference document was sent")
        return JSON.parse(documents[documents.length - 1])
    }
    // The one action the newest document holds for every program on this family's button.
    function sentButtonAction(typeName, buttonName) {
        const document = sentDocument()
        const actions = []
        for (const part of [document.GlobalPreferences, document.CustomPreferences])
            actions.push(...((part && part.Actions) || []))
        const found = actions.filter(a => a.DeviceType === typeName && a.DeviceButton === buttonName && !a.AppContextConfig)
        compare(found.length, 1, buttonName + " of " + typeName + " in " + JSON.stringify(actions))
        return found[0]
    }
    // The steps of the named macro's first group in the newest document.
    function sentMacroSteps(name) {
        const macro = (sentDocument().Macros || []).find(m => m.Name === name)
        verify(macro !== undefined, "no macro " + name)
        return macro.MacroGroups[0].Actions
    }

    function answerQuestion(yes) {
        const box = child("yesNoAlertBox")
        tryCompare(box, "visible", true)
        compare(box.questionText, Strings.noPrimaryClickWarning)
        // "Do you wish to proceed?" on a line of its own.
        compare(child("question", box).text, Strings.noPrimaryClickWarning.replace("\n", "<br>"))
        const answer = child(yes ? "yesButton" : "noButton", box)
        mouseClick(answer, answer.width / 2, answer.height / 2)
        tryCompare(box, "visible", false)
    }

    // --- A resume ------------------------------------------------------------------------------------

    SignalSpy {
        id: selectionSpy
        signalName: "selectedProductUpdated"
    }
    SignalSpy {
        id: announcedSpy
        signalName: "scrollToSelectedDeviceModel"
    }

    // A resume, long after the program's start: the executive drops every device and, 5 s later,
    // lists them again one by one under the ids they had. The selected product, its page and the
    // open button window with what was typed in it stay as they were. A device plugged in
    // afterwards (a new id) is announced, and selects itself.
    function test_aResumeKeepsTheSelectionThePageAndTheOpenWindow() {
        const drevano = DeviceController.DeviceTypeUI_Drevano
        const vesker = DeviceController.DrevanoVesker
        const desk = [{ type: drevano, model: vesker, uuid: "201" },
                      { type: DeviceController.DeviceTypeUI_Dongle, model: DeviceController.Receiver, uuid: "202" },
                      { type: drevano, model: DeviceController.DrevanoTarnel3, uuid: "203" },
                      { type: drevano, model: DeviceController.DrevanoKelvo, uuid: "204" }]
        clockMoved = 60
        programClock.advance(clockMoved)
        reportDevices(desk)
        tryCompare(window.appController, "selectedProductModel", DeviceController.DrevanoKelvo)
        const button = openButton(vesker, DeviceButtonController.MouseButton_4)
        const tabs = child("tabList")
        tabs.currentIndex = 1
        const actionWindow = buttonWindow()
        clickRow(actionWindow, families.mouse.custom)
        clickPart(actionWindow, "keyRadio")
        typeKey(actionWindow, Qt.Key_A)
        compare(child("keyField", actionWindow).currentKey, Qt.Key_A)

        selectionSpy.target = window.appController
        selectionSpy.clear()
        announcedSpy.target = window.appController
        announcedSpy.clear()
        reportDevices([])
        for (let count = 1; count <= desk.length; ++count)
            reportDevices(desk.slice(0, count))
        // A second VESKER comes and goes: it is announced (its product is selected already). Once
        // its going is told, everything before it has been handled.
        reportDevices(desk.concat([{ type: drevano, model: vesker, uuid: "205" }]))
        reportDevices(desk)
        compare(window.appController.selectedProductModel, vesker)
        compare(tabs.currentIndex, 1)
        verify(actionWindow.visible, "the button window closed")
        compare(actionWindow.buttonController, button)
        verify(panelOf(actionWindow).visible)
        compare(child("keyField", actionWindow).currentKey, Qt.Key_A)
        compare(selectionSpy.count, 0)
        compare(announcedSpy.count, 1)

        reportDevices(desk.concat([{ type: DeviceController.DeviceTypeUI_Keyboard,
                                     model: DeviceController.TobrennaKeyboardFullLayout, uuid: "206" }]))
        tryCompare(window.appController, "selectedProductModel", DeviceController.TobrennaKeyboardFullLayout)
        const shown = buttonWindow()
        verify(shown === null || !shown.visible, "the button window stayed open over another product")
    }

    // --- Button windows --------------------------------------------------------------------------------

    function test_justModifiersRebindsWithoutTheKey_data() {
        return [{ tag: "mouse", family: "mouse" }, { tag: "touchpad", family: "touchpad" },
                { tag: "keyboard", family: "keyboard" }]
    }
    // Key A with Ctrl, re-bound through "Just modifiers" with Ctrl: Ctrl alone stays, and the
    // window reopens on "Just modifiers", from where "Run Macro" still opens its panel.
    function test_justModifiersRebindsWithoutTheKey(data) {
        const family = families[data.family]
        let button = openButton(family.model, family.button)
        let actionWindow = buttonWindow()
        clickRow(actionWindow, family.custom)
        verify(panelOf(actionWindow).visible)
        clickPart(actionWindow, "keyRadio")
        typeKey(actionWindow, Qt.Key_A)
        compare(child("keyField", actionWindow).currentKey, Qt.Key_A)
        clickPart(actionWindow, "modifierButton2")
        clickPart(actionWindow, "applyButton")
        compare(actionWindow.visible, false)
        button = storedButton(button)
        compare(button.mainActionType, family.pressKey)
        compare(button.getPressKey(), Qt.Key_A)
        verify(button.getModifierStatus(DeviceButtonController.ModifierType_Control))
        let sent = sentButtonAction(family.typeName, family.buttonName)
        compare(sent.ActionType, "keypress")
        compare(sent.KeyCode, "KEY_A")
        compare(sent.UseCtrl, true)

        reopen(button)
        verify(panelOf(actionWindow).visible)
        verify(child("keyRadio", actionWindow).isChecked)
        compare(child("keyField", actionWindow).currentKey, Qt.Key_A)
        verify(child("modifierButton2", actionWindow).toggleState)
        clickPart(actionWindow, "modifiersRadio")
        clickPart(actionWindow, "applyButton")
        compare(actionWindow.visible, false)
        button = storedButton(button)
        compare(button.mainActionType, family.pressKey)
        compare(button.getPressKey(), 0)
        verify(button.getModifierStatus(DeviceButtonController.ModifierType_Control))
        verify(!button.getModifierStatus(DeviceButtonController.ModifierType_Shift))
        sent = sentButtonAction(family.typeName, family.buttonName)
        compare(sent.ActionType, "keypress")
        compare(sent.KeyCode ?? "", "")
        compare(sent.UseCtrl, true)
        if (data.family === "keyboard")
            compare(button.getRepeatType(), DeviceButtonController.OnceOnly)

        reopen(button)
        verify(child("modifiersRadio", actionWindow).isChecked)
        verify(!child("keyRadio", actionWindow).isChecked)
        compare(child("keyField", actionWindow).currentKey, 0)

        // From a custom action "Run Macro" opens its panel, and "Custom action..." comes back.
        clickRow(actionWindow, family.runMacro)
        verify(child("macroPanel", actionWindow).visible, "Run Macro kept the custom panel")
        verify(!panelOf(actionWindow).visible)
        clickRow(actionWindow, family.custom)
        verify(panelOf(actionWindow).visible)
    }

    // A modifier released on its own in the key field is that modifier alone: "Modifiers only" with
    // its toggle on, stored without a key. Released after a key it went with, it changes nothing.
    function test_bareModifierBecomesItsToggle_data() {
        return [{ tag: "Shift", key: Qt.Key_Shift, toggle: 0, flag: DeviceButtonController.ModifierType_Shift,
                  member: "UseShift" },
                { tag: "Alt", key: Qt.Key_Alt, toggle: 1, flag: DeviceButtonController.ModifierType_Alt, member: "UseAlt" },
                { tag: "Ctrl", key: Qt.Key_Control, toggle: 2, flag: DeviceButtonController.ModifierType_Control,
                  member: "UseCtrl" }]
    }
    function test_bareModifierBecomesItsToggle(data) {
        const family = families.mouse
        let button = openButton(family.model, family.button)
        const actionWindow = buttonWindow()
        clickRow(actionWindow, family.custom)
        clickPart(actionWindow, "keyRadio")
        typeKey(actionWindow, data.key)
        verify(child("modifiersRadio", actionWindow).isChecked)
        verify(child("modifierButton" + data.toggle, actionWindow).toggleState)
        compare(child("keyField", actionWindow).currentKey, 0)
        clickPart(actionWindow, "applyButton")
        compare(actionWindow.visible, false)
        button = storedButton(button)
        compare(button.mainActionType, family.pressKey)
        compare(button.getPressKey(), 0)
        verify(button.getModifierStatus(data.flag))
        const sent = sentButtonAction(family.typeName, family.buttonName)
        compare(sent.KeyCode ?? "", "")
        compare(sent[data.member], true)
    }

    // A key typed with a modifier held turns that modifier's toggle on; the modifier's own
    // release afterwards leaves the key.
    function test_keyTypedWithAModifierTakesTheModifier() {
        openButton(families.mouse.model, families.mouse.button)
        const actionWindow = buttonWindow()
        clickRow(actionWindow, families.mouse.custom)
        clickPart(actionWindow, "keyRadio")
        const field = child("keyInput", child("keyField", panelOf(actionWindow)))
        clickInPanel(panelOf(actionWindow), field)
        // Ctrl down, C down and up, Ctrl up.
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(child("keyField", actionWindow).currentKey, Qt.Key_C)
        verify(child("keyRadio", actionWindow).isChecked)
        verify(child("modifierButton2", actionWindow).toggleState)
        verify(!child("modifierButton0", actionWindow).toggleState)
    }

    // Key presses as X11 delivers them (each with its xkb key code, the modifiers the event carries
    // and its text): a key pressed while modifiers are held is that key with those modifiers,
    // whatever character it made and in whatever order the keys come up; modifiers pressed and
    // released without another key are "Modifiers only" with exactly those modifiers. What the
    // panel shows is what Apply stores.
    readonly property var keyFlags: ({ [Qt.Key_Shift]: Qt.ShiftModifier, [Qt.Key_Control]: Qt.ControlModifier,
                                       [Qt.Key_Alt]: Qt.AltModifier, [Qt.Key_Meta]: Qt.MetaModifier,
                                       [Qt.Key_AltGr]: Qt.GroupSwitchModifier })
    // Sends "down"/"up" steps [direction, key, xkb key code, text] to the focused key field.
    function typeOnDesktop(steps) {
        let held = 0
        for (const [direction, key, code, text] of steps) {
            const flag = keyFlags[key] || 0
            if (direction === "down") {
                held |= flag
                keyboard.press(window, key, held, code, text || "")
            } else {
                held &= ~flag
                keyboard.release(window, key, held, code, text || "")
            }
        }
    }
    function test_keyFieldTakesThePressedKeyWithItsModifiers_data() {
        const ctrl = ["down", Qt.Key_Control, 37], ctrlUp = ["up", Qt.Key_Control, 37]
        const shift = ["down", Qt.Key_Shift, 50], shiftUp = ["up", Qt.Key_Shift, 50]
        const altGr = ["down", Qt.Key_AltGr, 92], altGrUp = ["up", Qt.Key_AltGr, 92]
        const win = ["down", Qt.Key_Meta, 133], winUp = ["up", Qt.Key_Meta, 133]
        const ctrlA = ["down", Qt.Key_A, 38, "\u0001"], ctrlAUp = ["up", Qt.Key_A, 38, "\u0001"]
        // key: the field's key (0 for none); toggles: Shift, Alt, Control, Win; stored: KeyCode
        // and the Use flags Apply writes (none when nothing can be applied).
        return [
            { tag: "Ctrl+A, A up first", steps: [ctrl, ctrlA, ctrlAUp, ctrlUp], key: Qt.Key_A,
              toggles: [false, false, true, false], stored: "KEY_A Ctrl" },
            { tag: "Ctrl+A, Ctrl up first", steps: [ctrl, ctrlA, ctrlUp, ctrlAUp], key: Qt.Key_A,
              toggles: [false, false, true, false], stored: "KEY_A Ctrl" },
            { tag: "Ctrl+A, the release of A lost", steps: [ctrl, ctrlA, ctrlUp], key: Qt.Key_A,
              toggles: [false, false, true, false], stored: "KEY_A Ctrl" },
            { tag: "Ctrl+Shift+A", steps: [ctrl, shift, ctrlA, ctrlAUp, shiftUp, ctrlUp], key: Qt.Key_A,
              toggles: [true, false, true, false], stored: "KEY_A Shift Ctrl" },
            { tag: "Shift+1", steps: [shift, ["down", Qt.Key_Exclam, 10, "!"], ["up", Qt.Key_Exclam, 10, "!"], shiftUp],
              key: Qt.Key_1, toggles: [true, false, false, false], stored: "KEY_1 Shift" },
            { tag: "Shift+1, Shift up first", steps: [shift, ["down", Qt.Key_Exclam, 10, "!"], shiftUp, ["up", Qt.Key_1, 10, "1"]],
              key: Qt.Key_1, toggles: [true, false, false, false], stored: "KEY_1 Shift" },
            { tag: "Shift+= is =", steps: [shift, ["down", Qt.Key_Plus, 21, "+"], ["up", Qt.Key_Plus, 21, "+"], shiftUp],
              key: Qt.Key_Equal, toggles: [true, false, false, false], stored: "KEY_OEM_PLUS Shift" },
            { tag: "AltGr+Q (German layout: @)", steps: [altGr, ["down", Qt.Key_At, 24, "@"], ["up", Qt.Key_At, 24, "@"], altGrUp],
              key: Qt.Key_Q, toggles: [false, true, true, false], stored: "KEY_Q Alt Ctrl" },
            { tag: "AltGr+7 (German layout: {)", steps: [altGr, ["down", Qt.Key_BraceLeft, 16, "{"], ["up", Qt.Key_BraceLeft, 16, "{"], altGrUp],
              key: Qt.Key_7, toggles: [false, true, true, false], stored: "KEY_7 Alt Ctrl" },
            { tag: "Win+E", steps: [win, ["down", Qt.Key_E, 26, "e"], ["up", Qt.Key_E, 26, "e"], winUp], key: Qt.Key_E,
              toggles: [false, false, false, true], stored: "KEY_E Win" },
            { tag: "a lone Ctrl", steps: [ctrl, ctrlUp], key: 0, modifiersOnly: true,
              toggles: [false, false, true, false], stored: " Ctrl" },
            { tag: "Ctrl and Shift alone", steps: [ctrl, shift, shiftUp, ctrlUp], key: 0, modifiersOnly: true,
              toggles: [true, false, true, false], stored: " Shift Ctrl" },
            { tag: "a lone AltGr", steps: [altGr, altGrUp], key: 0, modifiersOnly: true,
              toggles: [false, true, true, false], stored: " Alt Ctrl" },
            { tag: "a refused key", steps: [["down", Qt.Key_LaunchMedia, 234], ["up", Qt.Key_LaunchMedia, 234]], key: 0,
              notice: Strings.keyNotStorableLabel, toggles: [false, false, false, false], stored: null },
        ]
    }
    function test_keyFieldTakesThePressedKeyWithItsModifiers(data) {
        const family = families.mouse
        const button = openButton(family.model, family.button)
        const actionWindow = buttonWindow()
        clickRow(actionWindow, family.custom)
        clickPart(actionWindow, "keyRadio")
        const panel = panelOf(actionWindow)
        const field = child("keyField", panel)
        clickInPanel(panel, child("keyInput", field))
        verify(field.focused)
        typeOnDesktop(data.steps)

        compare(field.currentKey, data.key)
        compare(field.notice, data.notice || "")
        verify(child(data.modifiersOnly ? "modifiersRadio" : "keyRadio", actionWindow).isChecked)
        compare([0, 1, 2, 3].map(i => child("modifierButton" + i, actionWindow).toggleState), data.toggles)

        const before = executive.sentMessages(3).length
        clickPart(actionWindow, "applyButton")
        if (data.stored === null) {
            verify(actionWindow.visible, "nothing to apply")
            compare(executive.sentMessages(3).length, before)
            return
        }
        compare(actionWindow.visible, false)
        const sent = sentButtonAction(family.typeName, family.buttonName)
        compare(sent.ActionType, "keypress")
        const flags = [["UseShift", "Shift"], ["UseAlt", "Alt"], ["UseCtrl", "Ctrl"], ["UseSpecial", "Win"]]
        compare([sent.KeyCode ?? ""].concat(flags.filter(f => sent[f[0]] === true).map(f => f[1])).join(" "), data.stored)
        compare(storedButton(button).getPressKey(), data.key)
    }

    // Keys the preference files cannot name are refused in the field, which says so; the key
    // it held stays, and a key it can store is taken again.
    // (Cancel and Mode switch, refused alike, are keys the test's key events cannot send.)
    function test_keyTheFilesCannotNameIsRefused_data() {
        return [{ tag: "Launch media", key: Qt.Key_LaunchMedia }, { tag: "Launch 0", key: Qt.Key_Launch0 },
                { tag: "Launch 1", key: Qt.Key_Launch1 }]
    }
    function test_keyTheFilesCannotNameIsRefused(data) {
        const button = openButton(families.keyboard.model, families.keyboard.button)
        const before = button.mainActionType
        const actionWindow = buttonWindow()
        clickRow(actionWindow, families.keyboard.custom)
        clickPart(actionWindow, "keyRadio")
        const keyField = child("keyField", actionWindow)
        typeKey(actionWindow, data.key)
        compare(keyField.currentKey, 0)
        compare(keyField.notice, Strings.keyNotStorableLabel)
        compare(child("keyInput", keyField).text, "")
        // Without a key the panel applies nothing.
        clickPart(actionWindow, "applyButton")
        verify(actionWindow.visible)
        compare(button.mainActionType, before)

        typeKey(actionWindow, Qt.Key_B)
        compare(keyField.currentKey, Qt.Key_B)
        compare(keyField.notice, "")
        typeKey(actionWindow, data.key)
        compare(keyField.currentKey, Qt.Key_B, "the key held before stays")
    }

    function test_primaryClickGuard_data() {
        return [
            { tag: "ready row, no", path: "row", yes: false },
            { tag: "ready row, yes", path: "row", yes: true, stored: DeviceButtonController.ClickLock },
            { tag: "custom, no", path: "custom", yes: false },
            { tag: "custom, yes", path: "custom", yes: true, stored: DeviceButtonController.SecondaryClick },
            { tag: "macro, no", path: "macro", yes: false },
            { tag: "macro, yes", path: "macro", yes: true, stored: DeviceButtonController.RunMacro }
        ]
    }
    // The vertical mouse's only primary click is its left button: every apply path that takes it
    // away asks first; "No" keeps the binding, "Yes" stores the new one.
    function test_primaryClickGuard(data) {
        const button = openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_1)
        compare(button.mainActionType, DeviceButtonController.PrimaryClick)
        const actionWindow = buttonWindow()
        if (data.path === "row") {
            clickRow(actionWindow, DeviceButtonController.ClickLock)
        } else if (data.path === "custom") {
            clickRow(actionWindow, DeviceButtonController.CustomAction)
            clickPart(actionWindow, "clickButton1")
            clickPart(actionWindow, "applyButton")
        } else {
            window.appController.addMacro("Guarded")
            addedMacros.push({ model: DeviceController.FerrandoLeft, name: "Guarded" })
            clickRow(actionWindow, DeviceButtonController.RunMacro)
            const panel = child("macroPanel", actionWindow)
            verify(panel.visible && panel.active)
            panel.chooseName("Guarded")
            tryCompare(panel, "chosenName", "Guarded")
            waitForRendering(panel)
            mouseClick(child("macroApplyButton", panel))
        }
        answerQuestion(data.yes)
        compare(actionWindow.visible, false)
        compare(button.mainActionType, data.yes ? data.stored : DeviceButtonController.PrimaryClick)
    }

    // Another button keeps the primary click: no question.
    function test_noQuestionWhileAPrimaryClickStays() {
        const button = openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        clickRow(buttonWindow(), DeviceButtonController.ClickLock)
        compare(buttonWindow().visible, false)
        compare(child("yesNoAlertBox").visible, false)
        compare(button.mainActionType, DeviceButtonController.ClickLock)
    }

    // The wheel's window lists its four rows (one a separator); each choice applies at once.
    function test_scrollWheelChoicesApplyAtOnce() {
        let button = openButton(DeviceController.DrevanoVesker, DeviceButtonController.MouseButton_ScrollWheel)
        const actionWindow = buttonWindow()
        const list = child("actionList", actionWindow)
        compare(list.labels, Strings.scrollWheelButtonActions)
        compare(list.count, 4)
        compare(list.labelAt(1), "")
        compare(button.mainActionType, DeviceButtonController.ScrollActionMiddle_Scroll)
        for (const value of [DeviceButtonController.ScrollActionMiddle_Disabled, DeviceButtonController.ScrollActionMiddle_Volume,
                             DeviceButtonController.ScrollActionMiddle_Scroll]) {
            reopen(button)
            verify(list.height >= 4 * 24, "the four rows show")
            clickRow(actionWindow, value)
            compare(actionWindow.visible, false, "row " + value)
            button = storedButton(button)
            compare(button.mainActionType, value)
        }
        // The separator does nothing.
        reopen(button)
        clickRow(actionWindow, 1)
        verify(actionWindow.visible)
        compare(button.mainActionType, DeviceButtonController.ScrollActionMiddle_Scroll)
    }

    // "Repeat 2 Times" is stored as its preset and shown again; a default action shows
    // "Syncronized with Button Click".
    function test_repetitionBothWays() {
        let button = openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_5)
        const actionWindow = buttonWindow()
        const chooser = child("repetitionChooser", actionWindow)
        compare(button.getRepeatType(), DeviceButtonController.SyncWithClick)
        compare(chooser.currentIndex, 1)
        compare(chooser.displayText, Strings.repetitionsOptionsLabels[1])

        clickRow(actionWindow, DeviceButtonController.CustomAction)
        clickPart(actionWindow, "clickButton4")
        chooseRepetition(actionWindow, 16)
        compare(chooser.currentIndex, 16)
        compare(chooser.repeatType, DeviceButtonController.Repeat2Times)
        clickPart(actionWindow, "applyButton")
        compare(actionWindow.visible, false)
        button = storedButton(button)
        compare(button.mainActionType, DeviceButtonController.FifthClick)
        compare(button.getRepeatType(), DeviceButtonController.Repeat2Times)
        const sent = sentButtonAction("ferrando", "MOUSEBUTTON_5")
        compare(sent.ActionType, "fifth_click")
        compare([sent.StartDelay ?? 0, sent.Repeat ?? 0, sent.DelayRepeat ?? 0], [0, 2, 0])

        reopen(button)
        compare(chooser.currentIndex, 16)
        compare(chooser.displayText, "Repeat 2 Times")
    }

    // Opens the chooser and clicks a row of its pop-up; gives whether the pop-up closed.
    function chooseRepetition(actionWindow, row) {
        const chooser = child("repetitionChooser", actionWindow)
        clickInPanel(panelOf(actionWindow), chooser)
        tryCompare(chooser.popup, "opened", true)
        const list = chooser.popup.contentItem
        list.positionViewAtIndex(row, ListView.Contain)
        wait(0)
        const item = list.itemAtIndex(row)
        verify(item !== null, "no pop-up row " + row)
        mouseClick(item, item.width / 2, item.height / 2)
        return !chooser.popup.visible
    }

    function test_unstorableRepetitionsCannotBeChosen_data() {
        return [{ tag: "Hold Down and Auto-Repeat", row: 2, from: 1, down: 3 },
                { tag: "Custom", row: 23, from: 21, down: 21 }]
    }
    // Both rows keep their labels and places; neither a click nor the arrow keys choose them.
    function test_unstorableRepetitionsCannotBeChosen(data) {
        openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_5)
        const actionWindow = buttonWindow()
        clickRow(actionWindow, DeviceButtonController.CustomAction)
        const chooser = child("repetitionChooser", actionWindow)
        compare(chooser.textAt(data.row), data.tag)
        compare(chooser.count, 24)
        verify(!chooseRepetition(actionWindow, data.row), "the pop-up closed on an unchoosable row")
        compare(chooser.currentIndex, 1)
        chooser.popup.close()
        // The arrow keys step over it to the next choosable row, if any.
        chooser.currentIndex = data.from
        chooser.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(chooser.currentIndex, data.down)
    }

    function test_keyListChoices_data() {
        return [
            { tag: "function key", path: ["functionKeysMenu"], row: 4, key: Qt.Key_F5 },
            { tag: "motion key", path: ["motionKeysMenu"], row: 1, key: Qt.Key_Up },
            { tag: "numeric pad Enter", path: ["numericPadKeysMenu"], row: 17, key: 20000010 },
            { tag: "browser key", path: ["multimediaKeysMenu", "browserKeysMenu"], row: 2, key: Qt.Key_Refresh },
            { tag: "media key", path: ["multimediaKeysMenu", "mediaKeysMenu"], row: 3, key: Qt.Key_MediaPrevious },
            { tag: "mail application", path: ["multimediaKeysMenu"], row: 2, key: Qt.Key_LaunchMail },
            { tag: "special key", path: ["specialKeysMenu"], row: 17, key: 20000246 }
        ]
    }
    // A key picked through the "Key list" menu and its submenus lands in the key field; the button
    // stays pressed while the menu is open.
    function test_keyListChoices(data) {
        openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        const actionWindow = buttonWindow()
        clickRow(actionWindow, DeviceButtonController.CustomAction)
        clickPart(actionWindow, "keyRadio")
        clickPart(actionWindow, "keyListButton")
        let menu = child("keyListMenu", actionWindow)
        tryCompare(menu, "opened", true)
        verify(child("keyListButton", actionWindow).pressed)
        for (const name of data.path) {
            const submenu = child(name, actionWindow)
            let entry = null
            for (let i = 0; i < menu.count && !entry; ++i) {
                if (menu.itemAt(i).subMenu === submenu)
                    entry = menu.itemAt(i)
            }
            verify(entry !== null, "no entry for " + name)
            mouseClick(entry, entry.width / 2, entry.height / 2)
            tryCompare(submenu, "opened", true)
            menu = submenu
        }
        const item = menu.itemAt(data.row)
        compare(item.subMenu, null)
        mouseClick(item, item.width / 2, item.height / 2)
        compare(child("keyField", actionWindow).currentKey, data.key)
        tryCompare(child("keyListMenu", actionWindow), "visible", false)
        verify(!child("keyListButton", actionWindow).pressed)
    }

    // The custom panel at the window's usual size and at the smallest: inside the window, every
    // text readable, a scroll bar only while its content goes on past its edge. Its key list opens
    // inside the panel and each submenu inside the window and inside the pop-up window's panel,
    // clear of their edges, readable; one taller than the window scrolls. The same in a macro
    // step's window.
    function test_customPanelAndKeyListStayInside_data() {
        return [{ tag: "1200 x 800", width: 1200, height: 800, panelScrolls: false },
                { tag: "1200 x 700", width: 1200, height: 700 },
                { tag: "smallest", width: 0, height: 0, panelScrolls: true },
                { tag: "step window, smallest", width: 0, height: 0, step: true }]
    }
    function test_customPanelAndKeyListStayInside(data) {
        // The smallest: what the window allows (0 here).
        window.width = data.width || window.minimumWidth
        window.height = data.height || window.minimumHeight
        openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        let actionWindow = buttonWindow()
        if (data.step) {
            actionWindow = openStep(macroGroup(DeviceController.FerrandoLeft, "Key list steps"))
            clickRow(actionWindow, MacroGroupActionController.MacroAction_CustomAction)
        } else {
            clickRow(actionWindow, DeviceButtonController.CustomAction)
        }
        const panel = panelOf(actionWindow)
        waitForRendering(panel)
        const framePanel = child("actionPanel", actionWindow)
        compare(Checks.outside(framePanel, window.contentItem), "")
        compare(Checks.smallTexts(framePanel, 11), [])
        if (data.panelScrolls !== undefined) {
            compare(panel.contentHeight > panel.height + 1, data.panelScrolls)
            compare(child("customPanelScrollBar", panel).policy, data.panelScrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff)
        }

        clickPart(actionWindow, "keyRadio")
        const submenus = [["functionKeysMenu"], ["motionKeysMenu"], ["numericPadKeysMenu"], ["specialKeysMenu"],
                          ["multimediaKeysMenu", "browserKeysMenu"], ["multimediaKeysMenu", "mediaKeysMenu"]]
        for (const path of submenus) {
            clickPart(actionWindow, "keyListButton")
            const keyList = child("keyListMenu", actionWindow)
            tryCompare(keyList, "opened", true)
            compare(Checks.outside(keyList.background, framePanel), "", "the key list leaves the panel")
            compare(Checks.smallTexts(keyList.contentItem, 11), [])
            let menu = keyList
            for (const name of path) {
                const submenu = child(name, actionWindow)
                let entry = null
                for (let i = 0; i < menu.count && !entry; ++i) {
                    if (menu.itemAt(i).subMenu === submenu)
                        entry = menu.itemAt(i)
                }
                mouseClick(entry, entry.width / 2, entry.height / 2)
                tryCompare(submenu, "opened", true)
                waitForRendering(submenu.contentItem)
                compare(Checks.outside(submenu.background, window.contentItem, 5), "",
                        name + " leaves the window or reaches its edge")
                compare(Checks.outside(submenu.background, framePanel, 5), "",
                        name + " leaves the pop-up window's panel or reaches its edge")
                compare(Checks.smallTexts(submenu.contentItem, 11), [], name)
                const rows = submenu.contentItem
                compare(child("menuScrollBar", rows).policy,
                        rows.contentHeight > rows.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff, name)
                menu = submenu
            }
            keyList.dismiss()
            tryCompare(keyList, "visible", false)
            tryCompare(menu, "visible", false)
        }
        // The function keys' 24 rows taller than the window: they scroll to the last.
        if (window.height < 24 * 20 + 20) {
            clickPart(actionWindow, "keyListButton")
            const keyList = child("keyListMenu", actionWindow)
            tryCompare(keyList, "opened", true)
            const functionKeys = child("functionKeysMenu", actionWindow)
            mouseClick(keyList.itemAt(0), 20, 10)
            tryCompare(functionKeys, "opened", true)
            compare(child("menuScrollBar", functionKeys.contentItem).policy, ScrollBar.AlwaysOn)
            functionKeys.contentItem.positionViewAtEnd()
            const last = functionKeys.itemAt(23)
            waitForRendering(functionKeys.contentItem)
            compare(Checks.outside(last, functionKeys.contentItem), "")
            mouseClick(last, last.width / 2, last.height / 2)
            compare(child("keyField", actionWindow).currentKey, Qt.Key_F24)
        }
    }

    function test_incompleteCustomActionStaysOpen_data() {
        return [{ tag: "key without a key", type: "keyRadio" }, { tag: "program without a path", type: "programRadio" }]
    }
    function test_incompleteCustomActionStaysOpen(data) {
        const button = openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        const before = button.mainActionType
        const actionWindow = buttonWindow()
        clickRow(actionWindow, DeviceButtonController.CustomAction)
        clickPart(actionWindow, data.type)
        clickPart(actionWindow, "applyButton")
        verify(actionWindow.visible)
        compare(child("yesNoAlertBox").visible, false)
        compare(button.mainActionType, before)
    }

    // "Run Macro" shows the macro panel; its apply without a macro hides the window and leaves the
    // button as it was.
    function test_runMacroWithoutAMacroLeavesTheButton() {
        const button = openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        const before = button.mainActionType
        const actionWindow = buttonWindow()
        clickRow(actionWindow, DeviceButtonController.RunMacro)
        const panel = child("macroPanel", actionWindow)
        verify(panel.visible && panel.active)
        compare(panel.buttonController, button)
        compare(panel.runMacroAction, DeviceButtonController.RunMacro)
        compare(panel.stepLabels, Strings.macroButtonsPrimaryActionsLabelsWithCustomLabels)
        compare(child("customActionPanel", actionWindow).visible, false)
        compare(window.appController.listMacroNames, [])
        waitForRendering(panel)
        mouseClick(child("macroApplyButton", panel))
        compare(actionWindow.visible, false)
        compare(button.mainActionType, before)
        compare(panel.active, false)
    }

    // A macro made, filled and bound from the button's own window with the pointer and the
    // keyboard: the executive receives the macro with its step and the button bound to it.
    function test_macroMadeAndBoundInTheWindow() {
        const name = "Made here"
        const button = openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        addedMacros.push({ model: DeviceController.FerrandoLeft, name: name })
        compare(window.appController.listMacroNames, [])
        const actionWindow = buttonWindow()
        clickRow(actionWindow, DeviceButtonController.RunMacro)
        const panel = child("macroPanel", actionWindow)
        verify(panel.visible && panel.active)
        waitForRendering(panel)

        // "New", the name typed, "Save".
        mouseClick(child("newMacroButton", panel))
        const alertBox = child("alertLoader").item
        const field = child("inputField", alertBox)
        tryVerify(() => field.textInput.activeFocus)
        for (const character of name)
            keyClick(character)
        mouseClick(child("alertButton0", alertBox))
        tryCompare(panel, "chosenName", name)
        const macro = panel.macroInWork
        verify(macro !== null)

        // "Add Group", the group chosen, "Add Action": the step window opens over this one.
        waitForRendering(panel)
        mouseClick(child("addGroupButton", panel))
        tryCompare(macro.listMacroGroupControllers, "length", 1)
        waitForRendering(panel)
        const group = macro.listMacroGroupControllers[0]
        const groupRow = child("macroGroup0", panel)
        mouseClick(child("arrowArea", groupRow))
        compare(panel.selectedGroup, group)
        verify(group.extended)
        waitForRendering(panel)
        mouseClick(child("addActionButton", panel))
        const stepWindow = macroWindow()
        tryCompare(stepWindow, "visible", true)
        compare(stepWindow.macroGroupController, group)
        verify(actionWindow.visible)
        waitForRendering(stepWindow)

        // "Click Lock": added at the end of the group, the step window closes, the panel shows it.
        clickRow(stepWindow, MacroGroupActionController.MacroAction_ClickLock)
        compare(stepWindow.visible, false)
        verify(actionWindow.visible)
        tryCompare(group.listMacroGroupActionControllers, "length", 1)
        waitForRendering(panel)
        compare(child("description", child("macroStep0", child("macroGroup0", panel))).text, "Click Lock")
        compare(sentMacroSteps(name).map(step => step.ActionType), ["click_lock"])

        // "Apply" binds the button to the macro.
        mouseClick(child("macroApplyButton", panel))
        compare(actionWindow.visible, false)
        compare(button.mainActionType, DeviceButtonController.RunMacro)
        compare(button.macroNameSelected, name)
        const sent = sentButtonAction("ferrando", "MOUSEBUTTON_4")
        compare(sent.MacroToRun, name)
    }

    // The reset icon asks first; "Yes" gives the button its default back and hides the window.
    function test_resetAsksAndResets() {
        let button = openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        const defaultAction = button.mainActionType
        clickRow(buttonWindow(), DeviceButtonController.ClickLock)
        button = storedButton(button)
        compare(button.mainActionType, DeviceButtonController.ClickLock)
        reopen(button)
        const reset = child("resetIcon", buttonWindow())
        mouseClick(reset, reset.width / 2, reset.height / 2)
        const loader = child("alertLoader")
        tryVerify(() => loader.item !== null && loader.item.visible)
        compare(child("title", loader.item).text, Strings.resetConfirmationWarningText)
        const yes = child("alertButton0", loader.item)
        mouseClick(yes, yes.width / 2, yes.height / 2)
        compare(buttonWindow().visible, false)
        compare(storedButton(button).mainActionType, defaultAction)
    }

    // The window names the button it edits; its reset, named for that one button, stands at the
    // other end of the panel from the close icon; both icons are the dark ones on the light panel.
    function test_titleResetAndCloseAsShown() {
        openButton(DeviceController.DrevanoVesker, DeviceButtonController.MouseButton_Copy)
        const actionWindow = buttonWindow()
        compare(child("windowTitle", actionWindow).text,
                Strings.editedButtonTitle.arg(Strings.textAt(Strings.deviceButtonsNames, DeviceButtonController.MouseButton_Copy)))
        compare(child("resetLabel", actionWindow).text, Strings.resetThisButtonLabel)
        const panel = child("actionPanel", actionWindow)
        const close = child("closeIcon", actionWindow)
        const reset = child("resetIcon", actionWindow)
        const resetRight = reset.mapToItem(panel, reset.width, 0).x
        const closeLeft = close.mapToItem(panel, 0, 0).x
        verify(closeLeft - resetRight >= 40, "reset and close " + (closeLeft - resetRight) + " apart")
        compare(String(close.source), String(VelmoraThemesManager.closeIconBlack))
        // A keyboard key is named by its caption.
        openButton(DeviceController.TobrennaKeyboardFullLayout, DeviceButtonController.Keyboard_Custom1)
        compare(child("windowTitle", buttonWindow()).text,
                Strings.editedButtonTitle.arg(Strings.keyboardKeyName.arg("1")))
    }

    // A list taller than the panel shows its scroll bar, opens scrolled to the current row, and
    // keeps one width whichever rows were in view.
    function test_longListScrollsToTheCurrentRow_data() {
        return [
            { tag: "mouse, Run Macro", model: DeviceController.FerrandoLeft, button: DeviceButtonController.MouseButton_4,
              row: DeviceButtonController.RunMacro, count: 25 },
            { tag: "keyboard, Open Calculator", model: DeviceController.TobrennaKeyboardFullLayout,
              button: DeviceButtonController.Keyboard_F2, row: DeviceButtonController.OpenCalculatorKbd, count: 63 }
        ]
    }
    function test_longListScrollsToTheCurrentRow(data) {
        window.height = 700
        let button = openButton(data.model, data.button)
        const list = child("actionList", buttonWindow())
        const width = list.width
        compare(list.count, data.count)
        verify(list.contentHeight > list.height)
        compare(child("actionScrollBar", buttonWindow()).policy, ScrollBar.AlwaysOn)
        // The list is left at its top; the button's edit gets a row far down.
        list.positionViewAtBeginning()
        window.hideButtonsActionsWindow()
        button.prepareForButtonEdit()
        button.editActionType = data.row
        window.showButtonsActionsWindow(button)
        waitForRendering(list)
        const row = child("actionRow" + data.row, list)
        const top = row.mapToItem(list, 0, 0).y
        verify(top >= 0 && top + row.height <= list.height, "the current row is out of view at " + top)
        compare(list.width, width)
        // Keys move through the list (over its separators) and choose.
        verify(list.activeFocus)
        compare(list.currentIndex, data.row)
        keyClick(Qt.Key_Up)
        verify(!list.isSeparator(list.currentIndex))
        verify(list.currentIndex < data.row)
    }

    // The layout's tips that open a button window, as rectangles of the window's content.
    function tipAreas() {
        const found = []
        const visit = item => {
            if (!item || !item.visible)
                return
            if (item.objectName === "tipTextArea")
                found.push(Checks.rectIn(item, window.contentItem))
            for (let i = 0; i < item.children.length; ++i)
                visit(item.children[i])
        }
        visit(window.contentItem)
        return found
    }
    // A pointer event lands on a whole pixel: a point less than a pixel inside an area's edge may
    // fall outside it.
    function tipAt(areas, point) {
        return areas.some(r => point.x >= r.x + 1 && point.y >= r.y + 1 && point.x < r.x + r.width - 1
                               && point.y < r.y + r.height - 1)
    }

    // A double click on a ready action's row over a tip is one click: the action is applied
    // once, the window closes, and the second press does not open the window of the tip under
    // the pointer. A single click there afterwards does.
    function test_doubleClickOnAReadyRowHasOneEffect() {
        const family = families.mouse
        window.appController.setSelectedProductByType(family.model)
        waitForRendering(window.contentItem)
        const tips = tipAreas()
        let button = openButton(family.model, family.button)
        const actionWindow = buttonWindow()
        const list = child("actionList", actionWindow)
        let chosen = -1
        let at = null
        for (let row = 0; row < list.count - 2 && chosen < 0; ++row) {
            const item = list.itemAtIndex(row)
            if (!item || list.isSeparator(row) || row === actionWindow.currentRow)
                continue
            const top = item.mapToItem(list, 0, 0).y
            if (top < 0 || top + item.height > list.height)
                continue
            // A point along the row's middle over a tip.
            for (let x = 2; x < item.width - 1 && chosen < 0; x += 4) {
                const p = item.mapToItem(window.contentItem, x, item.height / 2)
                if (tipAt(tips, p)) {
                    chosen = row
                    at = p
                }
            }
        }
        verify(chosen >= 0, "no ready row over a tip: the double click would prove nothing")
        const documents = executive.sentMessages(3).length
        mouseMove(window.contentItem, at.x, at.y)
        pointer.doubleClick(window.contentItem, at.x, at.y)
        compare(actionWindow.visible, false, "the second press opened a button window")
        button = storedButton(button)
        compare(button.mainActionType, chosen)
        compare(executive.sentMessages(3).length, documents + 1)

        // What lies under the row takes a click of its own.
        waitForRendering(window.contentItem)
        verify(tipAt(tipAreas(), at), "the tip moved away from under the row")
        mouseClick(window.contentItem, at.x, at.y)
        tryCompare(actionWindow, "visible", true)
    }

    // A double click on a question's button is one answer: the box closes at the first press, and
    // the second press does not open the window of the tip under the pointer.
    function test_doubleClickOnAQuestionsButtonIsOneAnswer() {
        const box = child("yesNoAlertBox")
        let answers = 0
        let at = null
        for (const model of [DeviceController.FerrandoLeft, DeviceController.DrevanoTarnel3,
                             DeviceController.DrevanoVesker, DeviceController.DrevanoKelvo]) {
            window.appController.setSelectedProductByType(model)
            waitForRendering(window.contentItem)
            const tips = tipAreas()
            window.showYesNoAlert("Twice?", () => ++answers, () => ++answers)
            waitForRendering(window.contentItem)
            for (const name of ["yesButton", "noButton"]) {
                const button = child(name, box)
                for (let y = 2; y < button.height - 1 && !at; y += 2) {
                    for (let x = 2; x < button.width - 1 && !at; x += 4) {
                        const p = button.mapToItem(window.contentItem, x, y)
                        if (tipAt(tips, p))
                            at = p
                    }
                }
            }
            if (at)
                break
            window.hideYesNoAlert()
        }
        verify(at !== null, "no tip under the question's buttons: the double click would prove nothing")
        mouseMove(window.contentItem, at.x, at.y)
        pointer.doubleClick(window.contentItem, at.x, at.y)
        compare(answers, 1)
        compare(box.visible, false)
        const actionWindow = child("buttonActionWindowLoader").item
        verify(actionWindow === null || !actionWindow.visible, "the second press opened a button window")

        // The tip takes a click of its own.
        waitForRendering(window.contentItem)
        mouseClick(window.contentItem, at.x, at.y)
        tryVerify(() => child("buttonActionWindowLoader").item !== null && child("buttonActionWindowLoader").item.visible)
    }

    // However the list is scrolled (its scroll bar dragged by a few pixels, the wheel turned a
    // little), the framed row stays whole in the list's area or leaves it whole: its frame is
    // never cut under the window's title.
    function test_theFramedRowIsNeverCut_data() {
        return [
            // The scroll bar dragged to where the framed row would lose its top `cut` pixels.
            { tag: "scroll bar, 2 px of the row", cut: 2 }, { tag: "scroll bar, 6 px of the row", cut: 6 },
            { tag: "scroll bar, 14 px of the row", cut: 14 }, { tag: "scroll bar, 20 px of the row", cut: 20 },
            { tag: "wheel, a third of a step", wheel: -40 }, { tag: "wheel, a step", wheel: -120 },
            { tag: "wheel, a step and a third", wheel: -160 }
        ]
    }
    function test_theFramedRowIsNeverCut(data) {
        window.width = window.minimumWidth
        window.height = window.minimumHeight
        openButton(DeviceController.TobrennaKeyboardFullLayout, DeviceButtonController.Keyboard_F2)
        const actionWindow = buttonWindow()
        const list = child("actionList", actionWindow)
        verify(list.overflows)
        list.positionViewAtBeginning()
        list.currentIndex = DeviceButtonController.DefaultKbd
        waitForRendering(list)
        const frame = child("keyboardRow", list)
        verify(frame.visible)
        if (data.cut !== undefined) {
            const bar = child("actionScrollBar", actionWindow)
            const handle = bar.contentItem
            const x = bar.width / 2
            const y = handle.mapToItem(bar, 0, handle.height / 2).y
            const row = child("actionRow" + DeviceButtonController.DefaultKbd, list)
            const by = (row.y + data.cut) / list.contentHeight * (bar.height - bar.topPadding - bar.bottomPadding)
            mousePress(bar, x, y)
            mouseMove(bar, x, y + by / 2)
            mouseMove(bar, x, y + by)
            mouseRelease(bar, x, y + by)
        } else {
            mouseWheel(list, list.width / 2, list.height / 2, 0, data.wheel)
        }
        tryVerify(() => !list.moving && !list.flicking, 3000)
        waitForRendering(list)
        verify(list.contentY > 0, "the list did not scroll")
        const r = Checks.rectIn(frame, list)
        const whole = r.y >= -0.5 && r.y + r.height <= list.height + 0.5
        const gone = r.y + r.height <= 0.5 || r.y >= list.height - 0.5
        verify(whole || gone, "the frame is cut: at " + r.y + " of " + list.height + ", scrolled to " + list.contentY)
    }

    // Escape closes the button window and the step window over it, not a key field taking keys.
    function test_escapeClosesTheActionWindows() {
        openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        const actionWindow = buttonWindow()
        keyClick(Qt.Key_Escape)
        compare(actionWindow.visible, false)

        // The custom panel's key field takes Escape as its key.
        openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        clickRow(buttonWindow(), DeviceButtonController.CustomAction)
        clickPart(buttonWindow(), "keyRadio")
        const panel = panelOf(buttonWindow())
        clickInPanel(panel, child("keyInput", child("keyField", panel)))
        keyClick(Qt.Key_Escape)
        verify(buttonWindow().visible)
        window.hideButtonsActionsWindow()

        // A file dialog chosen and cancelled gives the keys back to the window.
        openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        clickRow(buttonWindow(), DeviceButtonController.CustomAction)
        clickPart(buttonWindow(), "programRadio")
        clickPart(buttonWindow(), "browseButton")
        const dialog = child("programFileDialog", buttonWindow())
        tryCompare(dialog, "visible", true)
        dialog.reject()
        tryCompare(dialog, "visible", false)
        keyClick(Qt.Key_Escape)
        compare(buttonWindow().visible, false)

        const group = macroGroup(DeviceController.FerrandoLeft, "Escape steps")
        openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        const stepWindow = openStep(group)
        keyClick(Qt.Key_Escape)
        compare(stepWindow.visible, false)
        verify(buttonWindow().visible)
        keyClick(Qt.Key_Escape)
        compare(buttonWindow().visible, false)
    }

    // Once the key list was opened and closed (a key picked, Escape in the list, a click beside
    // it), Escape still closes the window, also after a click in the panel; a step window's too.
    function test_escapeClosesTheWindowAfterTheKeyList_data() {
        return [
            { tag: "a key picked", close: "pick" },
            { tag: "Escape in the list", close: "escape" },
            { tag: "a click beside the list, then in the panel", close: "click", clickInPanel: true },
            { tag: "step window, a key picked, then a click in the panel", close: "pick", clickInPanel: true, step: true }
        ]
    }
    function test_escapeClosesTheWindowAfterTheKeyList(data) {
        openButton(DeviceController.FerrandoLeft, DeviceButtonController.MouseButton_4)
        let actionWindow = buttonWindow()
        if (data.step) {
            actionWindow = openStep(macroGroup(DeviceController.FerrandoLeft, "Key list and Escape"))
            clickRow(actionWindow, MacroGroupActionController.MacroAction_CustomAction)
        } else {
            clickRow(actionWindow, DeviceButtonController.CustomAction)
        }
        clickPart(actionWindow, "keyRadio")
        clickPart(actionWindow, "keyListButton")
        const keyList = child("keyListMenu", actionWindow)
        tryCompare(keyList, "opened", true)
        const framePanel = child("actionPanel", actionWindow)
        if (data.close === "pick") {
            const functionKeys = child("functionKeysMenu", actionWindow)
            mouseClick(keyList.itemAt(0), 20, 10)
            tryCompare(functionKeys, "opened", true)
            const key = functionKeys.itemAt(4)
            mouseClick(key, key.width / 2, key.height / 2)
            compare(child("keyField", actionWindow).currentKey, Qt.Key_F5)
        } else if (data.close === "escape") {
            keyClick(Qt.Key_Escape)
            verify(actionWindow.visible, "Escape in the key list closed the window")
        } else {
            // The panel's bottom left corner holds nothing.
            mouseClick(framePanel, 12, framePanel.height - 8)
        }
        tryCompare(keyList, "visible", false)
        if (data.clickInPanel)
            mouseClick(framePanel, 12, framePanel.height - 8)
        verify(actionWindow.visible)
        keyClick(Qt.Key_Escape)
        compare(actionWindow.visible, false)
        if (data.step) {
            verify(buttonWindow().visible)
            keyClick(Qt.Key_Escape)
            compare(buttonWindow().visible, false)
        }
    }

    TextMetrics {
        id: tipLineMetrics
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 12
    }

    // A tip's second line is whole after an edit in the window made it longer, however short it
    // was (Control alone, then Ctrl+Shift+A typed): on the page, after a tab switch and under the
    // pointer, on either side of the product.
    function test_tipShowsItsWholeLineAfterAnEdit_data() {
        return [{ tag: "left tip", button: DeviceButtonController.MouseButton_Copy },
                { tag: "right tip", button: DeviceButtonController.MouseButton_Paste }]
    }
    function test_tipShowsItsWholeLineAfterAnEdit(data) {
        const B = DeviceButtonController
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        window.appController.selectedTab = 1
        const loader = child("buttonsLayoutLoader")
        tryVerify(() => loader.status === Loader.Ready && loader.item !== null)
        const layout = loader.item
        const tip = child("tip", child("button_" + data.button, layout))
        const explanation = child("tipExplanation", tip)
        touchedButtons.push({ model: DeviceController.DrevanoVesker, index: data.button })
        const edit = chooseKey => {
            waitForRendering(layout)
            const area = child("tipTextArea", tip)
            mouseClick(area, area.width / 2, area.height / 2)
            const actionWindow = buttonWindow()
            verify(actionWindow.visible)
            waitForRendering(actionWindow)
            clickRow(actionWindow, B.CustomAction)
            chooseKey(actionWindow)
            clickPart(actionWindow, "applyButton")
            compare(actionWindow.visible, false)
        }
        const whole = (text, what) => {
            tryCompare(tip, "buttonExplanation", text)
            waitForRendering(layout)
            tipLineMetrics.text = text
            const label = child("label", explanation)
            verify(label.contentWidth >= tipLineMetrics.advanceWidth - 1,
                   what + ": \"" + text + "\" is cut at " + label.contentWidth)
        }
        edit(actionWindow => {
            clickPart(actionWindow, "modifiersRadio")
            clickPart(actionWindow, "modifierButton2")
        })
        whole("Ctrl", "Control alone")
        edit(actionWindow => {
            clickPart(actionWindow, "keyRadio")
            clickPart(actionWindow, "keyInput")
            keyClick(Qt.Key_A, Qt.ShiftModifier | Qt.ControlModifier)
        })
        whole("Shift + Ctrl + A", "then Ctrl+Shift+A")
        window.appController.selectedTab = 0
        tryCompare(child("pageView"), "currentIndex", 0)
        window.appController.selectedTab = 1
        tryCompare(child("pageView"), "currentIndex", 1)
        whole("Shift + Ctrl + A", "after a tab switch")
        mouseMove(child("tipTextArea", tip), 5, 5)
        tryCompare(tip, "selected", true)
        whole("Shift + Ctrl + A", "under the pointer")
    }

    // "Apply" without the key or the program the chosen type needs applies nothing and says what
    // is missing, until it is given.
    function test_applyingWithoutAKeyOrAProgramSaysWhatIsMissing_data() {
        return [
            { tag: "key, button window", step: false, type: "keyRadio" },
            { tag: "program, button window", step: false, type: "programRadio", path: "" },
            { tag: "blank program, step window", step: true, type: "programRadio", path: "   " }
        ]
    }
    function test_applyingWithoutAKeyOrAProgramSaysWhatIsMissing(data) {
        const button = openButton(families.mouse.model, families.mouse.button)
        const before = button.mainActionType
        let actionWindow = buttonWindow()
        let group = null
        if (data.step) {
            group = macroGroup(families.mouse.model, "Missing parts")
            actionWindow = openStep(group)
            clickRow(actionWindow, MacroGroupActionController.MacroAction_CustomAction)
        } else {
            clickRow(actionWindow, families.mouse.custom)
        }
        clickPart(actionWindow, data.type)
        const panel = panelOf(actionWindow)
        if (data.type === "programRadio")
            child("programPathField", panel).inputText = data.path
        clickPart(actionWindow, "applyButton")
        verify(actionWindow.visible)
        compare(button.mainActionType, before)
        if (data.step)
            compare(group.listMacroGroupActionControllers.length, 0)
        if (data.type === "keyRadio") {
            compare(child("keyField", panel).notice, Strings.keyMissingLabel)
            typeKey(actionWindow, Qt.Key_B)
            compare(child("keyField", panel).notice, "")
        } else {
            const missing = child("programPathMissing", panel)
            verify(missing.visible)
            compare(missing.text, Strings.programPathMissing)
            child("programPathField", panel).inputText = "/usr/bin/editor"
            compare(missing.visible, false)
        }
        clickPart(actionWindow, "applyButton")
        compare(actionWindow.visible, false)
    }

    // A message that appears above "Apply" and "Cancel" (what "Apply" found missing, the note under
    // a path that names no program) leaves them wholly in view, in the smallest window and in the
    // usual one, in the button and the macro step windows.
    function test_customPanelButtonsStayInViewAfterAMessage_data() {
        const apply = (actionWindow) => clickPart(actionWindow, "applyButton")
        const missingProgram = (actionWindow) => {
            const panel = panelOf(actionWindow)
            const path = child("programPathField", panel)
            path.inputText = "/no/such/program"
            tryCompare(child("programPathNote", panel), "visible", true)
        }
        return [
            { tag: "Apply without a path, smallest", act: apply, message: "programPathMissing" },
            { tag: "Apply without a path, step window, smallest", step: true, act: apply, message: "programPathMissing" },
            { tag: "Apply without a path, 1200 x 700", width: 1200, height: 700, act: apply, message: "programPathMissing" },
            { tag: "program not found, smallest", act: missingProgram, message: "programPathNote" },
            { tag: "program not found, step window, smallest", step: true, act: missingProgram, message: "programPathNote" }
        ]
    }
    function test_customPanelButtonsStayInViewAfterAMessage(data) {
        window.width = data.width || window.minimumWidth
        window.height = data.height || window.minimumHeight
        openButton(families.mouse.model, families.mouse.button)
        let actionWindow = buttonWindow()
        if (data.step) {
            actionWindow = openStep(macroGroup(families.mouse.model, "Buttons in view"))
            clickRow(actionWindow, MacroGroupActionController.MacroAction_CustomAction)
        } else {
            clickRow(actionWindow, families.mouse.custom)
        }
        clickPart(actionWindow, "programRadio")
        const panel = panelOf(actionWindow)
        // The user scrolls down to the buttons.
        panel.contentY = Math.max(0, panel.contentHeight - panel.height)
        waitForRendering(panel)
        const buttons = [child("applyButton", panel), child("cancelButton", panel)]
        for (const button of buttons)
            compare(Checks.outside(button, panel), "", button.objectName + " before the message")
        data.act(actionWindow)
        verify(actionWindow.visible)
        tryCompare(child(data.message, panel), "visible", true)
        // Laid out and drawn with the message.
        const message = child(data.message, panel)
        tryVerify(() => message.mapToItem(panel, 0, message.height).y <= buttons[0].mapToItem(panel, 0, 0).y)
        waitForRendering(panel)
        wait(0)
        for (const button of buttons)
            compare(Checks.outside(button, panel), "", button.objectName + " after the message")
    }

    // --- Macro step windows ----------------------------------------------------------------------------

    // A new macro of the selected family with one group, and a step in composition in it.
    function macroGroup(model, name) {
        window.appController.setSelectedProductByType(model)
        window.appController.addMacro(name)
        addedMacros.push({ model: model, name: name })
        tryVerify(() => window.appController.getMacroController(name) !== null, 3000, "no macro " + name)
        const macro = window.appController.getMacroController(name)
        macro.addNewMacroGroup()
        tryCompare(macro.listMacroGroupControllers, "length", 1)
        return macro.listMacroGroupControllers[0]
    }
    function openStep(group) {
        group.generateNewMacroActionInEdit()
        tryVerify(() => macroWindow() !== null)
        window.showMacroActionWindow(group.editMacroAction, group)
        verify(macroWindow().visible)
        waitForRendering(macroWindow())
        return macroWindow()
    }

    // The step window's key field takes keys as the button window's: a key the files cannot name
    // is refused, a bare modifier is that modifier alone.
    function test_macroStepKeyFieldRefusesUnnamedKeysAndTakesBareModifiers() {
        const name = "Key field"
        const group = macroGroup(families.mouse.model, name)
        const stepWindow = openStep(group)
        clickRow(stepWindow, MacroGroupActionController.MacroAction_CustomAction)
        clickPart(stepWindow, "keyRadio")
        typeKey(stepWindow, Qt.Key_Launch1)
        compare(child("keyField", stepWindow).notice, Strings.keyNotStorableLabel)
        compare(child("keyField", stepWindow).currentKey, 0)
        typeKey(stepWindow, Qt.Key_Control)
        verify(child("modifiersRadio", stepWindow).isChecked)
        verify(child("modifierButton2", stepWindow).toggleState)
        clickPart(stepWindow, "applyButton")
        compare(stepWindow.visible, false)
        tryCompare(group.listMacroGroupActionControllers, "length", 1)
        const sent = sentMacroSteps(name)[0]
        compare([sent.ActionType, sent.KeyCode ?? "", sent.UseCtrl], ["keypress", "", true])
    }

    function test_macroSteps_data() {
        return [
            { tag: "mouse", family: "mouse", ready: MacroGroupActionController.MacroAction_ClickLock, readyName: "click_lock",
              custom: MacroGroupActionController.MacroAction_CustomAction,
              pressKey: MacroGroupActionController.MacroAction_PressKey,
              runProgram: MacroGroupActionController.MacroAction_RunProgram },
            { tag: "touchpad", family: "touchpad", ready: MacroGroupActionController.MacroAction_ClickLockTouch, readyName: "click_lock",
              custom: MacroGroupActionController.MacroAction_CustomActionTouch,
              pressKey: MacroGroupActionController.MacroAction_PressKeyTouch,
              runProgram: MacroGroupActionController.MacroAction_RunProgramTouch },
            { tag: "keyboard", family: "keyboard", ready: MacroGroupActionController.MacroAction_CopyKbd, readyName: "copy",
              custom: MacroGroupActionController.MacroAction_CustomActionKbd,
              pressKey: MacroGroupActionController.MacroAction_PressKeyKbd,
              runProgram: MacroGroupActionController.MacroAction_RunProgramKbd }
        ]
    }
    // A ready row adds the step and closes; a custom key step and a program step ("Browse")
    // are added as written; a key step without a key or a program step without a path stays open.
    function test_macroSteps(data) {
        const name = "Steps " + data.family
        const group = macroGroup(families[data.family].model, name)
        let stepWindow = openStep(group)
        clickRow(stepWindow, data.ready)
        compare(stepWindow.visible, false)
        tryCompare(group.listMacroGroupActionControllers, "length", 1)
        compare(group.listMacroGroupActionControllers[0].editActionType, data.ready)
        compare(sentMacroSteps(name).map(step => step.ActionType), [data.readyName])

        // Incomplete custom steps.
        for (const type of ["keyRadio", "programRadio"]) {
            stepWindow = openStep(group)
            clickRow(stepWindow, data.custom)
            verify(panelOf(stepWindow).visible)
            clickPart(stepWindow, type)
            clickPart(stepWindow, "applyButton")
            verify(stepWindow.visible, type)
            compare(group.listMacroGroupActionControllers.length, 1)
            window.hideMacroActionWindow()
        }

        // A key with Shift.
        stepWindow = openStep(group)
        clickRow(stepWindow, data.custom)
        clickPart(stepWindow, "keyRadio")
        typeKey(stepWindow, Qt.Key_B)
        clickPart(stepWindow, "modifierButton0")
        clickPart(stepWindow, "applyButton")
        compare(stepWindow.visible, false)
        tryCompare(group.listMacroGroupActionControllers, "length", 2)
        const keyStep = group.listMacroGroupActionControllers[1]
        compare(keyStep.editActionType, data.pressKey)
        compare(keyStep.getPressKey(), Qt.Key_B)
        verify(keyStep.getModifierStatus(MacroGroupActionController.ModifierType_Shift))
        const sentKey = sentMacroSteps(name)[1]
        compare([sentKey.ActionType, sentKey.KeyCode, sentKey.UseShift], ["keypress", "KEY_B", true])

        // A program chosen with "Browse".
        stepWindow = openStep(group)
        clickRow(stepWindow, data.custom)
        clickPart(stepWindow, "programRadio")
        clickPart(stepWindow, "browseButton")
        const dialog = child("programFileDialog", stepWindow)
        tryCompare(dialog, "visible", true)
        // The user picks this test's own file in the dialog's folder list and accepts.
        const program = Qt.resolvedUrl("tst_ButtonActionWindows.qml")
        const programPath = decodeURIComponent(String(program).replace(/^file:\/\//, ""))
        dialog.currentFolder = Qt.resolvedUrl(".")
        const files = child("fileDialogListView")
        let entry = null
        tryVerify(() => {
            for (let i = 0; i < files.count && !entry; ++i) {
                files.positionViewAtIndex(i, ListView.Contain)
                const item = files.itemAtIndex(i)
                if (item && String(item.fileUrl) === String(program))
                    entry = item
            }
            return entry !== null
        }, 3000, "the file is not listed")
        mouseClick(entry, entry.width / 2, entry.height / 2)
        dialog.accept()
        compare(child("programPathField", stepWindow).inputText, programPath)
        clickPart(stepWindow, "applyButton")
        compare(stepWindow.visible, false)
        tryCompare(group.listMacroGroupActionControllers, "length", 3)
        const programStep = group.listMacroGroupActionControllers[2]
        compare(programStep.editActionType, data.runProgram)
        compare(programStep.getCommandName(), programPath)
        const sentProgram = sentMacroSteps(name)[2]
        compare([sentProgram.ActionType, sentProgram.Command], ["command", programPath])
    }
}
