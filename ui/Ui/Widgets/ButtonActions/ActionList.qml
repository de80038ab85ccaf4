import QtQuick
import QtQuick.Controls.Basic
import "../../Themes"

// The action list of the action windows: one 24-high row per label, indexed as the label list.
// A row shows a check mark column (the mark on `currentRow`) and its label without line breaks;
// an empty label is a separator line that can't be clicked. A click on any other row emits
// `rowClicked` with its index; the window decides what the row does.
ListView {
    id: list

    property var labels: []
    property int currentRow: -1
    readonly property real rowWidth: Math.max(185, widest + 14 + 10)
    property real widest: 0

    signal rowClicked(int row)

    function labelAt(row) {
        return labels && row >= 0 && row < labels.length ? String(labels[row]).replace(/<br>/g, "") : ""
    }
    function isSeparator(row) {
        return labelAt(row) === ""
    }

    implicitWidth: rowWidth
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: labels ? labels.length : 0
    activeFocusOnTab: true
    ScrollBar.vertical: ScrollBar {}

    onLabelsChanged: widest = 0

    delegate: Item {
        id: row

        required property int index
        readonly property string label: list.labelAt(index)
        readonly property bool separator: label === ""
        readonly property bool current: index === list.currentRow

        objectName: "actionRow" + index
        width: Math.max(list.rowWidth, list.width)
        height: 24

        Image {
            id: mark
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            sourceSize: Qt.size(width, height)
            fillMode: Image.PreserveAspectFit
            visible: row.current && !row.separator
            source: VelmoraThemesManager.checkMarkNoBorderIcon
        }
        Text {
            id: text
            anchors.left: mark.right
            anchors.leftMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            visible: !row.separator
            text: row.label
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.family: row.current ? VelmoraThemesManager.defaultMediumFontFamily : VelmoraThemesManager.defaultNormalFontFamily
            color: row.current ? VelmoraThemesManager.selectedTextColor : VelmoraThemesManager.buttonTextColor
            onImplicitWidthChanged: list.widest = Math.max(list.widest, implicitWidth)
            Component.onCompleted: list.widest = Math.max(list.widest, implicitWidth)
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            visible: row.separator
            color: VelmoraThemesManager.sliderBackgroundColor
        }
        MouseArea {
            anchors.fill: parent
            enabled: !row.separator
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                list.forceActiveFocus()
                list.rowClicked(row.index)
            }
        }
    }
}
