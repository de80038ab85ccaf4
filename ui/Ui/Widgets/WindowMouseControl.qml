import QtQuick

// A mouse area over its parent that moves the window: through the window system's own move where
// it offers one, else by following the pointer while pressed. It takes the focus on press.
MouseArea {
    id: control

    // Where the pointer and the window were at the press (global coordinates).
    property point pointerAtPress: Qt.point(0, 0)
    property point windowAtPress: Qt.point(0, 0)
    property bool followsPointer: false

    anchors.fill: parent

    onPressed: mouse => {
        control.forceActiveFocus()
        const window = control.Window.window
        if (!window)
            return
        followsPointer = !window.startSystemMove()
        pointerAtPress = control.mapToGlobal(mouse.x, mouse.y)
        windowAtPress = Qt.point(window.x, window.y)
    }
    onPositionChanged: mouse => {
        const window = control.Window.window
        if (!followsPointer || !window)
            return
        const pointer = control.mapToGlobal(mouse.x, mouse.y)
        window.x = windowAtPress.x + pointer.x - pointerAtPress.x
        window.y = windowAtPress.y + pointer.y - pointerAtPress.y
    }
    onReleased: followsPointer = false
}
