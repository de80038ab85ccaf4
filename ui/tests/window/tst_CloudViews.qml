import QtQuick
import QtTest
import "qrc:/Ui/Localization"
import "../qml/fakes"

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
