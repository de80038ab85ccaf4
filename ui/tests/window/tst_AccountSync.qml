import QtQuick
import QtQuick.Window
import QtTest
import VelmoraUI 1.0
import "qrc:/Ui/Localization"

// A new user's first sign-in as the user makes it: the account window opens by itself, the user
// types the address into its field and presses Return, the browser comes back with the identity
// server's grant (`cloud.grantSignIn`, the program's cloud managers on their stand-ins), and the
// sync that the sign-in starts runs to its end (its states driven through `cloud`). After each
// outcome, answered with a click or with Escape, and with the window's keyboard lost to the
// browser and given back at different moments, Escape closes the account window: no box that is
// gone answers it, and nothing reports a finished sync as cancelled.
TestCase {
    id: testCase
    name: "AccountSync"
    when: windowShown

    readonly property var mainComponent: Qt.createComponent("qrc:/Ui/main.qml")
    property var window: null
    property var browser: null

    // The browser's window, which takes the keyboard while the user signs in there.
    Component {
        id: browserComponent
        Window {
            title: "browser"
            width: 300
            height: 200
        }
    }

    function child(name, parentItem) {
        const found = findChild(parentItem || window.contentItem, name)
        verify(found !== null, "no " + name)
        return found
    }

    function initTestCase() {
        verify(typeof cloud !== "undefined", "the test's process has no cloud managers")
    }

    function init() {
        window = mainComponent.createObject(null, { uiReadyDelay: 10, loginWindowDelay: 10 })
        verify(window !== null, mainComponent.errorString())
        tryCompare(window, "uiIsReady", true)
        browser = browserComponent.createObject(null)
    }

    function cleanup() {
        cloud.setBrowser(true)
        window.appController.configSyncPermission = true
        if (window.authController.authenticated)
            window.authController.logout()
        tryVerify(() => !window.authController.authenticated)
        browser.destroy()
        window.destroy()
        window = null
        wait(0)
    }

    function toBrowser() {
        browser.show()
        browser.requestActivate()
        tryVerify(() => !window.active)
    }
    function backToTheProgram() {
        window.requestActivate()
        tryVerify(() => window.active)
    }

    function boxText(box) {
        return child("message", box).text
    }

    // The account window that opened by itself, in view: the splash screen double-clicked away
    // and a product picked on the connect screen (a user with a device connected sees it so).
    function accountWindowInView() {
        tryVerify(() => findChild(window.contentItem, "loginWindow") !== null && child("loginWindow").visible)
        const splash = child("splashScreen")
        mouseDoubleClickSequence(splash, 20, splash.height / 2)
        tryCompare(splash, "visible", false)
        window.createConfigurationAction(0)
        waitForRendering(window.contentItem)
        return child("loginWindow")
    }

    // The texts that show in `item`, whatever holds them, that tell of an attempt that failed.
    function failureTexts(item) {
        let found = []
        if (!item.visible)
            return found
        if (typeof item.text === "string" && /could not|did not complete/.test(item.text))
            found.push(item.text)
        for (const childItem of Array.from(item.children))
            found = found.concat(failureTexts(childItem))
        return found
    }

    // Types `text` into the account window's e-mail field after a click into it.
    function typeAddress(account, text) {
        const field = child("emailField", account)
        mouseClick(field)
        for (const key of text)
            keyClick(key)
        compare(field.inputText, text)
        return field
    }

    // Each row: the sync's steps after the sign-in (`states`, a progress box shown for 5 and 9, and
    // for 3 the question, answered "Get Cloud Config"), the outcome's text, how the outcome box is
    // answered, and when the window's keyboard goes to the browser and comes back ("lost" before a
    // step's index, "back" before a step's index; `states.length` for after the last).
    function test_escapeClosesTheAccountWindowAfterTheSync_data() {
        const upload = [9, 13]
        const download = [3, 5, 13]
        return [
            { tag: "upload, Ok clicked", states: upload, outcome: Strings.settingsSyncedLabel, answer: "click" },
            { tag: "upload, Escape on the outcome", states: upload, outcome: Strings.settingsSyncedLabel,
              answer: "escape" },
            { tag: "download, Ok clicked", states: download, outcome: Strings.settingsSyncedLabel, answer: "click" },
            { tag: "download, Escape on the outcome", states: download, outcome: Strings.settingsSyncedLabel,
              answer: "escape" },
            { tag: "upload failed, Ok clicked", states: [9, 16], outcome: Strings.configUploadFailedLabel,
              answer: "click" },
            { tag: "download failed, Escape on the outcome", states: [3, 5, 15],
              outcome: Strings.configDownloadFailedLabel, answer: "escape" },
            { tag: "upload, keyboard away during the whole sync", states: upload,
              outcome: Strings.settingsSyncedLabel, answer: "escape", lost: 0, back: 2 },
            { tag: "upload, keyboard away while the progress shows", states: upload,
              outcome: Strings.settingsSyncedLabel, answer: "click", lost: 1, back: 2 },
            { tag: "download, keyboard away from the question to the outcome", states: download,
              outcome: Strings.settingsSyncedLabel, answer: "escape", lost: 1, back: 3 }
        ]
    }
    function test_escapeClosesTheAccountWindowAfterTheSync(data) {
        // The account window opens by itself for a user not signed in; the address typed into its
        // field, Return signs in.
        const account = accountWindowInView()
        typeAddress(account, "ada")
        keyClick(Qt.Key_Return)
        if (data.lost === 0)
            toBrowser()
        const syncs = cloud.syncsMade()
        cloud.grantSignIn()
        tryVerify(() => child("signedInForm", account).visible)
        tryVerify(() => cloud.syncsMade() === syncs + 1)

        const progress = child("alertBoxProgress")
        const question = child("yesNoAlertBox")
        const confirmation = child("alertBoxResetConfirmation")
        for (let step = 0; step < data.states.length; ++step) {
            if (data.lost === step && step > 0)
                toBrowser()
            if (data.back === step)
                backToTheProgram()
            const state = data.states[step]
            verify(cloud.moveSync(state))
            if (state === 5 || state === 9) {
                verify(cloud.syncProgress(500))
                tryVerify(() => progress.visible && child("progressText", progress).text === "50.0%")
            } else if (state === 3) {
                tryVerify(() => question.visible)
                waitForRendering(window.contentItem)
                mouseClick(child("yesButton", question))
                compare(cloud.syncState(), 4)
            }
        }
        if (data.back === data.states.length)
            backToTheProgram()
        const outcome = data.states[data.states.length - 1]
        tryVerify(() => confirmation.visible)
        verify(!progress.visible)
        compare(boxText(confirmation), data.outcome)
        waitForRendering(window.contentItem)

        if (data.answer === "click")
            mouseClick(child("button", confirmation))
        else
            keyClick(Qt.Key_Escape)
        verify(!confirmation.visible, "the outcome's box still shows")
        verify(account.visible, "answering the outcome closed the account window")

        keyClick(Qt.Key_Escape)
        compare(account.visible, false, "Escape left the account window open")
        // No box came instead, and the sync kept its outcome.
        verify(!confirmation.visible, "Escape showed \"" + boxText(confirmation) + "\"")
        verify(!progress.visible)
        compare(cloud.syncState(), outcome)
        // A second Escape reaches nothing that is hidden.
        keyClick(Qt.Key_Escape)
        verify(!confirmation.visible, "a second Escape showed \"" + boxText(confirmation) + "\"")
        compare(cloud.syncState(), outcome)
    }

    // The e-mail field goes with the signed-out form: a key typed after the sign-in reaches no
    // hidden field (Return there would start another sign-in in the browser), and Escape closes the
    // window.
    function test_theHiddenFieldTakesNoKeys() {
        const account = accountWindowInView()
        const field = typeAddress(account, "a")
        keyClick(Qt.Key_Return)
        cloud.grantSignIn()
        tryVerify(() => child("signedInForm", account).visible)
        keyClick("x")
        compare(field.inputText, "a")
        keyClick(Qt.Key_Escape)
        compare(account.visible, false)
    }

    // A deletion that could not start (no browser opens its page) says so under the signed-in
    // buttons, in the deletion's words. Sign out takes the message away, and once the user is
    // signed in again the panel has no room left for it.
    function test_aDeletionsMessageGoesWithTheSignOut() {
        // No sync follows the sign-ins: none is left waiting for the other tests' syncs.
        window.appController.configSyncPermission = false
        const syncs = cloud.syncsMade()
        const account = accountWindowInView()
        cloud.grantSignIn()
        tryVerify(() => child("signedInForm", account).visible)
        waitForRendering(window.contentItem)
        const panel = account.panelItem
        const height = panel.height
        compare(failureTexts(account), [])

        cloud.setBrowser(false)
        mouseClick(child("deleteAccountButton", account))
        const question = child("yesNoAlertBox")
        tryVerify(() => question.visible)
        waitForRendering(window.contentItem)
        mouseClick(child("yesButton", question))
        tryVerify(() => failureTexts(account).length > 0)
        waitForRendering(window.contentItem)
        compare(failureTexts(account), [Strings.deletionNoBrowserText])
        verify(panel.height > height, "no room for the message")
        verify(window.authController.authenticated, "the deletion that did not start signed out")

        mouseClick(child("signOutButton", account))
        tryVerify(() => child("signedOutForm", account).visible)
        waitForRendering(window.contentItem)
        compare(failureTexts(account), [], "a message after Sign out")

        cloud.setBrowser(true)
        cloud.grantSignIn()
        tryVerify(() => child("signedInForm", account).visible)
        waitForRendering(window.contentItem)
        compare(failureTexts(account), [])
        compare(panel.height, height, "room left under the buttons")
        compare(cloud.syncsMade(), syncs)
    }
}
