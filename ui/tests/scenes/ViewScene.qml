import QtQuick
import QtQuick.Window
import "qrc:/Ui/Themes"
import "qrc:/Ui/Localization"
import "qrc:/Ui/Widgets"
import "qrc:/Ui/Widgets/Alerts"
import "qrc:/Ui/TabPages"
import "../qml/fakes"

// One view in a window of the main window's size and title, over the test controllers:
//   account_signed_out, account_signed_in  the account window;
//   settings                               the settings window;
//   about_sync_question                    the About page with the sync's cloud-or-local question
//                                          in the main window's question box.
Window {
    id: scene

    // What the views reach of the main window.
    property var authController: auth
    property var appController: app
    property var configSyncController: sync

    title: "Velmora Personalization App"
    width: 1200
    height: 700
    // In the middle of the screen: the picture check measures the window against the screen's
    // background at its corner.
    x: (Screen.width - width) / 2
    y: (Screen.height - height) / 2
    flags: Qt.FramelessWindowHint | Qt.Window
    color: VelmoraThemesManager.mainBackgroundColor
    visible: true

    FakeAuthController { id: auth }
    FakeAppController { id: app; configSyncPermission: true }
    FakeSyncController { id: sync }
    FakeUpdateController { id: update }

    // The main window's functions, with its real question box.
    Item {
        id: mainWindow
        anchors.fill: parent
        z: 10

        function showYesNoAlertWithoutCloseWithAllMsg(message, yesText, noText, yes, no) {
            yesNoBox.questionText = message
            yesNoBox.yesText = yesText
            yesNoBox.noText = noText
            yesNoBox.hasCloseButton = false
            yesNoBox.visible = true
        }
        function showYesNoAlertWithoutClose(message, yes, no) {
            showYesNoAlertWithoutCloseWithAllMsg(message, Strings.yesLabel, Strings.noLabel, yes, no)
        }
        function showYesNoAlert(message, yes, no) {
            showYesNoAlertWithoutCloseWithAllMsg(message, Strings.yesLabel, Strings.noLabel, yes, no)
        }
        function hideYesNoAlert() { yesNoBox.visible = false }
        function showResetConfirmation(text, buttonText, action) {}
        function hideResetConfirmation() {}
        function showProgressAlert(text, buttonText, progress, action) {}
        function hideProgressAlert() {}
        function closeLoginWindow() {}
        function hideSettingsWindow() {}

        AlertBoxYesNo {
            id: yesNoBox
            visible: false
        }
    }

    // The page area beside the product and tab bars.
    Rectangle {
        width: 370
        height: parent.height
        color: "white"
        Rectangle {
            width: 120
            height: parent.height
            color: VelmoraThemesManager.productsBarBackgroundColor
        }
    }
    AboutTabPage {
        id: aboutPage
        x: 405
        y: 60
        width: parent.width - x - 35
        height: parent.height - y - 20
        configSyncController: sync
        softwareUpdateController: update
    }

    VelmoraAccountPopup {
        visible: sceneName === "account_signed_out" || sceneName === "account_signed_in"
    }
    Settings {
        visible: sceneName === "settings"
        containerWidth: scene.width * 0.3
        appController: app
    }

    Component.onCompleted: {
        auth.authAccount.valid = sceneName === "account_signed_in"
        if (sceneName === "about_sync_question")
            sync.syncProcessStateUpdate(3, 0)
    }
}
