import QtQuick
import "../Themes"
import "../Localization"

// The key capture field: a read-only line with a cursor. Releasing a key while it has the focus
// makes that key (its Qt key code) `currentKey`, unless `acceptsKey` (key, modifiers) says no; the
// text is the key's name from Strings, else the application controller's name for it, and empty
// for 0. While focused the field turns red with white text and shows `helpText` until a key is
// set. A `notice` (why a key was not taken) is shown in place of the key until the next key is
// taken or the field loses the focus.
Rectangle {
    id: field

    property int currentKey: 0
    // function (key, modifiers) -> bool; null takes every key.
    property var acceptsKey: null
    property string notice: ""
    property string placeHolderText: ""
    property string helpText: ""
    property color normalColor: "white"
    property color disabledColor: VelmoraThemesManager.velmoraG4Color
    property color normalTextColor: VelmoraThemesManager.velmoraG3Color
    property color disabledTextColor: "white"
    property color focusBackColor: VelmoraThemesManager.titleRedColor
    property color focusBorder: VelmoraThemesManager.titleRedColor
    property color focusTextColor: "white"
    property color helpTextColor: "black"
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

    onFocusedChanged: if (!focused) notice = ""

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
        text: field.notice !== "" ? field.notice : field.focused ? field.helpText : field.placeHolderText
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
        text: field.notice !== "" ? "" : field.keyText
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 12
        color: field.focused ? field.focusTextColor : (field.enabled ? VelmoraThemesManager.buttonTextColor : field.disabledTextColor)
        Keys.onReleased: event => {
            if (event.isAutoRepeat)
                return
            event.accepted = true
            if (field.acceptsKey && !field.acceptsKey(event.key, event.modifiers))
                return
            field.notice = ""
            field.currentKey = event.key
        }
    }
}
