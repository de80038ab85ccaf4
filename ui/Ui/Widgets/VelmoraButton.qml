import QtQuick
import "../Themes"

// The rounded push button. As wide as its label plus 20 (at least `minWidth`), 20 high unless
// set, its corners half its height. `pressed` comes on the mouse press; none of its signals come
// while it is `disabled`. The label may hold "<br>" line breaks.
Item {
    id: button

    property string btnText: ""
    property int btnTextSize: VelmoraThemesManager.defaultFontSize
    property string btnFontFamily: VelmoraThemesManager.defaultNormalFontFamily
    property bool haveShadow: true
    property color btnTextColor: VelmoraThemesManager.buttonTextColor
    property color btnTextColorHover: btnTextColor
    property color btnTextColorPressed: btnTextColor
    property color btnTextColorDisabled: "white"
    property color mainBackgroundColor: "white"
    property color hoverColor: mainBackgroundColor
    property color pressedColor: mainBackgroundColor
    property color disabledBackgroundColor: VelmoraThemesManager.velmoraG4Color
    property int borderWidthHover: 1
    property int borderWidthNotHover: 0
    property real minWidth: 0
    property bool disabled: false
    readonly property bool isHovered: area.containsMouse
    readonly property bool isPressed: area.pressed && !disabled

    signal pressed()
    signal entered()
    signal exited()

    implicitWidth: Math.max(minWidth, label.implicitWidth + 20)
    implicitHeight: 20

    readonly property color currentTextColor: disabled ? btnTextColorDisabled
        : isPressed ? btnTextColorPressed
        : isHovered ? btnTextColorHover
        : btnTextColor

    SoftShadow {
        anchors.fill: body
        source: body
        verticalOffset: 4
        radius: 5
        color: VelmoraThemesManager.btnDropShadowColor
        visible: button.haveShadow && !button.isPressed && !button.isHovered && !button.disabled
    }

    Rectangle {
        id: body
        anchors.fill: parent
        radius: height / 2
        color: button.disabled ? button.disabledBackgroundColor
            : button.isPressed ? button.pressedColor
            : button.isHovered ? button.hoverColor
            : button.mainBackgroundColor
        border.color: button.currentTextColor
        border.width: button.isHovered && !button.disabled ? button.borderWidthHover : button.borderWidthNotHover

        Text {
            id: label
            objectName: "label"
            anchors.centerIn: parent
            text: button.btnText
            textFormat: Text.StyledText
            horizontalAlignment: Text.AlignHCenter
            color: button.currentTextColor
            font.family: button.btnFontFamily
            font.pixelSize: button.btnTextSize
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onPressed: if (!button.disabled) button.pressed()
        onEntered: if (!button.disabled) button.entered()
        onExited: if (!button.disabled) button.exited()
    }
}
