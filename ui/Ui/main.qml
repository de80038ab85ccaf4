import QtQuick
import QtQuick.Window
import VelmoraUI 1.0

// The main window, until the views of the program take its place.
Window {
    id: mainWindow
    title: "Velmora Personalization App"
    width: 1100
    height: 720
    visible: true
    color: "#f4f5f7"

    // The program's one application controller: it makes the device, account, notification, sync
    // and alert controllers before the services start.
    ApplicationController {
        id: appController
    }

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Velmora Personalization App")
            font.pointSize: 20
            font.bold: true
            color: "#1d2a3a"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Starting up...")
            font.pointSize: 11
            color: "#5a6b7d"
        }
    }
}
