import QtQuick
import QtQuick.Controls.Basic
import QtTest
import VelmoraUI 1.0
import PlatformInfo 1.0
import "qrc:/Ui/Localization"
import "qrc:/Ui/Themes"
import "WindowChecks.js" as Checks

// The device settings pages of the real main window, over the program's controllers and a device
// the scripted executive reports.
TestCase {
    id: testCase
    name: "TabPages"
    when: windowShown

    readonly property var mainComponent: Qt.createComponent("qrc:/Ui/main.qml")
    property var window: null

    function child(name, parentItem) {
        const found = findChild(parentItem || window.contentItem, name)
        verify(found !== null, "no " + name)
        return found
    }

    SignalSpy {
        id: devicesSpy
        signalName: "connectedDevicesUpdated"
    }

    function reportDevices(devices) {
        devicesSpy.target = window.appController
        devicesSpy.clear()
        executive.report(devices)
        devicesSpy.wait(5000)
        compare(window.appController.countConnectedDevices, devices.length)
    }

    function init() {
        urlRecorder.clear()
        window = mainComponent.createObject(null, { uiReadyDelay: 10, loginWindowDelay: 3600000 })
        verify(window !== null, mainComponent.errorString())
        tryCompare(window, "uiIsReady", true)
        if (window.appController.countConnectedDevices > 0)
            reportDevices([])
        const splash = child("splashScreen")
        mouseDoubleClickSequence(splash, 20, splash.height / 2)
        window.createConfigurationAction(0)
        child("pageView").contentItem.highlightMoveDuration = 0
    }

    function cleanup() {
        window.destroy()
        window = null
        wait(0)
    }

    function showTab(tab) {
        window.appController.selectedTab = tab
        tryCompare(child("pageView"), "currentIndex", tab)
    }

    // A connected rolling-bar mouse, selected, on the motion page.
    function connectedMouse() {
        reportDevices([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker }])
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        showTab(0)
        const device = window.appController.selectedDeviceController
        tryVerify(() => device.countRealDevicesConnected > 0, 3000, "the mouse is not connected")
        tryVerify(() => child("motionLoader").status === Loader.Ready)
        waitForRendering(child("motionLoader").item)
        return device
    }

    function test_withoutSelectionThePagesAreEmpty() {
        window.appController.selectedDeviceController = null
        compare(child("motionLoader").item, null)
        compare(child("buttonsLayoutLoader").item, null)
        compare(child("applicationLayoutLoader").item, null)
    }

    function test_theMotionPageFollowsTheDeviceKind_data() {
        return [
            { tag: "mouse", model: DeviceController.FerrandoLeft, content: "MotionMouseTabContent.qml" },
            { tag: "keyboard", model: DeviceController.TobrennaKeyboardFullLayout, content: "MotionKeyboardTabContent.qml" },
            { tag: "touchpad", model: DeviceController.OstrelTouchpadMouse, content: "MotionTouchpadTabContent.qml" },
            // A receiver has no page and is never selected: the selected mouse's page stays.
            { tag: "receiver", model: DeviceController.Receiver, content: "MotionMouseTabContent.qml" }
        ]
    }
    function test_theMotionPageFollowsTheDeviceKind(data) {
        window.appController.setSelectedProductByType(data.model)
        const source = String(child("motionLoader").source)
        if (data.content === "")
            compare(source, "")
        else
            verify(source.endsWith("/TabPages/MotionTabContent/" + data.content), source)
    }

    // A mouse without a DPI level (not connected) shows no DPI row.
    function test_noDpiRowWithoutALevel() {
        window.appController.setSelectedProductByType(DeviceController.DrevanoKelvo)
        showTab(0)
        tryVerify(() => child("motionLoader").status === Loader.Ready)
        compare(window.appController.selectedDeviceController.dpiLevel, -1)
        compare(child("dpiRow").visible, false)
    }

    // A reported level shows the row; a click at the very right end of a narrow bar sends the last
    // level to the executive (type 5: 04 01 <level>), never one past it.
    function test_dpiClickAtTheRightEndSendsTheLastLevel() {
        reportDevices([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker,
                         uuid: "dpi-mouse", dpi: 1 }])
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        showTab(0)
        const device = window.appController.selectedDeviceController
        tryCompare(device, "dpiLevel", 1)
        tryVerify(() => child("motionLoader").status === Loader.Ready)
        tryCompare(child("dpiRow"), "visible", true)
        const slider = child("dpiSlider")
        const levels = slider.sliderToolTipValues.length
        verify(levels > 1, "levels " + levels)
        compare(slider.sliderVal, 1)
        slider.width = 60
        waitForRendering(slider)
        const before = executive.sentMessages(5).length
        const bar = child("bar", slider)
        mouseClick(slider, slider.width - 1, bar.height / 2)
        const sent = executive.sentMessages(5)
        compare(sent.length, before + 1)
        compare(sent[sent.length - 1].device, "dpi-mouse")
        compare(sent[sent.length - 1].command.slice(0, 3), [4, 1, levels - 1])
    }

    // A chosen level shows at once, marked as waiting for the device, until the device reports it;
    // a level the device never reports goes back to the reported one, and the page says so.
    function test_dpiChoiceWaitsForTheDevice() {
        reportDevices([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker,
                         uuid: "dpi-mouse", dpi: 1 }])
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        showTab(0)
        tryCompare(child("dpiRow"), "visible", true)
        const content = child("motionLoader").item
        const slider = child("dpiSlider")
        const state = child("dpiState")
        compare(state.visible, false)
        slider.toolTipClick(3)
        compare(slider.sliderVal, 3)
        verify(slider.pending)
        compare(state.text, Strings.dpiPendingLabel)
        // The same device, its new level reported (the list of devices does not change).
        executive.report([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker,
                            uuid: "dpi-mouse", dpi: 3 }])
        tryCompare(slider, "pending", false)
        compare(slider.sliderVal, 3)
        compare(state.visible, false)

        content.dpiConfirmTimeout = 50
        slider.toolTipClick(5)
        verify(slider.pending)
        tryCompare(slider, "pending", false)
        compare(slider.sliderVal, 3)
        compare(state.text, Strings.dpiNotConfirmedLabel)
    }

    // The line under the DPI ticks (waiting for the device, not confirmed) moves nothing below it
    // as it comes and goes, and stands clear of the ticks' labels above and of what lies below.
    function test_dpiLineMovesNothingBelowIt() {
        reportDevices([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker,
                         uuid: "dpi-mouse", dpi: 1 }])
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        showTab(0)
        tryCompare(child("dpiRow"), "visible", true)
        const content = child("motionLoader").item
        const slider = child("dpiSlider")
        const state = child("dpiState")
        const below = ["scrollSpeedSlider", "invertScroll", "cursorDriftSlider"].map(name => child(name))
        const places = () => below.map(item => Math.round(item.mapToItem(content, 0, 0).y))
        waitForRendering(content)
        const before = places()
        const height = content.implicitHeight
        const inPlace = (what) => {
            waitForRendering(content)
            compare(places(), before, what + ": the page below the line moved")
            compare(content.implicitHeight, height, what)
            if (!state.visible)
                return
            const top = state.mapToItem(content, 0, 0).y
            verify(top >= slider.mapToItem(content, 0, slider.height).y, what + ": the line lies on the ticks")
            verify(top + state.height <= Math.min(...before), what + ": the line lies on what is below it")
        }
        content.dpiConfirmTimeout = 100
        const bar = child("bar", slider)
        mouseClick(slider, slider.tickX(3, slider.toolTipsCount), bar.height / 2)
        compare(state.text, Strings.dpiPendingLabel)
        inPlace("waiting")
        tryCompare(state, "text", Strings.dpiNotConfirmedLabel)
        inPlace("not confirmed")
        // The reported level chosen again: the line goes.
        mouseClick(slider, slider.tickX(1, slider.toolTipsCount), bar.height / 2)
        compare(state.visible, false)
        inPlace("gone")
    }

    // The DPI slider's tooltip stands clear of the acceleration slider above it.
    function test_dpiTooltipClearsTheRowAbove() {
        reportDevices([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker,
                         uuid: "dpi-mouse", dpi: 1 }])
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        showTab(0)
        tryCompare(child("dpiRow"), "visible", true)
        const page = child("motionLoader").item
        waitForRendering(page)
        const tip = child("toolTip", child("dpiSlider"))
        const acceleration = child("accelerationSlider")
        const tipTop = tip.mapToItem(page, 0, 0).y
        const accelerationBottom = acceleration.mapToItem(page, 0, acceleration.height).y
        verify(tipTop >= accelerationBottom, "the tooltip at " + tipTop + " lies on the slider above, down to "
                                             + accelerationBottom)
    }

    function test_typedSensitivityIsClamped() {
        const device = connectedMouse()
        child("sensitivitySlider").commitInput("150")
        compare(device.sensitivity, 100)
        child("sensitivitySlider").commitInput("")
        compare(device.sensitivity, 100)
    }

    // Dragging the cursor drift past its last tick stores the last tick, never Off.
    function test_cursorDriftDraggedPastTheEnd() {
        const device = connectedMouse()
        const slider = child("cursorDriftSlider")
        // Scrolled into view: below the DPI row it can lie under the window's bottom edge.
        const flick = child("motionFlick")
        flick.contentY = Math.min(flick.contentHeight - flick.height,
                                  Math.max(0, flick.contentItem.mapFromItem(slider, 0, 0).y - flick.height / 2))
        waitForRendering(slider)
        const bar = child("bar", slider)
        mousePress(slider, slider.width / 2, bar.height / 2)
        mouseMove(slider, slider.width + 80, bar.height / 2)
        mouseRelease(slider, slider.width + 80, bar.height / 2)
        compare(device.cursorDrift, DeviceController.CursorDrift_Immediate)
        // A settings write is sent on finishing only; the slider shows what was stored.
        compare(slider.sliderVal, DeviceController.CursorDrift_Immediate)
    }

    // Motion settings that go on below the page's edge (here a window held lower than a user can
    // make it; longer texts of a language do the same): a scroll bar says so, and goes once they
    // fit, as they do in the smallest window a user can have.
    function test_motionScrollBarWhileTheSettingsOverflow() {
        connectedMouse()
        reportDevices([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker,
                         uuid: "dpi-mouse", dpi: 1 }])
        tryCompare(child("dpiRow"), "visible", true)
        window.width = window.minimumWidth
        window.height = 480
        const flick = child("motionFlick")
        const bar = child("motionScrollBar")
        tryVerify(() => flick.contentHeight > flick.height)
        compare(bar.policy, ScrollBar.AlwaysOn)
        verify(bar.visible && bar.size < 1)
        // The bar stands beside the settings, not on a slider's track or a label, at the top and
        // at the end.
        compare(Checks.controlFaults(window.contentItem, window.width, window.height), [])
        flick.contentY = flick.contentHeight - flick.height
        waitForRendering(flick)
        compare(Checks.controlFaults(window.contentItem, window.width, window.height), [])
        flick.contentY = 0
        window.height = window.minimumHeight
        tryVerify(() => flick.contentHeight <= flick.height + 1)
        compare(bar.policy, ScrollBar.AlwaysOff)
    }

    // At the smallest window the program row's buttons and the set-up page's support address stay
    // whole inside the page.
    function test_smallestWindowKeepsRowsInside() {
        connectedMouse()
        window.width = window.minimumWidth
        window.height = window.minimumHeight
        const pages = child("pageView")
        const insideRight = pages.width - 35 + 1
        showTab(2)
        const remove = child("deleteConfigurationButton")
        tryVerify(() => remove.mapToItem(pages, remove.width, 0).x <= insideRight)
        const box = child("programBox")
        verify(box.width > 100)
        showTab(3)
        const link = findChild(pages.itemAt(3), "supportLink")
        verify(link !== null)
        tryVerify(() => link.mapToItem(pages, link.width, 0).x <= insideRight)
        verify(!link.truncated)
    }

    function test_settingsPagesOpenAsUrls() {
        window.appController.setSelectedProductByType(DeviceController.TobrennaKeyboardFullLayout)
        showTab(0)
        tryVerify(() => child("motionLoader").status === Loader.Ready)
        const change = child("changeAssistantButton")
        waitForRendering(change)
        mouseClick(change)
        window.appController.setSelectedProductByType(DeviceController.OstrelTouchpadMouse)
        tryVerify(() => child("motionLoader").status === Loader.Ready)
        const surface = child("touchSurfaceArea")
        waitForRendering(surface)
        mouseClick(surface)
        compare(urlRecorder.urls, ["ms-settings:personalization-textinput-copilot-hardwarekey",
                                   "ms-settings:devices-touchpad"])
    }

    // A system settings page this computer does not have (the program's link handler announces
    // it) is said so in a box, readable in the smallest window, that Escape or "Ok" closes.
    function test_aMissingSettingsPageIsSaidSo_data() {
        return [
            { tag: "AI key's assistant", page: "ms-settings:personalization-textinput-copilot-hardwarekey",
              text: Strings.assistantSettingsMissingText, close: "escape" },
            { tag: "touchpad", page: "ms-settings:devices-touchpad", text: Strings.touchpadSettingsMissingText, close: "ok" },
            { tag: "another page", page: "ms-settings:display", text: Strings.systemSettingsMissingText, close: "escape" }
        ]
    }
    function test_aMissingSettingsPageIsSaidSo(data) {
        window.width = window.minimumWidth
        window.height = window.minimumHeight
        PlatformInfo.systemSettingsPageMissing(data.page)
        const queue = child("alertsContainer")
        tryVerify(() => queue.currentAlertInShow !== null)
        compare(queue.currentAlertInShow.alertTitle, data.text)
        const box = child("alertLoader", queue).item
        waitForRendering(box)
        compare(child("title", box).text, data.text)
        compare(Checks.textFaults(box, window.width, window.height, 11), [])
        if (data.close === "escape") {
            keyClick(Qt.Key_Escape)
        } else {
            const ok = child("alertButton0", box)
            compare(ok.btnText, Strings.confirmationButtonText)
            mouseClick(ok)
        }
        compare(queue.currentAlertInShow, null)
    }

    // Row 0 of the program list shades the layout and swallows its clicks; a program lifts the shade.
    function test_programListShadesTheLayout() {
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        showTab(2)
        const box = child("programBox")
        const shade = child("noProgramShade")
        const loader = child("applicationLayoutLoader")
        tryVerify(() => loader.item !== null)
        waitForRendering(loader.item)
        compare(box.currentIndex, 0)
        verify(shade.visible)
        const area = child("area", child("button_" + DeviceButtonController.MouseButton_1, loader.item)).item
        mouseClick(area, area.width / 2, area.height / 2)
        compare(child("buttonActionWindowLoader").item.visible, false)

        const result = window.appController.addApplicationContextConfiguration("Shaded", "/opt/shaded/bin/shaded")
        verify(result === 0 || result === 1, "result " + result)
        window.appController.selectedAppContext = "Shaded"
        tryCompare(box, "currentIndex", box.model.indexOf("Shaded"))
        compare(shade.visible, false)
        mouseClick(area, area.width / 2, area.height / 2)
        compare(child("buttonActionWindowLoader").item.visible, true)
        window.hideButtonsActionsWindow()
        window.appController.selectedAppContext = ""
        compare(box.currentIndex, 0)
        verify(shade.visible)
        window.appController.deleteConfiguration("Shaded")
    }

    // "Delete" is shown disabled and does nothing until a program is chosen; then it asks. The
    // program list opens framed, inside the window, its rows and both buttons readable, a program
    // without an icon in line with the first row.
    function test_deleteWaitsForAChosenProgram() {
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        showTab(2)
        const result = window.appController.addApplicationContextConfiguration("Deletable", "/opt/deletable/bin/deletable")
        verify(result === 0 || result === 1, "result " + result)
        window.appController.selectedAppContext = ""
        const box = child("programBox")
        const remove = child("deleteConfigurationButton")
        const question = child("yesNoAlertBox")
        tryCompare(box, "currentIndex", 0)
        waitForRendering(remove)
        verify(remove.disabled)
        mouseClick(remove)
        compare(question.visible, false)
        compare(Checks.smallTexts(child("newConfigurationButton"), 11), [])
        compare(Checks.smallTexts(remove, 11), [])

        mouseClick(box)
        const popup = box.popup
        tryCompare(popup, "opened", true)
        verify(child("popupFrame", popup.background).border.width >= 1)
        compare(Checks.outside(popup.contentItem.parent, window.contentItem), "")
        compare(Checks.smallTexts(popup.contentItem, 11), [])
        const index = box.model.indexOf("Deletable")
        verify(index > 0)
        tryVerify(() => popup.contentItem.itemAtIndex(index) !== null)
        // A program without an icon (this one has none) starts where the first row does.
        const rowTextX = row => child("programRowText", popup.contentItem.itemAtIndex(row)).mapToItem(box, 0, 0).x
        compare(rowTextX(index), rowTextX(0))
        const boxTextX = () => child("programBoxText", box).mapToItem(box, 0, 0).x
        const firstX = boxTextX()
        mouseClick(popup.contentItem.itemAtIndex(index))
        tryCompare(popup, "visible", false)
        compare(window.appController.selectedAppContext, "Deletable")
        compare(boxTextX(), firstX)
        verify(!remove.disabled)
        mouseClick(remove)
        verify(question.visible)
        compare(question.questionText, Strings.deleteConfQ.arg("Deletable"))
        mouseClick(child("noButton", question))
        tryCompare(question, "visible", false)
        verify(window.appController.appContextList.indexOf("Deletable") >= 0)
        window.appController.selectedAppContext = ""
        window.appController.deleteConfiguration("Deletable")
    }

    // "Apply" with a taken name and a taken path shows both errors; a new one closes and selects.
    function test_addingAConfiguration() {
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        showTab(2)
        const first = window.appController.addApplicationContextConfiguration("Taken", "/opt/taken/bin/taken")
        verify(first === 0 || first === 1, "result " + first)
        window.showAddNewAppConfigurationContextWindow()
        const dialog = child("applicationContextWindow")
        verify(dialog.visible)
        const name = child("configNameField", dialog)
        const path = child("configPathField", dialog)
        compare(name.inputText, "")
        // Nothing written: both errors say what is missing; a name alone: the path's.
        mouseClick(child("applyButton", dialog))
        verify(dialog.visible)
        compare(child("configNameError", dialog).text, Strings.configNameMissing)
        compare(child("configPathError", dialog).text, Strings.configPathMissing)
        verify(child("configNameError", dialog).visible)
        verify(child("configPathError", dialog).visible)
        name.inputText = "Taken"
        mouseClick(child("applyButton", dialog))
        verify(dialog.visible)
        compare(child("configNameError", dialog).visible, false)
        verify(child("configPathError", dialog).visible)
        compare(child("configPathError", dialog).text, Strings.configPathMissing)
        name.inputText = "Taken"
        path.inputText = "/opt/taken/bin/taken"
        mouseClick(child("applyButton", dialog))
        verify(dialog.visible)
        verify(child("configNameError", dialog).visible)
        verify(child("configPathError", dialog).visible)
        compare(child("configNameError", dialog).text, Strings.configNameAlreadyExists)
        compare(child("configPathError", dialog).text, Strings.configPathAlreadyExists)

        // A path that names no program yet is allowed; a note says so, and not for a real file.
        name.inputText = "Fresh"
        path.inputText = "/opt/fresh/bin/fresh"
        verify(child("configPathNote", dialog).visible)
        path.inputText = decodeURIComponent(String(Qt.resolvedUrl("tst_TabPages.qml")).replace(/^file:\/\//, ""))
        compare(child("configPathNote", dialog).visible, false)
        path.inputText = "/opt/fresh/bin/fresh"
        mouseClick(child("applyButton", dialog))
        compare(dialog.visible, false)
        compare(window.appController.selectedAppContext, "Fresh")
        // Opening again starts empty.
        window.showAddNewAppConfigurationContextWindow()
        compare(name.inputText, "")
        compare(child("configNameError", dialog).visible, false)
        window.hideAddNewAppConfigurationContextWindow()
        window.appController.deleteConfiguration("Fresh")
        window.appController.deleteConfiguration("Taken")
    }

    // A double click on "Apply" is one click: the profile is added once, and the second press,
    // which comes after the window has closed, does not open the window of the new profile's
    // button that lies under "Apply". A single click there afterwards does.
    function test_doubleClickOnApplyHasOneEffect() {
        window.width = 1200
        window.height = 700
        window.appController.setSelectedProductByType(DeviceController.DrevanoTarnel3)
        showTab(2)
        window.showAddNewAppConfigurationContextWindow()
        const dialog = child("applicationContextWindow")
        child("configNameField", dialog).inputText = "Twice"
        child("configPathField", dialog).inputText = "/opt/twice/bin/twice"
        const apply = child("applyButton", dialog)
        waitForRendering(window.contentItem)
        // A point of "Apply" over one of the layout's pointer areas (a button's or a tip's).
        const layout = child("applicationLayoutLoader").item
        const areas = []
        for (const row of layout.buttons) {
            const buttonRow = child("button_" + row.button, layout)
            areas.push(child("area", buttonRow).item)
            for (const name of ["tip", "wheelTip"]) {
                const tip = findChild(buttonRow, name)
                if (tip !== null && tip.visible)
                    areas.push(child("tipTextArea", tip))
            }
        }
        const over = p => areas.some(area => {
            const q = area.mapFromItem(window.contentItem, p.x, p.y)
            return q.x >= 0 && q.y >= 0 && q.x < area.width && q.y < area.height
        })
        let at = null
        for (let y = 2; y < apply.height - 1 && !at; y += 2) {
            for (let x = 2; x < apply.width - 1 && !at; x += 4) {
                const p = apply.mapToItem(window.contentItem, x, y)
                if (over(p))
                    at = p
            }
        }
        verify(at !== null, "no pointer area of the layout under Apply: the double click would prove nothing")
        const documents = executive.sentMessages(3).length
        mouseMove(window.contentItem, at.x, at.y)
        pointer.doubleClick(window.contentItem, at.x, at.y)
        compare(dialog.visible, false)
        compare(window.appController.selectedAppContext, "Twice")
        tryVerify(() => window.appController.appContextList.indexOf("Twice") >= 0)
        compare(window.appController.appContextList.filter(n => n === "Twice").length, 1)
        compare(executive.sentMessages(3).length, documents + 1)
        const actionWindow = child("buttonActionWindowLoader").item
        verify(actionWindow === null || !actionWindow.visible, "the second press opened a button window")

        // What lies under "Apply" takes a click of its own.
        wait(Qt.styleHints.mouseDoubleClickInterval + 50)
        waitForRendering(window.contentItem)
        mouseMove(window.contentItem, at.x + 1, at.y)
        mouseClick(window.contentItem, at.x, at.y)
        tryVerify(() => child("buttonActionWindowLoader").item !== null && child("buttonActionWindowLoader").item.visible,
                  3000, "no button of the layout under Apply: the double click proved nothing")
        window.hideButtonsActionsWindow()
        window.appController.selectedAppContext = ""
        window.appController.deleteConfiguration("Twice")
    }

    // A program added but not saved (result 1, the file cannot be written) counts as added.
    function test_addedButNotSavedClosesAndSelects() {
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        showTab(2)
        window.showAddNewAppConfigurationContextWindow()
        const dialog = child("applicationContextWindow")
        child("configNameField", dialog).inputText = "Unsaved"
        child("configPathField", dialog).inputText = "/opt/unsaved/bin/unsaved"
        const documents = executive.sentMessages(3).length
        storeFile.setSaving(false)
        mouseClick(child("applyButton", dialog))
        storeFile.setSaving(true)
        compare(dialog.visible, false)
        compare(window.appController.selectedAppContext, "Unsaved")
        tryVerify(() => window.appController.appContextList.indexOf("Unsaved") >= 0)
        // Only a saved profile reaches the executive.
        compare(executive.sentMessages(3).length, documents)
        window.appController.deleteConfiguration("Unsaved")
    }
}
