import QtQuick
import "../Themes"
import "../Localization"

// The key capture field: a read-only line with a cursor. Releasing a key while it has the focus
// makes that key (its Qt key code) `currentKey`; the text is the key's name from Strings, else the
// application controller's name for it, and empty for 0. While focused the field turns red with
// white text and shows `helpText` until a key is set.
Rectangle {
    id: field

    property int currentKey: 0
    property string placeHolderText: ""
    property string helpText: ""
    property color normalColor: "white"
    property color disabledColor: VelmoraThemesManager.velmoraG4Color
    property color normalTextColor: VelmoraThemesManager.velmoraG3Color
    property color disabledTextColor: "white"
    property color focusBackColor: VelmoraThemesManager.titleRedColor
    property color focusBorder: VelmoraThemesManager.titleRedColor
    property color focusTextColor: "white"
    property color helpTextColor: focusTextColor
    readonly property bool focused: input.activeFocus
    readonly property string keyText: keyName(currentKey)

    // The shown name of a key code.
    function keyName(code) {
        if (code === 0)
            return ""
        const name = Strings.getKeyStrFromKeyCode(code)
        return name !== "" ? name : appController.getKeyStrFromQtKeyCode(code)
    }

    function resetFocus() {
        input.focus = false
        field.focus = false
    }

    implicitWidth: 200
    implicitHeight: 24
    radius: 7
    color: !enabled ? disabledColor : focused ? focusBackColor : normalColor
    border.width: enabled ? 1 : 0
    border.color: focused ? focusBorder : VelmoraThemesManager.checkBoxBorderColor

    Text {
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        font: input.font
        elide: Text.ElideRight
        visible: input.text === ""
        text: field.focused ? field.helpText : field.placeHolderText
        color: field.focused ? field.helpTextColor : (field.enabled ? field.normalTextColor : field.disabledTextColor)
    }

    TextInput {
        id: input
        objectName: "keyInput"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        readOnly: true
        cursorVisible: activeFocus
        text: field.keyText
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 12
        color: field.focused ? field.focusTextColor : (field.enabled ? VelmoraThemesManager.buttonTextColor : field.disabledTextColor)
        Keys.onReleased: event => {
            if (event.isAutoRepeat)
                return
            field.currentKey = event.key
            event.accepted = true
        }
    }
}
