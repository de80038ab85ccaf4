import QtQuick
import QtTest
import QuickFlux 1.0
import VelmoraUI 1.0
import "qrc:/Ui/Localization"
import "qrc:/Ui/Actions"
import "qrc:/Ui/Widgets/ButtonActions"
import "qrc:/Ui/Widgets/ButtonActions/MacroStepText.js" as MacroStepText
import "WindowChecks.js" as Checks

// The macro panel of the button action windows in the real main window, over the program's
// controllers and store, editing a button of a mouse the scripted executive reports.
TestCase {
    id: testCase
    name: "MacroPanel"
    when: windowShown

    readonly property var mainComponent: Qt.createComponent("qrc:/Ui/main.qml")
    property var window: null
    property var panel: null
    // The panel the tests make; `panel` is the button window's own in some tests.
    property var ownPanel: null
    property var button: null

    Component {
        id: panelComponent
        MacroPanel {}
    }

    SignalSpy { id: devicesSpy; signalName: "connectedDevicesUpdated" }
    SignalSpy { id: applySpy; signalName: "applyRequested" }
    SignalSpy { id: hideSpy; signalName: "hideAndReinitRequested" }
    SignalSpy { id: changeSpy }
    SignalSpy { id: otherSpy }
    SignalSpy { id: cancelSpy }

    function child(name, parentItem) {
        const found = findChild(parentItem || window.contentItem, name)
        verify(found !== null, "no " + name)
        return found
    }

    function app() { return window.appController }

    // The edited button's controller as the device controller lists it now.
    function currentButton() {
        const found = app().selectedDeviceController.listButtons[DeviceButtonController.MouseButton_4]
        verify(found !== null)
        return found
    }

    function init() {
        window = mainComponent.createObject(null, { uiReadyDelay: 10, loginWindowDelay: 3600000, width: 1200, height: 700 })
        verify(window !== null, mainComponent.errorString())
        tryCompare(window, "uiIsReady", true)
        const splash = child("splashScreen")
        mouseDoubleClickSequence(splash, 20, splash.height / 2)
        window.createConfigurationAction(0)

        // The mouse stays reported from one test to the next.
        if (app().countConnectedDevices === 0) {
            devicesSpy.target = app()
            devicesSpy.clear()
            executive.report([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker }])
            devicesSpy.wait(5000)
        }
        app().setSelectedProductByType(DeviceController.DrevanoVesker)
        const device = app().selectedDeviceController
        tryVerify(() => device.countRealDevicesConnected > 0, 3000, "the mouse is not connected")
        button = currentButton()

        // Where the button action window puts it: under the alert queue.
        panel = panelComponent.createObject(child("buttonActionWindowLoader"), {
            x: 300, y: 60, width: 520, height: 560,
            mainWindow: window,
            buttonController: button,
            stepLabels: Strings.macroButtonsPrimaryActionsLabelsWithCustomLabels,
            pressKeyStep: MacroGroupActionController.MacroAction_PressKey,
            runProgramStep: MacroGroupActionController.MacroAction_RunProgram,
            runMacroAction: DeviceButtonController.RunMacro,
            active: true
        })
        verify(panel !== null)
        ownPanel = panel
        applySpy.target = panel
        hideSpy.target = panel
        applySpy.clear()
        hideSpy.clear()
        panel.reinit()
        waitForRendering(panel)
    }

    function cleanup() {
        while (child("alertsContainer").currentAlertInShow !== null)
            AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
        for (const name of app().listMacroNames)
            app().deleteMacro(name)
        tryCompare(app(), "listMacroNames", [])
        changeSpy.target = null
        otherSpy.target = null
        cancelSpy.target = null
        window.hideButtonsActionsWindow()
        ownPanel.destroy()
        ownPanel = null
        panel = null
        button = null
        window.destroy()
        window = null
        wait(0)
    }

    // --- Helpers --------------------------------------------------------------------------------------

    function addMacros(names) {
        for (const name of names)
            app().addMacro(name)
        tryVerify(() => names.every(name => app().listMacroNames.indexOf(name) >= 0), 3000, "macros " + names)
    }

    function choose(name) {
        panel.chooseName(name)
        compare(panel.chosenName, name)
        verify(panel.macroInWork !== null)
        return panel.macroInWork
    }

    function alertShown() { return child("alertsContainer").currentAlertInShow }
    function shownTitle() {
        const box = child("alertLoader").item
        return box ? child("title", box).text : ""
    }
    function pressAlertButton(index) {
        const button = child("alertButton" + index, child("alertLoader").item)
        mouseClick(button)
    }
    function inputField() { return child("inputField", child("alertLoader").item) }
    // Replaces the alert's input text by typing.
    function typeName(text) {
        verify(inputField().textInput.activeFocus)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        keyClick(Qt.Key_Delete)
        for (const character of text)
            keyClick(character)
        compare(inputField().inputText, text)
    }

    function press(name) {
        const item = child(name, panel)
        verify(!item.disabled, name + " is disabled")
        mouseClick(item)
    }

    // Clicks in the panel once it has been laid out again since the last change, as any click on
    // screen comes; `find` gives the item then (the rows are made anew on every change).
    function clickIn(find, x, y) {
        waitForRendering(panel)
        mouseClick(find(), x, y)
    }

    function spyOn(spy, target, signalName) {
        spy.target = null
        spy.signalName = signalName
        spy.target = target
        spy.clear()
    }

    // The preferences in the last document the program sent the executive (message type 3).
    function lastDocument() {
        const documents = executive.sentMessages(3)
        verify(documents.length > 0, "no preferences sent")
        return JSON.parse(documents[documents.length - 1])
    }
    function sentMacro(name) {
        const found = lastDocument().Macros.filter(macro => macro.Name === name)
        compare(found.length, 1, "macro " + name + " in the document")
        return found[0]
    }
    // The objects of a JSON document that pass `test`, wherever they stand.
    function objectsIn(node, test) {
        let found = []
        if (node !== null && typeof node === "object") {
            if (!Array.isArray(node) && test(node))
                found.push(node)
            for (const key in node)
                found = found.concat(objectsIn(node[key], test))
        }
        return found
    }

    function groupRow(index) { return child("macroGroup" + index, panel) }
    // The drop place below a row and over the upper half of the next one (the row's own child;
    // a group's steps have theirs inside it).
    function placeBelow(row) {
        for (let index = 0; index < row.children.length; ++index) {
            if (row.children[index].objectName === "dropBelow")
                return row.children[index]
        }
        fail("no drop place below " + row.objectName)
    }
    function stepRow(group, index) { return child("macroStep" + index, groupRow(group)) }

    // A macro with `groups` groups, chosen; the panel shows them.
    function macroWithGroups(groups) {
        addMacros(["Work"])
        const macro = choose("Work")
        for (let i = 0; i < groups; ++i)
            press("addGroupButton")
        tryCompare(macro.listMacroGroupControllers, "length", groups)
        waitForRendering(panel)
        return macro
    }

    // Adds a step to the group at `index` as the macro action window does: "Add Action", a ready
    // row chosen (`type`), the group's apply, the window hidden.
    function addStep(index, type) {
        const group = panel.groups[index]
        clickIn(() => groupRow(index), 80, 12)
        compare(panel.selectedGroup, group)
        press("addActionButton")
        const macroWindow = child("macroActionWindowLoader").item
        verify(group.editMacroAction !== null)
        compare(macroWindow.macroActionController, group.editMacroAction)
        compare(macroWindow.macroGroupController, group)
        verify(macroWindow.visible)
        // The window says which macro and which group the step is for.
        compare(child("windowTitle", macroWindow).text, Strings.macroStepTitle.arg(index + 1).arg(panel.chosenName))
        verify(child("windowTitle", macroWindow).visible)
        const step = group.editMacroAction
        step.editActionType = type
        group.applyEditSettings()
        window.hideMacroActionWindow()
        return step
    }

    // Drags `row` by the pointer, pressed at (x, y) of the row, and drops it with its middle over
    // the middle of the drop place that `target` gives once the drag has begun (the dragged row's
    // own places are off then, and the rows below it have moved up). The layout settles between
    // moves as on screen.
    function dragRow(row, x, y, target) {
        waitForRendering(panel)
        const start = row.mapToItem(window.contentItem, x, y)
        const middle = row.mapToItem(window.contentItem, x, row.height / 2)
        mousePress(window.contentItem, start.x, start.y)
        for (let step = 1; step <= 5; ++step) {
            mouseMove(window.contentItem, start.x, start.y + 4 * step)
            waitForItemPolished(panel)
        }
        verify(row.dragActive)
        waitForRendering(panel)
        const place = target()
        const goal = place.mapToItem(window.contentItem, 0, place.height / 2)
        const endY = start.y + goal.y - middle.y
        for (let step = 1; step <= 5; ++step) {
            mouseMove(window.contentItem, start.x, start.y + 20 + (endY - start.y - 20) * step / 5)
            waitForItemPolished(panel)
        }
        mouseRelease(window.contentItem, start.x, endY)
    }

    // --- Macros ---------------------------------------------------------------------------------------

    function test_newMacroRefusesATakenName() {
        addMacros(["Taken"])
        press("newMacroButton")
        compare(alertShown().alertType, UiActionsTypes.alertBoxTypeTextInput)
        compare(shownTitle(), "Write a name for the macro")
        typeName("Taken")
        pressAlertButton(0)
        // The error over the input alert, which waits under it with its text.
        compare(shownTitle(), "Macro name already exists")
        compare(alertShown().z, 9999)
        compare(child("alertsContainer").queuedCount(), 1)
        compare(child("alertButton0", child("alertLoader").item).btnText, "I understand!")
        pressAlertButton(0)
        compare(shownTitle(), "Write a name for the macro")
        compare(inputField().inputText, "Taken")

        typeName("Fresh")
        pressAlertButton(0)
        compare(alertShown(), null)
        tryVerify(() => app().listMacroNames.indexOf("Fresh") >= 0, 3000, "Fresh is not listed")
        compare(app().listMacroNames, ["Fresh", "Taken"])
        // The new macro is the one chosen, ready for its groups.
        tryCompare(panel, "chosenName", "Fresh")
        compare(child("macroChooser", panel).displayText, "Fresh")
        compare(panel.macroInWork.name, "Fresh")
    }

    // "Save" and a rename's "Yes" without a name (or with blanks only) say that the macro needs
    // one, over the input alert, which waits with what was typed.
    function test_aMacroNeedsAName_data() {
        return [{ tag: "new, empty", rename: false, name: "" }, { tag: "new, blanks", rename: false, name: "  " },
                { tag: "rename, empty", rename: true, name: "" }]
    }
    function test_aMacroNeedsAName(data) {
        if (data.rename) {
            addMacros(["Named"])
            choose("Named")
        }
        press(data.rename ? "renameMacroButton" : "newMacroButton")
        typeName(data.name)
        pressAlertButton(0)
        compare(shownTitle(), Strings.macroNameMissing)
        compare(alertShown().z, 9999)
        pressAlertButton(0)
        compare(shownTitle(), Strings.addMacroText)
        compare(inputField().inputText, data.name)
        compare(app().listMacroNames, data.rename ? ["Named"] : [])
        // Escape leaves the question (its "Cancel" or "No").
        keyClick(Qt.Key_Escape)
        compare(alertShown(), null)
    }

    // Rename and Delete wait for a macro to work on.
    function test_renameAndDeleteNeedAMacro() {
        compare(app().listMacroNames, [])
        compare(child("renameMacroButton", panel).disabled, true)
        compare(child("deleteMacroButton", panel).disabled, true)
        addMacros(["Some"])
        tryCompare(panel, "chosenName", "Some")
        compare(child("renameMacroButton", panel).disabled, false)
        compare(child("deleteMacroButton", panel).disabled, false)
    }

    // Deleting a macro that a button runs says so, and the executive learns at once that the macro
    // is gone: the button no longer types it.
    function test_deletingABoundMacroReachesTheExecutive() {
        addMacros(["Bound", "Free"])
        choose("Free")
        press("deleteMacroButton")
        compare(child("description", child("alertLoader").item).text, Strings.deleteMacroNameText.arg("Free"))
        pressAlertButton(1)

        button.prepareForButtonEdit()
        button.editActionType = DeviceButtonController.RunMacro
        button.setMacroToRun("Bound")
        button.applyEditSettings(app().selectedAppContext)
        tryCompare(currentButton(), "macroNameSelected", "Bound")
        sentMacro("Bound")

        choose("Bound")
        press("deleteMacroButton")
        compare(shownTitle(), Strings.deleteMacroText)
        compare(child("description", child("alertLoader").item).text, Strings.deleteMacroInUseText.arg("Bound"))
        const before = executive.sentMessages(3).length
        pressAlertButton(0)
        tryCompare(app(), "listMacroNames", ["Free"])
        // One document, without the macro, and nothing sent for it afterwards.
        tryVerify(() => executive.sentMessages(3).length > before, 3000, "no preferences sent")
        compare(lastDocument().Macros.filter(macro => macro.Name === "Bound").length, 0)
        currentButton().resetToDefault(app().selectedAppContext)
    }

    // A button whose macro was deleted runs nothing (the executive reads its action as disabled, as
    // the program does from the file at its next start): its tip says so at once, and the same
    // once the file is read again.
    function test_tipOfAButtonWhoseMacroWasDeleted() {
        addMacros(["Gone"])
        button.prepareForButtonEdit()
        button.editActionType = DeviceButtonController.RunMacro
        button.setMacroToRun("Gone")
        button.applyEditSettings(app().selectedAppContext)
        const tip = () => child("tip", child("button_" + DeviceButtonController.MouseButton_4,
                                             child("buttonsLayoutLoader").item))
        tryCompare(tip(), "buttonExplanation", "Gone")
        compare(tip().buttonNameTxt, Strings.textAt(Strings.allActionsLabels, DeviceButtonController.RunMacro))

        app().deleteMacro("Gone")
        tryCompare(app(), "listMacroNames", [])
        const disabled = [Strings.textAt(Strings.allActionsLabels, DeviceButtonController.DisabledAction),
                          Strings.textAt(Strings.deviceButtonsNames, DeviceButtonController.MouseButton_4)]
        tryCompare(tip(), "buttonExplanation", disabled[1])
        compare([tip().buttonNameTxt, tip().buttonExplanation], disabled, "while the program runs")
        verify(storeFile.reload())
        tryCompare(currentButton(), "mainActionType", DeviceButtonController.DisabledAction)
        compare([tip().buttonNameTxt, tip().buttonExplanation], disabled, "read from the file again")
        currentButton().resetToDefault(app().selectedAppContext)
    }

    // The button window of a button whose macro was deleted, opened with a click on its tip,
    // opens at what the button does and its tip shows ("Disabled"), with no macro panel, while
    // the program runs as after a start that reads the file; Apply as the window offers it, with
    // nothing changed, binds no macro: not the one left ("Greeting", with a step), nor any.
    function test_windowOfAButtonWhoseMacroWasDeleted_data() {
        return [{ tag: "another macro left", left: ["Greeting"] }, { tag: "no macro left", left: [] }]
    }
    function test_windowOfAButtonWhoseMacroWasDeleted(data) {
        addMacros(["Gone"].concat(data.left))
        if (data.left.length > 0) {
            const greeting = choose("Greeting")
            press("addGroupButton")
            tryCompare(greeting.listMacroGroupControllers, "length", 1)
            waitForRendering(panel)
            addStep(0, MacroGroupActionController.MacroAction_Copy)
            tryCompare(greeting.listMacroGroupControllers[0].listMacroGroupActionControllers, "length", 1)
        }
        button.prepareForButtonEdit()
        button.editActionType = DeviceButtonController.RunMacro
        button.setMacroToRun("Gone")
        button.applyEditSettings(app().selectedAppContext)
        tryCompare(currentButton(), "macroNameSelected", "Gone")
        app().deleteMacro("Gone")
        tryCompare(app(), "listMacroNames", data.left)
        // The test's own panel lies over the window.
        ownPanel.visible = false

        const tip = () => child("tip", child("button_" + DeviceButtonController.MouseButton_4,
                                             child("buttonsLayoutLoader").item))
        const actionWindow = () => child("buttonActionWindowLoader").item
        const rowName = row => Strings.textAt(Strings.buttonsPrimaryActionsLabels, row)
        const disabled = Strings.textAt(Strings.allActionsLabels, DeviceButtonController.DisabledAction)
        for (const when of ["while the program runs", "read from the file again"]) {
            const faults = []
            if (when !== "while the program runs") {
                verify(storeFile.reload())
                tryCompare(currentButton(), "mainActionType", DeviceButtonController.DisabledAction)
            }
            tryCompare(tip(), "buttonNameTxt", disabled)
            waitForRendering(window.contentItem)
            const textArea = child("tipTextArea", tip())
            mouseClick(textArea, textArea.width / 2, textArea.height / 2)
            tryVerify(() => actionWindow() !== null && actionWindow().visible, 3000, "no window " + when)
            waitForRendering(actionWindow())
            const row = actionWindow().currentRow
            const macroPanel = child("macroPanel", actionWindow()).visible
            if (row !== DeviceButtonController.DisabledAction || row !== currentButton().mainActionType)
                faults.push(when + ": opens at " + rowName(row) + ", the tip says " + tip().buttonNameTxt)
            if (macroPanel)
                faults.push(when + ": the macro panel shows \"" + child("macroPanel", actionWindow()).chosenName + "\"")

            // Apply what the window shows: the macro panel's Apply where it opened, else the row
            // the list shows (Return).
            const before = executive.sentMessages(3).length
            if (macroPanel)
                mouseClick(child("macroApplyButton", actionWindow()))
            else
                keyClick(Qt.Key_Return)
            tryCompare(actionWindow(), "visible", false)
            wait(0)
            const bound = objectsIn(JSON.parse(storeFile.contents()),
                                    node => node.MacroToRun !== undefined && node.MacroToRun !== "")
            if (currentButton().macroNameSelected !== "" || bound.length > 0)
                faults.push(when + ": Apply binds " + JSON.stringify(bound.map(node => node.MacroToRun)))
            if (currentButton().mainActionType !== DeviceButtonController.DisabledAction
                    || tip().buttonNameTxt !== disabled)
                faults.push(when + ": after Apply the tip says " + tip().buttonNameTxt)
            if (executive.sentMessages(3).length !== before)
                faults.push(when + ": Apply sends the preferences")
            compare(faults, [])
        }
        currentButton().resetToDefault(app().selectedAppContext)
    }

    // Adding and renaming a macro reach the executive too.
    function test_addAndRenameReachTheExecutive() {
        let before = executive.sentMessages(3).length
        addMacros(["Sent"])
        tryVerify(() => executive.sentMessages(3).length > before, 3000, "the new macro was not sent")
        sentMacro("Sent")
        before = executive.sentMessages(3).length
        app().renameMacro("Sent", "Renamed")
        tryVerify(() => executive.sentMessages(3).length > before, 3000, "the rename was not sent")
        sentMacro("Renamed")
        tryCompare(app(), "listMacroNames", ["Renamed"])
    }

    function test_newMacroCancelled() {
        press("newMacroButton")
        typeName("Never")
        pressAlertButton(1)
        compare(alertShown(), null)
        wait(0)
        compare(app().listMacroNames, [])
    }

    function test_renameMacro() {
        addMacros(["Alpha", "Beta"])
        const alpha = choose("Alpha")
        press("renameMacroButton")
        compare(inputField().inputText, "Alpha")
        // A taken name: the input alert closes, then the error shows.
        typeName("Beta")
        pressAlertButton(0)
        compare(shownTitle(), "Macro name already exists")
        pressAlertButton(0)
        compare(alertShown(), null)
        compare(child("alertsContainer").queuedCount(), 0)
        compare(app().listMacroNames, ["Alpha", "Beta"])
        compare(panel.chosenName, "Alpha")

        press("renameMacroButton")
        typeName("Zeta")
        pressAlertButton(0)
        compare(alertShown(), null)
        tryCompare(app(), "listMacroNames", ["Beta", "Zeta"])
        compare(panel.chosenName, "Zeta")
        compare(child("macroChooser", panel).displayText, "Zeta")
        // The same macro, under its new name.
        compare(panel.macroInWork, alpha)
        compare(alpha.name, "Zeta")
    }

    // Picks row `row` of a chooser's pop-up with the pointer.
    function pickRow(box, row) {
        waitForRendering(panel)
        mouseClick(box)
        tryVerify(() => box.popup.opened)
        const list = box.popup.contentItem
        waitForItemPolished(list)
        const item = list.itemAtIndex(row)
        verify(item !== null, "no row " + row)
        mouseClick(item)
    }

    // The chooser's list: a name too long for its entry is cut short and keeps, on its right, the
    // margin every entry keeps on its left from the list's frame.
    function test_aLongNameKeepsTheEntrysMargin() {
        const longName = "W".repeat(300)
        addMacros(["Alpha", longName])
        const chooser = child("macroChooser", panel)
        waitForRendering(panel)
        mouseClick(chooser)
        tryVerify(() => chooser.popup.opened)
        const list = chooser.popup.contentItem
        waitForItemPolished(list)
        const frame = Checks.sceneRect(chooser.popup.background, "frame")
        const gaps = name => {
            const entry = list.itemAtIndex(app().listMacroNames.indexOf(name))
            verify(entry !== null, "no entry " + name)
            const text = Checks.paintedRect(entry.contentItem)
            return { truncated: entry.contentItem.truncated, left: text.x - frame.x,
                     right: frame.x + frame.width - (text.x + text.width) }
        }
        const margin = gaps("Alpha").left
        verify(margin >= 10, "Alpha stands " + margin + " from the frame")
        const cut = gaps(longName)
        verify(cut.truncated, "the long name is not cut short")
        verify(cut.left >= margin - 0.5, "the long name stands " + cut.left + " from the frame's left")
        verify(cut.right >= margin - 0.5, "the long name ends " + cut.right + " from the frame's right")
        chooser.popup.close()
    }

    function test_deleteMacroAsksFirst() {
        addMacros(["Alpha", "Beta"])
        compare(panel.chosenName, "Alpha")
        pickRow(child("macroChooser", panel), 1)
        compare(panel.chosenName, "Beta")
        compare(panel.macroInWork.name, "Beta")
        press("deleteMacroButton")
        compare(shownTitle(), "Are you sure you want to delete this macro?")
        pressAlertButton(1)
        compare(alertShown(), null)
        wait(0)
        compare(app().listMacroNames, ["Alpha", "Beta"])

        press("deleteMacroButton")
        pressAlertButton(0)
        compare(alertShown(), null)
        tryCompare(app(), "listMacroNames", ["Alpha"])
        compare(panel.chosenName, "Alpha")
        compare(child("macroChooser", panel).currentIndex, 0)
    }

    // The panel keeps nothing in work while it is not shown; reinit without a macro on the button
    // chooses the first.
    function test_macroInWorkOnlyWhileActive() {
        addMacros(["Alpha", "Beta"])
        choose("Beta")
        panel.active = false
        compare(panel.macroInWork, null)
        compare(child("addGroupButton", panel).disabled, true)
        panel.active = true
        compare(panel.macroInWork.name, "Beta")
        panel.reinit()
        compare(panel.chosenName, "Alpha")
    }

    // --- Groups and steps -----------------------------------------------------------------------------

    function test_groupsAndSteps() {
        addMacros(["Work"])
        compare(child("addGroupButton", panel).disabled, false)
        const macro = choose("Work")
        press("addGroupButton")
        press("addGroupButton")
        tryCompare(macro.listMacroGroupControllers, "length", 2)
        waitForRendering(panel)
        compare(child("title", groupRow(0)).text, "Group 1")
        compare(child("title", groupRow(1)).text, "Group 2")
        // The group added last is selected: its steps can be added at once.
        compare(panel.selectedGroup, macro.listMacroGroupControllers[1])
        compare(child("removeGroupButton", panel).disabled, false)
        compare(child("addActionButton", panel).disabled, false)
        compare(child("removeActionButton", panel).disabled, true)

        // The arrow unfolds the group and selects it.
        const group = macro.listMacroGroupControllers[1]
        clickIn(() => child("arrowArea", groupRow(1)))
        verify(group.extended)
        compare(panel.selectedGroup, group)
        compare(child("removeActionButton", panel).disabled, true)

        const first = addStep(1, MacroGroupActionController.MacroAction_Copy)
        const last = addStep(1, MacroGroupActionController.MacroAction_ClickLock)
        tryCompare(group.listMacroGroupActionControllers, "length", 2)
        compare(group.listMacroGroupActionControllers[0], first)
        compare(group.listMacroGroupActionControllers[1], last)
        waitForRendering(panel)
        compare(child("description", stepRow(1, 0)).text, "Copy")
        compare(child("description", stepRow(1, 1)).text, "Click Lock")
        // The executive received the steps, the new one at the end of its group.
        const sentGroups = sentMacro("Work").MacroGroups
        compare(sentGroups.length, 2)
        compare(sentGroups[1].Actions.map(action => action.ActionType), ["copy", "click_lock"])

        // A click selects the step and its group; Remove Action removes it.
        clickIn(() => stepRow(1, 0), 40, 12)
        compare(panel.selectedStep, first)
        compare(panel.selectedGroup, group)
        press("removeActionButton")
        tryCompare(group.listMacroGroupActionControllers, "length", 1)
        compare(group.listMacroGroupActionControllers[0], last)
        compare(child("removeActionButton", panel).disabled, true)

        // Folding hides the steps; Remove Group removes the selected group.
        clickIn(() => child("arrowArea", groupRow(1)))
        verify(!group.extended)
        compare(child("steps", groupRow(1)).visible, false)
        clickIn(() => groupRow(0), 80, 12)
        const remaining = macro.listMacroGroupControllers[1]
        press("removeGroupButton")
        tryCompare(macro.listMacroGroupControllers, "length", 1)
        compare(macro.listMacroGroupControllers[0], remaining)
        compare(panel.selectedGroup, null)
    }

    // "Add Action" on a folded group: the group unfolds and shows its new step.
    function test_addActionUnfoldsTheGroup() {
        const macro = macroWithGroups(2)
        const group = macro.listMacroGroupControllers[0]
        verify(!group.extended)
        addStep(0, MacroGroupActionController.MacroAction_Copy)
        tryCompare(panel.groups[0].listMacroGroupActionControllers, "length", 1)
        verify(panel.groups[0].extended)
        waitForRendering(panel)
        verify(child("steps", groupRow(0)).visible)
        compare(child("description", stepRow(0, 0)).text, "Copy")
    }

    function test_dropOnOwnPlaceRequestsNoMove() {
        const macro = macroWithGroups(3)
        const groups = [0, 1, 2].map(i => macro.listMacroGroupControllers[i])
        spyOn(changeSpy, macro, "macroChanged")
        // Dropped on the place between the group above and itself: its own place.
        dragRow(groupRow(1), 80, 12, () => placeBelow(groupRow(0)))
        wait(0)
        compare(changeSpy.count, 0)

        // Dropped below the last group: it goes to the end.
        dragRow(groupRow(0), 80, 12, () => placeBelow(groupRow(2)))
        tryCompare(changeSpy, "count", 1)
        compare(macro.listMacroGroupControllers[0], groups[1])
        compare(macro.listMacroGroupControllers[1], groups[2])
        compare(macro.listMacroGroupControllers[2], groups[0])
    }

    function test_stepsMoveWithinTheirGroup() {
        const macro = macroWithGroups(2)
        const group = macro.listMacroGroupControllers[0]
        clickIn(() => child("arrowArea", groupRow(0)))
        const steps = [MacroGroupActionController.MacroAction_Copy, MacroGroupActionController.MacroAction_Paste,
                       MacroGroupActionController.MacroAction_Undo].map(type => addStep(0, type))
        tryCompare(group.listMacroGroupActionControllers, "length", 3)
        waitForRendering(panel)

        spyOn(changeSpy, group, "macroGroupChanged")
        // Dropped between the step above and itself: its own place.
        dragRow(stepRow(0, 1), 40, 12, () => placeBelow(stepRow(0, 0)))
        wait(0)
        compare(changeSpy.count, 0)

        // A step dragged over the groups below is not dropped there.
        spyOn(otherSpy, macro, "macroChanged")
        dragRow(stepRow(0, 0), 40, 12, () => placeBelow(groupRow(1)))
        wait(0)
        compare(otherSpy.count, 0)
        compare(changeSpy.count, 0)
        compare(group.listMacroGroupActionControllers[0], steps[0])

        // Below the last step: it goes to the end.
        dragRow(stepRow(0, 0), 40, 12, () => placeBelow(stepRow(0, 2)))
        tryCompare(changeSpy, "count", 1)
        compare(group.listMacroGroupActionControllers[0], steps[1])
        compare(group.listMacroGroupActionControllers[1], steps[2])
        compare(group.listMacroGroupActionControllers[2], steps[0])
    }

    function test_waitChoiceIsStored() {
        const macro = macroWithGroups(1)
        const group = macro.listMacroGroupControllers[0]
        clickIn(() => child("arrowArea", groupRow(0)))
        const step = addStep(0, MacroGroupActionController.MacroAction_Copy)
        tryCompare(group.listMacroGroupActionControllers, "length", 1)
        waitForRendering(panel)
        const box = child("waitBox", stepRow(0, 0))
        compare(box.currentIndex, 0)
        pickRow(box, 6)
        // "Wait 10ms": wait index 4, shown again on that row, and sent to the executive.
        compare(step.indexWaitTimeType, 6)
        const sent = sentMacro("Work").MacroGroups[0].Actions[0]
        compare([sent.StartDelay, sent.Repeat, sent.DelayRepeat], [0, 1, 10])
        waitForRendering(panel)
        compare(child("waitBox", stepRow(0, 0)).currentIndex, 6)
    }

    // --- Apply and Cancel -----------------------------------------------------------------------------

    function test_applyBindsTheButtonToTheMacro() {
        addMacros(["Alpha", "Beta"])
        choose("Beta")
        // The store changed; the button keeps its controller, which the panel still edits.
        compare(panel.editedButton, button)
        compare(currentButton(), button)
        button.prepareForButtonEdit()
        press("macroApplyButton")
        compare(applySpy.count, 1)
        compare(hideSpy.count, 0)
        compare(button.editActionType, DeviceButtonController.RunMacro)
        // What the window does on applyRequested.
        button.applyEditSettings(app().selectedAppContext)
        tryCompare(button, "mainActionType", DeviceButtonController.RunMacro)
        const stored = currentButton()
        compare(stored, button)
        compare(stored.macroNameSelected, "Beta")
        // The executive received the button bound to the macro.
        const bound = objectsIn(lastDocument(), node => node.MacroToRun === "Beta")
        compare(bound.length, 1)
        compare(bound[0].DeviceModel, "drevanovesker")

        // Opened again, the panel chooses the button's macro.
        panel.buttonController = stored
        panel.chooseName("Alpha")
        panel.reinit()
        compare(panel.chosenName, "Beta")
        compare(child("macroChooser", panel).displayText, "Beta")
        // The button is the later tests' too.
        stored.resetToDefault(app().selectedAppContext)
        tryCompare(stored, "macroNameSelected", "")
    }

    function test_applyWithoutAMacroOnlyHides() {
        button.prepareForButtonEdit()
        const before = button.mainActionType
        compare(panel.macroInWork, null)
        press("macroApplyButton")
        compare(applySpy.count, 0)
        compare(hideSpy.count, 1)
        compare(button.editActionType, before)
        compare(button.mainActionType, before)
    }

    function test_cancelHides() {
        spyOn(cancelSpy, panel, "hideRequested")
        press("macroCancelButton")
        compare(cancelSpy.count, 1)
    }

    // --- The chosen macro ------------------------------------------------------------------------------

    Component {
        id: languageComponent
        LocalizationController {}
    }

    // The button's own window, opened at its macro panel, which the steps below use as `panel`.
    function openTheButtonsWindow() {
        // The test's own panel lies over the window.
        ownPanel.visible = false
        tryVerify(() => child("buttonActionWindowLoader").item !== null)
        const actionWindow = child("buttonActionWindowLoader").item
        button = currentButton()
        button.prepareForButtonEdit()
        window.showButtonsActionsWindow(button)
        verify(actionWindow.visible)
        waitForRendering(actionWindow)
        const shown = child("macroPanel", actionWindow)
        if (!shown.visible) {
            const list = child("actionList", actionWindow)
            list.positionViewAtIndex(DeviceButtonController.RunMacro, ListView.Contain)
            wait(0)
            const row = child("actionRow" + DeviceButtonController.RunMacro, list)
            mouseClick(row, row.width / 2, row.height / 2)
        }
        verify(shown.visible && shown.active)
        panel = shown
        waitForRendering(panel)
    }

    // Steps of the user's in the button's window, then the macro every part of its panel must
    // name: the chooser, the sequence shown, and what "Apply" binds the button to (stored, and
    // sent to the executive). Steps: "new <name>" (New, typed, Save), "group" ("Add Group" on the
    // chosen one), "choose <name>" (its row picked with the pointer), "rename <name>" (the chosen
    // one), "delete" (the chosen one), "up" (the arrow key on the chooser), "apply" (the window
    // hides), "reopen" (the window shown again on the button), "language" (German, then English
    // again).
    function test_theChooserTheSequenceAndTheBindingAgree_data() {
        const longName = "W".repeat(300)
        return [
            { tag: "the second macro of a family", steps: ["new Greeting", "new Second"], name: "Second" },
            { tag: "the third", steps: ["new Alpha", "new Beta", "new Gamma"], name: "Gamma" },
            { tag: "each with its groups", steps: ["new Alpha", "group", "new Beta", "group", "group"], name: "Beta" },
            { tag: "a 300-character name", steps: ["new Greeting", "new " + longName], name: longName },
            { tag: "a new name listed first", steps: ["new Greeting", "new Second", "new Alpha"], name: "Alpha" },
            { tag: "renamed", steps: ["new Alpha", "new Beta", "choose Alpha", "rename Zeta"], name: "Zeta" },
            { tag: "renamed to the front", steps: ["new Beta", "new Gamma", "rename Alpha"], name: "Alpha" },
            { tag: "deleted, then a new one", steps: ["new Alpha", "new Beta", "new Gamma", "delete", "new Delta"],
              name: "Delta" },
            { tag: "another deleted", steps: ["new Alpha", "new Beta", "new Gamma", "choose Alpha", "delete",
                                              "choose Gamma"], name: "Gamma" },
            { tag: "reopened", steps: ["new Greeting", "new Second", "apply", "reopen"], name: "Second" },
            { tag: "after a language change", steps: ["new Greeting", "new Second", "language"], name: "Second" },
            { tag: "chosen by the arrow key, then a new one", steps: ["new Alpha", "new Beta", "up", "new Gamma"],
              name: "Gamma" },
        ]
    }
    function test_theChooserTheSequenceAndTheBindingAgree(data) {
        openTheButtonsWindow()
        const chooser = () => child("macroChooser", panel)
        for (const step of data.steps) {
            const verb = step.split(" ")[0]
            const argument = step.substring(verb.length + 1)
            if (verb === "new") {
                press("newMacroButton")
                typeName(argument)
                pressAlertButton(0)
                compare(alertShown(), null)
                tryCompare(panel, "chosenName", argument)
            } else if (verb === "group") {
                const before = panel.groups.length
                press("addGroupButton")
                tryCompare(panel.groups, "length", before + 1)
            } else if (verb === "choose") {
                pickRow(chooser(), app().listMacroNames.indexOf(argument))
                compare(panel.chosenName, argument)
            } else if (verb === "rename") {
                press("renameMacroButton")
                typeName(argument)
                pressAlertButton(0)
                tryVerify(() => app().listMacroNames.indexOf(argument) >= 0, 3000, "not renamed")
            } else if (verb === "delete") {
                const before = app().listMacroNames.length
                press("deleteMacroButton")
                pressAlertButton(0)
                tryCompare(app().listMacroNames, "length", before - 1)
            } else if (verb === "up") {
                chooser().forceActiveFocus()
                keyClick(Qt.Key_Up)
            } else if (verb === "apply") {
                press("macroApplyButton")
                tryCompare(currentButton(), "macroNameSelected", panel.chosenName)
            } else if (verb === "reopen") {
                openTheButtonsWindow()
            } else if (verb === "language") {
                const language = languageComponent.createObject(testCase)
                language.selectLanguage(LocalizationController.German)
                waitForRendering(panel)
                language.selectLanguage(LocalizationController.English)
                language.destroy()
            } else {
                fail("unknown step " + step)
            }
            waitForRendering(panel)
        }

        const name = data.name
        const macro = app().getMacroController(name)
        verify(macro !== null, "no macro " + name)
        // The chooser names it, on its row of the list.
        compare(chooser().displayText, name, "the chooser")
        compare(chooser().currentIndex, app().listMacroNames.indexOf(name))
        // The sequence shown is its own.
        compare(panel.macroInWork, macro, "the sequence shown")
        compare(panel.groups.length, macro.listMacroGroupControllers.length)
        for (let i = 0; i < panel.groups.length; ++i)
            verify(groupRow(i).visible)
        verify(findChild(panel, "macroGroup" + panel.groups.length) === null)
        // "Apply" binds the button to it, in the store and for the executive.
        press("macroApplyButton")
        tryCompare(currentButton(), "macroNameSelected", name)
        compare(currentButton().mainActionType, DeviceButtonController.RunMacro)
        const bound = objectsIn(lastDocument(), node => node.MacroToRun !== undefined && node.MacroToRun !== "")
        compare(bound.map(node => node.MacroToRun), [name])
        currentButton().resetToDefault(app().selectedAppContext)
        tryCompare(currentButton(), "macroNameSelected", "")
    }

    // --- Step descriptions ----------------------------------------------------------------------------

    function test_stepDescription_data() {
        const M = MacroGroupActionController
        return [
            { tag: "program, backslashes", type: M.MacroAction_RunProgram, path: "C:\\Tools\\calc.exe", text: "Run calc.exe" },
            { tag: "program, slashes", type: M.MacroAction_RunProgram, path: "/usr/bin/gedit", text: "Run gedit" },
            { tag: "program, both", type: M.MacroAction_RunProgram, path: "C:\\a/b\\c.exe", text: "Run c.exe" },
            { tag: "program without folder", type: M.MacroAction_RunProgram, path: "notepad.exe", text: "Run notepad.exe" },
            { tag: "key with two modifiers", type: M.MacroAction_PressKey, key: Qt.Key_A,
              modifiers: [M.ModifierType_Shift, M.ModifierType_Control], text: "Shift + Ctrl + A" },
            { tag: "key with every modifier", type: M.MacroAction_PressKey, key: Qt.Key_F5,
              modifiers: [M.ModifierType_Special, M.ModifierType_Alt, M.ModifierType_Shift, M.ModifierType_Control],
              text: "Shift + Alt + Ctrl + Windows Key + F5" },
            { tag: "key alone", type: M.MacroAction_PressKey, key: Qt.Key_PageUp, text: "Page Up" },
            { tag: "modifiers alone", type: M.MacroAction_PressKey, key: 0, modifiers: [M.ModifierType_Control], text: "Ctrl" },
            { tag: "ready step", type: M.MacroAction_ClickLock, text: "Click Lock" },
            { tag: "ready step with a modifier", type: M.MacroAction_Copy, modifiers: [M.ModifierType_Alt], text: "Alt + Copy" },
        ]
    }
    function test_stepDescription(data) {
        const macro = macroWithGroups(1)
        const group = macro.listMacroGroupControllers[0]
        group.generateNewMacroActionInEdit()
        const step = group.editMacroAction
        step.editActionType = data.type
        for (const modifier of [0, 1, 2, 3])
            step.setEditModifierStatus(modifier, (data.modifiers ?? []).indexOf(modifier) >= 0)
        if (data.path !== undefined)
            step.setRunProgramWithArgs(data.path, "")
        if (data.key !== undefined)
            step.editPressKey = data.key
        compare(panel.describeStep(step), data.text)
    }

    function test_stepTextHelpers() {
        compare(MacroStepText.runProgramText(""), "Run ")
        compare(MacroStepText.runProgramText("C:\\dir\\"), "Run ")
        compare(MacroStepText.composedText([false, false, false, false], ""), "")
        compare(MacroStepText.composedText([false, false, false, true], "X"), "Windows Key + X")
    }
}
