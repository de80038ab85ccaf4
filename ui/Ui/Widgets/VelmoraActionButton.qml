import QtQuick
import "../Themes"

// The flat toggle or push button of the action windows. A click (while enabled) toggles a toggle
// button (a toggled one stays toggled when `disabledUntoggle`), takes the focus and emits
// `clicked`. `pressed` is true while enabled and forced, toggled, or held with the left button.
//
// `actionGroup` makes toggle buttons (and radio buttons) exclusive: any object with a writable
// `current` property, for example `QtObject { id: group; property var current: null }`. The
// member toggled on becomes `current`; the others untoggle.
Item {
    id: control

    property string text: ""
    property bool disabled: false
    property bool isToggle: false
    property bool toggleState: false
    property bool forcePressed: false
    property bool disabledUntoggle: false
    property var actionGroup: null
    property real radius: 7
    property bool forceShowBorderOnPress: false
    property color normalBackgroundColor: "white"
    property color hoverBackgroundColor: VelmoraThemesManager.velmoraG3Color
    property color pressedBackgroundColor: VelmoraThemesManager.titleRedColor
    property color disabledBackgroundColor: VelmoraThemesManager.velmoraG4Color
    property color normalTextColor: VelmoraThemesManager.selectedTextColor
    property color hoverTextColor: "white"
    property color pressedTextColor: "white"
    property color disabledTextColor: "white"
    readonly property bool pressed: !disabled && (forcePressed || (isToggle && toggleState) || area.pressed)
    readonly property bool hovered: area.containsMouse

    signal clicked()

    implicitWidth: 120
    implicitHeight: 30
    activeFocusOnTab: !disabled

    onToggleStateChanged: if (toggleState && actionGroup) actionGroup.current = control
    Connections {
        target: control.actionGroup
        ignoreUnknownSignals: true
        function onCurrentChanged() {
            if (control.actionGroup.current !== control)
                control.toggleState = false
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: control.radius
        color: control.disabled ? control.disabledBackgroundColor
            : control.pressed ? control.pressedBackgroundColor
            : control.hovered ? control.hoverBackgroundColor
            : control.normalBackgroundColor
        border.color: control.normalTextColor
        border.width: !control.disabled && (!control.pressed || control.forceShowBorderOnPress) ? 1 : 0

        Text {
            anchors.fill: parent
            anchors.margins: 2
            text: control.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.Fit
            minimumPointSize: 5
            font.pointSize: 10
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            color: control.disabled ? control.disabledTextColor
                : control.pressed ? control.pressedTextColor
                : control.hovered ? control.hoverTextColor
                : control.normalTextColor
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: !control.disabled
        acceptedButtons: Qt.LeftButton
        onClicked: {
            if (control.isToggle && !(control.disabledUntoggle && control.toggleState))
                control.toggleState = !control.toggleState
            control.forceActiveFocus()
            control.clicked()
        }
    }
}
