import QtQuick
import QtQuick.Window
import QtTest
import VelmoraUI 1.0
import "WindowChecks.js" as Checks

// The real main window at the smallest size it allows, over the program's controllers, for every
// product a user can choose: on every page no text is drawn under 11 pixels, cut short, or cut by
// the window's edge or a page's; no button is cut and no scroll bar lies on a control; no tip
// touches another tip or the product's pictures, hovered buttons included; and the key list reads
// the same for every row.
TestCase {
    id: testCase
    name: "SmallestWindow"
    when: windowShown

    readonly property var mainComponent: Qt.createComponent("qrc:/Ui/main.qml")
    property var window: null
    readonly property int smallestText: 11
    // The window's size as made, before a test sizes it.
    property size madeSize

    function child(name, parentItem) {
        const found = findChild(parentItem || window.contentItem, name)
        verify(found !== null, "no " + name)
        return found
    }

    SignalSpy {
        id: devicesSpy
        signalName: "connectedDevicesUpdated"
    }

    function init() {
        window = mainComponent.createObject(null, { uiReadyDelay: 10, loginWindowDelay: 3600000 })
        verify(window !== null, mainComponent.errorString())
        madeSize = Qt.size(window.width, window.height)
        tryCompare(window, "uiIsReady", true)
        const splash = child("splashScreen")
        mouseDoubleClickSequence(splash, 20, splash.height / 2)
        window.createConfigurationAction(0)
        child("pageView").contentItem.highlightMoveDuration = 0
        window.width = window.minimumWidth
        window.height = window.minimumHeight
    }

    function cleanup() {
        executive.report([])
        window.destroy()
        window = null
        wait(0)
    }

    // A screen whose share (700 / 1080 of its height) would give a smaller window gets the
    // smallest window instead (the test's screen is smaller than 1366 × 768).
    function test_aSmallScreenGetsTheSmallestWindow() {
        verify(Screen.height * 700 / 1080 < window.minimumHeight, "screen " + Screen.width + " × " + Screen.height)
        compare(madeSize.width, window.minimumWidth)
        compare(madeSize.height, window.minimumHeight)
    }

    // Every product the product bar lets a user choose; the mice connected with a DPI level, so
    // that their motion page shows its DPI row.
    function test_everyPageReads_data() {
        const mouse = (tag, type, model) => ({ tag: tag, model: model, device: { type: type, model: model, uuid: "m", dpi: 2 } })
        return [
            mouse("Ferrando", DeviceController.DeviceTypeUI_Ferrando, DeviceController.FerrandoLeft),
            mouse("Vesker", DeviceController.DeviceTypeUI_Drevano, DeviceController.DrevanoVesker),
            mouse("Tarnel3", DeviceController.DeviceTypeUI_Drevano, DeviceController.DrevanoTarnel3),
            mouse("Kelvo3", DeviceController.DeviceTypeUI_Drevano, DeviceController.DrevanoKelvo3),
            mouse("Lyrane", DeviceController.DeviceTypeUI_Drevano, DeviceController.DrevanoLyrane),
            mouse("Kelvo", DeviceController.DeviceTypeUI_Drevano, DeviceController.DrevanoKelvo),
            mouse("Solvane", DeviceController.DeviceTypeUI_Drevano, DeviceController.DrevanoSolvane),
            mouse("Zippel", DeviceController.DeviceTypeUI_Drevano, DeviceController.DrevanoZippel),
            mouse("SkelKelvo", DeviceController.DeviceTypeUI_Drevano, DeviceController.SkelvanoKelvo),
            mouse("QUARNEL", DeviceController.DeviceTypeUI_QUARNEL, DeviceController.QUARNELRight),
            { tag: "Mid keyboard", model: DeviceController.TobrennaKeyboardMidLayout, device: null },
            { tag: "Full keyboard", model: DeviceController.TobrennaKeyboardFullLayout, device: null },
            { tag: "Touchpad", model: DeviceController.OstrelTouchpadMouse, device: null }
        ]
    }

    // The faults under `root` (the whole window unless given), waited for: the tips are spread
    // on a later turn of the event loop than the one that laid the page out.
    function faultsOf(layout, root) {
        const check = () => {
            let faults = Checks.textFaults(root || window.contentItem, window.width, window.height, smallestText)
            if (!root)
                faults = faults.concat(Checks.controlFaults(window.contentItem, window.width, window.height))
            if (layout && layout.buttons !== undefined)
                faults = faults.concat(Checks.tipFaults(layout, (item, name) => findChild(item, name)))
            return faults
        }
        for (let turn = 0; turn < 20 && check().length > 0; ++turn)
            wait(50)
        return check()
    }

    function showTab(tab) {
        window.appController.selectedTab = tab
        tryCompare(child("pageView"), "currentIndex", tab)
        waitForRendering(child("pageView"))
    }

    function test_everyPageReads(data) {
        if (data.device) {
            devicesSpy.target = window.appController
            devicesSpy.clear()
            executive.report([data.device])
            devicesSpy.wait(5000)
        }
        window.appController.setSelectedProductByType(data.model)
        for (let tab = 0; tab < 5; ++tab) {
            showTab(tab)
            if (tab === 0 && data.device)
                tryCompare(child("dpiRow"), "visible", true)
            const loader = tab === 1 ? child("buttonsLayoutLoader") : tab === 2 ? child("applicationLayoutLoader") : null
            if (loader)
                tryVerify(() => loader.status === Loader.Ready && loader.item !== null)
            const layout = loader ? loader.item : null
            compare(faultsOf(layout), [], "tab " + tab)
        }
    }

    // Each product of the product bar under the pointer, its name shown over it; with two mice of
    // one model connected, the column of their numbered pictures beside the bar.
    function test_productBarReads() {
        devicesSpy.target = window.appController
        devicesSpy.clear()
        const vesker = uuid => ({ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker, uuid: uuid })
        executive.report([vesker("a"), vesker("b")])
        devicesSpy.wait(5000)
        const list = child("productList")
        const controllers = window.appController.listDeviceControllers
        for (let index = 0; index < controllers.length; ++index) {
            list.positionViewAtIndex(index, ListView.Contain)
            const entry = list.itemAtIndex(index)
            verify(entry !== null)
            mouseMove(entry, entry.width / 2, entry.height / 2)
            tryVerify(() => entry.pointerOver, 3000, "product " + index)
            compare(faultsOf(null, child("productsBar")), [], "product " + index)
            if (controllers[index].modelType === DeviceController.DrevanoVesker) {
                const column = child("connectedDevicesColumn")
                tryCompare(column, "visible", true)
                compare(faultsOf(null, column), [], "the connected mice")
            }
        }
    }

    // Every button under the pointer: its "Click to edit" is readable or left out, and its tips
    // still meet nothing.
    function test_hoveredButtonsRead_data() {
        return test_everyPageReads_data().filter(row => row.model !== DeviceController.TobrennaKeyboardMidLayout
                                                        && row.model !== DeviceController.TobrennaKeyboardFullLayout)
    }
    function test_hoveredButtonsRead(data) {
        window.appController.setSelectedProductByType(data.model)
        showTab(1)
        const loader = child("buttonsLayoutLoader")
        tryVerify(() => loader.status === Loader.Ready && loader.item !== null)
        const layout = loader.item
        // One button's area at a time: the placeholder pictures of neighbouring buttons overlap.
        const areas = layout.buttons.map(row => child("area", child("button_" + row.button, layout)))
        for (const row of layout.buttons) {
            for (const other of areas)
                other.visible = other === areas[layout.buttons.indexOf(row)]
            const area = child("area", child("button_" + row.button, layout)).item
            mouseMove(area, area.width / 2, area.height / 2)
            if (row.button >= 0)
                tryCompare(child("tip", child("button_" + row.button, layout)), "selected", true)
            compare(faultsOf(layout, layout), [], "button " + row.button)
        }
    }

    // The "Browse" file dialog of a button's custom panel and of the program configuration window,
    // over the test data folder: inside the window, every text and button readable and whole.
    function test_fileDialogReads_data() {
        return [
            { tag: "custom panel", open: () => {
                window.appController.setSelectedProductByType(DeviceController.FerrandoLeft)
                const loader = child("buttonActionWindowLoader")
                tryVerify(() => loader.item !== null)
                const button = window.appController.selectedDeviceController.listButtons[DeviceButtonController.MouseButton_4]
                button.prepareForButtonEdit()
                window.showButtonsActionsWindow(button)
                loader.item.chooseRow(DeviceButtonController.CustomAction)
                const panel = child("customActionPanel", loader.item)
                panel.chooseType("program")
                return panel.programFileDialog
            } },
            { tag: "program configuration", open: () => {
                window.showAddNewAppConfigurationContextWindow()
                return child("programConfigFileDialog", child("applicationContextWindow"))
            } }
        ]
    }
    function test_fileDialogReads(data) {
        const dialog = data.open()
        dialog.currentFolder = Qt.resolvedUrl("../data")
        dialog.open()
        tryCompare(dialog, "opened", true)
        const list = child("fileDialogListView", dialog.contentItem)
        tryVerify(() => list.count > 3)
        waitForRendering(list)
        compare(Checks.outside(child("panel", dialog.contentItem), window.contentItem, 10), "")
        compare(Checks.textFaults(dialog.contentItem, window.width, window.height, smallestText)
                .concat(Checks.controlFaults(dialog.contentItem, window.width, window.height)), [])
        dialog.reject()
        window.hideButtonsActionsWindow()
        window.hideAddNewAppConfigurationContextWindow()
    }

    // Each key's row of the key list, shown in turn and under the pointer, and each key on the
    // keyboard's picture under the pointer with its tooltip.
    function test_keyListReads_data() {
        return test_everyPageReads_data().filter(row => row.model === DeviceController.TobrennaKeyboardMidLayout
                                                        || row.model === DeviceController.TobrennaKeyboardFullLayout)
    }
    function test_keyListReads(data) {
        window.appController.setSelectedProductByType(data.model)
        showTab(1)
        const loader = child("buttonsLayoutLoader")
        tryVerify(() => loader.status === Loader.Ready && loader.item !== null)
        const layout = loader.item
        const list = child("keyList", layout)
        for (let index = 0; index < list.count; ++index) {
            list.positionViewAtIndex(index, ListView.Contain)
            const row = child("row_" + index, layout)
            waitForRendering(row)
            mouseMove(row, row.width / 2, row.height / 2)
            tryVerify(() => row.hovered)
            compare(faultsOf(null, row), [], "row " + index)
        }
        for (const key of layout.rowKeys) {
            const overlay = child("key_" + (DeviceButtonController.Keyboard_F1 + key), layout)
            mouseMove(overlay, overlay.width / 2, overlay.height / 2)
            tryVerify(() => overlay.hovered)
            compare(faultsOf(null, overlay), [], "key " + key)
        }
    }
}
