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

    // --- The product bar's batteries and upgrade button, the application page's shade, the
    // signed-in greeting ----------------------------------------------------------------------

    // WCAG's contrast ratio of two opaque colours.
    function contrast(a, b) {
        const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        const la = luminance(a), lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }

    // The mice of test_everyPageReads, connected with a battery (low, half and full in turn).
    function connectMiceWithBatteries(extra) {
        const levels = [10, 50, 100]
        const devices = test_everyPageReads_data().filter(row => row.device).map(
            (row, index) => Object.assign({}, row.device, { uuid: "m" + index, battery: levels[index % 3] }, extra || {}))
        devicesSpy.target = window.appController
        devicesSpy.clear()
        executive.report(devices)
        devicesSpy.wait(5000)
        return devices
    }

    // The battery of every connected product, selected or not, in both flavours: it stands on its
    // tile's colour and each copy of its number reads at 4.5:1 on what lies under it.
    function test_batteryDigitsReadOnEveryProduct() {
        connectMiceWithBatteries()
        window.appController.setSelectedProductByType(DeviceController.DrevanoLyrane)
        const list = child("productList")
        const controllers = window.appController.listDeviceControllers
        const flavour = window.appController.currentUiThemeIndex
        const faults = []
        let batteries = 0
        for (const theme of [0, 1]) {
            window.appController.currentUiThemeIndex = theme
            for (let index = 0; index < controllers.length; ++index) {
                if (!controllers[index] || controllers[index].countRealDevicesConnected <= 0)
                    continue
                list.positionViewAtIndex(index, ListView.Contain)
                const entry = list.itemAtIndex(index)
                verify(entry !== null)
                const battery = child("battery", entry)
                verify(battery.visible, "product " + index + " shows no battery")
                ++batteries
                const tile = child("tile", entry).color
                const name = "flavour " + theme + ", product " + index + (entry.isSelected ? " (selected)" : "")
                if (!Qt.colorEqual(battery.groundColor, tile))
                    faults.push(name + ": stands on " + battery.groundColor + ", its tile is " + tile)
                for (const [copy, below] of [["numberOnFill", child("fill", battery).color], ["number", tile]]) {
                    const ink = child(copy, battery).color
                    if (contrast(ink, below) < 4.5)
                        faults.push(name + ": " + copy + " " + ink + " on " + below + " " + contrast(ink, below).toFixed(2))
                }
            }
        }
        window.appController.currentUiThemeIndex = flavour
        compare(faults, [])
        verify(batteries >= 20, batteries + " batteries")
        compare(faultsOf(null, child("productsBar")), [])
    }

    // The contrast of a text as drawn in `image` (a grab of the window): its ink is the drawn pixel
    // inside its glyphs' box that stands out most from the ground, and it is measured against each
    // pixel of the ground, the rows of `ground` (an item around the text) just inside its top and
    // bottom edges; the lowest ratio.
    function drawnContrast(image, text, ground) {
        const box = Checks.paintedRect(text)
        const area = Checks.sceneRect(ground, "ground")
        const grounds = []
        for (const y of [area.y + 1, area.y + area.height - 2])
            for (let x = Math.ceil(area.x + 1); x < area.x + area.width - 1; ++x)
                grounds.push(image.pixel(x, Math.floor(y)))
        const middle = grounds[Math.floor(grounds.length / 2)]
        let ink = middle
        for (let y = Math.ceil(box.y); y < box.y + box.height; ++y)
            for (let x = Math.ceil(box.x); x < box.x + box.width; ++x) {
                const pixel = image.pixel(x, y)
                if (contrast(pixel, middle) > contrast(ink, middle))
                    ink = pixel
            }
        return Math.min(...grounds.map(pixel => contrast(ink, pixel)))
    }

    // The name of the product under the pointer, on its badge, drawn: it reads at 4.5:1 over every
    // product, connected or not (the bar's veil lies over a product with no device), selected or
    // not, in both flavours.
    function test_hoveredProductNameReads() {
        connectMiceWithBatteries()
        const list = child("productList")
        const controllers = window.appController.listDeviceControllers
        const flavour = window.appController.currentUiThemeIndex
        const faults = []
        const measured = { connected: 0, notConnected: 0, selected: 0 }
        for (const theme of [0, 1]) {
            window.appController.currentUiThemeIndex = theme
            // Every product beside a connected one selected, then a product with no device selected.
            for (const selection of [DeviceController.DrevanoLyrane, DeviceController.OstrelTouchpadMouse]) {
                window.appController.setSelectedProductByType(selection)
                // The list scrolls to the selected product on a later turn of the event loop.
                wait(0)
                for (let index = 0; index < controllers.length; ++index) {
                    if (!controllers[index] || (selection !== DeviceController.DrevanoLyrane
                                                && controllers[index] !== window.appController.selectedDeviceController))
                        continue
                    list.positionViewAtIndex(index, ListView.Contain)
                    waitForItemPolished(list)
                    const entry = list.itemAtIndex(index)
                    verify(entry !== null)
                    compare(Checks.outside(entry, list), "", "product " + index)
                    mouseMove(entry, entry.width / 2, entry.height / 2)
                    tryVerify(() => entry.pointerOver, 3000, "product " + index + " is not under the pointer")
                    const name = child("hoveredProductName", entry)
                    verify(name.visible)
                    waitForRendering(entry)
                    const ratio = drawnContrast(grabImage(window.contentItem), name, name.parent)
                    const connected = entry.realDeviceConnected
                    ++measured[connected ? "connected" : "notConnected"]
                    if (entry.isSelected)
                        ++measured.selected
                    if (ratio < 4.5)
                        faults.push("flavour " + theme + ", " + name.text.trim() + (connected ? "" : " (not connected)")
                                    + (entry.isSelected ? " (selected)" : "") + ": " + ratio.toFixed(2))
                }
            }
        }
        window.appController.currentUiThemeIndex = flavour
        compare(faults, [])
        compare(measured, { connected: 20, notConnected: 12, selected: 4 })
    }

    // The upgrade button beside each product with an update, under the pointer: it lies inside
    // the window, covers no text of the tab bar or the page, and stays while the pointer goes from
    // the product across the tab bar to it.
    function test_upgradeButtonCoversNoText_data() {
        return [{ tag: "buttons page", tab: 1 }, { tag: "motion page", tab: 0 }, { tag: "about page", tab: 4 }]
    }
    function test_upgradeButtonCoversNoText(data) {
        connectMiceWithBatteries({ driver: 40, firmware: 0x0109 })
        executive.offerFirmware(0x3021, "2.5")
        showTab(data.tab)
        const list = child("productList")
        const button = child("firmwareUpgradeButton")
        const tabBar = child("tabBar")
        const controllers = window.appController.listDeviceControllers
        let shown = 0
        for (let index = 0; index < controllers.length; ++index) {
            const controller = controllers[index]
            if (!controller || controller.countRealDevicesConnected <= 0)
                continue
            tryVerify(() => controller.firmwareUpdateAvailable, 3000, "no update for product " + index)
            list.positionViewAtIndex(index, ListView.Contain)
            const entry = list.itemAtIndex(index)
            mouseMove(entry, entry.width / 2, entry.height / 2)
            tryCompare(button, "visible", true)
            // The slide of its left margin is at any of its places.
            waitForRendering(button)
            ++shown
            const rect = Checks.sceneRect(button, "upgrade button")
            compare(Checks.pastEdge(rect, window.width, window.height), false, "product " + index)
            const covered = Checks.drawnTexts(window.contentItem)
                .filter(drawn => !isInside(drawn.item, button) && Checks.intersects(drawn.rect, rect))
                .map(drawn => drawn.rect.name)
            compare(covered, [], "product " + index)
            // From the product straight into the tab bar, then to the button.
            const middle = entry.mapToItem(tabBar, 0, entry.height / 2).y
            mouseMove(tabBar, 3, middle)
            window.clearHoverIfWeCanController()
            verify(button.visible, "product " + index + ": gone on the way")
            mouseMove(tabBar, 3, button.y + button.height / 2)
            window.clearHoverIfWeCanController()
            verify(button.visible, "product " + index + ": gone on the way")
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(() => button.isHovered)
            mouseMove(list, list.width / 2, -20)
            window.clearHoverIfWeCanController()
            tryCompare(button, "visible", false)
        }
        verify(shown >= 8, shown + " products")
    }
    function isInside(item, ancestor) {
        for (let it = item; it; it = it.parent) {
            if (it === ancestor)
                return true
        }
        return false
    }

    // With no program chosen, the application page's shade covers the product's layout and keeps a
    // margin around its tips: none ends on the shade's edge.
    function test_applicationShadeKeepsItsTipsInside_data() {
        return test_hoveredButtonsRead_data()
    }
    function test_applicationShadeKeepsItsTipsInside(data) {
        window.appController.setSelectedProductByType(data.model)
        showTab(2)
        const loader = child("applicationLayoutLoader")
        tryVerify(() => loader.status === Loader.Ready && loader.item !== null)
        const shade = child("noProgramShade")
        verify(shade.visible)
        const area = Checks.sceneRect(shade, "shade")
        const margin = 10
        const inner = { x: area.x + margin, y: area.y + margin, width: area.width - 2 * margin, height: area.height - 2 * margin }
        const tooClose = () => Checks.tipRects(loader.item, (item, name) => findChild(item, name))
            .filter(r => r.x < inner.x - 0.5 || r.y < inner.y - 0.5 || r.x + r.width > inner.x + inner.width + 0.5
                         || r.y + r.height > inner.y + inner.height + 0.5)
            .map(r => r.name + " (" + [r.x, r.y, r.width, r.height].map(v => Math.round(v)).join(", ") + ")")
        // The tips are spread on a later turn of the event loop.
        for (let turn = 0; turn < 20 && tooClose().length > 0; ++turn)
            wait(50)
        compare(tooClose(), [], "shade at " + [area.x, area.y, area.width, area.height].map(Math.round).join(", "))
        compare(faultsOf(loader.item), [])
    }

    // Signed in, the greeting stands on the contact link's line and moves nothing: the pages and
    // the bars below the menu stay where they were.
    QtObject {
        id: signedInAccount
        property bool valid: true
        // Short enough to be shown whole.
        property string firstName: "Al"
        property string lastName: "B"
    }
    function test_theGreetingMovesNothing() {
        showTab(1)
        const pageView = child("pageView")
        const topMenu = child("topMenu")
        const pagesAt = () => pageView.mapToItem(null, 0, 0).y
        const before = { pages: pagesAt(), menu: topMenu.height }
        const greeting = child("welcomeStrip")
        compare(greeting.visible, false)
        greeting.account = signedInAccount
        verify(greeting.visible)
        waitForRendering(window.contentItem)
        compare(pagesAt(), before.pages)
        compare(topMenu.height, before.menu)
        const contact = child("contactLink")
        const label = child("label", greeting)
        const line = item => item.mapToItem(null, 0, item.baselineOffset).y
        verify(Math.abs(line(label) - line(contact)) <= 0.5, "greeting's line at " + line(label) + ", Contact's at " + line(contact))
        compare(faultsOf(null, topMenu), [])
    }

    // The firmware window's panel stands beside the tab bar: the tabs' names stay in view under
    // its shade, and its own texts read whole, at the smallest window and at 1200 × 700.
    function test_firmwareWindowLeavesTheTabsInView_data() {
        return [{ tag: "smallest", width: 0, height: 0 }, { tag: "1200 x 700", width: 1200, height: 700 }]
    }
    function test_firmwareWindowLeavesTheTabsInView(data) {
        window.width = data.width || window.minimumWidth
        window.height = data.height || window.minimumHeight
        connectMiceWithBatteries({ driver: 40, firmware: 0x0109 })
        executive.offerFirmware(0x3021, "2.5")
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        const controller = window.appController.selectedDeviceController
        tryVerify(() => controller.firmwareUpdateAvailable, 3000, "no update offered")
        window.showFirmwareUpdateWindow(controller)
        const panel = child("panel", child("firmwareFrame"))
        waitForRendering(window.contentItem)
        const panelRect = Checks.sceneRect(panel, "panel")
        for (let tab = 0; tab < 5; ++tab) {
            const name = child("tabName", child("tab" + tab))
            verify(!Checks.intersects(Checks.paintedRect(name), panelRect), "the panel covers \"" + name.text + "\"")
        }
        compare(Checks.outside(panel, window.contentItem, 10), "")
        compare(faultsOf(null, panel), [])
        window.hideFirmwareUpdateWindow()
    }
}
