import QtQuick
import QtQuick.Controls.Basic
import "../../Themes"
import "../../Localization"
import ".."
import "../Alerts/KeyHandOver.js" as KeyHandOver

// The frame of the action windows: a shade over the whole main window (dragging it moves the
// window) and a centred panel with corner radius 20. The panel holds, left to right, the action
// list, and while `sideOpen` a 1-pixel divider 20 to its right and the side panel (the frame's
// content, `sideWidth` wide, narrower in a small window). At its top right the close icon; with
// `withReset`, at its top left and well away from it, the reset control ("Reset this button");
// with a `title`, a line naming what the window edits above the list. Escape closes the window
// unless a key field is taking keys. The window holds the keys while it is shown (its list takes
// them); when it hides with them they go to the frontmost window still shown (Alerts/KeyHandOver.js).
Item {
    id: frame

    default property alias content: side.data
    property alias labels: list.labels
    property alias currentRow: list.currentRow
    property bool sideOpen: false
    // 550, less where the panel would not leave 10 of the window on either side.
    property real sideWidth: Math.min(550, width - 20 - (20 + list.width + 20 + 1 + 20 + 20))
    // 90 % of the window, at most 600, unless set.
    property real panelHeight: Math.min(600, height * 0.9)
    property bool withReset: false
    property string title: ""
    readonly property real closeIconHeight: closeIcon.height
    // Where the action list starts in the panel: under the close icon, and under the title when
    // there is one.
    readonly property real listTop: 10 + closeIconHeight + 10 + (title !== "" ? titleText.height + 10 : 0)
    readonly property alias actionList: list
    // The panel, for what has to stay inside it (the side panels' menus).
    readonly property Item panelItem: panel

    readonly property Item keyTarget: list

    signal rowClicked(int row)
    signal closeRequested()
    signal resetRequested()

    anchors.fill: parent

    onVisibleChanged: {
        const holder = Window.activeFocusItem
        if (!visible && holder !== null && KeyHandOver.within(holder, frame))
            KeyHandOver.handOver(Window.contentItem, holder, null)
    }

    Keys.onEscapePressed: event => {
        if (!visible) {
            event.accepted = false
            return
        }
        // A key field takes Escape as the key it records.
        const focused = frame.Window.activeFocusItem
        if (focused && focused.objectName === "keyInput") {
            event.accepted = false
            return
        }
        frame.closeRequested()
    }

    // The shade keeps the main window's round corners.
    Rectangle {
        objectName: "shade"
        anchors.fill: parent
        radius: 20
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

        Text {
            id: titleText
            objectName: "windowTitle"
            x: 20
            y: 10 + frame.closeIconHeight + 10
            width: parent.width - 40
            visible: frame.title !== ""
            text: frame.title
            textFormat: Text.PlainText
            // A long name takes a second line rather than widening the panel.
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: VelmoraThemesManager.subtitleColor
            font.family: VelmoraThemesManager.defaultMediumFontFamily
            font.pixelSize: 15
        }

        ActionList {
            id: list
            objectName: "actionList"
            x: 20
            y: frame.listTop
            width: rowWidth
            // Whole rows: the last one in view is never cut at the bottom.
            height: Math.floor((parent.height - y - 10) / rowHeight) * rowHeight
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

        CloseIcon {
            id: closeIcon
            objectName: "closeIcon"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 10
            onClicked: frame.closeRequested()
        }

        // The reset of the edited button: the icon and its name, at the other end of the panel
        // from the close icon.
        Item {
            id: resetControl
            objectName: "resetIcon"
            x: 20
            y: 10
            width: resetRow.width
            height: closeIcon.height
            visible: frame.withReset
            readonly property bool hovered: resetArea.containsMouse

            Row {
                id: resetRow
                height: parent.height
                spacing: 5
                Image {
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(width, height)
                    source: VelmoraThemesManager.undoIconBlack
                    opacity: resetControl.hovered ? 1 : 0.7
                }
                Text {
                    objectName: "resetLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Strings.resetThisButtonLabel
                    color: resetControl.hovered ? VelmoraThemesManager.subtitleColor : VelmoraThemesManager.buttonTextColor
                    font.family: VelmoraThemesManager.defaultNormalFontFamily
                    font.pixelSize: 12
                    font.underline: resetControl.hovered
                }
            }
            MouseArea {
                id: resetArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: frame.resetRequested()
            }
        }
    }
}
