import QtQuick
import QtTest
import VelmoraUI 1.0
import "qrc:/Ui/Widgets"
import "qrc:/Ui/Localization"
import "fakes"

// The account, settings and language windows over recording controllers and the main window's
// functions they call.
Item {
    id: root
    width: 1200
    height: 700

    // What the views reach of the main window.
    property var authController: auth
    property var appController: app
    property var configSyncController: sync

    FakeMainWindow { id: mainWindow }
    FakeAuthController { id: auth }
    FakeAppController { id: app }
    FakeSyncController { id: sync }
    FakeLocalizationController { id: localization }

    Component {
        id: accountComponent
        VelmoraAccountPopup { visible: true }
    }
    Component {
        id: settingsComponent
        Settings {
            visible: true
            containerWidth: root.width * 0.3
            appController: app
        }
    }
    Component {
        id: greetingComponent
        WelcomeGreeting {
            x: 900
            y: 20
            account: auth.authAccount
        }
    }
    Component {
        id: languageComponent
        SelectLanguage {
            visible: true
            localizationController: localization
        }
    }

    TestCase {
        name: "AccountWindow"
        when: windowShown

        property var window: null

        function init() {
            mainWindow.reset()
            auth.calls = []
            auth.authAccount.valid = false
            auth.failedAttempt = AuthController.NoAttempt
            auth.busyReplyPort = 0
            auth.browserNotOpened = false
            auth.signInIncomplete = false
            sync.calls = []
            app.configSyncPermission = false
            urlRecorder.clear()
            window = createTemporaryObject(accountComponent, root)
            waitForRendering(window)
        }

        function part(name) {
            const item = findChild(window, name)
            verify(item !== null, "no " + name)
            return item
        }
        function click(name) {
            const item = part(name)
            verify(item.visible, name + " is hidden")
            waitForRendering(window)
            mouseClick(item)
        }
        // The message of the form `formName`.
        function messageOf(formName) {
            const message = findChild(part(formName), "startMessage")
            verify(message !== null, "no message in " + formName)
            return message
        }
        // The controller reports that `attempt` failed: `reason` is the property that says why,
        // `value` its value.
        function fail(attempt, reason, value) {
            auth.failedAttempt = attempt
            auth[reason] = value
        }
        function clearFailure() {
            auth.failedAttempt = AuthController.NoAttempt
            auth.busyReplyPort = 0
            auth.browserNotOpened = false
            auth.signInIncomplete = false
        }

        function typeEmail(text) {
            const field = part("emailField")
            field.textInput.forceActiveFocus()
            field.inputText = ""
            for (const c of text)
                keyClick(c)
            compare(field.inputText, text)
        }

        function test_signInWithEmptyFieldPassesTwoEmptyTexts() {
            click("signInButton")
            compare(auth.calls, [["login", "", ""]])
        }

        function test_buttonsPassTheEmailAndProvider_data() {
            return [
                { tag: "Sign in", button: "signInButton", call: ["login", "ann@example.org", ""] },
                { tag: "MICROSOFT", button: "microsoftButton", call: ["login", "ann@example.org", "microsoft"] },
                { tag: "GOOGLE", button: "googleButton", call: ["login", "ann@example.org", "google"] },
                { tag: "Create account", button: "createAccountButton", call: ["startRegister", "ann@example.org", ""] },
                { tag: "Recover password", button: "recoverPasswordLink", call: ["resetPass"] }
            ]
        }
        function test_buttonsPassTheEmailAndProvider(data) {
            typeEmail("ann@example.org")
            click(data.button)
            compare(auth.calls, [data.call])
        }

        function test_returnInTheFieldSignsIn() {
            typeEmail("bo@example.org")
            keyClick(Qt.Key_Return)
            compare(auth.calls, [["login", "bo@example.org", ""]])
        }

        // While the controller reports what came of the sign-in (the port busy, no browser, the
        // sign-in not completed), the window says so in full, inside its panel and over nothing
        // else, and the sign-in buttons stay where they were to try again.
        function test_startMessageLeavesTheButtons_data() {
            return [
                { tag: "port busy", property: "busyReplyPort", value: 12345,
                  cleared: 0, text: Strings.signInPortBusyText.arg(12345), holds: "12345" },
                { tag: "no browser", property: "browserNotOpened", value: true,
                  cleared: false, text: Strings.signInNoBrowserText, holds: "browser" },
                { tag: "sign-in not completed", property: "signInIncomplete", value: true,
                  cleared: false, text: Strings.signInIncompleteText, holds: "did not complete" }
            ]
        }
        function test_startMessageLeavesTheButtons(data) {
            const message = messageOf("signedOutForm")
            verify(!message.visible)
            const signInAt = part("signInButton").mapToItem(root, 0, 0)
            fail(AuthController.SignInAttempt, data.property, data.value)
            waitForRendering(window)
            verify(message.visible)
            compare(part("signInButton").mapToItem(root, 0, 0), signInAt)
            compare(message.text, data.text)
            verify(message.text.indexOf(data.holds) >= 0)
            const panel = window.panelItem
            const box = message.mapToItem(panel, 0, 0, message.width, message.height)
            verify(box.x >= 0 && box.x + box.width <= panel.width, "the message is cut at the side")
            const links = part("privacyLink").mapToItem(panel, 0, 0)
            verify(box.y + message.contentHeight <= links.y, "the message runs into the policy links")
            verify(links.y + part("privacyLink").height <= panel.height, "the links fall out of the panel")
            for (const name of ["signInButton", "createAccountButton", "microsoftButton", "googleButton"]) {
                const button = part(name)
                verify(button.visible, name)
                verify(button.mapToItem(panel, 0, button.height).y <= box.y, name + " is under the message")
            }
            click("signInButton")
            compare(auth.calls, [["login", "", ""]])
            auth.failedAttempt = AuthController.NoAttempt
            auth[data.property] = data.cleared
            verify(!message.visible)
            compare(part("signInButton").mapToItem(root, 0, 0), signInAt)
        }

        // One message, in the words of the attempt the controller names, whatever was clicked
        // last and whichever form shows: a sign-in page that fails after the password page
        // opened is the sign-in's, a deletion that fails after it signed out is the deletion's.
        function test_theMessageIsTheFailedAttempts_data() {
            return [
                { tag: "the sign-in page fails after the password page opened", signedIn: false,
                  clicks: ["signInButton", "recoverPasswordLink"], attempt: AuthController.SignInAttempt,
                  reason: "browserNotOpened", value: true, text: Strings.signInNoBrowserText },
                { tag: "the password page fails while a sign-in waits", signedIn: false,
                  clicks: ["signInButton", "recoverPasswordLink"], attempt: AuthController.PasswordPageAttempt,
                  reason: "browserNotOpened", value: true, text: Strings.resetNoBrowserText },
                { tag: "a registration's port is busy after the password page opened", signedIn: false,
                  clicks: ["createAccountButton", "recoverPasswordLink"], attempt: AuthController.SignInAttempt,
                  reason: "busyReplyPort", value: 12345, text: Strings.signInPortBusyText.arg(12345) },
                { tag: "a deletion fails after it signed out", signedIn: false, clicks: [],
                  attempt: AuthController.DeletionAttempt, reason: "browserNotOpened", value: true,
                  text: Strings.deletionNoBrowserText },
                { tag: "a deletion's port is busy, signed out", signedIn: false, clicks: [],
                  attempt: AuthController.DeletionAttempt, reason: "busyReplyPort", value: 12345,
                  text: Strings.deletionPortBusyText.arg(12345) },
                { tag: "a deletion fails, signed in", signedIn: true, clicks: [],
                  attempt: AuthController.DeletionAttempt, reason: "browserNotOpened", value: true,
                  text: Strings.deletionNoBrowserText },
                { tag: "a sign-in does not complete after the password page opened", signedIn: false,
                  clicks: ["signInButton", "recoverPasswordLink"], attempt: AuthController.SignInAttempt,
                  reason: "signInIncomplete", value: true, text: Strings.signInIncompleteText }
            ]
        }
        function test_theMessageIsTheFailedAttempts(data) {
            for (const name of data.clicks)
                click(name)
            auth.authAccount.valid = data.signedIn
            fail(data.attempt, data.reason, data.value)
            waitForRendering(window)
            const shown = data.signedIn ? "signedInForm" : "signedOutForm"
            const hidden = data.signedIn ? "signedOutForm" : "signedInForm"
            const messages = [shown, hidden].map(form => messageOf(form)).filter(m => m.visible && m.text !== "")
            compare(messages.map(m => m.text), [data.text], "one message, the attempt's")
            verify(part(shown).visible)
            verify(!part(hidden).visible)
            const panel = window.panelItem
            const message = messageOf(shown)
            const box = message.mapToItem(panel, 0, 0, message.width, message.height)
            verify(box.y >= 0 && box.y + message.contentHeight <= panel.height, "the message falls out of the panel")
            clearFailure()
            verify(!messageOf(shown).visible)
        }

        // The panel has room under the buttons only while a message shows: a message that went
        // while its form or the whole window was hidden leaves no room behind, also once the form
        // or the window shows again, and the panel stands where it stood without one.
        function test_thePanelHasRoomOnlyForAMessageThatShows_data() {
            return [
                { tag: "signed in, cleared while signed out", signedIn: true, hide: "form" },
                { tag: "signed in, cleared while the window was closed", signedIn: true, hide: "window" },
                { tag: "signed out, cleared while signed in", signedIn: false, hide: "form" },
                { tag: "signed out, cleared while the window was closed", signedIn: false, hide: "window" }
            ]
        }
        function test_thePanelHasRoomOnlyForAMessageThatShows(data) {
            const attempt = data.signedIn ? AuthController.DeletionAttempt : AuthController.SignInAttempt
            auth.authAccount.valid = data.signedIn
            waitForRendering(window)
            const height = window.panelHeight
            compare(window.panelVerticalOffset, 0)
            for (let round = 0; round < 2; ++round) {
                fail(attempt, "browserNotOpened", true)
                waitForRendering(window)
                verify(window.panelHeight > height, "no room for the message")
                verify(window.panelVerticalOffset > 0)
                if (data.hide === "form")
                    auth.authAccount.valid = !data.signedIn
                else
                    window.visible = false
                waitForRendering(root)
                clearFailure()
                waitForRendering(root)
                if (data.hide === "form")
                    auth.authAccount.valid = data.signedIn
                else
                    window.visible = true
                waitForRendering(window)
                compare(window.panelHeight, height, "room left under the buttons, round " + round)
                compare(window.panelVerticalOffset, 0)
            }
            // Once there is one again, there is room for it.
            fail(attempt, "busyReplyPort", 12345)
            waitForRendering(window)
            verify(window.panelHeight > height)
            const message = messageOf(data.signedIn ? "signedInForm" : "signedOutForm")
            verify(message.visible)
            const box = message.mapToItem(window.panelItem, 0, 0, message.width, message.height)
            verify(box.y + message.contentHeight <= window.panelItem.height, "the message falls out of the panel")
        }

        function test_policyLinksOpenTheirPages() {
            click("privacyLink")
            click("gdprLink")
            compare(urlRecorder.urls, [Strings.webSitePrivacyUrl, Strings.webSiteGDPRUrl])
        }

        function test_contentFollowsTheAccountsValidity() {
            verify(part("signedOutForm").visible)
            verify(!part("signedInForm").visible)
            auth.authAccount.valid = true
            verify(!part("signedOutForm").visible)
            verify(part("signedInForm").visible)
            auth.authAccount.valid = false
            verify(part("signedOutForm").visible)
            verify(!part("signedInForm").visible)
        }

        function test_signedInShowsTheAccount() {
            auth.authAccount.valid = true
            const texts = row => Array.from(part(row).children, label => label.text)
            compare(texts("usernameRow"), [Strings.accountUsernameText, "mara.k"])
            compare(texts("emailRow"), [Strings.accountEmailText, "mara@example.org"])
            compare(texts("firstNameRow"), [Strings.accountFirstNameText, "Mara"])
            compare(texts("lastNameRow"), [Strings.accountLastNameText, "Keller"])
            auth.authAccount.firstName = "Ines"
            compare(texts("firstNameRow"), [Strings.accountFirstNameText, "Ines"])
        }

        function test_syncButtonFollowsThePermission_data() {
            return [
                { tag: "permitted", permitted: true, visible: true },
                { tag: "not permitted", permitted: false, visible: false }
            ]
        }
        function test_syncButtonFollowsThePermission(data) {
            auth.authAccount.valid = true
            app.configSyncPermission = data.permitted
            compare(part("syncButton").visible, data.visible)
            if (data.visible) {
                click("syncButton")
                compare(sync.calls, ["startSync(true)"])
            }
        }

        function test_signOut() {
            auth.authAccount.valid = true
            click("signOutButton")
            compare(auth.calls, [["logout"]])
        }

        // A yes asks the controller for the deletion only: it signs out once the deletion's page
        // opened, and not at all when the page could not open.
        function test_deleteAccountAsksFirst_data() {
            return [
                { tag: "yes", yes: true, calls: [["deleteAccount"]] },
                { tag: "no", yes: false, calls: [] }
            ]
        }
        function test_deleteAccountAsksFirst(data) {
            auth.authAccount.valid = true
            click("deleteAccountButton")
            compare(auth.calls, [])
            compare(mainWindow.questions.length, 1)
            compare(mainWindow.questions[0].kind, "yesNo")
            compare(mainWindow.questions[0].message, Strings.deleteAccountConfirmQuestion)
            mainWindow.answer(data.yes)
            compare(auth.calls, data.calls)
        }

        // A deletion that could not start leaves the user signed in, and the signed-in form says why
        // under its buttons, in full and inside its panel; the buttons stay where they were.
        // In the deletion's own words: it did not start, and the account is still there.
        function test_signedInFormSaysWhyTheDeletionDidNotStart_data() {
            return [
                { tag: "port busy", property: "busyReplyPort", value: 12345,
                  cleared: 0, text: Strings.deletionPortBusyText.arg(12345) },
                { tag: "no browser", property: "browserNotOpened", value: true,
                  cleared: false, text: Strings.deletionNoBrowserText }
            ]
        }
        function test_signedInFormSaysWhyTheDeletionDidNotStart(data) {
            auth.authAccount.valid = true
            waitForRendering(window)
            const message = messageOf("signedInForm")
            verify(!message.visible)
            const buttons = ["deleteAccountButton", "signOutButton"]
            const places = buttons.map(name => part(name).mapToItem(root, 0, 0))
            click("deleteAccountButton")
            mainWindow.answer(true)
            compare(auth.calls, [["deleteAccount"]])
            fail(AuthController.DeletionAttempt, data.property, data.value)
            waitForRendering(window)
            verify(message.visible)
            compare(message.text, data.text)
            verify(part("signedInForm").visible)
            const panel = window.panelItem
            const box = message.mapToItem(panel, 0, 0, message.width, message.height)
            verify(box.x >= 0 && box.x + box.width <= panel.width, "the message is cut at the side")
            verify(box.y + message.contentHeight <= panel.height, "the message falls out of the panel")
            buttons.forEach((name, i) => {
                const button = part(name)
                compare(button.mapToItem(root, 0, 0), places[i], name + " moved")
                verify(button.mapToItem(panel, 0, button.height).y <= box.y, name + " is under the message")
            })
            auth.failedAttempt = AuthController.NoAttempt
            auth[data.property] = data.cleared
            verify(!message.visible)
        }

        function test_closeIconAndEscapeCloseTheWindow() {
            click("closeIcon")
            compare(mainWindow.calls, ["closeLoginWindow"])
            // Shown again: it takes the keys, also from its e-mail field.
            window.visible = false
            window.visible = true
            keyClick(Qt.Key_Escape)
            compare(mainWindow.calls, ["closeLoginWindow", "closeLoginWindow"])
            typeEmail("x@y")
            keyClick(Qt.Key_Escape)
            compare(mainWindow.calls.length, 3)
            compare(auth.calls, [])
        }
    }

    // The signed-in user's greeting in the top-right menu.
    TestCase {
        name: "WelcomeGreeting"
        when: windowShown

        function cleanup() {
            auth.authAccount.valid = false
            auth.authAccount.firstName = "Mara"
            auth.authAccount.lastName = "Keller"
        }

        // A long name rests cut, with an ellipsis, in its box; under the pointer it slides to show the
        // rest; a short one is shown whole; signed out, nothing.
        function test_greetingRestsAndSlidesWhileHovered() {
            const greeting = createTemporaryObject(greetingComponent, root)
            compare(greeting.visible, false)
            auth.authAccount.firstName = "Adelheid Wilhelmina"
            auth.authAccount.lastName = "Longname-Featherstonehaugh"
            auth.authAccount.valid = true
            verify(greeting.visible)
            const marquee = findChild(greeting, "welcomeText")
            const label = findChild(marquee, "label")
            waitForRendering(greeting)
            compare(greeting.width, 150)
            verify(label.truncated, "the cut greeting ends in an ellipsis")
            wait(300)
            compare(label.x, 0, "the greeting moves at rest")
            mouseMove(greeting, greeting.width / 2, greeting.height / 2)
            tryCompare(marquee, "sliding", true)
            tryVerify(() => label.x < -10, 5000, "the hovered greeting does not slide")
            mouseMove(root, 10, 600)

            auth.authAccount.firstName = "Al"
            auth.authAccount.lastName = "B"
            compare(label.text, Strings.welcomeText + "Al B")
            verify(label.implicitWidth < 150)
            tryCompare(label, "truncated", false)
            tryCompare(label, "x", 0)
            compare(greeting.width, label.implicitWidth)
        }
    }

    TestCase {
        name: "SettingsWindow"
        when: windowShown

        property var window: null

        function init() {
            mainWindow.reset()
            app.downloadPermission = false
            app.installPermission = true
            app.configSyncPermission = false
            app.checkUpdatesPermission = true
            app.checkUpdatesInterval = 1
            app.checkForNotificationsIntervalIndex = 0
            window = createTemporaryObject(settingsComponent, root)
            waitForRendering(window)
            app.writes = 0
        }

        function part(name) {
            const item = findChild(window, name)
            verify(item !== null, "no " + name)
            return item
        }

        function test_panelIsAtLeast500Wide() {
            compare(window.panelItem.width, 500)
            window.containerWidth = 640
            compare(window.panelItem.width, 640)
        }

        function test_eachToggleWritesTheInverseOfItsValue_data() {
            return [
                { tag: "download", name: "downloadPermission" },
                { tag: "install", name: "installPermission" },
                { tag: "sync", name: "configSyncPermission" },
                { tag: "check", name: "checkUpdatesPermission" }
            ]
        }
        function test_eachToggleWritesTheInverseOfItsValue(data) {
            const before = app[data.name]
            const toggle = part(data.name + "Toggle")
            const stateText = () => part(data.name + "Row").children[2].text
            compare(toggle.isToggled, before)
            compare(stateText(), before ? "ON" : "OFF")
            mouseClick(toggle)
            compare(app[data.name], !before)
            compare(app.writes, 1)
            compare(stateText(), !before ? "ON" : "OFF")
            // The switch keeps following the controller after a click.
            app[data.name] = before
            compare(toggle.isToggled, before)
        }

        function test_comboBoxesWriteOnlyOnTheUsersChoice_data() {
            return [
                { tag: "updates", box: "checkUpdatesIntervalBox", name: "checkUpdatesInterval" },
                { tag: "notifications", box: "checkNotificationsIntervalBox", name: "checkForNotificationsIntervalIndex" }
            ]
        }
        function test_comboBoxesWriteOnlyOnTheUsersChoice(data) {
            const box = part(data.box)
            // The controller's value is shown, and showing it writes nothing back.
            app[data.name] = 2
            app.writes = 0
            compare(box.currentIndex, 2)
            box.currentIndex = 0
            compare(app[data.name], 2)
            compare(app.writes, 0)
            box.currentIndex = 2
            // A choice with the keyboard writes the chosen index.
            box.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(app[data.name], 3)
            compare(app.writes, 1)
        }

        function test_closeIconHidesTheWindow() {
            mouseClick(part("closeIcon"))
            compare(mainWindow.calls, ["hideSettingsWindow"])
        }
    }

    TestCase {
        name: "LanguageWindow"
        when: windowShown

        property var window: null

        function init() {
            mainWindow.reset()
            localization.calls = []
            localization.languageIndex = 4
            window = createTemporaryObject(languageComponent, root)
            waitForRendering(window)
        }

        function row(index) {
            const item = findChild(window, "languageRow" + index)
            verify(item !== null, "no row " + index)
            return item
        }

        function test_checkMarkOnTheCurrentLanguage() {
            for (let i = 0; i < Strings.selectLanguagesList.length; ++i)
                compare(findChild(row(i), "checkMark").visible, i === 4, "row " + i)
            // Read again on every opening.
            localization.languageIndex = 7
            window.visible = false
            window.visible = true
            verify(findChild(row(7), "checkMark").visible)
            verify(!findChild(row(4), "checkMark").visible)
        }

        function test_headingAndDividerDoNothing_data() {
            return [{ tag: "heading", row: 0 }, { tag: "divider", row: 1 }]
        }
        function test_headingAndDividerDoNothing(data) {
            mouseClick(row(data.row))
            compare(mainWindow.calls, [])
            compare(localization.calls, [])
            compare(localization.languageIndex, 4)
        }

        function test_languageRowHidesAndSelects_data() {
            return [
                { tag: "English", row: LocalizationController.English },
                { tag: "German", row: 4 },
                { tag: "Danish", row: 13 }
            ]
        }
        function test_languageRowHidesAndSelects(data) {
            mouseClick(row(data.row))
            compare(mainWindow.calls, ["hideLanguageSelectionWindow"])
            compare(localization.calls, [data.row])
        }
    }
}
