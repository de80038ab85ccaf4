import QtQuick
import QtQuick.Controls.Basic
import "../Themes"

// The combo box of the settings and program lists: a framed box in the flavour's drop-down colour
// whose pop-up opens over it, as wide as the box and at most `maxPopupHeight` high (0: as high as
// its rows), framed and shadowed like the other pop-ups, with a 7.5-wide scroll bar. The pop-up
// stays inside `popupBounds` (by default the window), 10 from its edges: where the rows would run
// past its bottom the pop-up moves up, and it is never taller than the bounds.
ComboBox {
    id: box

    property real maxPopupHeight: 0
    property bool scrollBarAlwaysVisible: false
    property Item popupBounds: null
    readonly property real popupMargin: 10
    readonly property real rowHeight: 30

    implicitHeight: 30
    font.family: VelmoraThemesManager.defaultNormalFontFamily
    font.pixelSize: 13

    background: Rectangle {
        radius: 7
        color: VelmoraThemesManager.dropDownBackColor
        border.width: 1
        border.color: box.hovered ? VelmoraThemesManager.subtitleColor : VelmoraThemesManager.checkBoxBorderColor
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
        id: row
        required property int index
        width: box.width - 2
        height: box.rowHeight
        text: box.textAt(index)
        highlighted: box.highlightedIndex === index
        padding: 0
        leftPadding: 10

        contentItem: Text {
            text: row.text
            font: box.font
            color: VelmoraThemesManager.buttonTextColor
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 7
            visible: row.highlighted
            color: VelmoraThemesManager.mainBackgroundColor
            border.width: 1
            border.color: VelmoraThemesManager.checkBoxBorderColor
        }
    }

    // The space the pop-up may take, in the box's coordinates: the bounds less the margin.
    function popupRoom() {
        const bounds = popupBounds ? popupBounds : (box.Window.window ? box.Window.window.contentItem : null)
        if (!bounds)
            return { top: -Infinity, bottom: Infinity }
        const top = bounds.mapToItem(box, 0, 0).y + popupMargin
        return { top: top, bottom: top + bounds.height - 2 * popupMargin }
    }

    popup: Popup {
        id: popup
        objectName: "popup"
        // Where the pop-up may reach, measured as it opens.
        property real roomTop: -Infinity
        property real roomBottom: Infinity
        readonly property real rowsHeight: contentItem.implicitHeight + 2
        readonly property real wantedHeight: box.maxPopupHeight > 0 ? Math.min(rowsHeight, box.maxPopupHeight) : rowsHeight

        // Over the box; moved up where it would pass the bottom of its room, never above its top.
        y: Math.max(roomTop, Math.min(0, roomBottom - height))
        width: box.width
        height: Math.min(wantedHeight, roomBottom - roomTop)
        padding: 1
        margins: box.popupMargin

        onAboutToShow: {
            const room = box.popupRoom()
            roomTop = room.top
            roomBottom = room.bottom
        }

        contentItem: ListView {
            id: rows
            clip: true
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
            // With `scrollBarAlwaysVisible` the bar stands while rows are out of sight, not only
            // while scrolling; it is never shown when every row is in view.
            ScrollBar.vertical: ScrollBar {
                objectName: "popupScrollBar"
                width: 7.5
                policy: !box.scrollBarAlwaysVisible ? ScrollBar.AsNeeded
                      : rows.contentHeight > rows.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
        }

        background: Item {
            SoftShadow {
                anchors.fill: parent
                cornerRadius: 7
                verticalOffset: 2
                radius: 10
                color: VelmoraThemesManager.dropshadowColorPopupCloudTopWindow
            }
            Rectangle {
                objectName: "popupFrame"
                anchors.fill: parent
                radius: 7
                color: VelmoraThemesManager.dropDownBackColor
                border.width: 1
                border.color: VelmoraThemesManager.checkBoxBorderColor
            }
        }
    }

    // The keyboard focus's frame, as the product bar and the tab bar draw theirs.
    Rectangle {
        objectName: "focusFrame"
        anchors.fill: parent
        z: 1
        visible: box.visualFocus
        radius: 7
        color: "transparent"
        border.width: 2
        border.color: VelmoraThemesManager.subtitleColor
    }
}
