import QtQuick
import QtQuick.Controls.Basic
import QtTest
import QuickFlux 1.0
import VelmoraUI 1.0
import "qrc:/Ui/Localization"
import "qrc:/Ui/Actions"
import "../qml/fakes"
import "WindowChecks.js" as Checks

// The account, settings, language and notification views and the About page inside the real main
// window, over the program's controllers, and the About page's reactions through the window's own
// boxes (its controllers replaced by recording ones).
TestCase {
    id: testCase
    name: "CloudViews"
    when: windowShown

    readonly property var mainComponent: Qt.createComponent("qrc:/Ui/main.qml")
    property var window: null

    Component {
        id: syncComponent
        FakeSyncController {}
    }
    Component {
        id: updateComponent
        FakeUpdateController {}
    }
    Component {
        id: languageComponent
        LocalizationController {}
    }

    function child(name, parentItem) {
        const found = findChild(parentItem || window.contentItem, name)
        verify(found !== null, "no " + name)
        return found
    }

    function initTestCase() {
        window = mainComponent.createObject(null, { uiReadyDelay: 10, loginWindowDelay: 3600000 })
        verify(window !== null, mainComponent.errorString())
        tryCompare(window, "uiIsReady", true)
        const splash = child("splashScreen")
        mouseDoubleClickSequence(splash, 20, splash.height / 2)
        window.createConfigurationAction(0)
    }
    function cleanupTestCase() {
        window.destroy()
        window = null
        wait(0)
    }

    function click(name) {
        const item = child(name)
        waitForRendering(window.contentItem)
        mouseClick(item)
    }

    function test_menuOpensTheAccountWindowSignedOut() {
        click("accountIcon")
        const account = child("loginWindow")
        verify(account.visible)
        verify(child("signedOutForm", account).visible)
        verify(!child("signedInForm", account).visible)
        waitForRendering(window.contentItem)
        mouseClick(child("closeIcon", account))
        verify(!account.visible)
    }

    function test_settingsToggleWritesTheApplicationController() {
        click("settingsIcon")
        const settings = child("settingsWindow")
        verify(settings.visible)
        const before = window.appController.downloadPermission
        waitForRendering(window.contentItem)
        mouseClick(child("downloadPermissionToggle", settings))
        compare(window.appController.downloadPermission, !before)
        mouseClick(child("downloadPermissionToggle", settings))
        compare(window.appController.downloadPermission, before)
        mouseClick(child("closeIcon", settings))
        verify(!settings.visible)
    }

    // The settings window under its title, every text readable and clear of its control, at the
    // window's usual size and at the smallest; each interval chooser is framed, its list opens framed inside the window's
    // panel, and a choice writes the controller.
    function test_settingsWindowReadsAndItsListsStayInside_data() {
        return [{ tag: "1200 x 700", width: 1200, height: 700 }, { tag: "smallest", width: 0, height: 0 }]
    }
    function test_settingsWindowReadsAndItsListsStayInside(data) {
        // The smallest: what the window allows (0 here).
        window.width = data.width || window.minimumWidth
        window.height = data.height || window.minimumHeight
        window.openSettingsWindow()
        const settings = child("settingsWindow")
        const panel = settings.panelItem
        waitForRendering(window.contentItem)
        compare(child("settingsTitle", settings).text, Strings.settingsTitle)
        compare(Checks.outside(panel, window.contentItem), "")
        compare(Checks.smallTexts(panel, 11), [])
        // Each label's lines keep clear of the control beside it.
        const labels = Checks.shownItems(panel, item => item.objectName === "settingsLabel")
        verify(labels.length > 0)
        for (const { item } of labels)
            verify(item.contentWidth <= item.width - 8, "\"" + item.text + "\" touches its control")
        for (const [box, property] of [["checkUpdatesIntervalBox", "checkUpdatesInterval"],
                                        ["checkNotificationsIntervalBox", "checkForNotificationsIntervalIndex"]]) {
            const chooser = child(box, settings)
            verify(chooser.background.border.width >= 1, box + " has no frame")
            verify(!Qt.colorEqual(chooser.background.border.color, panel.color), box + "'s frame is the panel's colour")
            mouseClick(chooser)
            const popup = chooser.popup
            tryCompare(popup, "opened", true)
            compare(Checks.outside(popup.contentItem.parent, panel), "", box + "'s list leaves the panel")
            compare(Checks.smallTexts(popup.contentItem, 11), [])
            verify(child("popupFrame", popup.background).border.width >= 1)
            // Every row is in view: no scroll bar.
            compare(child("popupScrollBar", popup.contentItem.parent).policy, ScrollBar.AlwaysOff)
            const choice = chooser.count - 1
            const before = window.appController[property]
            tryVerify(() => popup.contentItem.itemAtIndex(choice) !== null)
            mouseClick(popup.contentItem.itemAtIndex(choice))
            tryCompare(popup, "visible", false)
            compare(window.appController[property], choice)
            window.appController[property] = before
        }
        keyClick(Qt.Key_Escape)
        verify(!settings.visible)
        window.width = 1200
        window.height = 700
    }

    function test_languageHeadingKeepsTheWindowOpen() {
        click("languageIcon")
        const language = child("selectLanguageWindow")
        verify(language.visible)
        waitForRendering(window.contentItem)
        mouseClick(child("languageRow0", language))
        verify(language.visible)
        mouseClick(child("closeIcon", language))
        verify(!language.visible)
    }

    function test_bellShowsTheEmptyList() {
        click("notificationBell")
        const bar = child("notificationBar")
        tryCompare(bar, "opacity", 1)
        verify(child("noNotifications", bar).visible)
        window.hideNotificationBar()
    }

    // The page's cloud-or-local question in the window's question box, its own labels, the answer.
    function test_syncQuestionThroughTheWindowsBox() {
        const page = child("aboutPage")
        const sync = createTemporaryObject(syncComponent, testCase)
        page.configSyncController = sync
        sync.syncProcessStateUpdate(3, 0)
        const box = child("yesNoAlertBox")
        verify(box.visible)
        compare(box.questionText, Strings.cloudOrLocalConfigQuestion.arg(sync.lastUpdateDate).arg(sync.configVersion))
        compare([box.yesText, box.noText], [Strings.cloudOrLocalConfigYesMsgQuestion, Strings.cloudOrLocalConfigNoMsgQuestion])
        waitForRendering(window.contentItem)
        mouseClick(child("yesButton", box))
        compare(sync.calls, ["userResponseOnSync(1)"])
        verify(!box.visible)
        compare([box.yesText, box.noText], [Strings.yesLabel, Strings.noLabel])
    }

    // Every alert box and the button window hidden, the checking indicator stopped.
    function closeBoxes() {
        child("aboutPage").stopCheckingIndicator()
        while (child("alertsContainer").currentAlertInShow !== null)
            AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
        while (child("yesNoAlertBox").visible)
            window.hideYesNoAlert()
        window.hideResetConfirmation()
        window.hideProgressAlert()
        child("updateCompleteAlert").visible = false
        window.hideButtonsActionsWindow()
    }

    // Every box whose answers are its own, the window's and the queue's, at the smallest window in
    // each language: each answer is written whole at its size inside its button, with the margin
    // every other button keeps beside its label (10), its button at least 170 wide, and the box
    // inside the window.
    function test_answersStayInsideTheirButtons_data() {
        const L = LocalizationController
        return [["English", L.English], ["French", L.French], ["German", L.German], ["Italian", L.Italian],
                ["Japanese", L.Japanese], ["Dutch", L.Dutch], ["Portuguese", L.Portuguese], ["Spanish", L.Spanish],
                ["Norwegian", L.Norwegian], ["Swedish", L.Swedish], ["Finnish", L.Finnish], ["Danish", L.Danish]]
            .map(([tag, language]) => ({ tag: tag, language: language }))
    }
    function test_answersStayInsideTheirButtons(data) {
        const page = child("aboutPage")
        const sync = createTemporaryObject(syncComponent, testCase)
        const update = createTemporaryObject(updateComponent, testCase)
        page.configSyncController = sync
        page.softwareUpdateController = update
        const queued = () => child("alertLoader").item
        const macroPanel = () => {
            const loader = child("buttonActionWindowLoader")
            tryVerify(() => loader.item !== null)
            const button = window.appController.selectedDeviceController.listButtons[DeviceButtonController.MouseButton_4]
            button.prepareForButtonEdit()
            window.showButtonsActionsWindow(button)
            loader.item.chooseRow(DeviceButtonController.RunMacro)
            return child("macroPanel", loader.item)
        }
        // Each box as its producer shows it.
        const boxes = [
            { tag: "the sync's cloud-or-local question", open: () => { sync.syncProcessStateUpdate(3, 0); return child("yesNoAlertBox") } },
            { tag: "the installed update's restart question", open: () => {
                window.appController.softwareUpdateCompleted()
                return child("updateCompleteAlert")
            } },
            { tag: "the update check", open: () => { page.checkForUpdates(); return child("alertBoxResetConfirmation") } },
            { tag: "a sync confirmation", open: () => { sync.syncProcessStateUpdate(13, 0); return child("alertBoxResetConfirmation") } },
            { tag: "the sync's download", open: () => { sync.syncProcessStateUpdate(5, 300); return child("alertBoxProgress") } },
            { tag: "the layout's reset question", open: () => {
                window.resetToDefaultSelectedConfigurationForSelectedDevice()
                return queued()
            } },
            { tag: "a new macro's name", open: () => { macroPanel().askNewMacro(); return queued() } },
            { tag: "a macro name taken", open: () => { macroPanel().showNameTaken(); return queued() } }
        ]
        const language = createTemporaryObject(languageComponent, testCase)
        window.width = window.minimumWidth
        window.height = window.minimumHeight
        try {
            language.selectLanguage(data.language)
            for (const row of boxes) {
                const box = row.open()
                verify(box !== null && box.visible, row.tag + " is not shown")
                waitForRendering(window.contentItem)
                const answers = Checks.shownItems(child("buttons", box), Checks.isButton).map(shown => shown.item)
                verify(answers.length > 0, row.tag + " shows no answer")
                compare(Checks.labelFaults(box, 10, (item, name) => findChild(item, name)), [], row.tag)
                compare(answers.filter(answer => child("label", answer).fontInfo.pixelSize !== answer.btnTextSize
                                                 || answer.width < 170)
                               .map(answer => answer.btnText + ": " + answer.width + " wide, written at "
                                              + child("label", answer).fontInfo.pixelSize + " px"), [], row.tag)
                compare(Checks.outside(child("panel", box), window.contentItem), "", row.tag)
                compare(Checks.textFaults(box, window.width, window.height, 11), [], row.tag)
                closeBoxes()
            }
        } finally {
            closeBoxes()
            language.selectLanguage(LocalizationController.English)
            window.width = 1200
            window.height = 700
        }
    }

    // Escape closes each pop-up window, as its close icon does; a window that opened from the
    // keyboard gives the focus back.
    function test_escapeClosesThePopUps_data() {
        return [
            { tag: "account", window: "loginWindow", open: () => window.openLoginWindow() },
            { tag: "settings", window: "settingsWindow", open: () => window.openSettingsWindow() },
            { tag: "language", window: "selectLanguageWindow", open: () => window.openLanguageSelectionWindow() },
            { tag: "program configuration", window: "applicationContextWindow",
              open: () => window.showAddNewAppConfigurationContextWindow() },
            { tag: "notification bar", window: "notificationBar", open: () => window.showNotificationBar(0) },
            { tag: "theme switcher", window: "themeSwitcher", open: () => window.showThemeSwitcher() }
        ]
    }
    function test_escapeClosesThePopUps(data) {
        data.open()
        // Each pop-up is made when first shown.
        const popUp = child(data.window)
        verify(popUp.visible)
        waitForRendering(window.contentItem)
        keyClick(Qt.Key_Escape)
        verify(!popUp.visible, data.tag + " still open")
        verify(!window.isMenuOpenedOverImpl)
    }

    // The notification bar and the theme switcher, opened from the keyboard's place, give the
    // focus back when Escape closes them; a second Escape reaches what had it.
    function test_escapeClosesTheBubblesAndGivesTheFocusBack_data() {
        return test_escapeClosesThePopUps_data().filter(row => row.window === "notificationBar" || row.window === "themeSwitcher")
    }
    function test_escapeClosesTheBubblesAndGivesTheFocusBack(data) {
        const tabs = child("tabList")
        tabs.forceActiveFocus()
        data.open()
        const bubble = child(data.window)
        verify(bubble.visible)
        verify(!tabs.activeFocus)
        waitForRendering(window.contentItem)
        keyClick(Qt.Key_Escape)
        verify(!bubble.visible)
        verify(tabs.activeFocus)
        // Closed by a click beside it, the same.
        data.open()
        waitForRendering(window.contentItem)
        mouseClick(child("bubbleCatcher"), 20, window.height - 20)
        verify(!bubble.visible)
        verify(tabs.activeFocus)
    }

    // The update check's box: Escape cancels the check, as its "Cancel" does.
    function test_escapeCancelsTheUpdateCheck() {
        const page = child("aboutPage")
        const update = createTemporaryObject(updateComponent, testCase)
        page.softwareUpdateController = update
        page.checkForUpdates()
        const box = child("alertBoxResetConfirmation")
        verify(box.visible)
        compare(child("button", box).btnText, Strings.cancelBtnLabel)
        waitForRendering(window.contentItem)
        keyClick(Qt.Key_Escape)
        verify(!box.visible)
        compare(update.calls, ["checkForSoftwareUpdates()", "abortSoftwareUpdate()"])
    }

    // The factory reset's question and confirmation say what the store's reset does: every
    // device's settings and button actions and the program profiles the user added go, the macros
    // stay. "No" keeps everything; after "Yes" the macro is still in the saved file, in the
    // document the executive gets and in the macro chooser, and the profile is gone. The question's
    // box is tall enough for its text.
    function test_factoryResetSaysWhatItRemovesAndKeeps() {
        // Each text: a sentence of what goes, one of what stays.
        for (const text of [Strings.resetToDefaultQ, Strings.resetConfirmationText]) {
            const sentences = text.split(/<br>|\. /)
            const removed = sentences.filter(t => t.indexOf("removed") >= 0)
            const kept = sentences.filter(t => t.indexOf("kept") >= 0)
            compare(removed.length, 1, text)
            compare(kept.length, 1, text)
            for (const word of ["all devices", "settings", "button actions", "program profiles"])
                verify(removed[0].indexOf(word) >= 0, "\"" + removed[0] + "\" names " + word)
            verify(removed[0].indexOf("macro") < 0, "\"" + removed[0] + "\" says macros go")
            verify(kept[0].indexOf("macros") >= 0, "\"" + kept[0] + "\" names the macros")
        }

        const app = window.appController
        app.setSelectedProductByType(DeviceController.DrevanoVesker)
        app.addMacro("Kept macro")
        compare(app.addApplicationContextConfiguration("Added profile", "/opt/added/program"), 0)
        tryVerify(() => app.listMacroNames.indexOf("Kept macro") >= 0 && app.appContextList.indexOf("Added profile") >= 0)
        const keptButton = app.selectedDeviceController.listButtons[DeviceButtonController.MouseButton_4]
        keptButton.prepareForButtonEdit()
        keptButton.editActionType = DeviceButtonController.Undo
        keptButton.applyEditSettings()

        child("pageView").contentItem.highlightMoveDuration = 0
        app.selectedTab = 4
        tryCompare(child("pageView"), "currentIndex", 4)
        const page = child("aboutPage")
        const box = child("yesNoAlertBox")
        const askReset = () => {
            waitForRendering(window.contentItem)
            mouseClick(child("resetToFactoryButton", page))
            verify(box.visible)
            compare(box.questionText, Strings.resetToDefaultQ)
        }
        askReset()
        const text = child("question", box)
        const buttons = child("yesButton", box)
        const textBottom = text.mapToItem(box, 0, Math.max(text.height, text.contentHeight)).y
        verify(textBottom <= buttons.mapToItem(box, 0, 0).y - 10, "the question runs into its buttons")
        compare(text.fontInfo.pixelSize, 19)
        const before = executive.sentMessages(3).length
        mouseClick(child("noButton", box))
        verify(!box.visible)
        compare(executive.sentMessages(3).length, before)
        compare(app.appContextList.indexOf("Added profile") >= 0, true)

        askReset()
        mouseClick(child("yesButton", box))
        const confirmation = child("alertBoxResetConfirmation")
        tryVerify(() => confirmation.visible)
        compare(confirmation.text, Strings.resetConfirmationText)
        tryVerify(() => executive.sentMessages(3).length > before)
        const documents = executive.sentMessages(3)
        for (const saved of [JSON.parse(documents[documents.length - 1]), JSON.parse(storeFile.contents())]) {
            verify((saved.Macros || []).some(m => m.Name === "Kept macro"), "the macro is kept")
            verify(!(saved.AppContextConfigurations || []).some(c => c.ConfigName === "Added profile"), "the profile is gone")
            const actions = []
            for (const part of [saved.GlobalPreferences, saved.CustomPreferences])
                actions.push(...((part && part.Actions) || []))
            verify(!actions.some(a => a.ActionType === "undo"), "the button action is gone")
        }
        tryVerify(() => app.appContextList.indexOf("Added profile") < 0)
        compare(app.listMacroNames.indexOf("Kept macro") >= 0, true)
        waitForRendering(window.contentItem)
        mouseClick(child("button", confirmation))
        verify(!confirmation.visible)

        // The button window's macro chooser offers it.
        const button = app.selectedDeviceController.listButtons[DeviceButtonController.MouseButton_4]
        button.prepareForButtonEdit()
        window.showButtonsActionsWindow(button)
        const actionWindow = child("buttonActionWindowLoader").item
        verify(actionWindow.visible)
        const list = child("actionList", actionWindow)
        list.positionViewAtIndex(DeviceButtonController.RunMacro, ListView.Contain)
        waitForRendering(actionWindow)
        const row = child("actionRow" + DeviceButtonController.RunMacro, list)
        mouseClick(row, row.width / 2, row.height / 2)
        tryVerify(() => child("macroChooser", actionWindow).visible)
        verify(child("macroChooser", actionWindow).model.indexOf("Kept macro") >= 0)
        window.hideButtonsActionsWindow()
        app.deleteMacro("Kept macro")
        tryVerify(() => app.listMacroNames.indexOf("Kept macro") < 0)
    }

    // A long question makes the yes/no box taller; its buttons stay below the text.
    function test_longQuestionGrowsTheBox() {
        const box = child("yesNoAlertBox")
        let question = ""
        for (let i = 0; i < 12; ++i)
            question += "This question goes on and on so that it needs many lines in the box. "
        window.showYesNoAlert(question, null, null)
        verify(box.visible)
        waitForRendering(window.contentItem)
        // The written question (smaller when even the tallest box is too short) ends above the buttons.
        const text = child("question", box)
        const textBottom = text.mapToItem(box, 0, Math.max(text.height, text.contentHeight)).y
        const buttonsTop = child("yesButton", box).mapToItem(box, 0, 0).y
        window.hideYesNoAlert()
        verify(!box.visible)
        verify(textBottom <= buttonsTop - 10, "the question (to " + textBottom + ") runs into its buttons (from "
                                              + buttonsTop + ")")
    }

    // A firmware download's box shows the progress; its button hides the box and cancels nothing.
    function test_firmwareDownloadProgressWithoutCancel() {
        const page = child("aboutPage")
        const update = createTemporaryObject(updateComponent, testCase)
        page.softwareUpdateController = update
        update.firmUpgradeProcessStateUpdated(5, 455)
        const box = child("alertBoxProgress")
        verify(box.visible)
        compare(child("progressText", box).text, "45.5%")
        compare(child("button", box).btnText, Strings.confirmationButtonText)
        waitForRendering(window.contentItem)
        mouseClick(child("button", box))
        verify(!box.visible)
        compare(update.calls, [])
        verify(!child("alertBoxResetConfirmation").visible)
    }
}
