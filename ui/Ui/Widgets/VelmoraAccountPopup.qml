import QtQuick
import "../Themes"
import "../Localization"
import "Alerts"
import "Alerts/KeyHandOver.js" as KeyHandOver

// The account window. Signed out: the e-mail field, sign-in with the identity server or with the
// Microsoft or Google account, registration, password recovery and the policy links. Signed in:
// the account's details, "Delete Account" (after a question; the controller signs out once the
// deletion's page opened), "Sync Configuration" (while syncing is permitted) and "Sign out". In
// both, while the controller reports the sign-in port busy or no browser opened, what kept the
// latest attempt from starting stands under the buttons (which stay, so the user can try again).
// The content follows `authAccount.valid`. The close icon and Escape close it. It reaches the main
// window's authController, configSyncController, appController and question box.
AlertFrame {
    id: window

    readonly property var account: authController ? authController.authAccount : null
    readonly property bool signedIn: account !== null && account.valid
    // The port another program held at the latest sign-in attempt; 0 when none.
    readonly property int busyReplyPort: authController ? authController.busyReplyPort : 0
    // No browser could be opened at the latest sign-in attempt.
    readonly property bool browserNotOpened: authController ? authController.browserNotOpened : false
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

    // What the signed-out form tried last in the browser: a sign-in (or registration) or the
    // password recovery page; its message names it.
    property bool passwordPageTried: false

    // `provider`: "" for the identity server's own account, "microsoft" or "google".
    function signIn(provider) {
        passwordPageTried = false
        if (authController)
            authController.login(emailField.inputText, provider)
    }
    function register() {
        passwordPageTried = false
        if (authController)
            authController.startRegister(emailField.inputText, "")
    }
    function recoverPassword() {
        passwordPageTried = true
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
    component StartMessage: Text {
        width: parent.width
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: VelmoraThemesManager.errorTextColor
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 12
    }
    // What kept the latest attempt in the browser from starting; no height without one.
    // What kept the latest attempt in the browser from starting, in the words of what was tried.
    component StartMessages: Column {
        property string portBusyText: Strings.signInPortBusyText
        property string noBrowserText: Strings.signInNoBrowserText
        StartMessage {
            objectName: "portBusyMessage"
            visible: window.busyReplyPort > 0
            text: parent.portBusyText.arg(window.busyReplyPort)
        }
        StartMessage {
            objectName: "noBrowserMessage"
            visible: window.browserNotOpened
            text: parent.noBrowserText
        }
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
        readonly property real messageSpace: startMessages.height > 0 ? startMessages.height + 10 : 0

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

        StartMessages {
            id: startMessages
            y: signedOutForm.formsHeight + 10
            width: parent.width
            noBrowserText: window.passwordPageTried ? Strings.resetNoBrowserText : Strings.signInNoBrowserText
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
        readonly property real messageSpace: signedInMessages.height > 0 ? signedInMessages.height + 10 : 0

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

        // The signed-in form's only page in the browser is the account deletion's.
        StartMessages {
            id: signedInMessages
            y: signedInForm.buttonsY + 25 + 10
            width: parent.width
            portBusyText: Strings.deletionPortBusyText
            noBrowserText: Strings.deletionNoBrowserText
        }
    }
}
