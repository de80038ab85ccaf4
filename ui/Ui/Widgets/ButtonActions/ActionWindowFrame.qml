import QtQuick
import QtQuick.Controls.Basic
import "../../Themes"
import "../../Localization"
import ".."

// The frame of the action windows: a shade over the whole main window (dragging it moves the
// window) and a centred panel with corner radius 20. The panel holds, left to right, the action
// list, and while `sideOpen` a 1-pixel divider 20 to its right and the side panel (the frame's
// content, `sideWidth` wide); at its top right a close icon and, when `withReset`, the reset
// icon left of it with its tooltip.
Item {
    id: frame

    default property alias content: side.data
    property alias labels: list.labels
    property alias currentRow: list.currentRow
    property bool sideOpen: false
    property real sideWidth: 550
    // 90 % of the window, at most 600, unless set.
    property real panelHeight: Math.min(600, height * 0.9)
    property bool withReset: false
    readonly property real closeIconHeight: closeIcon.height
    // Where the action list starts in the panel.
    readonly property real listTop: 10 + closeIconHeight + 10
    readonly property alias actionList: list

    signal rowClicked(int row)
    signal closeRequested()
    signal resetRequested()

    anchors.fill: parent

    Rectangle {
        objectName: "shade"
        anchors.fill: parent
        color: VelmoraThemesManager.buttonsWindowActionsSelectionOverlay
        opacity: 0.75
        WindowMouseControl {}
    }

    Rectangle {
        id: panel
        objectName: "actionPanel"
        anchors.centerIn: parent
        width: 20 + list.width + (frame.sideOpen ? 20 + 1 + 20 + frame.sideWidth : 0) + 20
        height: frame.panelHeight
        radius: 20
        color: VelmoraThemesManager.buttonsWindowActionsSelection

        // Clicks on the panel stay on it.
        MouseArea {
            anchors.fill: parent
        }

        ActionList {
            id: list
            objectName: "actionList"
            x: 20
            y: frame.listTop
            width: rowWidth
            height: parent.height - y - 10
            onRowClicked: row => frame.rowClicked(row)
        }
        Rectangle {
            objectName: "divider"
            x: list.x + list.width + 20
            y: list.y
            width: 1
            height: list.height
            visible: frame.sideOpen
            color: VelmoraThemesManager.sliderBackgroundColor
        }
        Item {
            id: side
            x: list.x + list.width + 20 + 1 + 20
            y: list.y
            width: frame.sideWidth
            height: parent.height - y - 20
            visible: frame.sideOpen
        }

        Image {
            id: closeIcon
            objectName: "closeIcon"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 10
            width: 20
            height: 20
            sourceSize: Qt.size(width, height)
            source: closeArea.containsMouse ? VelmoraThemesManager.closeIconBlack : VelmoraThemesManager.closeIcon
            MouseArea {
                id: closeArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: frame.closeRequested()
            }
        }

        Image {
            id: resetIcon
            objectName: "resetIcon"
            anchors.top: closeIcon.top
            anchors.right: closeIcon.left
            anchors.rightMargin: 10
            width: 20
            height: 20
            visible: frame.withReset
            sourceSize: Qt.size(width, height)
            source: resetArea.containsMouse ? VelmoraThemesManager.undoIconBlack : VelmoraThemesManager.undoIcon
            MouseArea {
                id: resetArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: frame.resetRequested()
            }

            ToolTip {
                objectName: "resetTip"
                visible: resetArea.containsMouse
                delay: 200
                timeout: 3000
                contentItem: Text {
                    text: Strings.resetToFactoryBtnLabel
                    color: "white"
                    font.pixelSize: 10
                    font.family: VelmoraThemesManager.defaultNormalFontFamily
                }
                background: Rectangle {
                    radius: 10
                    color: VelmoraThemesManager.buttonTooltipPrimaryTextColor
                }
            }
        }
    }
}
