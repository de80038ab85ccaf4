import QtQuick
import QtTest
import QuickFlux 1.0
import VelmoraUI 1.0
import "qrc:/Ui/Localization"
import "qrc:/Ui/Actions"

// The keyboard in the real main window while a pop-up window or a box is open: Tab and Shift+Tab
// move the keys only among its own items, no key reaches what lies under its shade, and a question
// acts on what it named, whatever was selected meanwhile.
TestCase {
    id: testCase
    name: "PopUpKeys"
    when: windowShown

    readonly property var mainComponent: Qt.createComponent("qrc:/Ui/main.qml")
    property var window: null
    property int clockMoved: 0
    // Buttons a test bound: { model, index }, reset to their defaults afterwards.
    property var boundButtons: []

    readonly property int drevano: DeviceController.DeviceTypeUI_Drevano
    readonly property int vesker: DeviceController.DrevanoVesker
    readonly property int kelvo: DeviceController.DrevanoKelvo

    SignalSpy {
        id: devicesSpy
        signalName: "connectedDevicesUpdated"
    }

    function child(name, parentItem) {
        const found = findChild(parentItem || window.contentItem, name)
        verify(found !== null, "no " + name)
        return found
    }
    function app() { return window.appController }

    function reportDevices(devices) {
        devicesSpy.target = app()
        devicesSpy.clear()
        executive.report(devices)
        devicesSpy.wait(5000)
        compare(app().countConnectedDevices, devices.length)
    }

    function init() {
        window = mainComponent.createObject(null, { uiReadyDelay: 10, loginWindowDelay: 3600000, width: 1200, height: 700 })
        verify(window !== null, mainComponent.errorString())
        tryCompare(window, "uiIsReady", true)
        const splash = child("splashScreen")
        mouseDoubleClickSequence(splash, 20, splash.height / 2)
        window.createConfigurationAction(0)
        boundButtons = []
    }

    function cleanup() {
        while (child("alertsContainer").currentAlertInShow !== null)
            AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
        window.hideButtonsActionsWindow()
        for (const bound of boundButtons) {
            app().setSelectedProductByType(bound.model)
            app().selectedDeviceController.listButtons[bound.index].resetToDefault("")
        }
        if (app().countConnectedDevices > 0)
            reportDevices([])
        programClock.advance(-clockMoved)
        clockMoved = 0
        window.destroy()
        window = null
        wait(0)
    }

    function within(item, container) {
        for (let at = item; at; at = at.parent) {
            if (at === container)
                return true
        }
        return false
    }
    function describe(item) {
        if (!item)
            return "nothing"
        return (item.objectName || String(item)) + (item.parent ? " in " + (item.parent.objectName || String(item.parent)) : "")
    }

    // The VESKER on the Buttons & Wheel tab, as the user sees it before opening anything.
    function showVesker() {
        app().setSelectedProductByType(vesker)
        mouseClick(child("tab1"))
        tryCompare(child("pageView"), "currentIndex", 1)
        waitForRendering(window.contentItem)
    }

    // The button window of the selected device's button 4, at its macro panel.
    function openMacroPanel() {
        tryVerify(() => child("buttonActionWindowLoader").item !== null)
        const actionWindow = child("buttonActionWindowLoader").item
        const button = app().selectedDeviceController.listButtons[DeviceButtonController.MouseButton_4]
        verify(button)
        button.prepareForButtonEdit()
        window.showButtonsActionsWindow(button)
        waitForRendering(actionWindow)
        const list = child("actionList", actionWindow)
        list.positionViewAtIndex(DeviceButtonController.RunMacro, ListView.Contain)
        wait(0)
        const row = child("actionRow" + DeviceButtonController.RunMacro, list)
        mouseClick(row, row.width / 2, row.height / 2)
        const panel = child("macroPanel", actionWindow)
        verify(panel.visible)
        waitForRendering(panel)
        return actionWindow
    }

    // Each pop-up and box as the user opens it: `open` shows it and returns the item the keys must
    // stay in; `shown` tells whether it is still open.
    function test_tabNeverLeavesTheOpenPopUp_data() {
        const loaderItem = name => child(name).item
        return [
            { tag: "account window", open: () => { window.openLoginWindow(); return child("loginWindow") },
              shown: cover => cover.visible },
            { tag: "account window, opened by itself",
              open: () => {
                  window.loginWindowDelay = 10
                  tryVerify(() => findChild(window.contentItem, "loginWindow") !== null && child("loginWindow").visible)
                  return child("loginWindow")
              },
              shown: cover => cover.visible },
            { tag: "settings window", open: () => { window.openSettingsWindow(); return child("settingsWindow") },
              shown: cover => cover.visible },
            { tag: "language window", open: () => { window.openLanguageSelectionWindow(); return child("selectLanguageWindow") },
              shown: cover => cover.visible },
            { tag: "notification bar", open: () => { mouseClick(child("notificationBell")); return child("bubbleCatcher") },
              shown: () => window.notificationBarShown },
            { tag: "theme switcher", open: () => { mouseClick(child("themesIcon")); return child("bubbleCatcher") },
              shown: () => window.themeSwitcherShown },
            { tag: "configuration window",
              open: () => { window.showAddNewAppConfigurationContextWindow(); return child("applicationContextWindow") },
              shown: cover => cover.visible },
            { tag: "the configuration window's file dialog",
              open: () => {
                  window.showAddNewAppConfigurationContextWindow()
                  const configWindow = child("applicationContextWindow")
                  waitForRendering(configWindow)
                  mouseClick(child("browseButton", configWindow))
                  const dialog = child("programConfigFileDialog", configWindow)
                  tryCompare(dialog, "opened", true)
                  return dialog.contentItem.parent
              },
              shown: cover => cover.visible },
            { tag: "yes/no question", open: () => { window.showYesNoAlert("Go on?", null, null); return child("yesNoAlertBox") },
              shown: cover => cover.visible },
            { tag: "progress box", open: () => { window.showProgressAlert("Copying", Strings.cancelBtnLabel, 40, null); return child("alertBoxProgress") },
              shown: cover => cover.visible },
            { tag: "reset question",
              open: () => { window.resetToDefaultSelectedConfigurationForSelectedDevice(); return child("alertsContainer") },
              shown: cover => cover.currentAlertInShow !== null },
            { tag: "macro name box",
              open: () => {
                  const actionWindow = openMacroPanel()
                  mouseClick(child("newMacroButton", actionWindow))
                  tryVerify(() => child("alertsContainer").currentAlertInShow !== null)
                  return child("alertsContainer")
              },
              shown: cover => cover.currentAlertInShow !== null },
            { tag: "button action window",
              open: () => { openMacroPanel(); return loaderItem("buttonActionWindowLoader") },
              shown: cover => cover.visible },
        ]
    }
    function test_tabNeverLeavesTheOpenPopUp(data) {
        reportDevices([{ type: drevano, model: vesker, uuid: "301" }, { type: drevano, model: kelvo, uuid: "302" }])
        showVesker()
        const cover = data.open()
        waitForRendering(window.contentItem)
        verify(data.shown(cover), "it did not open")
        verify(within(window.activeFocusItem, cover), "the keys are in " + describe(window.activeFocusItem))
        const presses = []
        for (let press = 0; press < 12; ++press)
            presses.push(Qt.NoModifier)
        for (let press = 0; press < 12; ++press)
            presses.push(Qt.ShiftModifier)
        presses.forEach((modifiers, index) => {
            keyClick(Qt.Key_Tab, modifiers)
            const holder = window.activeFocusItem
            verify(within(holder, cover), (modifiers === Qt.ShiftModifier ? "Shift+Tab" : "Tab") + " #" + (index + 1)
                   + " gave the keys to " + describe(holder))
        })
        // Nothing behind it moves.
        const tabs = child("tabList")
        for (const key of [Qt.Key_Down, Qt.Key_Up, Qt.Key_Down])
            keyClick(key)
        compare(app().selectedProductModel, vesker)
        compare(tabs.currentIndex, 1)
        verify(data.shown(cover), "an arrow key closed it")
        keyClick(Qt.Key_Escape)
        verify(!data.shown(cover), "Escape left it open")
        compare(app().selectedProductModel, vesker)
        compare(tabs.currentIndex, 1)
    }

    // The fields of the configuration window are its Tab stops: a name, Tab, a path, each where it
    // was typed; Shift+Tab goes back to the name.
    function test_tabGoesFromTheNameToThePath() {
        showVesker()
        window.showAddNewAppConfigurationContextWindow()
        const configWindow = child("applicationContextWindow")
        waitForRendering(configWindow)
        const name = child("configNameField", configWindow)
        const path = child("configPathField", configWindow)
        mouseClick(name)
        for (const c of "Notes")
            keyClick(c)
        keyClick(Qt.Key_Tab)
        verify(path.textInput.activeFocus, "Tab went to " + describe(window.activeFocusItem))
        for (const c of "/usr/bin/notes")
            keyClick(c)
        compare(name.inputText, "Notes")
        compare(path.inputText, "/usr/bin/notes")
        keyClick(Qt.Key_Tab)
        verify(name.textInput.activeFocus, "Tab did not wrap round to the name")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(path.textInput.activeFocus, "Shift+Tab did not wrap round to the path")
        keyClick(Qt.Key_Escape)
        compare(configWindow.visible, false)
    }

    // "Yes" to the reset question resets the program and the model the question named: the
    // VESKER's button, not the Kelvo's, also after the user's keys or a device plugged in (which
    // selects itself) changed the selection while it showed.
    function test_theResetQuestionResetsTheDeviceItNamed_data() {
        return [
            { tag: "Tab, Down", change: () => { keyClick(Qt.Key_Tab); keyClick(Qt.Key_Down) } },
            { tag: "a Kelvo plugged in",
              change: () => {
                  reportDevices([{ type: drevano, model: vesker, uuid: "301" }, { type: drevano, model: kelvo, uuid: "302" }])
                  tryCompare(app(), "selectedProductModel", kelvo)
                  // The Kelvo's layout came under the question: the question keeps the keys.
                  keyClick(Qt.Key_Tab)
                  verify(within(window.activeFocusItem, child("alertsContainer")),
                         "the keys are in " + describe(window.activeFocusItem))
              } },
        ]
    }
    function test_theResetQuestionResetsTheDeviceItNamed(data) {
        clockMoved = 60
        programClock.advance(clockMoved)
        reportDevices([{ type: drevano, model: vesker, uuid: "301" }])
        const bind = (model, action) => {
            app().setSelectedProductByType(model)
            const button = app().selectedDeviceController.listButtons[DeviceButtonController.MouseButton_4]
            verify(button, "no button 4 on model " + model)
            button.prepareForButtonEdit()
            button.editActionType = action
            button.applyEditSettings("")
            boundButtons.push({ model: model, index: DeviceButtonController.MouseButton_4 })
        }
        const actionOf = model => {
            app().setSelectedProductByType(model)
            const device = app().selectedDeviceController
            tryVerify(() => device.listButtons[DeviceButtonController.MouseButton_4] !== null)
            return device.listButtons[DeviceButtonController.MouseButton_4].mainActionType
        }
        bind(kelvo, DeviceButtonController.Mute)
        bind(vesker, DeviceButtonController.VolumeUp)
        tryCompare(app().selectedDeviceController.listButtons[DeviceButtonController.MouseButton_4], "mainActionType",
                   DeviceButtonController.VolumeUp)
        showVesker()

        window.resetToDefaultSelectedConfigurationForSelectedDevice()
        const queue = child("alertsContainer")
        verify(queue.currentAlertInShow !== null)
        verify(queue.currentAlertInShow.alertTitle.indexOf(Strings.textAt(Strings.deviceModelNames, vesker)) >= 0)
        data.change()
        mouseClick(child("alertButton0", child("alertLoader").item))
        tryCompare(queue.currentAlertInShow, "alertTitle", Strings.deviceConfigurationDeletedText)
        AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)

        // The devices' buttons follow the store: the VESKER's first, then the Kelvo's as it is then.
        tryVerify(() => actionOf(vesker) !== DeviceButtonController.VolumeUp, 3000, "the VESKER kept its binding")
        compare(actionOf(kelvo), DeviceButtonController.Mute, "the Kelvo was reset")
        // What the file holds, as the next start reads it.
        verify(storeFile.reload())
        tryVerify(() => actionOf(vesker) !== DeviceButtonController.VolumeUp, 3000, "the stored VESKER kept its binding")
        compare(actionOf(kelvo), DeviceButtonController.Mute, "the stored Kelvo was reset")
    }
}
