import QtQuick

// The touchpad button action window: a stand-in until the window lands, with the members the main window calls.
Item {
    property var buttonController: null

    function reinitWindow() {}
    function reactivate() {}

    anchors.fill: parent
    visible: false
}
