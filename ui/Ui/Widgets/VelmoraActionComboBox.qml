import QtQuick
import QtQuick.Controls.Basic
import "../Themes"

// The combo box of the action windows. An empty entry of its model is a separator row: drawn as a
// line, it can't be chosen by the pointer or by the arrow keys, and it still counts as an index.
// The rows of `unselectableRows` keep their labels, greyed, and can't be chosen either.
ComboBox {
    id: box

    property real maxPopupHeight: 0
    property var unselectableRows: []

    function choosable(index) {
        return textAt(index) !== "" && unselectableRows.indexOf(index) < 0
    }

    implicitHeight: 25
    font.family: VelmoraThemesManager.defaultNormalFontFamily
    font.pixelSize: 12

    // The arrow keys step over separators: with the pop-up open they move the highlight, with it
    // closed they choose the next choosable entry.
    function step(delta) {
        if (popup.visible) {
            let before = -2
            do {
                before = highlightedIndex
                delta > 0 ? incrementCurrentIndex() : decrementCurrentIndex()
            } while (highlightedIndex !== before && !choosable(highlightedIndex))
            return
        }
        for (let index = currentIndex + delta; index >= 0 && index < count; index += delta) {
            if (choosable(index)) {
                currentIndex = index
                activated(index)
                return
            }
        }
    }
    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)

    background: Rectangle {
        radius: 7
        color: box.enabled ? "white" : VelmoraThemesManager.velmoraG4Color
        border.width: box.enabled ? 1 : 0
        border.color: VelmoraThemesManager.selectedTextColor
    }

    contentItem: Text {
        leftPadding: 10
        rightPadding: 10
        text: box.displayText
        font: box.font
        color: box.enabled ? VelmoraThemesManager.buttonTextColor : "white"
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    indicator: Image {
        x: box.width - width - 10
        y: (box.height - height) / 2
        width: 12
        height: 12
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectFit
        source: VelmoraThemesManager.dropDownArrowGrey
    }

    delegate: ItemDelegate {
        id: row
        required property int index
        readonly property bool separator: box.textAt(index) === ""

        width: box.width - 2
        height: separator ? 9 : 22
        enabled: box.choosable(index)
        text: box.textAt(index)
        highlighted: box.highlightedIndex === index
        // The label keeps the same room on both sides: a long one is cut short before the frame.
        padding: 0
        leftPadding: 10
        rightPadding: 10

        contentItem: Text {
            text: row.text
            font.family: box.font.family
            font.pixelSize: 12
            color: row.enabled ? VelmoraThemesManager.buttonTextColor : VelmoraThemesManager.velmoraG4Color
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Item {
            Rectangle {
                anchors.fill: parent
                radius: 7
                visible: row.highlighted && row.enabled
                color: VelmoraThemesManager.mainBackgroundColor
                border.width: 1
                border.color: VelmoraThemesManager.checkBoxBorderColor
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                x: 10
                width: parent.width - 20
                height: 1
                visible: row.separator
                color: VelmoraThemesManager.actionButtonsBorder
            }
        }
    }

    popup: Popup {
        y: 0
        width: box.width
        height: box.maxPopupHeight > 0 ? Math.min(contentItem.implicitHeight + 2, box.maxPopupHeight) : contentItem.implicitHeight + 2
        padding: 1

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { width: 7.5 }
        }

        background: Rectangle {
            radius: 7
            color: "white"
            border.width: 1
            border.color: VelmoraThemesManager.actionButtonsBorder
        }
    }
}
