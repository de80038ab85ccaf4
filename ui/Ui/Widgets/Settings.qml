import QtQuick

// The settings window: a stand-in until the window lands, with the properties the main window
// sets.
Item {
    property real containerWidth: 0
    property real containerHeight: 0
    property var appController: null

    anchors.fill: parent
    visible: false
}
