import QtQuick
import "../Themes"

// A square check box: a 1-pixel frame and the check mark when `isChecked`. A click only emits
// `clicked`; its owner decides the state.
Item {
    id: checkBox

    property bool isChecked: false

    signal clicked()

    implicitWidth: 17
    implicitHeight: 17

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: VelmoraThemesManager.checkBoxBorderColor

        Image {
            anchors.fill: parent
            anchors.margins: 2
            source: VelmoraThemesManager.checkMarkIcon
            sourceSize: Qt.size(width, height)
            fillMode: Image.PreserveAspectFit
            visible: checkBox.isChecked
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: checkBox.clicked()
    }
}
