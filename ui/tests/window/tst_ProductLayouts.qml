import QtQuick
import QtQuick.Controls.Basic
import QtTest
import VelmoraUI 1.0
import "qrc:/Ui/Localization"
import "qrc:/Ui/Themes"
import "qrc:/Ui/Widgets/Products/ButtonTexts.js" as ButtonTexts

// The product layouts on the buttons page of the real main window, over the program's controllers.
TestCase {
    id: testCase
    name: "ProductLayouts"
    when: windowShown

    readonly property var mainComponent: Qt.createComponent("qrc:/Ui/main.qml")
    property var window: null
    // How far a test moved the program's clock on; moved back afterwards.
    property int clockMoved: 0

    function child(name, parentItem) {
        const found = findChild(parentItem || window.contentItem, name)
        verify(found !== null, "no " + name)
        return found
    }

    function init() {
        urlRecorder.clear()
        window = mainComponent.createObject(null, { uiReadyDelay: 10, loginWindowDelay: 3600000 })
        verify(window !== null, mainComponent.errorString())
        tryCompare(window, "uiIsReady", true)
        const splash = child("splashScreen")
        mouseDoubleClickSequence(splash, 20, splash.height / 2)
        window.createConfigurationAction(0)
        child("pageView").contentItem.highlightMoveDuration = 0
    }

    function cleanup() {
        if (window.appController.countConnectedDevices > 0)
            reportDevices([])
        programClock.advance(-clockMoved)
        clockMoved = 0
        window.destroy()
        window = null
        wait(0)
    }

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

    // The layout loader of the buttons page (tab 1) or of the application specific page (tab 2).
    function layoutLoader(tab) { return child(tab === 2 ? "applicationLayoutLoader" : "buttonsLayoutLoader") }

    // Selects `model` on the buttons page (or on the page of `tab`) and gives its loaded layout.
    function showLayout(model, tab) {
        const page = tab ?? 1
        window.appController.setSelectedProductByType(model)
        window.appController.selectedTab = page
        const loader = layoutLoader(page)
        tryVerify(() => loader.status === Loader.Ready && loader.item !== null, 2000, "layout of model " + model)
        tryCompare(child("pageView"), "currentIndex", page)
        waitForRendering(loader.item)
        return loader.item
    }

    function buttonWindow() { return child("buttonActionWindowLoader").item }

    // Clicks `item` at (x, y) and gives the controller the button window opened with, or null.
    function clickAndTakeWindow(item, x, y) {
        mouseClick(item, x, y)
        const opened = buttonWindow() !== null && buttonWindow().visible ? buttonWindow().buttonController : null
        window.hideButtonsActionsWindow()
        return opened
    }

    function test_eachButtonOpensItsWindow_data() {
        return [
            { tag: "Ferrando", model: DeviceController.FerrandoLeft, count: 6 },
            { tag: "Vesker", model: DeviceController.DrevanoVesker, count: 7 },
            { tag: "Tarnel3", model: DeviceController.DrevanoTarnel3, count: 9 },
            { tag: "Kelvo3", model: DeviceController.DrevanoKelvo3, count: 7 },
            { tag: "Lyrane", model: DeviceController.DrevanoLyrane, count: 6 },
            { tag: "Kelvo", model: DeviceController.DrevanoKelvo, count: 7 },
            { tag: "Solvane", model: DeviceController.DrevanoSolvane, count: 7 },
            { tag: "Zippel", model: DeviceController.DrevanoZippel, count: 6 },
            { tag: "SkelKelvo", model: DeviceController.SkelvanoKelvo, count: 7 },
            { tag: "QUARNEL", model: DeviceController.QUARNELRight, count: 6 },
            { tag: "Touchpad", model: DeviceController.OstrelTouchpadMouse, count: 4 }
        ]
    }

    // A click on each button area opens the button window with that button's controller.
    function test_eachButtonOpensItsWindow(data) {
        const layout = showLayout(data.model)
        const buttons = window.appController.selectedDeviceController.listButtons
        const rows = layout.buttons.filter(row => row.button >= 0)
        compare(rows.length, data.count)
        for (const row of rows) {
            // Each button on its own: the placeholder pictures of neighbouring buttons overlap.
            for (const other of layout.buttons)
                child("button_" + other.button, layout).visible = other.button === row.button
            const area = child("area", child("button_" + row.button, layout)).item
            verify(area.width > 0 && area.height > 0)
            const opened = clickAndTakeWindow(area, area.width / 2, area.height / 2)
            verify(opened !== null, "button " + row.button + " opened nothing")
            compare(opened, buttons[row.button], "button " + row.button)
            compare(opened.buttonType, row.button)
        }
    }

    // The texts of a layout's shown tips and its reset button, in the layout's coordinates.
    function tipRects(layout) {
        const rects = []
        for (const row of layout.buttons) {
            const buttonRow = child("button_" + row.button, layout)
            for (const name of ["tip", "wheelTip"]) {
                const tip = findChild(buttonRow, name)
                if (tip === null || !tip.visible)
                    continue
                const text = child("tipText", tip)
                const r = text.mapToItem(layout, 0, 0, text.width, text.height)
                rects.push({ name: "button " + row.button + " " + name, x: r.x, y: r.y, width: r.width, height: r.height })
            }
        }
        return rects
    }
    function intersect(a, b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height
    }
    function where(r) { return r.name + " (" + [r.x, r.y, r.width, r.height].map(v => Math.round(v)).join(", ") + ")" }
    function tipOverlaps(layout) {
        const rects = tipRects(layout)
        const reset = child("resetToDefaultButton", layout)
        const resetRect = reset.mapToItem(layout, 0, 0, reset.width, reset.height)
        const found = []
        for (let i = 0; i < rects.length; ++i) {
            for (let j = i + 1; j < rects.length; ++j) {
                if (intersect(rects[i], rects[j]))
                    found.push(where(rects[i]) + " / " + where(rects[j]))
            }
            if (intersect(rects[i], resetRect))
                found.push(rects[i].name + " / reset button")
        }
        return found
    }

    // No two tips of a layout overlap, nor a tip and the reset button, at the window's default and
    // smallest sizes.
    function test_tipsDoNotOverlap_data() {
        const rows = []
        // The smallest: what the window allows (0 here).
        for (const size of [{ name: "default", width: 1200, height: 700 }, { name: "smallest", width: 0, height: 0 }]) {
            for (const layout of test_eachButtonOpensItsWindow_data())
                rows.push({ tag: layout.tag + " " + size.name, model: layout.model, width: size.width, height: size.height })
        }
        return rows
    }
    function test_tipsDoNotOverlap(data) {
        window.width = data.width || window.minimumWidth
        window.height = data.height || window.minimumHeight
        const layout = showLayout(data.model)
        // The tips are spread on a later turn of the event loop than the layout's.
        for (let turn = 0; turn < 40 && tipOverlaps(layout).length > 0; ++turn)
            wait(50)
        compare(tipOverlaps(layout), [])
        // Every tip still stands inside the layout.
        for (const rect of tipRects(layout)) {
            verify(rect.x >= 0 && rect.x + rect.width <= layout.width + 1, rect.name + " across a side")
            verify(rect.y >= 0 && rect.y + rect.height <= layout.height + 1, rect.name + " above or below")
        }
        // Every stick runs through the middles of the window's pixels: a line between two rows or
        // columns is drawn over both of them, blurred, by the software renderer and on one of them
        // by the GPU.
        compare(sticksOffPixels(layout), [])
    }
    function sticksOffPixels(layout) {
        const found = []
        const offCentre = v => Math.abs(v - Math.floor(v) - 0.5) > 0.01
        for (const row of layout.buttons) {
            const buttonRow = child("button_" + row.button, layout)
            const sticks = [findChild(buttonRow, "wheelStick"), findChild(buttonRow, "hangingStick")]
            for (const name of ["tip", "wheelTip"]) {
                const tip = findChild(buttonRow, name)
                if (tip !== null && tip.visible)
                    sticks.push(child("stick", tip))
            }
            for (const stick of sticks) {
                if (stick === null || !stick.visible)
                    continue
                for (const centre of stick.centres) {
                    const p = stick.mapToItem(null, centre.x, centre.y)
                    if (offCentre(p.x) || offCentre(p.y))
                        found.push("button " + row.button + " " + stick.objectName + " at " + p.x + ", " + p.y)
                }
            }
        }
        return found
    }

    // A hovered button shows its overlay and "Click to edit" over the product's picture.
    function test_hoveredButtonShowsOverThePicture() {
        const layout = showLayout(DeviceController.DrevanoVesker)
        const row = child("button_" + DeviceButtonController.MouseButton_1, layout)
        const area = child("area", row).item
        mouseMove(area, area.width / 2, area.height / 2)
        tryCompare(child("tip", row), "selected", true)
        compare(child("overlay", row).opacity, 1)
        // The buttons, their overlays included, lie above the product's pictures.
        verify(child("buttonsLayer", layout).z > child("buttonsPicture", layout).z)
        verify(child("buttonsLayer", layout).z > child("barPicture", layout).z)
        const editText = child("clickToEdit", row)
        verify(editText.visible)
    }

    // The scroll wheel's tip opens the wheel's window from its own text.
    function test_wheelTipOpensTheWheel() {
        const layout = showLayout(DeviceController.DrevanoVesker)
        const tip = child("wheelTip", child("button_" + DeviceButtonController.MouseButton_3, layout))
        verify(tip.visible)
        const text = child("tipTextArea", tip)
        const opened = clickAndTakeWindow(text, text.width / 2, text.height / 2)
        verify(opened !== null)
        compare(opened.buttonType, DeviceButtonController.MouseButton_ScrollWheel)
    }

    // A list shorter than a button's index: its tip stays empty and its click opens nothing.
    function test_aShortButtonListLeavesTheButtonEmpty() {
        const layout = showLayout(DeviceController.DrevanoVesker)
        const buttons = window.appController.selectedDeviceController.listButtons
        const shortList = []
        for (let i = 0; i < DeviceButtonController.MouseButton_Drevabar; ++i)
            shortList.push(buttons[i])
        layout.deviceController = { listButtons: shortList }
        const row = child("button_" + DeviceButtonController.MouseButton_Drevabar, layout)
        const tip = child("tip", row)
        compare(tip.buttonController, null)
        compare(tip.buttonNameTxt, "")
        compare(tip.buttonExplanation, "")
        const area = child("area", row).item
        compare(clickAndTakeWindow(area, area.width / 2, area.height / 2), null)
        // A button inside the list still works.
        const left = child("area", child("button_" + DeviceButtonController.MouseButton_1, layout)).item
        compare(clickAndTakeWindow(left, left.width / 2, left.height / 2), buttons[DeviceButtonController.MouseButton_1])
    }

    // While a pop-up covers the window, hovering a button neither shows its overlay nor selects its tip.
    function test_aPopUpDisablesTheButtons() {
        const layout = showLayout(DeviceController.DrevanoVesker)
        const row = child("button_" + DeviceButtonController.MouseButton_1, layout)
        const area = child("area", row)
        mouseMove(area.item, area.item.width / 2, area.item.height / 2)
        tryCompare(child("tip", row), "selected", true)
        compare(child("overlay", row).opacity, 1)
        window.openSettingsWindow()
        verify(window.isMenuOpenedOverImpl)
        compare(area.visible, false)
        compare(child("tip", row).selected, false)
        compare(child("overlay", row).opacity, 0)
        mouseMove(area.item, area.item.width / 2 + 1, area.item.height / 2 + 1)
        compare(child("tip", row).selected, false)
        window.hideSettingsWindow()
    }

    // The tip's second line of a custom key action, by its repetition.
    function test_tipTexts_data() {
        return [
            { tag: "5 per second", repeat: DeviceButtonController.Repeat5TimesPerSec, text: "Shift + Ctrl + A (Repeat)" },
            { tag: "once only", repeat: DeviceButtonController.OnceOnly, text: "Shift + Ctrl + A" },
            { tag: "with the click", repeat: DeviceButtonController.SyncWithClick, text: "Shift + Ctrl + A" }
        ]
    }
    function test_tipTexts(data) {
        const layout = showLayout(DeviceController.DrevanoVesker)
        const button = window.appController.selectedDeviceController.listButtons[DeviceButtonController.MouseButton_4]
        button.prepareForButtonEdit()
        button.editActionType = DeviceButtonController.PressKey
        button.editPressKey = Qt.Key_A
        button.resetEditModifiersStatus()
        button.setEditModifierStatus(DeviceButtonController.ModifierType_Special, false)
        button.setEditModifierStatus(DeviceButtonController.ModifierType_Shift, true)
        button.setEditModifierStatus(DeviceButtonController.ModifierType_Control, true)
        button.setRepeatType(data.repeat)
        button.applyEditSettings()
        compare(button.isCustomAction, true)
        const tip = child("tip", child("button_" + DeviceButtonController.MouseButton_4, layout))
        tip.refreshExplanation()
        compare(tip.buttonExplanation, data.text)
        compare(tip.buttonNameTxt, Strings.textAt(Strings.allActionsLabels, DeviceButtonController.CustomAction))
        button.resetToDefault("")
    }

    // A custom action's texts on a key's row and tooltip and on a tip: the modifiers and the key
    // or the click joined by " + ", with no blank at either end, or "Run " and the program's name.
    function test_customActionTexts_data() {
        const B = DeviceButtonController
        const keyboard = { model: DeviceController.TobrennaKeyboardFullLayout, button: B.Keyboard_F1 }
        const mouse = { model: DeviceController.DrevanoVesker, button: B.MouseButton_4 }
        return [
            { tag: "key with Alt, key row", on: keyboard, action: B.PressKeyKbd, key: Qt.Key_F20, modifiers: [B.ModifierType_Alt],
              text: b => ButtonTexts.keyActionText(b, "Default"), expected: "Press Key (Alt + F20)" },
            { tag: "key alone, tooltip", on: keyboard, action: B.PressKeyKbd, key: Qt.Key_F20,
              text: b => ButtonTexts.keyToolTip(b, "Default"), expected: "F20" },
            { tag: "modifiers alone, key row", on: keyboard, action: B.PressKeyKbd, key: 0, modifiers: [B.ModifierType_Control],
              text: b => ButtonTexts.keyActionText(b, "Default"), expected: "Press Key (Ctrl)" },
            { tag: "click with Shift, tip", on: mouse, action: B.SecondaryClick, modifiers: [B.ModifierType_Shift],
              text: b => ButtonTexts.tipExplanation(b), expected: "Shift + Right Click" },
            { tag: "every modifier, tip", on: mouse, action: B.PressKey, key: Qt.Key_Home,
              modifiers: [B.ModifierType_Special, B.ModifierType_Control, B.ModifierType_Alt, B.ModifierType_Shift],
              text: b => ButtonTexts.tipExplanation(b), expected: "Shift + Alt + Ctrl + Windows Key + Home" },
            { tag: "program, key row", on: keyboard, action: B.RunProgramKbd, path: "/usr/bin/gedit",
              text: b => ButtonTexts.keyActionText(b, "Default"),
              expected: Strings.textAt(Strings.keyboardButtonsPrimaryActionsWithCustomActionsLabels, B.RunProgramKbd) + " (Run gedit)" },
            { tag: "program without a folder, tip", on: mouse, action: B.RunProgram, path: "calc",
              text: b => ButtonTexts.tipExplanation(b), expected: "Run calc" }
        ]
    }
    function test_customActionTexts(data) {
        window.appController.setSelectedProductByType(data.on.model)
        const button = window.appController.selectedDeviceController.listButtons[data.on.button]
        button.prepareForButtonEdit()
        button.editActionType = data.action
        button.resetEditModifiersStatus()
        if (data.path !== undefined) {
            button.setRunProgramWithArgs(data.path, "")
        } else {
            if (data.key !== undefined)
                button.editPressKey = data.key
            for (const modifier of [0, 1, 2, 3])
                button.setEditModifierStatus(modifier, (data.modifiers ?? []).indexOf(modifier) >= 0)
            button.setRepeatType(DeviceButtonController.OnceOnly)
        }
        button.applyEditSettings("")
        const stored = window.appController.selectedDeviceController.listButtons[data.on.button]
        compare(data.text(stored), data.expected)
        stored.resetToDefault("")
    }

    function test_tipNamesTheButtonOrItsMacro() {
        let layout = showLayout(DeviceController.QUARNELRight)
        const handheld = child("tip", child("button_" + DeviceButtonController.MouseButton_4, layout))
        compare(handheld.buttonExplanation,
                Strings.textAt(Strings.deviceButtonsHandheldNames, DeviceButtonController.MouseButton_4))
        layout = showLayout(DeviceController.DrevanoVesker)
        const plain = child("tip", child("button_" + DeviceButtonController.MouseButton_4, layout))
        compare(plain.buttonExplanation, Strings.textAt(Strings.deviceButtonsNames, DeviceButtonController.MouseButton_4))
    }

    // The vertical mouse reacts only on the opaque shape of a button's picture, at any window size.
    function test_verticalMouseHitsOnlyTheOpaqueShape_data() {
        return [{ tag: "small", width: 1000, height: 640 }, { tag: "large", width: 1500, height: 900 }]
    }
    function test_verticalMouseHitsOnlyTheOpaqueShape(data) {
        window.width = data.width
        window.height = data.height
        const layout = showLayout(DeviceController.FerrandoLeft)
        const area = child("area", child("button_" + DeviceButtonController.MouseButton_1, layout)).item
        verify(area.maskSource.toString().endsWith("button1.svg"))
        // The area keeps its picture's size; the layout scales it.
        compare(area.width, 150)
        compare(area.height, 170)
        compare(clickAndTakeWindow(area, 1, 1), null)
        const opened = clickAndTakeWindow(area, area.width / 2, area.height / 2)
        verify(opened !== null)
        compare(opened.buttonType, DeviceButtonController.MouseButton_1)
    }

    // The Mid list skips Keyboard_Custom1: its row "1" is the calculator key; the Full list's is Custom1.
    function test_keyboardRowsEditTheirKeys_data() {
        return [
            { tag: "Mid", model: DeviceController.TobrennaKeyboardMidLayout, rows: 17, key: DeviceButtonController.Keyboard_Calc },
            { tag: "Full", model: DeviceController.TobrennaKeyboardFullLayout, rows: 18, key: DeviceButtonController.Keyboard_Custom1 }
        ]
    }
    function test_keyboardRowsEditTheirKeys(data) {
        const layout = showLayout(data.model)
        const list = child("keyList", layout)
        compare(list.count, data.rows)
        list.positionViewAtIndex(12, ListView.Contain)
        const row = child("row_12", layout)
        compare(row.caption, "1")
        const opened = clickAndTakeWindow(row, row.width / 2, row.height / 2)
        verify(opened !== null)
        compare(opened.buttonType, data.key)
        // The key's overlay opens the same key and marks its row.
        const key = child("key_" + data.key, layout)
        mouseMove(key, key.width / 2, key.height / 2)
        tryCompare(key, "selected", true)
        compare(clickAndTakeWindow(key, key.width / 2, key.height / 2), opened)
    }

    // At the smallest window the key list starts right under the drawn keyboard, reaches down
    // beside the reset button and says with its scroll bar that more keys follow; the bar lies
    // beside the rows, not on their "Edit".
    function test_keyListUsesTheRoomOfTheSmallestWindow() {
        window.width = window.minimumWidth
        window.height = window.minimumHeight
        const layout = showLayout(DeviceController.TobrennaKeyboardFullLayout)
        const picture = child("keyboardPicture", layout)
        const list = child("keyList", layout)
        tryVerify(() => picture.paintedWidth > 0)
        const drawnBottom = picture.y + (picture.height + picture.paintedHeight) / 2
        verify(list.y - drawnBottom <= 6, "the list starts " + (list.y - drawnBottom) + " under the picture")
        verify(list.height >= 2 * 35, "the list is " + list.height + " high")
        verify(list.x + list.width <= layout.width + 1, "the list passes the layout's edge")
        const bar = child("keyListScrollBar", layout)
        compare(bar.policy, ScrollBar.AlwaysOn)
        const row = child("row_0", layout)
        verify(row.width <= bar.x)
        // The hovered row's "Click to Edit" fits its column.
        mouseMove(row, row.width / 2, row.height / 2)
        tryVerify(() => row.hovered)
        const edit = child("editText", row)
        compare(edit.text, Strings.clickToEditText)
        verify(edit.contentWidth <= edit.width, edit.contentWidth + " in " + edit.width)
    }

    // --- One size for a layout's tip names; the keyboards' keys on their picture --------------

    // The names of a layout's tips are all written in one size, the wrapped ones' lines too, at
    // the window's default and smallest sizes.
    function test_tipNamesShareOneSize_data() { return test_tipsDoNotOverlap_data() }
    function test_tipNamesShareOneSize(data) {
        window.width = data.width || window.minimumWidth
        window.height = data.height || window.minimumHeight
        const layout = showLayout(data.model)
        const sizes = () => {
            const found = {}
            for (const row of layout.buttons) {
                for (const name of ["tip", "wheelTip"]) {
                    const tip = findChild(child("button_" + row.button, layout), name)
                    if (tip !== null && tip.visible) {
                        const text = child("tipName", tip)
                        found[text.text + " (" + text.lineCount + " lines)"] = text.fontInfo.pixelSize
                    }
                }
            }
            return found
        }
        tryVerify(() => new Set(Object.values(sizes())).size === 1, 2000, JSON.stringify(sizes()))
        verify(Object.keys(sizes()).length >= 4, JSON.stringify(sizes()))
    }

    // Every key's overlay lies on the drawn keyboard: the picture under each of its corners (just
    // outside it) is the keyboard's, not the page's, at the window's default and smallest sizes.
    function test_keysLieOnTheKeyboard_data() {
        const rows = []
        for (const size of [{ name: "default", width: 1200, height: 700 }, { name: "smallest", width: 0, height: 0 }])
            for (const keyboard of test_keyboardRowsEditTheirKeys_data())
                rows.push({ tag: keyboard.tag + " " + size.name, model: keyboard.model, width: size.width, height: size.height })
        return rows
    }
    function test_keysLieOnTheKeyboard(data) {
        window.width = data.width || window.minimumWidth
        window.height = data.height || window.minimumHeight
        const layout = showLayout(data.model)
        const picture = child("keyboardPicture", layout)
        tryVerify(() => picture.paintedWidth > 0)
        const keys = layout.rowKeys.map(key => child("key_" + (DeviceButtonController.Keyboard_F1 + key), layout))
        for (const key of keys)
            key.visible = false
        waitForRendering(picture)
        // The whole window (a grab of an item takes its place in its parent for the window's).
        const image = grabImage(window.contentItem)
        const page = VelmoraThemesManager.mainBackgroundColor
        const outside = []
        for (const key of keys) {
            const r = key.mapToItem(null, 0, 0, key.width, key.height)
            for (const [x, y] of [[r.x - 1, r.y - 1], [r.x + r.width + 1, r.y - 1], [r.x - 1, r.y + r.height + 1],
                                  [r.x + r.width + 1, r.y + r.height + 1]]) {
                if (Qt.colorEqual(image.pixel(Math.floor(x), Math.floor(y)), page)) {
                    outside.push(key.objectName + " at " + Math.round(x) + ", " + Math.round(y))
                    break
                }
            }
        }
        for (const key of keys)
            key.visible = true
        compare(outside, [])
    }

    // --- Under a resting pointer -----------------------------------------------------------------

    // The pointer areas of `layout`, each { name, item }: each button's area and its tips' texts;
    // on a keyboard, each key and the key list's first rows.
    function pointerAreas(layout) {
        const areas = []
        if (layout.rowKeys !== undefined) {
            for (const key of layout.rowKeys) {
                const keyItem = child("key_" + (DeviceButtonController.Keyboard_F1 + key), layout)
                areas.push({ name: "key " + key, item: child("keyArea", keyItem) })
            }
            for (const row of [0, 1, 2])
                areas.push({ name: "row " + row, item: child("rowArea", child("row_" + row, layout)) })
            return areas
        }
        for (const row of layout.buttons) {
            const buttonRow = child("button_" + row.button, layout)
            areas.push({ name: "button " + row.button, item: child("area", buttonRow).item })
            for (const name of ["tip", "wheelTip"]) {
                const tip = findChild(buttonRow, name)
                if (tip !== null && tip.visible)
                    areas.push({ name: "button " + row.button + " " + name + " text", item: child("tipTextArea", tip) })
            }
        }
        return areas
    }
    // Where the pointer rests in turn on `layout`: the middle of each of its pointer areas.
    function restingPoints(layout) {
        return pointerAreas(layout).filter(area => area.item.width > 0 && area.item.height > 0).map(area => {
            const p = area.item.mapToItem(layout, area.item.width / 2, area.item.height / 2)
            return { name: area.name, x: p.x, y: p.y }
        })
    }
    // The pointer areas of `layout` that take themselves for hovered, and whether the pointer (at
    // `at`, in the layout's coordinates) is really over each.
    function hoveredAreas(layout, at) {
        return pointerAreas(layout).filter(area => area.item.containsMouse).map(area => ({
            name: area.name,
            underThePointer: area.item.visible && area.item.contains(area.item.mapFromItem(layout, at.x, at.y))
        }))
    }

    // What `layout` shows as hovered: a tip in its hover colours, a button's overlay or its "Click
    // to edit", a key in its selected picture, a key row framed with "Click to Edit".
    function highlighted(layout) {
        const found = []
        if (layout.rowKeys !== undefined) {
            for (const key of layout.rowKeys) {
                if (child("key_" + (DeviceButtonController.Keyboard_F1 + key), layout).selected)
                    found.push("key " + key)
            }
            for (const row of [0, 1, 2]) {
                if (child("row_" + row, layout).hovered)
                    found.push("row " + row)
            }
            return found
        }
        for (const row of layout.buttons) {
            const buttonRow = child("button_" + row.button, layout)
            for (const name of ["tip", "wheelTip"]) {
                const tip = findChild(buttonRow, name)
                if (tip !== null && tip.visible && tip.selected)
                    found.push("button " + row.button + " " + name)
            }
            if (child("overlay", buttonRow).opacity > 0)
                found.push("button " + row.button + " overlay")
            if (child("clickToEdit", buttonRow).visible)
                found.push("button " + row.button + " Click to edit")
        }
        return found
    }

    // The pointer rests on each button of the shown product in turn while the scene under it
    // changes: a device that connects selects its product, whose layout appears under the pointer,
    // or a pop-up window opens over the layout and closes again. A button then shows as hovered
    // only where the pointer really is on it, and once the pointer has left the layout nothing
    // stays highlighted. On the application specific page no program is chosen, so the shade over
    // the layout takes the pointer. The pointer moves as the desktop moves it, so that the program
    // knows where it rests.
    function test_onlyTheButtonUnderThePointerIsHighlighted_data() {
        const D = DeviceController
        return [
            { tag: "a VESKER's page, a Kelvo connects", model: D.DrevanoVesker, connects: D.DrevanoKelvo },
            { tag: "the touchpad's page, a vertical mouse connects", model: D.OstrelTouchpadMouse, connects: D.FerrandoRight },
            { tag: "a VESKER's shaded application page, a QUARNEL connects", model: D.DrevanoVesker, connects: D.QUARNELRight,
              tab: 2 },
            { tag: "a QUARNEL's page, a pop-up over its overlapping buttons", model: D.QUARNELRight },
            { tag: "a Kelvo's shaded application page, a pop-up", model: D.DrevanoKelvo, tab: 2 },
            { tag: "a keyboard's shaded application page, a pop-up", model: D.TobrennaKeyboardFullLayout, tab: 2 }
        ]
    }
    function test_onlyTheButtonUnderThePointerIsHighlighted(data) {
        const tab = data.tab ?? 1
        if (data.connects !== undefined) {
            // Long after the start, when a device that connects selects its product.
            clockMoved = 60
            programClock.advance(clockMoved)
        }
        const controllers = window.appController.listDeviceControllers
        let connectingType = -1
        for (let index = 0; index < controllers.length; ++index) {
            if (controllers[index] && controllers[index].modelType === data.connects)
                connectingType = controllers[index].productType
        }
        const loader = layoutLoader(tab)
        let layout = showLayout(data.model, tab)
        const points = restingPoints(layout)
        verify(points.length >= 4, JSON.stringify(points))
        let devices = 0
        for (const point of points) {
            if (window.appController.selectedProductModel !== data.model)
                layout = showLayout(data.model, tab)
            if (tab === 2)
                verify(child("noProgramShade").visible)
            pointer.move(layout, point.x, point.y)
            const at = layout.mapToItem(null, point.x, point.y)
            if (data.connects !== undefined) {
                // Each time another device (a new id): it is new, and selects its product.
                const shown = layout
                reportDevices([{ type: connectingType, model: data.connects, uuid: "30" + devices++ }])
                tryVerify(() => loader.item !== null && loader.item !== shown && loader.status === Loader.Ready, 3000,
                          "the connected product's layout")
                layout = loader.item
                compare(window.appController.selectedProductModel, data.connects)
            } else {
                window.openSettingsWindow()
                verify(window.isMenuOpenedOverImpl)
                window.hideSettingsWindow()
            }
            const resting = layout.mapFromItem(null, at.x, at.y)
            tryVerify(() => hoveredAreas(layout, resting).every(area => area.underThePointer), 2000,
                      "resting on " + point.name + ": " + JSON.stringify(hoveredAreas(layout, resting)))
            // Away, above the layout.
            pointer.move(layout, layout.width / 2, -10)
            compare(highlighted(layout), [], "after resting on " + point.name)
        }
    }
}
