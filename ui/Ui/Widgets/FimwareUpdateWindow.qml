import QtQuick

// The firmware update window: a stand-in until the window lands, with the members the main window
// calls.
Item {
    property var deviceController: null

    function reset() {}

    anchors.fill: parent
    visible: false
}
