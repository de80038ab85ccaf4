import QtQuick
import VelmoraUI 1.0
import "../Themes"
import "../Localization"
import "Alerts"
import "Alerts/KeyHandOver.js" as KeyHandOver

// The account window. Signed out: the e-mail field, sign-in with the identity server or with the
// Microsoft or Google account, registration, password recovery and the policy links. Signed in:
// the account's details, "Delete Account" (after a question; the controller signs out once the
// deletion's page opened), "Sync Configuration" (while syncing is permitted) and "Sign out". In
// both, while the controller reports a failed attempt in the browser (the sign-in port busy, no
// browser opened, a sign-in that did not complete), one message stands under the buttons (which
// stay, so the user can try again), worded by the attempt the controller names: a deletion's reads
// as the deletion's in either form. The content follows `authAccount.valid`. The close icon and
// Escape close it. It reaches the main window's authController, configSyncController,
// appController and question box.
AlertFrame {
    id: window

    readonly property var account: authController ? authController.authAccount : null
    readonly property bool signedIn: account !== null && account.valid
    // The attempt in the browser whose failure the controller reports, and why it failed.
    readonly property int failedAttempt: authController ? authController.failedAttempt : AuthController.NoAttempt
    readonly property int busyReplyPort: authController ? authController.busyReplyPort : 0
    readonly property bool browserNotOpened: authController ? authController.browserNotOpened : false
    readonly property bool signInIncomplete: authController ? authController.signInIncomplete : false
    // The message about it; "" while there is none.
    readonly property string startMessage: {
        const deletion = failedAttempt === AuthController.DeletionAttempt
        if (signInIncomplete)
            return Strings.signInIncompleteText
        if (busyReplyPort > 0)
            return (deletion ? Strings.deletionPortBusyText : Strings.signInPortBusyText).arg(busyReplyPort)
        if (!browserNotOpened)
            return ""
        if (deletion)
            return Strings.deletionNoBrowserText
        return failedAttempt === AuthController.PasswordPageAttempt ? Strings.resetNoBrowserText
                                                                     : Strings.signInNoBrowserText
    }
    readonly property real windowRadius: 20

    visible: false
    panelWidth: 375 + windowRadius + 50
    panelHeight: (signedIn ? signedInForm.implicitHeight : signedOutForm.implicitHeight) + 80
    // A message about an attempt that could not start makes the panel longer downwards only: the
    // buttons stay under the pointer that pressed one.
    panelVerticalOffset: (signedIn ? signedInForm.messageSpace : signedOutForm.messageSpace) / 2
    panelRadius: windowRadius
    shadeRadius: windowRadius
    closeIconSize: 15
    closeIconMargins: 20
    onCloseClicked: mainWindow.closeLoginWindow()
    // Escape closes it like its close icon (it opens by itself for a user not signed in).
    escapeEnabled: true

    // The form that goes as the account changes (signed in or out) gives the keys it holds (the
    // e-mail field's, after a sign-in started from it) to the window, where Escape closes it: a
    // hidden field would still take the keys and start another sign-in on Return.
    function keysBackFrom(form) {
        const holder = Window.activeFocusItem
        if (!form.visible && window.visible && holder !== null && KeyHandOver.within(holder, form))
            window.forceActiveFocus()
    }

    // `provider`: "" for the identity server's own account, "microsoft" or "google".
    function signIn(provider) {
        if (authController)
            authController.login(emailField.inputText, provider)
    }
    function register() {
        if (authController)
            authController.startRegister(emailField.inputText, "")
    }
    function recoverPassword() {
        if (authController)
            authController.resetPass()
    }
    function askDeleteAccount() {
        mainWindow.showYesNoAlert(Strings.deleteAccountConfirmQuestion, function() {
            authController.deleteAccount()
        }, null)
    }

    component AccountButton: VelmoraButton {
        height: 25
        minWidth: 75
        btnTextSize: 13
    }
    component PolicyLink: HyperLinkText {
        pixelSize: 12
        normalColor: VelmoraThemesManager.companyInfoGreyColor
        hoverColor: VelmoraThemesManager.subtitleColor
    }
    // The window's message under a form's buttons, shown while there is one. The room it takes
    // (`space`) comes from its text alone: a positioner around it would not re-lay its children
    // while their form is hidden, and would keep the room of a message gone meanwhile.
    component StartMessage: Text {
        readonly property real space: text !== "" ? implicitHeight + 10 : 0
        objectName: "startMessage"
        visible: text !== ""
        text: window.startMessage
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: VelmoraThemesManager.errorTextColor
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 12
    }
    component DetailRow: Row {
        property string label
        property string value
        spacing: 5
        Text {
            text: parent.label
            color: VelmoraThemesManager.buttonTextColor
            font.family: VelmoraThemesManager.defaultMediumFontFamily
            font.pixelSize: 14
        }
        Text {
            width: 260
            text: parent.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: VelmoraThemesManager.buttonTextColor
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            font.pixelSize: 14
        }
    }

    // --- Signed out ---------------------------------------------------------------------------------

    Item {
        id: signedOutForm
        objectName: "signedOutForm"
        visible: !window.signedIn
        onVisibleChanged: window.keysBackFrom(signedOutForm)
        anchors.fill: parent
        anchors.margins: 25
        anchors.topMargin: 45
        implicitHeight: formsHeight + messageSpace + 20 + policyLinks.height
        readonly property real formsHeight: Math.max(logoColumn.height, signInColumn.height)
        readonly property real messageSpace: signedOutMessage.space

        Column {
            id: logoColumn
            width: parent.width * 0.35
            spacing: 6

            Rectangle {
                id: onlineLabel
                objectName: "onlineLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                width: onlineText.implicitWidth + 12
                height: onlineText.implicitHeight + 4
                radius: 4
                color: "#8016dd"

                Text {
                    id: onlineText
                    anchors.centerIn: parent
                    text: "Online"
                    color: "white"
                    font.family: VelmoraThemesManager.defaultMediumFontFamily
                    font.pixelSize: 10
                }

                SequentialAnimation on rotation {
                    running: signedOutForm.visible && window.visible
                    loops: Animation.Infinite
                    NumberAnimation { to: 15; duration: 100 }
                    NumberAnimation { to: -15; duration: 200 }
                    NumberAnimation { to: 15; duration: 200 }
                    NumberAnimation { to: 0; duration: 100 }
                    PauseAnimation { duration: 2000 }
                }
            }
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width * 0.7
                fillMode: Image.PreserveAspectFit
                sourceSize.width: width
                source: VelmoraThemesManager.imagesFolder + "velmora_logo_black.png"
            }
        }

        Column {
            id: signInColumn
            anchors.right: parent.right
            width: parent.width * 0.6
            spacing: 8

            VelmoraInputField {
                id: emailField
                objectName: "emailField"
                width: 150
                height: 24
                placeHolderText: Strings.emailText
                onReturnPressed: window.signIn("")
            }
            PolicyLink {
                objectName: "recoverPasswordLink"
                text: Strings.forgotPass
                // The identity server's page, opened by the controller.
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: window.recoverPassword()
                }
            }
            Row {
                spacing: 8
                AccountButton {
                    objectName: "signInButton"
                    btnText: Strings.loginText
                    onPressed: window.signIn("")
                }
                AccountButton {
                    objectName: "createAccountButton"
                    btnText: Strings.createNewAccountText
                    onPressed: window.register()
                }
            }
            Text {
                text: Strings.orSignInWithText
                color: VelmoraThemesManager.companyInfoGreyColor
                font.family: VelmoraThemesManager.defaultNormalFontFamily
                font.pixelSize: 12
            }
            Row {
                spacing: 8
                AccountButton {
                    objectName: "microsoftButton"
                    btnText: Strings.microsoftText
                    onPressed: window.signIn("microsoft")
                }
                AccountButton {
                    objectName: "googleButton"
                    btnText: Strings.googleText
                    onPressed: window.signIn("google")
                }
            }
        }

        StartMessage {
            id: signedOutMessage
            y: signedOutForm.formsHeight + 10
            width: parent.width
        }

        Row {
            id: policyLinks
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20
            PolicyLink {
                objectName: "privacyLink"
                text: Strings.webSitePrivacyLabel
                url: Strings.webSitePrivacyUrl
            }
            PolicyLink {
                objectName: "gdprLink"
                text: Strings.webSiteGDPRLabel
                url: Strings.webSiteGDPRUrl
            }
        }
    }

    // --- Signed in ----------------------------------------------------------------------------------

    Item {
        id: signedInForm
        objectName: "signedInForm"
        visible: window.signedIn
        onVisibleChanged: window.keysBackFrom(signedInForm)
        anchors.fill: parent
        anchors.margins: 25
        anchors.topMargin: 45
        implicitHeight: details.height + 30 + 25 + messageSpace
        // The buttons under the details, where they stand without a message; a message goes under
        // them and lengthens the form.
        readonly property real buttonsY: details.height + 40
        readonly property real messageSpace: signedInMessage.space

        Column {
            id: details
            width: parent.width
            spacing: 8

            Text {
                text: Strings.accountInfoText
                color: VelmoraThemesManager.titleRedColor
                font.family: VelmoraThemesManager.defaultMediumFontFamily
                font.pixelSize: 18
            }
            DetailRow {
                objectName: "usernameRow"
                label: Strings.accountUsernameText
                value: window.account ? window.account.username : ""
            }
            DetailRow {
                objectName: "emailRow"
                label: Strings.accountEmailText
                value: window.account ? window.account.email : ""
            }
            DetailRow {
                objectName: "firstNameRow"
                label: Strings.accountFirstNameText
                value: window.account ? window.account.firstName : ""
            }
            DetailRow {
                objectName: "lastNameRow"
                label: Strings.accountLastNameText
                value: window.account ? window.account.lastName : ""
            }
        }

        AccountButton {
            objectName: "deleteAccountButton"
            anchors.left: parent.left
            y: signedInForm.buttonsY
            btnText: Strings.deleteAccountText
            mainBackgroundColor: "#9c1d13"
            btnTextColor: "white"
            onPressed: window.askDeleteAccount()
        }
        Row {
            anchors.right: parent.right
            y: signedInForm.buttonsY
            spacing: 8
            AccountButton {
                objectName: "syncButton"
                visible: appController !== null && appController.configSyncPermission
                btnText: Strings.syncConfigText
                onPressed: if (configSyncController) configSyncController.startSync(true)
            }
            AccountButton {
                objectName: "signOutButton"
                btnText: Strings.logoutText
                onPressed: if (authController) authController.logout()
            }
        }

        StartMessage {
            id: signedInMessage
            y: signedInForm.buttonsY + 25 + 10
            width: parent.width
        }
    }
}
