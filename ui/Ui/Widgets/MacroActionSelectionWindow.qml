import QtQuick

// The mouse macro step window: a stand-in until the window lands, with the members the main window calls.
Item {
    property var macroActionController: null
    property var macroGroupController: null

    function reinitWindow() {}

    anchors.fill: parent
    visible: false
}
