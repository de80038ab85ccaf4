import QtQuick
import QtQuick.Controls.Basic
import "../Themes"

// The combo box of the settings and program lists. Its pop-up opens over the box, as wide as the
// box and at most `maxPopupHeight` high (0: as high as its rows), with a 7.5-wide scroll bar.
ComboBox {
    id: box

    property real maxPopupHeight: 0
    property bool scrollBarAlwaysVisible: false

    implicitHeight: 30
    font.family: VelmoraThemesManager.defaultNormalFontFamily

    background: Rectangle {
        color: VelmoraThemesManager.dropDownBackColor
    }

    contentItem: Text {
        leftPadding: 10
        rightPadding: 10
        text: box.displayText
        font: box.font
        color: VelmoraThemesManager.buttonTextColor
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
        source: VelmoraThemesManager.dropDownArrow
    }

    delegate: ItemDelegate {
        required property int index
        width: box.width
        text: box.textAt(index)
        font: box.font
        highlighted: box.highlightedIndex === index
    }

    popup: Popup {
        y: 0
        width: box.width
        height: box.maxPopupHeight > 0 ? Math.min(contentItem.implicitHeight, box.maxPopupHeight) : contentItem.implicitHeight
        padding: 0

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                width: 7.5
                policy: box.scrollBarAlwaysVisible ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
        }

        background: Rectangle {
            color: VelmoraThemesManager.dropDownBackColor
        }
    }

    // The keyboard focus's frame, as the product bar and the tab bar draw theirs.
    Rectangle {
        objectName: "focusFrame"
        anchors.fill: parent
        z: 1
        visible: box.visualFocus
        color: "transparent"
        border.width: 2
        border.color: VelmoraThemesManager.subtitleColor
    }
}
