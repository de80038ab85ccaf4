import QtQuick

// The window that adds a program's configuration: a stand-in until the window lands, with the
// members the main window calls.
Item {
    function reset() {}

    anchors.fill: parent
    visible: false
}
