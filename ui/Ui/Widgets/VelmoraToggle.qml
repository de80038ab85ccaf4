import QtQuick
import "../Themes"

// An on/off switch: a rounded track and a white knob that sits 4 from the left (off) or right (on)
// edge and moves there in 25 ms. A click inverts `isToggled` and emits `pressed`.
Item {
    id: toggle

    property bool isToggled: false
    property real buttonWidth: 60
    property real buttonHeight: 30

    signal pressed()

    implicitWidth: buttonWidth
    implicitHeight: buttonHeight

    SoftShadow {
        anchors.fill: track
        source: track
        verticalOffset: 5
        radius: 5
        color: VelmoraThemesManager.btnDropShadowColor
    }

    Rectangle {
        id: track
        width: toggle.buttonWidth
        height: toggle.buttonHeight
        radius: toggle.buttonWidth / 4
        color: toggle.isToggled ? VelmoraThemesManager.toggleSelectedColor : VelmoraThemesManager.toggleUnSelectedColor
    }

    SoftShadow {
        anchors.fill: knob
        source: knob
        verticalOffset: 3
        radius: 4
        color: "#80000000"
    }

    Rectangle {
        id: knob
        objectName: "knob"
        width: toggle.buttonHeight - 8
        height: width
        radius: width / 2
        y: 4
        x: toggle.isToggled ? toggle.buttonWidth - width - 4 : 4
        color: "white"
        Behavior on x { NumberAnimation { duration: 25 } }
    }

    MouseArea {
        anchors.fill: track
        onClicked: {
            toggle.isToggled = !toggle.isToggled
            toggle.pressed()
        }
    }
}
