import QtQuick
import "../../Themes"
import ".."
import "KeyHandOver.js" as KeyHandOver

// The frame every alert box shares: a full-window shade (dragging it moves the window), a centred
// panel holding the box's content, and the close icon at the panel's top-right. The pop-up windows
// use it too, with their own corner radius and close icon size, and Escape to close them.
Item {
    id: frame

    property real panelWidth: 400
    property real panelHeight: 200
    // How far right of, and below, the window's middle the panel's middle stands.
    property real panelHorizontalOffset: 0
    property real panelVerticalOffset: 0
    property real panelRadius: 10
    // The shade's corners: a pop-up over a rounded window keeps the window's corners.
    property real shadeRadius: 0
    property bool closeIconVisible: true
    property real closeIconSize: 20
    property real closeIconMargins: 10
    default property alias content: panel.data
    readonly property Item panelItem: panel
    // Escape: while shown the frame holds the keyboard focus; Escape runs `escapeAction`, or
    // without one does what the close icon does. When it hides with the keys, they go back to the
    // item that had them when it showed, or when that one is no longer shown to the frontmost
    // window still shown (KeyHandOver.js). Hidden, it acts on no key.
    property bool escapeEnabled: false
    property var escapeAction: null
    property Item focusBeforeShown: null
    readonly property Item keyTarget: escapeEnabled ? frame : null

    signal closeClicked()

    // Called while a click closes the frame: the rest of that click (a double click's second
    // press) reaches nothing under it.
    function absorbRestOfClick() {
        if (typeof mainWindow !== "undefined" && mainWindow && mainWindow.absorbRestOfClick)
            mainWindow.absorbRestOfClick()
    }

    anchors.fill: parent
    focus: true

    // The box in front of this frame that holds the keys `item` has and gives them back when it
    // goes (a shown alert box or the alert queue with an alert, which keep that item in
    // `focusBeforeShown` or `focusBeforeAlert`; the outermost of them gives them back); null when
    // `item` lies elsewhere. The main window's children stand in the order they cover each other.
    function keyKeeperInFront(item) {
        const root = Window.contentItem
        const keeps = candidate => candidate !== frame && candidate.visible
            && (candidate.focusBeforeShown !== undefined || candidate.focusBeforeAlert !== undefined)
        let keeper = null
        let top = item
        for (; top; top = top.parent) {
            if (keeps(top))
                keeper = top
            if (top.parent === root)
                break
        }
        if (!top)
            return null
        let mine = frame
        while (mine && mine.parent !== root)
            mine = mine.parent
        if (keeper === null || !mine || mine === top)
            return null
        if (top.z !== mine.z)
            return top.z > mine.z ? keeper : null
        for (let index = 0; index < root.children.length; ++index) {
            if (root.children[index] === mine)
                return keeper
            if (root.children[index] === top)
                return null
        }
        return null
    }

    onVisibleChanged: {
        if (!escapeEnabled)
            return
        if (visible) {
            // A hidden item holds no keys worth giving back (a window that went meanwhile).
            const active = Window.activeFocusItem
            const holder = KeyHandOver.isShown(active) ? active : null
            // Shown by itself under a box that waits for an answer (the account window of a user
            // not signed in): the box keeps the keys and gives them to this frame when it goes.
            const keeper = keyKeeperInFront(holder)
            if (keeper !== null) {
                const kept = keeper.focusBeforeShown !== undefined ? "focusBeforeShown" : "focusBeforeAlert"
                focusBeforeShown = keeper[kept]
                keeper[kept] = frame
                return
            }
            focusBeforeShown = holder
            forceActiveFocus()
        } else {
            const before = focusBeforeShown
            focusBeforeShown = null
            // Only keys this frame holds are handed on: a window shown in front keeps its own.
            const holder = Window.activeFocusItem
            if (holder !== null && KeyHandOver.within(holder, frame))
                KeyHandOver.handOver(Window.contentItem, holder, before)
        }
    }
    Keys.onEscapePressed: event => {
        if (!escapeEnabled || !visible) {
            event.accepted = false
            return
        }
        if (typeof escapeAction === "function")
            escapeAction()
        else
            closeClicked()
    }

    Rectangle {
        anchors.fill: parent
        radius: frame.shadeRadius
        color: VelmoraThemesManager.buttonsWindowActionsSelectionOverlay
        opacity: 0.75
        WindowMouseControl {}
    }

    Rectangle {
        id: panel
        objectName: "panel"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: frame.panelHorizontalOffset
        anchors.verticalCenterOffset: frame.panelVerticalOffset
        width: frame.panelWidth
        height: frame.panelHeight
        radius: frame.panelRadius
        color: VelmoraThemesManager.buttonsWindowActionsSelection

        // The panel itself takes the pointer: nothing below it moves the window.
        MouseArea {
            anchors.fill: parent
        }
    }

    CloseIcon {
        objectName: "closeIcon"
        parent: panel
        z: 1
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: frame.closeIconMargins
        width: frame.closeIconSize
        height: frame.closeIconSize
        visible: frame.closeIconVisible
        onClicked: {
            frame.absorbRestOfClick()
            frame.closeClicked()
        }
    }
}
