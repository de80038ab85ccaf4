import QtQuick
import "../../Themes"

// A special key on the keyboard picture: its small picture ("_mov" while selected) with the key's
// caption in white, and, while hovered, a tooltip 35 pixels above it.
Item {
    id: key

    property url picture: ""
    property url selectedPicture: ""
    property string caption: ""
    property string toolTipText: ""
    property bool marked: false
    property bool inactive: false
    readonly property bool hovered: !inactive && area.containsMouse
    readonly property bool selected: hovered || marked

    signal clicked()
    signal entered()
    signal exited()

    implicitWidth: image.implicitHeight > 0 ? height * image.implicitWidth / image.implicitHeight : 0

    Image {
        id: image
        anchors.fill: parent
        source: key.selected ? key.selectedPicture : key.picture
    }
    Text {
        anchors.fill: parent
        anchors.margins: 1
        text: key.caption
        color: "white"
        font.pixelSize: 12
        fontSizeMode: Text.Fit
        minimumPixelSize: 11
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    PointerArea {
        id: area
        objectName: "keyArea"
        anchors.fill: parent
        visible: !key.inactive
        onEntered: key.entered()
        onExited: key.exited()
        onClicked: key.clicked()
    }
    Rectangle {
        objectName: "keyToolTip"
        visible: key.hovered && key.toolTipText !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: -35
        z: 10
        width: toolTip.implicitWidth + 12
        height: toolTip.implicitHeight + 6
        radius: 4
        color: VelmoraThemesManager.secondaryBackgroundColor
        Text {
            id: toolTip
            anchors.centerIn: parent
            text: key.toolTipText
            color: VelmoraThemesManager.subtitleColor
            font.pixelSize: 12
        }
    }
}
