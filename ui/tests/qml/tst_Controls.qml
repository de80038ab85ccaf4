import QtQuick
import QtTest
import PlatformInfo 1.0
import "qrc:/Ui/Widgets"
import "qrc:/Ui/Themes"

// The common controls under real pointer and key events: what each emits and which values it can
// reach, most of all at the ends of its range.
// A TestCase item is invisible, so the controls stand beside it in a visible root.
Item {
    id: root
    width: 700
    height: 500

    // The part of ApplicationController the key field asks for names Strings lacks.
    QtObject {
        id: appController
        function getKeyStrFromQtKeyCode(code) { return "controller:" + code }
    }

    Component {
        id: buttonComponent
        VelmoraButton { x: 10; y: 10; btnText: "Apply" }
    }
    Component {
        id: sliderComponent
        VelmoraSliderBar { x: 10; y: 60; width: 300; updateValFromExternal: 40 }
    }
    Component {
        id: tickSliderComponent
        VelmoraSliderFixedValues { x: 100; y: 150 }
    }
    Component {
        id: batteryComponent
        BatteryStatus { x: 10; y: 10; width: 35; height: 14 }
    }
    Component {
        id: keyFieldComponent
        VelmoraInputFieldKeyInput { x: 10; y: 10; width: 200; height: 24 }
    }
    Component {
        id: radioComponent
        VelmoraRadioButton { width: 20; height: 20 }
    }
    Component {
        id: actionButtonComponent
        VelmoraActionButton { x: 10; y: 10; width: 120; height: 30; text: "Click" }
    }
    Component {
        id: groupComponent
        QtObject { property var current: null }
    }
    Component {
        id: linkComponent
        HyperLinkText { x: 10; y: 10; text: "Contact" }
    }
    Component {
        id: actionComboComponent
        VelmoraActionComboBox { x: 10; y: 10; width: 200; model: ["Copy", "", "Paste", "Undo"] }
    }
    Component {
        id: marqueeComponent
        VelmoraMarqueeText { x: 10; y: 10; pixelSize: 12; maxBoxWidth: 60; text: "Middle Scroll Click and more" }
    }
    Component {
        id: menuComponent
        VelmoraActionMenu { model: ["First", "Second", "Third"] }
    }
    // Holds an object without keeping it: `watched` reads null once the object is gone.
    Component {
        id: watcherComponent
        QtObject { property QtObject watched }
    }
    Component {
        id: listComponent
        Column {
            id: list
            x: 10
            y: 10
            width: 200
            property var moves: []
            Repeater {
                model: 4
                delegate: VelmoraDraggableItem {
                    required property int index
                    objectName: "row" + index
                    itemIndex: index
                    draggedItemParent: list
                    onMoveItemRequested: (from, to) => list.moves.push([from, to])
                    Rectangle { width: 200; height: 40; color: "#dddddd"; border.width: 1 }
                }
            }
        }
    }

    Component {
        id: moverComponent
        Item {
            x: 400
            y: 300
            width: 100
            height: 60
            WindowMouseControl {}
        }
    }

    SignalSpy { id: spy1 }
    SignalSpy { id: spy2 }

    TestCase {
        name: "Controls"
        when: windowShown

        function cleanup() {
            spy1.clear()
            spy2.clear()
            spy1.target = null
            spy2.target = null
            urlRecorder.clear()
        }

        function test_buttonEmitsOnPressUnlessDisabled_data() {
            return [
                { tag: "enabled", disabled: false, signals: 1 },
                { tag: "disabled", disabled: true, signals: 0 },
            ]
        }
        function test_buttonEmitsOnPressUnlessDisabled(data) {
            const button = createTemporaryObject(buttonComponent, root, { disabled: data.disabled })
            spy1.target = button
            spy1.signalName = "pressed"
            spy2.target = button
            spy2.signalName = "entered"
            mouseMove(button, 5, 5)
            mousePress(button, 5, 5)
            // On the press, before any release.
            compare(spy1.count, data.signals)
            compare(spy2.count, data.signals)
            mouseRelease(button, 5, 5)
            compare(spy1.count, data.signals)
            // As wide as its label plus 20, 20 high.
            verify(button.width > 20)
            compare(button.height, 20)
        }

        function test_sliderValueEntry_data() {
            return [
                { tag: "above the range", keys: [Qt.Key_1, Qt.Key_5, Qt.Key_0], value: 100, edits: 1 },
                { tag: "in range", keys: [Qt.Key_7], value: 7, edits: 1 },
                { tag: "zero", keys: [Qt.Key_0], value: 0, edits: 1 },
                { tag: "empty", keys: [Qt.Key_Backspace], value: 40, edits: 0 },
            ]
        }
        function test_sliderValueEntry(data) {
            const slider = createTemporaryObject(sliderComponent, root)
            spy1.target = slider
            spy1.signalName = "finishEdit"
            const valueText = findChild(slider, "valueText")
            const input = findChild(slider, "valueInput")
            mouseClick(valueText)
            verify(input.visible)
            verify(input.activeFocus)
            compare(input.selectedText, "40")
            for (const key of data.keys)
                keyClick(key)
            keyClick(Qt.Key_Return)
            compare(slider.sliderVal, data.value)
            compare(spy1.count, data.edits)
            compare(input.visible, data.edits === 0)
        }

        function test_sliderPressAndDragStayOnTheBar() {
            const slider = createTemporaryObject(sliderComponent, root)
            spy1.target = slider
            spy1.signalName = "finishEdit"
            const bar = findChild(slider, "bar")
            mousePress(bar, bar.width / 2, bar.height / 2)
            compare(slider.sliderVal, 50)
            mouseMove(bar, bar.width + 80, bar.height / 2)
            compare(slider.sliderVal, 100)
            mouseMove(bar, -80, bar.height / 2)
            compare(slider.sliderVal, 0)
            compare(spy1.count, 0)
            mouseRelease(bar, -80, bar.height / 2)
            compare(spy1.count, 1)
            // The model's value still wins when it changes.
            slider.updateValFromExternal = 65
            compare(slider.sliderVal, 65)
        }

        // Every index a drag gives lies in 0 … n − 1, the tick nearest the pointer.
        function test_tickSliderDragStaysOnTheTicks_data() {
            const drift = ["Off", "Slow", "Fast", "Immediate"]
            return [
                { tag: "past the right end", labels: drift, width: 300, to: 420, index: 3 },
                { tag: "past the left end", labels: drift, width: 300, to: -60, index: 0 },
                { tag: "right end of a narrow bar", labels: drift, width: 100, to: 99, index: 3 },
                { tag: "nearest to the second tick", labels: drift, width: 300, to: 20 + 260 / 3 + 30, index: 1 },
                { tag: "one label", labels: ["Only"], width: 300, to: 280, index: 0 },
            ]
        }
        function test_tickSliderDragStaysOnTheTicks(data) {
            const slider = createTemporaryObject(tickSliderComponent, root, { width: data.width, sliderValuesDescription: data.labels })
            spy1.target = slider
            spy1.signalName = "finishEdit"
            const area = findChild(slider, "area")
            const knob = findChild(slider, "knob")
            const y = area.height / 2
            mousePress(area, area.width / 2, y)
            mouseMove(area, data.to, y)
            compare(slider.sliderVal, data.index)
            // While dragging, the knob stays on the bar.
            verify(knob.x + knob.width / 2 >= 0 && knob.x + knob.width / 2 <= data.width)
            mouseRelease(area, data.to, y)
            compare(slider.sliderVal, data.index)
            compare(spy1.count, 1)
            compare(knob.x + knob.width / 2, slider.tickX(data.index, data.labels.length))
        }

        function test_tickSliderWithOneLabelNeverMoves() {
            const slider = createTemporaryObject(tickSliderComponent, root, { width: 300, sliderValuesDescription: ["Only"] })
            const knob = findChild(slider, "knob")
            const area = findChild(slider, "area")
            for (const x of [0, 150, 299]) {
                mousePress(area, x, area.height / 2)
                compare(knob.x + knob.width / 2, 20)
                mouseRelease(area, x, area.height / 2)
                compare(slider.sliderVal, 0)
            }
        }

        // The DPI slider: no dragging, and a click sends the hovered tick, never one past the last.
        function test_tickSliderTooltipClick_data() {
            const levels = ["1", "2", "3", "4", "5"]
            const dpi = ["600", "900", "1200", "1500", "3000"]
            return [
                { tag: "right end of a narrow bar", levels: levels, dpi: dpi, width: 120, x: 119, tick: 4 },
                { tag: "left end", levels: levels, dpi: dpi, width: 300, x: 0, tick: 0 },
                { tag: "middle", levels: levels, dpi: dpi, width: 300, x: 150, tick: 2 },
            ]
        }
        function test_tickSliderTooltipClick(data) {
            const slider = createTemporaryObject(tickSliderComponent, root, {
                width: data.width, sliderValuesDescription: data.levels, sliderToolTipValues: data.dpi,
                disabledInput: true, updateValFromExternal: 1
            })
            spy1.target = slider
            spy1.signalName = "toolTipClick"
            const area = findChild(slider, "area")
            const toolTip = findChild(slider, "toolTip")
            mouseMove(area, data.x, area.height / 2)
            compare(slider.hoveredTick, data.tick)
            compare(toolTip.shownTick, data.tick)
            mouseClick(area, data.x, area.height / 2)
            compare(spy1.count, 1)
            compare(spy1.signalArguments[0][0], data.tick)
            // Input is off: the current tick stays.
            compare(slider.sliderVal, 1)
        }

        function test_batteryColourAndValue_data() {
            return [
                { tag: "20", value: 20, colour: "#910000", shown: 20 },
                { tag: "21", value: 21, colour: "#2dc200", shown: 21 },
                { tag: "100", value: 100, colour: "#2dc200", shown: 100 },
                { tag: "120", value: 120, colour: "#910000", shown: 0 },
                { tag: "-5", value: -5, colour: "#910000", shown: 0 },
            ]
        }
        function test_batteryColourAndValue(data) {
            const battery = createTemporaryObject(batteryComponent, root, { value: data.value, isSelectedDevice: true })
            const fill = findChild(battery, "fill")
            const body = findChild(battery, "body")
            compare(fill.color, Qt.color(data.colour))
            compare(findChild(battery, "number").text, String(data.shown))
            compare(findChild(battery, "number").color, VelmoraThemesManager.productsBarBackgroundColor)
            compare(fill.width, (body.width - 2) * data.shown / 100)
        }

        // WCAG's contrast ratio of two opaque colours.
        function contrast(a, b) {
            const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
            const la = luminance(a), lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }

        // The number of the selected product's battery is drawn over the fill (from 21 % on the
        // fill reaches under its digits) and over the selected product's tile: in both flavours it
        // reads against both. Elsewhere it is white over the product bar.
        function test_batteryNumberReadsOverItsFill_data() {
            return [{ tag: "50", value: 50 }, { tag: "100", value: 100 }]
        }
        function test_batteryNumberReadsOverItsFill(data) {
            const flavour = VelmoraThemesManager.currentThemeIndex
            for (const index of [0, 1]) {
                VelmoraThemesManager.currentThemeIndex = index
                const battery = createTemporaryObject(batteryComponent, root, { value: data.value, isSelectedDevice: true })
                const fill = findChild(battery, "fill")
                const number = findChild(battery, "number")
                verify(number.x < fill.x + fill.width, "the fill reaches under the digits")
                for (const below of [fill.color, VelmoraThemesManager.productsSelectedBarBackgroundColor]) {
                    const ratio = contrast(number.color, below)
                    verify(ratio >= 3, "flavour " + index + ": " + number.color + " on " + below + " is " + ratio.toFixed(2) + ":1")
                }
                battery.isSelectedDevice = false
                compare(number.color, Qt.color("white"))
            }
            VelmoraThemesManager.currentThemeIndex = flavour
        }

        // Every digit of the battery reads at 4.5:1 on what it is drawn on, at every level, on the
        // selected product's tile and on the bar, in both flavours: the copy of the number over the
        // fill against the fill's colour, the copy beyond it against the tile. The two copies lie
        // at one place, each cut at the fill's edge, and the body beyond the fill is solid in the
        // tile's colour (no picture shows through under the digits).
        function test_batteryDigitsReadOnEveryGround_data() {
            const rows = []
            for (const flavour of [0, 1])
                for (const selected of [false, true])
                    for (const value of [0, 5, 20, 21, 45, 50, 55, 80, 100])
                        rows.push({ tag: ["flavour " + flavour, selected ? "selected" : "bar", value + " %"].join(", "),
                                    flavour: flavour, selected: selected, value: value })
            return rows
        }
        function test_batteryDigitsReadOnEveryGround(data) {
            const flavour = VelmoraThemesManager.currentThemeIndex
            VelmoraThemesManager.currentThemeIndex = data.flavour
            const battery = createTemporaryObject(batteryComponent, root, { value: data.value, isSelectedDevice: data.selected })
            const tile = data.selected ? VelmoraThemesManager.productsSelectedBarBackgroundColor
                                       : VelmoraThemesManager.productsBarBackgroundColor
            const body = findChild(battery, "body")
            const fill = findChild(battery, "fill")
            const onFill = findChild(battery, "numberOnFill")
            const beyond = findChild(battery, "number")
            compare(battery.groundColor, tile)
            compare(body.color, tile)
            const ratios = [["on the fill", onFill.color, fill.color], ["beyond the fill", beyond.color, tile]]
            for (const [where, ink, below] of ratios) {
                const ratio = contrast(ink, below)
                verify(ratio >= 4.5, where + ": " + ink + " on " + below + " is " + ratio.toFixed(2) + ":1")
            }
            // One number, cut at the fill's edge.
            compare(onFill.text, String(battery.shownValue))
            compare(beyond.text, onFill.text)
            const a = onFill.mapToItem(body, 0, 0), b = beyond.mapToItem(body, 0, 0)
            compare(a.x, b.x)
            compare(a.y, b.y)
            const edge = fill.x + fill.width
            const onFillClip = findChild(battery, "numberOnFillClip"), beyondClip = findChild(battery, "numberClip")
            verify(onFillClip.clip && beyondClip.clip)
            compare(onFillClip.x + onFillClip.width, edge)
            compare(beyondClip.x, edge)
            compare(beyondClip.x + beyondClip.width, body.width)
            VelmoraThemesManager.currentThemeIndex = flavour
        }

        function test_dragAndDropRequestsTheMove_data() {
            return [
                { tag: "down", row: 0, toY: 80, moves: [[0, 2]] },
                { tag: "up", row: 3, toY: 10, moves: [[3, 0]] },
                { tag: "to the end", row: 1, toY: 125, moves: [[1, 3]] },
                { tag: "own place", row: 1, toY: 45, moves: [] },
            ]
        }
        function test_dragAndDropRequestsTheMove(data) {
            const list = createTemporaryObject(listComponent, root)
            const row = findChild(list, "row" + data.row)
            const fromY = 40 * data.row + 20
            mousePress(list, 100, fromY)
            // The list lays itself out again between pointer moves, as it does on screen.
            for (let step = 1; step <= 10; ++step) {
                mouseMove(list, 100, fromY + (data.toY - fromY) * step / 10)
                waitForItemPolished(list)
            }
            verify(row.dragActive)
            compare(row.height, 0)
            mouseRelease(list, 100, data.toY)
            compare(list.moves, data.moves)
            verify(!row.dragActive)
            compare(row.height, 40)
        }

        function test_keyFieldNamesThePressedKey_data() {
            return [
                { tag: "letter", key: Qt.Key_A, text: "A" },
                { tag: "function key", key: Qt.Key_F5, text: "F5" },
                { tag: "page down", key: Qt.Key_PageDown, text: "Page Down" },
                { tag: "unknown to Strings", key: Qt.Key_Launch0, text: "controller:" + Qt.Key_Launch0 },
            ]
        }
        // The key is taken as it goes down (a key pressed with Control may never come up for the
        // field); its release changes nothing.
        function test_keyFieldNamesThePressedKey(data) {
            const field = createTemporaryObject(keyFieldComponent, root, { placeHolderText: "Press a key" })
            const input = findChild(field, "keyInput")
            mouseClick(field)
            verify(field.focused)
            keyPress(data.key)
            compare(field.currentKey, data.key)
            keyRelease(data.key)
            compare(field.currentKey, data.key)
            compare(input.text, data.text)
            field.resetFocus()
            verify(!field.focused)
            field.currentKey = 0
            compare(input.text, "")
        }

        // A modifier is never the field's key: released alone it is announced (as bits in the
        // toggles' order: Shift 1, Alt 2, Control 4, the Windows key 8), released after a key went
        // with it nothing happens. The filter sees the modifiers held, and its notice stands in
        // for the key until a key is taken or the focus goes.
        function test_keyFieldModifiersFilterAndNotice() {
            const field = createTemporaryObject(keyFieldComponent, root, { placeHolderText: "Press a key" })
            const input = findChild(field, "keyInput")
            const alone = []
            const seen = []
            field.modifiersAlone.connect(modifiers => alone.push(modifiers))
            field.acceptsKey = (key, modifiers) => {
                seen.push([key, modifiers])
                if (key === Qt.Key_B)
                    field.notice = "refused"
                return key !== Qt.Key_B
            }
            mouseClick(field)
            keyClick(Qt.Key_Shift)
            compare(alone, [1])
            compare(field.currentKey, 0)
            keyClick(Qt.Key_A, Qt.ControlModifier) // Ctrl down, A down and up, Ctrl up
            compare(field.currentKey, Qt.Key_A)
            compare(seen, [[Qt.Key_A, 4]])
            compare(alone, [1], "Ctrl went with a key")
            keyClick(Qt.Key_B, Qt.AltModifier)
            compare(field.currentKey, Qt.Key_A)
            compare(alone, [1], "Alt went with a key, though it was refused")
            compare(input.text, "")
            compare(field.notice, "refused")
            keyClick(Qt.Key_C)
            compare(field.notice, "")
            compare(field.currentKey, Qt.Key_C)
            field.notice = "again"
            field.resetFocus()
            compare(field.notice, "")
            compare(input.text, "C")
        }

        function test_radioNeverUnchecksByClick_data() {
            return [
                { tag: "unchecked", checked: false, disabled: false, after: true },
                { tag: "checked", checked: true, disabled: false, after: true },
                { tag: "disabled", checked: false, disabled: true, after: false },
            ]
        }
        function test_radioNeverUnchecksByClick(data) {
            const radio = createTemporaryObject(radioComponent, root, { isChecked: data.checked, disabled: data.disabled })
            mouseClick(radio)
            compare(radio.isChecked, data.after)
            mouseClick(radio)
            compare(radio.isChecked, data.after)
        }

        function test_anExclusiveGroupKeepsOneChecked() {
            const group = createTemporaryObject(groupComponent, root)
            const first = createTemporaryObject(radioComponent, root, { x: 10, y: 10, actionGroup: group })
            const second = createTemporaryObject(radioComponent, root, { x: 50, y: 10, actionGroup: group })
            const toggle = createTemporaryObject(actionButtonComponent, root, { y: 50, isToggle: true, actionGroup: group })
            mouseClick(first)
            mouseClick(second)
            verify(!first.isChecked && second.isChecked)
            mouseClick(toggle)
            verify(toggle.toggleState && !second.isChecked)
            mouseClick(first)
            verify(first.isChecked && !toggle.toggleState)
        }

        function test_actionButtonClick_data() {
            return [
                { tag: "push", props: {}, toggled: false, clicks: 1, pressed: false },
                { tag: "toggle on", props: { isToggle: true }, toggled: true, clicks: 1, pressed: true },
                { tag: "toggle off", props: { isToggle: true, toggleState: true }, toggled: false, clicks: 1, pressed: false },
                { tag: "no untoggle", props: { isToggle: true, toggleState: true, disabledUntoggle: true }, toggled: true, clicks: 1, pressed: true },
                { tag: "disabled", props: { isToggle: true, disabled: true }, toggled: false, clicks: 0, pressed: false },
            ]
        }
        function test_actionButtonClick(data) {
            const button = createTemporaryObject(actionButtonComponent, root, data.props)
            spy1.target = button
            spy1.signalName = "clicked"
            mouseClick(button)
            compare(button.toggleState, data.toggled)
            compare(spy1.count, data.clicks)
            compare(button.pressed, data.pressed)
            compare(button.activeFocus, data.clicks > 0)
        }

        function test_actionComboKeysSkipSeparators() {
            const combo = createTemporaryObject(actionComboComponent, root)
            combo.forceActiveFocus()
            compare(combo.currentIndex, 0)
            keyClick(Qt.Key_Down)
            compare(combo.currentIndex, 2)
            keyClick(Qt.Key_Up)
            compare(combo.currentIndex, 0)
        }

        // A label wider than its box ends in an ellipsis at rest, slides whole while hovered, and a
        // label that fits is shown whole in a box as wide as itself.
        function test_marqueeShowsACutLabelAsCut() {
            const marquee = createTemporaryObject(marqueeComponent, root)
            const label = findChild(marquee, "label")
            compare(marquee.width, 60)
            verify(label.truncated)
            compare(label.x, 0)
            marquee.isHovered = true
            verify(marquee.sliding)
            verify(!label.truncated)
            tryVerify(() => label.x < -5, 3000)
            marquee.text = "Copy"
            verify(!marquee.sliding)
            compare(label.x, 0)
            verify(!label.truncated)
            compare(marquee.width, label.implicitWidth)
        }

        function test_menuReportsTheClickedItem() {
            const menu = createTemporaryObject(menuComponent, root)
            spy1.target = menu
            spy1.signalName = "finishSelection"
            let chosen = -1
            menu.finishSelection.connect(() => chosen = menu.currentIndex)
            menu.popup(10, 10)
            tryCompare(menu, "opened", true)
            compare(menu.count, 3)
            // Its rows are laid out once it is shown.
            tryVerify(() => menu.itemAt(1).mapToItem(root, 0, 0).y > menu.itemAt(0).mapToItem(root, 0, 0).y)
            mouseClick(menu.itemAt(1))
            compare(spy1.count, 1)
            compare(chosen, 1)
        }

        // A menu's items go with the menu, and the items a new model replaces go at once: none
        // waits for the script engine's collector (a window holding menus was rebuilt at every
        // change of the selected device's family, and each left its menus' items behind).
        function test_menuItemsGoWithTheirMenu() {
            const menu = menuComponent.createObject(root)
            const watchers = []
            const watchItems = () => {
                for (let index = 0; index < menu.count; ++index)
                    watchers.push(createTemporaryObject(watcherComponent, root, { watched: menu.itemAt(index) }))
            }
            watchItems()
            menu.model = ["Fourth", "Fifth"]
            compare(menu.count, 2)
            watchItems()
            compare(watchers.length, 5)
            menu.destroy()
            wait(0)
            compare(watchers.filter(watcher => watcher.watched !== null).length, 0)
        }

        function test_linkOpensItsUrl_data() {
            return [
                { tag: "web page", url: "https://www.velmora-labs.example/pages/support", opened: ["https://www.velmora-labs.example/pages/support"] },
                { tag: "mail", url: "mailto:feedback@velmora-labs.example", opened: ["mailto:feedback@velmora-labs.example"] },
                { tag: "empty", url: "", opened: [] },
            ]
        }
        function test_linkOpensItsUrl(data) {
            const link = createTemporaryObject(linkComponent, root, { url: data.url })
            mouseMove(link, 2, 2)
            verify(link.isHover)
            verify(link.font.underline)
            mouseClick(link, 2, 2)
            compare(urlRecorder.urls, data.opened)
        }

        // Without a window-system move (none offscreen) the window follows the pointer.
        function test_windowFollowsThePointerWhilePressed() {
            const mover = createTemporaryObject(moverComponent, root)
            const window = mover.Window.window
            const start = Qt.point(window.x, window.y)
            mousePress(mover, 10, 10)
            verify(mover.children[0].activeFocus)
            mouseMove(mover, 40, 30)
            compare(Qt.point(window.x, window.y), Qt.point(start.x + 30, start.y + 20))
            mouseRelease(mover, 40, 30)
            window.x = start.x
            window.y = start.y
        }

        function test_localPathOfAFileDialogUrl_data() {
            return [
                { tag: "space", url: "file:///home/u/a%20b.bin", path: "/home/u/a b.bin" },
                { tag: "hash sign", url: "file:///home/u/fw%232.bin", path: "/home/u/fw#2.bin" },
                { tag: "non-ASCII escaped", url: "file:///home/u/%C3%A9t%C3%A9.bin", path: "/home/u/\u00e9t\u00e9.bin" },
                { tag: "non-ASCII as is", url: "file:///home/u/\u00e9t\u00e9.bin", path: "/home/u/\u00e9t\u00e9.bin" },
                { tag: "web page", url: "https://www.velmora-labs.example/a.bin", path: "" },
                { tag: "bare path", url: "/home/u/a.bin", path: "" },
                { tag: "empty", url: "", path: "" },
            ]
        }
        function test_localPathOfAFileDialogUrl(data) {
            compare(PlatformInfo.localPathFromUrl(data.url), data.path)
        }

        function test_programFileFilterHasThePlatformSuffix() {
            compare(PlatformInfo.executableNameFilter("Executable file"), "Executable file (*)")
        }
    }
}
