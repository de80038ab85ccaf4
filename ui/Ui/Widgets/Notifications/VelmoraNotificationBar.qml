import QtQuick

// The notification list under the bell: a stand-in until the list lands, a white panel of the
// size the main window gives it.
Rectangle {
    radius: 10
    color: "white"
    visible: false
}
