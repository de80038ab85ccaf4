import QtQuick
import "../Themes"
import "../Localization"

// The key capture field: a read-only line with a cursor. Releasing a key while it has the focus
// makes that key (its Qt key code) `currentKey`, unless `acceptsKey` (key, modifiers) says no; the
// text is the key's name from Strings, else the application controller's name for it, and empty
// for 0. While focused the field turns red with white text and shows `helpText` until a key is
// set. A `notice` (why a key was not taken) is shown in place of the key until the next key is
// taken or the field loses the focus.
//
// The modifier keys (Shift, Alt, Control, the Windows key: `modifierKeys`, in the order of the
// modifier toggles) are never the field's key: a modifier released while a key went with it is
// done; one released alone is announced with `modifierAlone` (its index). The modifiers passed to
// `acceptsKey` are bits in that order: those held down (as the key events say, and as their own
// presses did).
Rectangle {
    id: field

    property int currentKey: 0
    // function (key, modifiers) -> bool; null takes every key.
    property var acceptsKey: null
    property string notice: ""
    readonly property var modifierKeys: [Qt.Key_Shift, Qt.Key_Alt, Qt.Key_Control, Qt.Key_Meta]
    readonly property var modifierFlags: [Qt.ShiftModifier, Qt.AltModifier, Qt.ControlModifier, Qt.MetaModifier]
    // Modifiers down, and those of them a key was released with.
    property int heldModifiers: 0
    property int modifiersWithKey: 0

    signal modifierAlone(int index)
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

    onFocusedChanged: {
        if (focused)
            return
        notice = ""
        heldModifiers = 0
        modifiersWithKey = 0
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
        text: field.notice !== "" ? field.notice : field.focused ? field.helpText : field.placeHolderText
        // A notice reads as what it is: something to mend.
        color: field.focused ? field.helpTextColor
             : field.notice !== "" && field.enabled ? VelmoraThemesManager.errorTextColor
             : (field.enabled ? field.normalTextColor : field.disabledTextColor)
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
        Keys.onPressed: event => {
            const modifier = field.modifierKeys.indexOf(event.key)
            if (modifier >= 0)
                field.heldModifiers |= 1 << modifier
        }
        Keys.onReleased: event => {
            if (event.isAutoRepeat)
                return
            event.accepted = true
            const modifier = field.modifierKeys.indexOf(event.key)
            if (modifier >= 0) {
                const bit = 1 << modifier
                const alone = (field.modifiersWithKey & bit) === 0
                field.heldModifiers &= ~bit
                field.modifiersWithKey &= ~bit
                if (alone)
                    field.modifierAlone(modifier)
                return
            }
            let modifiers = field.heldModifiers
            for (let i = 0; i < field.modifierFlags.length; ++i) {
                if (event.modifiers & field.modifierFlags[i])
                    modifiers |= 1 << i
            }
            // Whether the key is taken or not, the modifiers held went with a key.
            field.modifiersWithKey |= modifiers
            if (field.acceptsKey && !field.acceptsKey(event.key, modifiers))
                return
            field.notice = ""
            field.currentKey = event.key
        }
    }
}
