import QtQuick
import "../Themes"
import "../Localization"

// The key capture field: a read-only line with a cursor. A key pressed while it has the focus
// becomes `currentKey` (its Qt key code), unless `acceptsKey` (key, modifiers) says no; the text is
// the key's name from Strings, else the application controller's name for it, and empty for 0.
// While focused the field turns red with white text and shows `helpText` until a key is set. A
// `notice` (why a key was not taken) is shown in place of the key until the next key is taken or
// the field loses the focus.
//
// The key is taken when it goes down, with the modifiers held then: the order in which the keys
// come up does not matter (and the release of a key pressed with Control may never arrive). The key
// is the key pressed, not the character it made: Shift+1 is 1 with Shift, AltGr+Q is Q with
// Control and Alt (AltGr is Control and Alt to the system the actions go to); the application
// controller reads it from the key's place (keyOfKeyPress).
//
// The modifier keys (Shift, Alt, Control, the Windows key: `modifierKeys`, in the order of the
// modifier toggles; AltGr) are never the field's key. Modifiers pressed and released without any
// other key going down meanwhile are announced with `modifiersAlone` when the last of them comes
// up. Modifiers are bits in that order (Shift 1, Alt 2, Control 4, the Windows key 8): those held
// down, as the key event says and as their own presses did.
Rectangle {
    id: field

    property int currentKey: 0
    // function (key, modifiers) -> bool; null takes every key.
    property var acceptsKey: null
    property string notice: ""
    readonly property var modifierKeys: [Qt.Key_Shift, Qt.Key_Alt, Qt.Key_Control, Qt.Key_Meta]
    readonly property var modifierFlags: [Qt.ShiftModifier, Qt.AltModifier, Qt.ControlModifier, Qt.MetaModifier]
    // The modifier keys down (key codes), the modifiers (bits) held since the first of them went
    // down, and whether another key went down meanwhile.
    property var heldModifierKeys: []
    property int chordModifiers: 0
    property bool chordHadKey: false
    readonly property int heldModifiers: {
        let bits = 0
        for (const key of heldModifierKeys)
            bits |= modifierBitsOf(key)
        return bits
    }

    signal modifiersAlone(int modifiers)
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

    // The modifier bits a modifier key stands for; 0 for any other key. The Windows key is Meta
    // or, on X11, Super; AltGr is Control and Alt.
    function modifierBitsOf(key) {
        switch (key) {
        case Qt.Key_Shift: return 1
        case Qt.Key_Alt: return 2
        case Qt.Key_Control: return 4
        case Qt.Key_Meta:
        case Qt.Key_Super_L:
        case Qt.Key_Super_R: return 8
        case Qt.Key_AltGr: return 4 | 2
        default: return 0
        }
    }
    // The key a press stands for (the application controller reads it from the key's place).
    function keyOfPress(event, levelShifted) {
        const keypad = (event.modifiers & Qt.KeypadModifier) !== 0
        return typeof appController !== "undefined" && appController && appController.keyOfKeyPress
            ? appController.keyOfKeyPress(event.key, event.nativeScanCode, levelShifted, keypad) : event.key
    }
    function keyDown(event) {
        const bits = modifierBitsOf(event.key)
        if (bits !== 0) {
            // The first modifier down starts a new chord.
            if (heldModifierKeys.length === 0) {
                chordModifiers = 0
                chordHadKey = false
            }
            if (heldModifierKeys.indexOf(event.key) < 0)
                heldModifierKeys = heldModifierKeys.concat([event.key])
            chordModifiers |= bits
            return
        }
        let modifiers = heldModifiers
        for (let i = 0; i < modifierFlags.length; ++i) {
            if (event.modifiers & modifierFlags[i])
                modifiers |= 1 << i
        }
        // X11 marks the characters of AltGr's level so.
        const altGr = heldModifierKeys.indexOf(Qt.Key_AltGr) >= 0 || (event.modifiers & Qt.GroupSwitchModifier) !== 0
        if (altGr)
            modifiers |= modifierBitsOf(Qt.Key_AltGr)
        // Whether the key is taken or not, the modifiers held went with a key.
        chordHadKey = true
        const levelShifted = (modifiers & 1) !== 0 || altGr
        const key = keyOfPress(event, levelShifted)
        if (acceptsKey && !acceptsKey(key, modifiers))
            return
        notice = ""
        currentKey = key
    }
    function keyUp(event) {
        if (modifierBitsOf(event.key) === 0)
            return
        heldModifierKeys = heldModifierKeys.filter(key => key !== event.key)
        if (heldModifierKeys.length > 0)
            return
        const alone = chordHadKey ? 0 : chordModifiers
        chordModifiers = 0
        chordHadKey = false
        if (alone !== 0)
            modifiersAlone(alone)
    }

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
        heldModifierKeys = []
        chordModifiers = 0
        chordHadKey = false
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
            event.accepted = true
            if (!event.isAutoRepeat)
                field.keyDown(event)
        }
        Keys.onReleased: event => {
            event.accepted = true
            if (!event.isAutoRepeat)
                field.keyUp(event)
        }
    }
}
