import QtQuick
import "../Themes"

// A one-line text field in a rounded frame, a stop of the Tab key. The placeholder shows while the
// text is empty and the field has no focus; Return emits `returnPressed`. `textInput` is the editor itself (for focus,
// selection, a validator).
Rectangle {
    id: field

    property string placeHolderText: ""
    property alias inputText: input.text
    property alias textInput: input
    property color normalColor: "white"
    property color disabledColor: VelmoraThemesManager.velmoraG4Color
    property color normalTextColor: VelmoraThemesManager.velmoraG3Color
    property color disabledTextColor: "white"

    signal returnPressed()

    implicitWidth: 200
    implicitHeight: 24
    radius: 7
    color: enabled ? normalColor : disabledColor
    border.width: enabled ? 1 : 0
    border.color: VelmoraThemesManager.checkBoxBorderColor

    Text {
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        text: field.placeHolderText
        font: input.font
        color: field.enabled ? field.normalTextColor : field.disabledTextColor
        elide: Text.ElideRight
        visible: input.text === "" && !input.activeFocus
    }

    TextInput {
        id: input
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        activeFocusOnTab: true
        selectByMouse: true
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 12
        color: field.enabled ? VelmoraThemesManager.buttonTextColor : field.disabledTextColor
        Keys.onReturnPressed: field.returnPressed()
        Keys.onEnterPressed: field.returnPressed()
    }
}
