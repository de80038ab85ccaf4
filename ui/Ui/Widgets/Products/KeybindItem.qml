import QtQuick
import "../../Themes"
import "../../Localization"
import ".."

// A row of the key list: the key's caption, its action text (scrolling while hovered) and "Edit",
// which reads "Click to Edit" while the row is hovered. The whole row is one pointer area.
Rectangle {
    id: row

    property string caption: ""
    property string actionText: ""
    property bool inactive: false
    readonly property bool hovered: !inactive && area.containsMouse

    signal keyBindPressed()
    signal entered()
    signal exited()

    height: 30
    radius: 4
    color: VelmoraThemesManager.secondaryBackgroundColor
    border.width: hovered ? 1 : 0
    border.color: VelmoraThemesManager.titleRedColor

    Row {
        anchors.fill: parent
        Item { width: row.width * 0.03; height: 1 }
        Text {
            width: Math.min(row.width * 0.35, 60)
            anchors.verticalCenter: parent.verticalCenter
            text: row.caption
            elide: Text.ElideRight
            font.pixelSize: 12
            color: row.hovered ? VelmoraThemesManager.subtitleColor : VelmoraThemesManager.velmoraG1Color
        }
        VelmoraMarqueeText {
            objectName: "actionText"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width * 0.77 - Math.min(row.width * 0.35, 60)
            maxBoxWidth: width
            text: row.actionText
            pixelSize: 12
            isHovered: row.hovered
        }
        Text {
            width: row.width * 0.2
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: row.hovered ? Strings.clickToEditText : Strings.editText
            font.pixelSize: 10
            font.underline: row.hovered
            font.bold: row.hovered
            color: row.hovered ? VelmoraThemesManager.titleRedColor : VelmoraThemesManager.velmoraG1Color
        }
    }
    MouseArea {
        id: area
        objectName: "rowArea"
        anchors.fill: parent
        hoverEnabled: true
        visible: !row.inactive
        onEntered: row.entered()
        onExited: row.exited()
        onClicked: row.keyBindPressed()
    }
}
