import QtQuick
import "../Themes"

// The close icon of the windows and panels. Every panel it sits on is light (white or the main
// background) in both flavours, so the icon is the dark one, dimmed until the pointer is over it.
Image {
    id: icon

    readonly property bool hovered: area.containsMouse
    signal clicked()

    width: 20
    height: 20
    sourceSize: Qt.size(width, height)
    fillMode: Image.PreserveAspectFit
    source: VelmoraThemesManager.closeIconBlack
    opacity: hovered ? 1 : 0.6

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: icon.clicked()
    }
}
