import QtQuick
import QtTest
import VelmoraUI 1.0
import "qrc:/Ui/Localization"
import "qrc:/Ui/Themes"
import "WindowChecks.js" as Checks

// The program's root view over its real controllers, with the devices the scripted executive
// reports. Every test gets a fresh window with a short start-up delay; the splash screen is
// double-clicked away where a test clicks the window.
TestCase {
    id: testCase
    name: "MainWindow"

    readonly property var mainComponent: Qt.createComponent("qrc:/Ui/main.qml")
    property var window: null

    function child(name) {
        const found = findChild(window.contentItem, name)
        verify(found !== null, "no " + name)
        return found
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

    function openWindow() {
        window = mainComponent.createObject(null, { uiReadyDelay: 10, loginWindowDelay: 3600000 })
        verify(window !== null, mainComponent.errorString())
        tryCompare(window, "uiIsReady", true)
    }

    function dismissSplash() {
        const splash = child("splashScreen")
        mouseDoubleClickSequence(splash, 20, splash.height / 2)
        compare(splash.visible, false)
    }

    // Takes the splash and connect screens away, for a test that clicks the window.
    function uncover() {
        dismissSplash()
        window.createConfigurationAction(0)
        compare(child("connectADeviceScreen").visible, false)
    }

    // The product bar's entry of `model`, scrolled into view.
    function productEntry(model) {
        const list = child("productList")
        const controllers = window.appController.listDeviceControllers
        for (let index = 0; index < controllers.length; ++index) {
            if (controllers[index] && controllers[index].modelType === model) {
                list.positionViewAtIndex(index, ListView.Contain)
                const entry = list.itemAtIndex(index)
                verify(entry !== null)
                return entry
            }
        }
        fail("no product of model " + model)
    }

    function init() {
        urlRecorder.clear()
        openWindow()
        if (window.appController.countConnectedDevices > 0)
            reportDevices([])
    }

    function cleanup() {
        // The next window starts with its connect screen only while no device is connected.
        if (window.appController.countConnectedDevices > 0)
            reportDevices([])
        window.destroy()
        window = null
        wait(0)
    }

    function test_withoutSelectionNothingIsLoaded() {
        window.appController.selectedDeviceController = null
        compare(child("buttonActionWindowLoader").item, null)
        compare(child("macroActionWindowLoader").item, null)
        compare(child("guideLoader").item, null)
        compare(child("buttonActionWindowLoader").source, "")
    }

    // Every model's windows and set-up guide follow the selection, without a QML warning. A
    // receiver is never selected.
    function test_everyModelLoadsItsViews() {
        const controllers = window.appController.listDeviceControllers
        verify(controllers.length > 0)
        for (let index = 0; index < controllers.length; ++index) {
            const device = controllers[index]
            window.appController.selectedDeviceController = device
            if (device.productType === DeviceController.DeviceTypeUI_Dongle) {
                verify(window.appController.selectedDeviceController !== device)
                continue
            }
            const kind = device.isKeyboard ? "Keyboard" : device.isTouchpad ? "Touchpad" : ""
            const macroKind = device.isKeyboard ? "Kbd" : device.isTouchpad ? "Touch" : ""
            compare(String(child("buttonActionWindowLoader").source),
                    "qrc:/Ui/Widgets/" + kind + "ButtonActionSelectionWindow.qml")
            compare(String(child("macroActionWindowLoader").source),
                    "qrc:/Ui/Widgets/Macro" + macroKind + "ActionSelectionWindow.qml")
            const guide = VelmoraThemesManager.productSetUpFor(device.modelType)
            compare(String(child("guideLoader").source), guide)
            if (guide !== "")
                tryVerify(() => child("guideLoader").status === Loader.Ready, 1000, guide)
        }
    }

    function test_aGuidesPictureOpensItsPage() {
        uncover()
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        mouseClick(child("tab3"))
        const guide = child("guideLoader").item
        verify(guide !== null)
        const tile = findChild(guide, "tile0")
        verify(tile !== null)
        const picture = findChild(tile, "picture")
        // The page view slides to the page.
        tryVerify(() => {
            const centre = picture.mapToItem(child("pageView"), picture.width / 2, picture.height / 2)
            return centre.y > 0 && centre.y < child("pageView").height
        }, 2000)
        mouseClick(picture)
        compare(urlRecorder.urls, [Strings.newSetUpLinkDrevVesker])
    }

    function test_productBarClicks() {
        dismissSplash()
        reportDevices([{ type: 6, model: DeviceController.Receiver },
                       { type: 2, model: DeviceController.DrevanoVesker, driver: 38 }])
        const vesker = productEntry(DeviceController.DrevanoVesker)
        mouseClick(vesker)
        compare(window.appController.selectedDeviceController, vesker.controller)

        // A receiver can't be selected, and can't be flashed: no menu either.
        const menu = child("firmwareMenu")
        const receiver = productEntry(DeviceController.Receiver)
        mouseClick(receiver)
        compare(window.appController.selectedDeviceController, vesker.controller)
        verify(!receiver.controller.canBeFirmwareFlashed)
        mouseClick(receiver, receiver.width / 2, receiver.height / 2, Qt.RightButton)
        compare(menu.opened, false)

        // A flashable product offers the firmware update.
        verify(vesker.controller.canBeFirmwareFlashed)
        mouseClick(vesker, vesker.width / 2, vesker.height / 2, Qt.RightButton)
        tryCompare(menu, "opened", true)
        compare(menu.controller, vesker.controller)
    }

    // The product bar's menu is one of the program's menus in both flavours: its row (text of 11
    // px or more) framed inside the menu's own frame, where the pointer that opened it does not
    // already highlight it.
    function test_theFirmwareMenuLooksAsTheOtherMenus() {
        dismissSplash()
        reportDevices([{ type: 2, model: DeviceController.DrevanoVesker, driver: 38 }])
        const vesker = productEntry(DeviceController.DrevanoVesker)
        const menu = child("firmwareMenu")
        for (const flavour of [0, 1]) {
            window.appController.currentUiThemeIndex = flavour
            mouseClick(vesker, vesker.width / 2, vesker.height / 2, Qt.RightButton)
            tryCompare(menu, "opened", true)
            const row = menu.itemAt(0)
            waitForRendering(row)
            compare(row.highlighted, false, "flavour " + flavour)
            compare(Checks.outside(row.background, menu.background, 2), "", "flavour " + flavour)
            compare(Checks.smallTexts(row.contentItem, 11), [], "flavour " + flavour)
            menu.close()
            tryCompare(menu, "visible", false)
        }
        window.appController.currentUiThemeIndex = 0
    }

    // A connected mouse with a firmware update: its upgrade button, beside the hovered product,
    // shows its text and covers no tab's name; the pointer on its way there across the tab bar
    // keeps it.
    function test_theUpgradeButtonIsReadableAndClearOfTheTabs() {
        uncover()
        reportDevices([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker,
                         driver: 40, firmware: 0x0109 }])
        executive.offerFirmware(0x3021, "1.11")
        const vesker = productEntry(DeviceController.DrevanoVesker)
        tryVerify(() => vesker.controller.firmwareUpdateAvailable, 3000, "no update offered")
        mouseMove(vesker, vesker.width / 2, vesker.height / 2)
        const button = child("firmwareUpgradeButton")
        tryCompare(button, "visible", true)
        const label = findChild(button, "label")
        verify(label.contentWidth > 100, "the label is " + label.contentWidth + " wide")
        verify(button.btnText.indexOf("1.11") > 0)
        const tabBar = child("tabBar")
        const buttonRect = Checks.sceneRect(button, "button")
        for (let tab = 0; tab < 5; ++tab) {
            const name = child("tabName", child("tab" + tab))
            verify(!Checks.intersects(Checks.sceneRect(name, name.text), buttonRect), "the button covers \"" + name.text + "\"")
        }
        // Across the tab bar beside the button: still shown once the hover is checked.
        mouseMove(tabBar, tabBar.width - 5, button.y + button.height / 2)
        window.clearHoverIfWeCanController()
        verify(button.visible)
        // Elsewhere on the tab bar: gone.
        mouseMove(tabBar, tabBar.width - 5, button.y + button.height + 80)
        window.clearHoverIfWeCanController()
        compare(button.visible, false)
    }

    function test_theProgramFollowsTheApplicationTab() {
        uncover()
        const tabs = child("tabList")
        compare(tabs.currentIndex, 1)
        mouseClick(child("tab2"))
        compare(child("pageView").currentIndex, 2)
        window.appController.selectedAppContext = "Editor"

        for (const tab of [0, 1, 3, 4]) {
            mouseClick(child("tab" + tab))
            compare(child("pageView").currentIndex, tab)
            compare(window.appController.selectedAppContext, "", "tab " + tab)
        }
        mouseClick(child("tab2"))
        compare(window.appController.selectedAppContext, "Editor")
        mouseClick(child("tab3"))
        compare(window.appController.selectedAppContext, "")
    }

    // A change of language keeps the tab shown (the tab names are read again, the tabs stay).
    function test_aLanguageChangeKeepsTheTab() {
        uncover()
        mouseClick(child("tab3"))
        compare(child("tabList").currentIndex, 3)
        for (const row of [LocalizationController.German, LocalizationController.English]) {
            window.openLanguageSelectionWindow()
            // Made when first shown.
            const language = child("selectLanguageWindow")
            waitForRendering(window.contentItem)
            mouseClick(findChild(language, "languageRow" + row))
            compare(language.visible, false)
            compare(child("tabList").currentIndex, 3, "language row " + row)
            compare(child("pageView").currentIndex, 3, "language row " + row)
        }
    }

    // The tabs take the keyboard: the arrows move between them, a frame shows the focused tab.
    function test_theTabsMoveWithTheArrowKeys() {
        uncover()
        const tabs = child("tabList")
        tabs.forceActiveFocus()
        compare(tabs.currentIndex, 1)
        keyClick(Qt.Key_Down)
        compare(tabs.currentIndex, 2)
        compare(child("pageView").currentIndex, 2)
        verify(findChild(child("tab2"), "focusFrame").visible)
        verify(!findChild(child("tab1"), "focusFrame").visible)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(tabs.currentIndex, 0)
    }

    // Each icon of the top-right menu names what it opens while the pointer rests on it, in a
    // readable tooltip inside the window; a click takes the tooltip away.
    function test_menuIconsHaveTooltips_data() {
        return [
            { tag: "close", icon: "closeIcon", text: Strings.closeTooltip },
            { tag: "minimise", icon: "minimiseIcon", text: Strings.minimizeTooltip },
            { tag: "language", icon: "languageIcon", text: Strings.languageTooltip },
            { tag: "settings", icon: "settingsIcon", text: Strings.settingsTitle },
            { tag: "themes", icon: "themesIcon", text: Strings.themesTooltip },
            { tag: "account", icon: "accountIcon", text: Strings.accountTooltip },
            { tag: "notifications", icon: "notificationBell", text: Strings.notificationsTooltip }
        ]
    }
    function test_menuIconsHaveTooltips(data) {
        uncover()
        const icon = findChild(child("pageArea"), data.icon)
        const tip = findChild(icon, "toolTip")
        waitForRendering(window.contentItem)
        mouseMove(icon, icon.width / 2, icon.height / 2)
        tryCompare(tip, "opened", true)
        compare(tip.text, data.text)
        verify(data.text !== "")
        compare(Checks.outside(tip.contentItem.parent, window.contentItem), "")
        compare(Checks.smallTexts(tip.contentItem, 11), [])
        mouseMove(window.contentItem, 600, 400)
        tryCompare(tip, "visible", false)
        if (data.icon === "settingsIcon") {
            mouseMove(icon, icon.width / 2, icon.height / 2)
            tryCompare(tip, "opened", true)
            mouseClick(icon)
            verify(child("settingsWindow").visible)
            // Moved over the window now covering it, the pointer brings no tooltip back.
            mouseMove(icon, icon.width / 2 + 1, icon.height / 2)
            wait(700)
            compare(tip.visible, false)
            window.hideSettingsWindow()
            mouseMove(window.contentItem, 600, 400)
        }
    }

    function test_questionsAreAnsweredInOrder() {
        uncover()
        const box = child("yesNoAlertBox")
        const answers = []
        window.showYesNoAlert("first", () => {
            answers.push("yes first")
            // Callers hide the box in their callbacks: that ends no other question.
            window.hideYesNoAlert()
            window.hideYesNoAlert()
        }, () => answers.push("no first"))
        window.showYesNoAlertWithoutCloseWithAllMsg("second", "Go", "Stay", () => answers.push("yes second"),
                                                    () => { answers.push("no second"); window.hideYesNoAlert() })
        compare(box.questionText, "first")
        compare(box.hasCloseButton, true)

        mouseClick(findChild(box, "yesButton"))
        compare(answers, ["yes first"])
        verify(box.visible)
        compare(box.questionText, "second")
        compare(box.yesText, "Go")
        compare(box.hasCloseButton, false)

        mouseClick(findChild(box, "noButton"))
        compare(answers, ["yes first", "no second"])
        compare(box.visible, false)
        compare(window.pendingQuestionCount, 0)
        compare(box.yesText, Strings.yesLabel)
    }

    function test_closeAndHideEndOnlyTheOldestQuestion() {
        uncover()
        const box = child("yesNoAlertBox")
        const answers = []
        window.showYesNoAlert("first", () => answers.push("yes first"), () => answers.push("no first"))
        window.showYesNoAlert("second", () => answers.push("yes second"), null)
        window.showYesNoAlert("third", () => answers.push("yes third"), null)

        mouseClick(findChild(box, "closeIcon"))
        compare(box.questionText, "second")
        window.hideYesNoAlert()
        compare(box.questionText, "third")
        mouseClick(findChild(box, "yesButton"))
        compare(answers, ["yes third"])
        compare(box.visible, false)
    }

    function test_updateCompleteLeavesAnOpenQuestionAlone() {
        uncover()
        const box = child("yesNoAlertBox")
        const updateComplete = child("updateCompleteAlert")
        window.showYesNoAlert("sync?", null, null)

        for (const button of ["noButton", "yesButton"]) {
            window.appController.softwareUpdateCompleted()
            verify(updateComplete.visible)
            compare(updateComplete.hasCloseButton, false)
            mouseClick(findChild(updateComplete, button))
            compare(updateComplete.visible, false, button)
            verify(box.visible, button)
            compare(box.questionText, "sync?")
        }
    }

    function test_resetQuestionShowsTheProgramAsText() {
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        window.appController.selectedAppContext = "<b>Editor</b>"
        window.resetToDefaultSelectedConfigurationForSelectedDevice()
        const queue = child("alertsContainer")
        const title = queue.currentAlertInShow.alertTitle
        verify(title.indexOf("&lt;b&gt;Editor&lt;/b&gt;") >= 0, title)
        verify(title.indexOf(Strings.textAt(Strings.deviceModelNames, DeviceController.DrevanoVesker)) >= 0, title)

        // Yes resets and confirms.
        queue.currentAlertInShow.alertButtons[0].callbackFunc()
        compare(queue.currentAlertInShow.alertTitle, Strings.deviceConfigurationDeletedText)
    }

    function test_densityChangeScalesTheWindow() {
        verify(window.initPixelDensity > 0)
        window.currentScreenDensity = window.initPixelDensity * 0.9
        fuzzyCompare(window.scaleFactor, 1.02, 1e-9)
    }

    function test_connectScreenHidesOnADeviceReport() {
        const screen = child("connectADeviceScreen")
        verify(screen.visible)
        reportDevices([{ type: 2, model: DeviceController.DrevanoVesker }])
        compare(screen.visible, false)
        // It stays hidden when the device goes.
        reportDevices([])
        compare(screen.visible, false)
    }

    function test_theKeyboardTileSelectsTheFullSizeKeyboard() {
        dismissSplash()
        const screen = child("connectADeviceScreen")
        verify(screen.visible)
        mouseClick(findChild(screen, "tile3"))
        compare(screen.visible, false)
        compare(window.appController.selectedProductModel, DeviceController.TobrennaKeyboardFullLayout)
    }

    // While the executive is gone the devices it reported show as not connected and a line in the
    // tab bar says the background service is not running; once it is back the line goes, and the
    // devices it reports are connected again.
    function test_theExecutiveGoneAndBack() {
        uncover()
        reportDevices([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker }])
        const vesker = productEntry(DeviceController.DrevanoVesker).controller
        verify(vesker.countRealDevicesConnected > 0)
        const notice = child("executiveNotRunning")
        compare(notice.visible, false)

        executive.leave()
        tryCompare(window.appController, "executiveRunning", false)
        tryCompare(window.appController, "countConnectedDevices", 0)
        tryCompare(vesker, "countRealDevicesConnected", 0)
        verify(notice.visible)
        compare(child("executiveNotRunningText").text, Strings.executiveNotRunningText)
        // In the smallest window the line keeps clear of the tabs, whole and readable.
        window.width = window.minimumWidth
        window.height = window.minimumHeight
        waitForRendering(window.contentItem)
        const firstTab = child("tab0")
        verify(notice.mapToItem(null, 0, notice.height).y <= firstTab.mapToItem(null, 0, 0).y, "the line covers a tab")
        verify(notice.mapToItem(null, 0, 0).y >= 0)
        const text = child("executiveNotRunningText")
        verify(text.contentHeight <= notice.height, "the line is cut")
        verify(text.fontInfo.pixelSize >= 11)

        executive.back()
        tryCompare(window.appController, "executiveRunning", true)
        verify(!notice.visible)
        reportDevices([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker }])
        verify(vesker.countRealDevicesConnected > 0)
        reportDevices([])
    }

    // Every stop of the Tab key shows that it has the focus, and only what is shown is a stop: the
    // product bar, the tab bar and, on its page, the program list.
    function test_everyTabStopShowsItsFocus_data() {
        return [{ tag: "buttons page", tab: 1 }, { tag: "application page", tab: 2 }, { tag: "motion page", tab: 0 }]
    }
    function test_everyTabStopShowsItsFocus(data) {
        uncover()
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        mouseClick(child("tab" + data.tab))
        tryCompare(child("pageView"), "currentIndex", data.tab)
        child("productList").forceActiveFocus()
        const stops = []
        for (let press = 0; press < 4; ++press) {
            keyClick(Qt.Key_Tab)
            const item = window.activeFocusItem
            verify(item !== null)
            stops.push(item.objectName)
            const frame = findChild(item, "focusFrame")
            verify(frame !== null && frame.visible, item.objectName + " shows no focus")
        }
        const expected = data.tab === 2 ? ["tab2", "programBox", "product0", "tab2"]
                                        : ["tab" + data.tab, "product0", "tab" + data.tab, "product0"]
        compare(stops, expected)
    }

    // Escape answers the queue's questions: the reset question (close icon) closes; the focus goes
    // back to where it was.
    function test_escapeAnswersTheQueuedQuestions() {
        uncover()
        window.appController.setSelectedProductByType(DeviceController.DrevanoVesker)
        const tabs = child("tabList")
        tabs.forceActiveFocus()
        window.resetToDefaultSelectedConfigurationForSelectedDevice()
        const queue = child("alertsContainer")
        verify(queue.currentAlertInShow !== null)
        keyClick(Qt.Key_Escape)
        compare(queue.currentAlertInShow, null)
        verify(tabs.activeFocus)
        // The confirmation after "Yes" has one button: Escape presses it.
        window.resetToDefaultSelectedConfigurationForSelectedDevice()
        queue.currentAlertInShow.alertButtons[0].callbackFunc()
        compare(queue.currentAlertInShow.alertTitle, Strings.deviceConfigurationDeletedText)
        keyClick(Qt.Key_Escape)
        compare(queue.currentAlertInShow, null)
    }

    // The account window that opens by itself (a while after the start, for a user not signed in)
    // closes on Escape as one opened by its icon does: also after a question shown over it was
    // answered (Escape answering the question first), and after the connect screen it opened
    // under handed over to the window with another product than the one shown before.
    function test_escapeClosesTheAccountWindowThatOpenedByItself_data() {
        const clickButton = (box, name) => {
            const button = findChild(box, name)
            verify(button !== null, "no " + name)
            mouseClick(button)
        }
        return [
            { tag: "the window's question, answered by a click",
              ask: () => window.showYesNoAlert("Go on?", null, null),
              answer: () => clickButton(child("yesNoAlertBox"), "noButton") },
            { tag: "the window's question, answered with Escape",
              ask: () => window.showYesNoAlert("Go on?", null, null),
              answer: () => keyClick(Qt.Key_Escape) },
            { tag: "a queued question, answered by a click",
              ask: () => window.resetToDefaultSelectedConfigurationForSelectedDevice(),
              answer: () => clickButton(child("alertLoader").item, "alertButton1") },
            { tag: "a product picked on the connect screen",
              handOver: () => mouseClick(findChild(child("connectADeviceScreen"), "tile1")) }
        ]
    }
    function test_escapeClosesTheAccountWindowThatOpenedByItself(data) {
        dismissSplash()
        // A product shown from the start (the one of the last run): its layout has the keys.
        window.appController.setSelectedProductByType(DeviceController.DrevanoZippel)
        if (data.ask) {
            window.createConfigurationAction(0)
            data.ask()
        } else {
            verify(child("connectADeviceScreen").visible)
        }
        // The account window's time comes.
        window.loginWindowDelay = 10
        tryVerify(() => findChild(window.contentItem, "loginWindow") !== null && child("loginWindow").visible)
        const account = child("loginWindow")
        waitForRendering(window.contentItem)
        if (data.ask) {
            data.answer()
            compare(child("yesNoAlertBox").visible, false)
            compare(child("alertsContainer").currentAlertInShow, null)
            verify(account.visible, "answering the question closed the account window")
        } else {
            data.handOver()
            tryCompare(child("connectADeviceScreen"), "visible", false)
            verify(window.appController.selectedProductModel !== DeviceController.DrevanoZippel)
            waitForRendering(window.contentItem)
        }
        keyClick(Qt.Key_Escape)
        compare(account.visible, false)
    }

    // Escape closes the firmware window, also after its file dialog was cancelled.
    function test_escapeClosesTheFirmwareWindow() {
        uncover()
        reportDevices([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker, driver: 40 }])
        const vesker = productEntry(DeviceController.DrevanoVesker)
        window.showFirmwareUpdateWindow(vesker.controller)
        const loader = child("firmwareUpdateWindowLoader")
        tryVerify(() => loader.item !== null && loader.item.visible)
        keyClick(Qt.Key_Escape)
        compare(loader.item.visible, false)
        compare(loader.item.deviceController, null)

        window.showFirmwareUpdateWindow(vesker.controller)
        const firmware = loader.item
        mouseClick(findChild(firmware, "manualRadio"))
        waitForRendering(firmware)
        mouseClick(findChild(firmware, "browseButton"))
        const dialog = findChild(firmware, "firmwareFileDialog")
        tryCompare(dialog, "visible", true)
        dialog.reject()
        tryCompare(dialog, "visible", false)
        keyClick(Qt.Key_Escape)
        compare(firmware.visible, false)
        reportDevices([])
    }

    // The firmware window is about the model's device that reported its firmware version (the one
    // an upgrade flashes), also when another one of the model is listed first; "Check for updates"
    // always says in the log what became of the check: why it can't check, or that it checks and
    // what it found.
    function test_theFirmwareWindowsCheckSaysWhatHappened_data() {
        const kelvo = (uuid, firmware) => ({ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoKelvo,
                                            uuid: uuid, driver: 40, firmware: firmware })
        const checking = "Checking for firmware updates..."
        const bothDevices = [kelvo("k-new", 0), kelvo("k-known", 0x0109)]
        return [
            { tag: "up to date", devices: bothDevices, version: "1.9", answer: 9,
              log: [checking, "The device's firmware 1.9 is up to date."], check: "3021=1.9" },
            { tag: "the check fails", devices: bothDevices, version: "1.9", answer: 10,
              log: [checking, "The firmware update check failed."], check: "3021=1.9" },
            { tag: "newer firmware", devices: bothDevices, version: "1.9", offer: "1.11",
              log: [checking, "New firmware is available for the device."], check: "3021=1.9" },
            { tag: "another check under way", devices: bothDevices, version: "1.9", busy: true,
              log: ["A firmware check is under way or has just ended: try again in a few seconds."], check: "3021=1.9" },
            { tag: "no version reported", devices: [kelvo("k-new", 0)], version: "",
              log: ["The device has not reported its firmware version yet: try again in a moment."] },
            { tag: "firmware the service can't update", version: "0.74",
              devices: [{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.SkelvanoKelvo, driver: 42,
                          firmware: 0x004A }],
              log: ["There are no firmware updates for this device's firmware."] },
        ]
    }
    function test_theFirmwareWindowsCheckSaysWhatHappened(data) {
        uncover()
        reportDevices(data.devices)
        const entry = productEntry(data.devices[0].model)
        window.showFirmwareUpdateWindow(entry.controller)
        const loader = child("firmwareUpdateWindowLoader")
        tryVerify(() => loader.item !== null && loader.item.visible)
        const firmware = loader.item
        const label = findChild(firmware, "automaticLabel")
        compare(label.text, Strings.automaticFirmwareUpdateLabel + (data.version !== "" ? " - current fw: " + data.version : ""))

        const checksBefore = executive.firmwareChecks().length
        executive.setFirmwareChecksBusy(data.busy === true)
        const log = findChild(firmware, "log")
        mouseClick(findChild(firmware, "checkForUpdatesButton"))
        const checks = executive.firmwareChecks()
        compare(checks.length, checksBefore + (data.check ? 1 : 0))
        if (data.check)
            verify(checks[checks.length - 1].startsWith("manual ") && checks[checks.length - 1].endsWith(" " + data.check),
                   checks[checks.length - 1])
        if (data.answer !== undefined)
            executive.answerFirmwareCheck(data.answer)
        if (data.offer !== undefined)
            executive.offerFirmware(0x3021, data.offer)
        tryCompare(log, "text", data.log.join("\n"))
        executive.setFirmwareChecksBusy(false)
        window.hideFirmwareUpdateWindow()
        reportDevices([])
    }

    // The firmware window's shade is every pop-up window's: the product bar shows through it as
    // through the settings window's, and the window's round corners stay round.
    function test_theFirmwareWindowShadesAsTheOtherPopUps() {
        uncover()
        reportDevices([{ type: DeviceController.DeviceTypeUI_Drevano, model: DeviceController.DrevanoVesker, driver: 40 }])
        const vesker = productEntry(DeviceController.DrevanoVesker)
        const row = vesker.mapToItem(null, 0, vesker.height / 2).y
        const points = [[3, 3], [window.width - 3, window.height - 3]]
        // Left of the firmware window's panel.
        for (let x = 5; x < window.width * 0.1 - 5; x += 10)
            points.push([x, row])
        window.openSettingsWindow()
        waitForRendering(window.contentItem)
        const settingsShot = grabImage(window.contentItem)
        window.hideSettingsWindow()
        window.showFirmwareUpdateWindow(vesker.controller)
        waitForRendering(window.contentItem)
        const firmwareShot = grabImage(window.contentItem)
        window.hideFirmwareUpdateWindow()
        for (const [x, y] of points)
            compare(String(firmwareShot.pixel(x, y)), String(settingsShot.pixel(x, y)), "at " + x + ", " + y)
        reportDevices([])
    }

    function test_splashHidesByItself() {
        const splash = child("splashScreen")
        verify(splash.visible)
        splash.hideDelay = 10
        tryCompare(splash, "visible", false)
    }

    // --- The window's colour before its first frame -------------------------------------------

    // The window names as its colour before its first frame the one its splash screen starts with
    // (top-left) in the stored flavour, and it is shown once made.
    function test_theColourBeforeTheFirstFrameIsTheSplashScreens_data() {
        return [{ tag: "Monochrome", flavour: 0 }, { tag: "Miracle Mist", flavour: 1 }]
    }
    function test_theColourBeforeTheFirstFrameIsTheSplashScreens(data) {
        const stored = window.appController.currentUiThemeIndex
        window.appController.currentUiThemeIndex = data.flavour
        window.destroy()
        wait(0)
        openWindow()
        compare(VelmoraThemesManager.currentThemeIndex, data.flavour)
        verify(window.visible)
        const splash = child("splashScreen")
        verify(splash.visible)
        waitForRendering(window.contentItem)
        const drawn = grabImage(window.contentItem).pixel(30, 30)
        const named = window.backgroundBeforeFirstFrame
        const near = (a, b) => Math.abs(a - b) <= 12 / 255
        window.appController.currentUiThemeIndex = stored
        verify(near(drawn.r, named.r) && near(drawn.g, named.g) && near(drawn.b, named.b),
               "the splash starts with " + drawn + ", the window names " + named)
    }
}
