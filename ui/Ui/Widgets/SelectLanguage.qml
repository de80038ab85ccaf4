import QtQuick

// The language window: a stand-in until the window lands.
Item {
    anchors.fill: parent
    visible: false
}
