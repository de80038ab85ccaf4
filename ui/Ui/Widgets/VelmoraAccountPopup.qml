import QtQuick

// The account window: a stand-in until the window lands.
Item {
    anchors.fill: parent
    visible: false
}
