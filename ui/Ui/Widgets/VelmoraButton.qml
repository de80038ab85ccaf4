import QtQuick
import "../Themes"

// The rounded push button. As wide as its label plus `textMargin` on each side (at least
// `minWidth`), 20 high unless set, its corners half its height. `pressed` comes on the mouse press;
// none of its signals come while it is `disabled`. The label may hold "<br>" line breaks. Given
// less width than that, the label keeps its size and runs past the margins, unless
// `minimumTextSize` lets it be written smaller (down to that size) to stay inside them.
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
    readonly property real textMargin: 10
    property int minimumTextSize: btnTextSize
    property bool disabled: false
    readonly property bool isHovered: area.containsMouse
    readonly property bool isPressed: area.pressed && !disabled

    signal pressed()
    signal entered()
    signal exited()

    implicitWidth: Math.max(minWidth, label.implicitWidth + 2 * textMargin)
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
            readonly property bool mayShrink: button.minimumTextSize < button.btnTextSize
            objectName: "label"
            anchors.centerIn: parent
            // Its implicit width stays the width at its own size.
            width: mayShrink ? Math.max(0, Math.min(implicitWidth, button.width - 2 * button.textMargin)) : implicitWidth
            fontSizeMode: mayShrink ? Text.HorizontalFit : Text.FixedSize
            minimumPixelSize: button.minimumTextSize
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
