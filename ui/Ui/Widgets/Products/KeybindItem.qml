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
    readonly property real captionWidth: Math.min(row.width * 0.35, 60)
    // A fifth of the row, and never narrower than "Click to Edit", so that the hovered text fits.
    readonly property real editWidth: Math.max(row.width * 0.2, clickToEditMetrics.advanceWidth + 6)

    TextMetrics {
        id: clickToEditMetrics
        text: Strings.clickToEditText
        font.pixelSize: 11
        font.bold: true
    }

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
            width: row.captionWidth
            anchors.verticalCenter: parent.verticalCenter
            text: row.caption
            elide: Text.ElideRight
            font.pixelSize: 12
            color: row.hovered ? VelmoraThemesManager.subtitleColor : VelmoraThemesManager.velmoraG1Color
        }
        VelmoraMarqueeText {
            objectName: "actionText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, row.width * 0.97 - row.captionWidth - row.editWidth)
            maxBoxWidth: width
            text: row.actionText
            pixelSize: 12
            isHovered: row.hovered
        }
        Text {
            objectName: "editText"
            width: row.editWidth
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: row.hovered ? Strings.clickToEditText : Strings.editText
            font.pixelSize: 11
            font.underline: row.hovered
            font.bold: row.hovered
            color: row.hovered ? VelmoraThemesManager.titleRedColor : VelmoraThemesManager.velmoraG1Color
        }
    }
    PointerArea {
        id: area
        objectName: "rowArea"
        anchors.fill: parent
        visible: !row.inactive
        onEntered: row.entered()
        onExited: row.exited()
        onClicked: row.keyBindPressed()
    }
}
