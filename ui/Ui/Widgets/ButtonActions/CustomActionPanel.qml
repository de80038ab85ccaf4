import QtQuick
import QtQuick.Controls.Basic
import QtCore
import PlatformInfo 1.0
import VelmoraUI 1.0
import "../../Themes"
import "../../Localization"
import ".."

// The custom action panel of the action windows: one exclusive type (a mouse click, a scroll
// step, a key, modifiers alone or a program to run) with its toggles and fields, the modifier
// toggles, the repetition chooser of the button windows, "Apply" and "Cancel".
//
// The panel edits whatever editor it is handed (a button controller or a macro step controller:
// both take editActionType, editPressKey, resetEditModifiersStatus, setEditModifierStatus,
// setRunProgramWithArgs, and a button controller setRepeatType); `values` are the family's values
// of the types (Families.js).
Flickable {
    id: panel

    property var values: null
    // "chooser", "onceOnly" (every apply writes OnceOnly) or "none" (no repeat written).
    property string repetitions: "none"

    readonly property string chosenType: typeGroup.current ? typeGroup.current.type : ""
    readonly property bool programChosen: chosenType === "program"
    readonly property real columnWidth: (width - 42 - 4 * 10 - 15) / 5
    // Filled by the file dialog of "Browse"; the arguments field stays as it is.
    readonly property alias programPath: pathField.inputText
    readonly property alias programArgs: argsField.inputText
    readonly property alias currentKey: keyField.currentKey
    readonly property alias keyListMenu: keyListMenu
    readonly property alias programFileDialog: fileDialog
    // The pop-up window's panel: the key list and its submenus stay inside it.
    property Item menuBounds: null
    // "Run Program" was applied without a program: the panel says so until the path or the type
    // changes (as the key field's notice goes with another type).
    property bool programPathMissingShown: false
    onChosenTypeChanged: {
        programPathMissingShown = false
        keyField.notice = ""
    }

    signal applyClicked()
    signal cancelClicked()

    // --- Filling (reinitWindow) --------------------------------------------------------------------

    // "Mouse click" with "Primary", "Up", no key, modifiers off, no program, repetition row 0.
    function reset() {
        keyField.resetFocus()
        chooseType("click")
        clickButtons.itemAt(0).toggleState = true
        scrollUp.toggleState = true
        keyField.currentKey = 0
        for (let i = 0; i < modifierButtons.count; ++i)
            modifierButtons.itemAt(i).toggleState = false
        pathField.inputText = ""
        argsField.inputText = ""
        programPathMissingShown = false
        keyField.notice = ""
        repetitionChooser.currentIndex = 0
        contentY = 0
    }
    // Fills the type and its toggle from an action value of the family; other values leave the
    // defaults.
    function showAction(value, pressKey, programPath, programArgs) {
        if (!values)
            return
        const click = values.clicks.indexOf(value)
        if (click >= 0) {
            chooseType("click")
            clickButtons.itemAt(click).toggleState = true
        } else if (value === values.scrollUp || value === values.scrollDown) {
            chooseType("scroll")
            if (value === values.scrollUp)
                scrollUp.toggleState = true
            else
                scrollDown.toggleState = true
        } else if (value === values.pressKey) {
            chooseType(pressKey === 0 ? "modifiers" : "key")
            keyField.currentKey = pressKey
        } else if (value === values.runProgram) {
            chooseType("program")
            scrollDown.toggleState = true
            pathField.inputText = programPath
            argsField.inputText = programArgs
        }
    }
    // `isOn(modifierType)` for Shift, Alt, Control and Special.
    function showModifiers(isOn) {
        for (let i = 0; i < modifierButtons.count; ++i)
            modifierButtons.itemAt(i).toggleState = isOn(i)
    }
    function showRepeatType(type) {
        repetitionChooser.showRepeatType(type)
    }

    function chooseType(type) {
        for (const radio of [clickRadio, scrollRadio, keyRadio, modifiersRadio, programRadio]) {
            if (radio.type === type)
                radio.toggle()
        }
    }

    // --- Applying ------------------------------------------------------------------------------------

    // Writes the chosen action to `editor` in this order: modifiers reset, the type (a key type
    // needs a key, a program a path: without one nothing is written, the panel says what is
    // missing and the result is false), then, but for a program, the four modifiers and the
    // repetition. True when written.
    function applyTo(editor) {
        if (!editor || !values)
            return false
        if (chosenType === "key" && keyField.currentKey === 0) {
            keyField.notice = Strings.keyMissingLabel
            return false
        }
        if (chosenType === "program" && pathField.inputText.trim() === "") {
            if (!programPathMissingShown) {
                keepButtonsInView()
                programPathMissingShown = true
            }
            return false
        }
        editor.resetEditModifiersStatus()
        switch (chosenType) {
        case "click":
            editor.editActionType = values.clicks[Math.max(0, clickButtons.toggledIndex())]
            break
        case "scroll":
            editor.editActionType = scrollDown.toggleState ? values.scrollDown : values.scrollUp
            break
        case "key":
            editor.editActionType = values.pressKey
            editor.editPressKey = keyField.currentKey
            break
        case "modifiers":
            editor.editActionType = values.pressKey
            editor.editPressKey = 0
            break
        case "program":
            editor.editActionType = values.runProgram
            editor.setRunProgramWithArgs(pathField.inputText, argsField.inputText)
            return true
        default:
            return false
        }
        for (let i = 0; i < modifierButtons.count; ++i)
            editor.setEditModifierStatus(i, modifierButtons.itemAt(i).toggleState)
        if (repetitions === "chooser")
            editor.setRepeatType(repetitionChooser.repeatType)
        else if (repetitions === "onceOnly")
            editor.setRepeatType(DeviceButtonController.OnceOnly)
        return true
    }

    // A message that appears above the buttons (what "Apply" found missing, the note under the
    // program path) pushes them down. Called as it appears: when the buttons were in view, the
    // panel then scrolls so that they stay wholly in view, shadow included.
    function keepButtonsInView() {
        if (visible && buttonRow.mapToItem(contentItem, 0, 0).y < contentY + height)
            Qt.callLater(showButtonsWhole)
    }
    function showButtonsWhole() {
        missingRow.forceLayout()
        noteRow.forceLayout()
        programColumn.forceLayout()
        content.forceLayout()
        const bottom = buttonRow.mapToItem(contentItem, 0, buttonRow.height).y + 12
        if (bottom > contentY + height)
            contentY = Math.min(Math.max(0, contentHeight - height), bottom - height)
    }

    // --- Keys typed into the key field -------------------------------------------------------------

    // Whether the preference files can store `key` (a Qt key code); every key without the
    // application controller to ask.
    function storableKey(key) {
        const app = typeof mainWindow !== "undefined" && mainWindow ? mainWindow.appController : null
        return !app || app.isStorableKey(key)
    }
    // The key field's filter: a key the files cannot store is refused, and the field says so. A
    // key taken with modifiers held is that combination: the toggles become those modifiers (bits
    // in the toggles' order); a key taken alone leaves the toggles as the user set them.
    function takeKey(key, modifiers) {
        if (!storableKey(key)) {
            keyField.notice = Strings.keyNotStorableLabel
            return false
        }
        if (modifiers !== 0) {
            for (let i = 0; i < modifierButtons.count; ++i)
                modifierButtons.itemAt(i).toggleState = (modifiers & (1 << i)) !== 0
        }
        return true
    }
    // Modifiers pressed and released on their own in the key field are those modifiers alone:
    // "Modifiers only" with exactly their toggles on (bits in the toggles' order).
    function takeModifiersAlone(modifiers) {
        keyField.resetFocus()
        keyField.currentKey = 0
        chooseType("modifiers")
        for (let i = 0; i < modifierButtons.count; ++i)
            modifierButtons.itemAt(i).toggleState = (modifiers & (1 << i)) !== 0
    }

    // Opens the "Key list" menu under its button, ending at the button's right edge, so that it
    // stays inside the panel (its submenus open beside it, inside the window's panel).
    function openKeyList() {
        keyField.resetFocus()
        keyListMenu.popup(keyListButton, keyListButton.width - keyListMenu.width, keyListButton.height)
    }

    // Chooses a key of the "Key list" menu.
    function chooseListedKey(category, index) {
        keyField.notice = ""
        keyField.currentKey = Strings.keyQtKeyFromSelectedOption(category, index)
        keyListMenu.close()
    }

    contentWidth: width
    // Below the buttons only the room their shadow takes: the panel scrolls, and shows its scroll
    // bar, only when its content does not fit.
    contentHeight: content.implicitHeight + 12
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: OverflowScrollBar {
        objectName: "customPanelScrollBar"
        flickable: panel
    }

    QtObject { id: typeGroup; property var current: null }
    QtObject { id: clickGroup; property var current: null }
    QtObject { id: scrollGroup; property var current: null }

    // A type's radio and label; a click on the label also checks the radio. Either takes the focus
    // from the key field.
    component TypeRow: Row {
        id: typeRow
        property alias radio: radio
        property alias type: radio.type
        property string label: ""
        height: 24
        Item {
            width: 42
            height: parent.height
            VelmoraRadioButton {
                id: radio
                property string type: ""
                objectName: type + "Radio"
                anchors.verticalCenter: parent.verticalCenter
                actionGroup: typeGroup
                onClicked: keyField.resetFocus()
            }
        }
        Text {
            objectName: radio.type + "Label"
            anchors.verticalCenter: parent.verticalCenter
            text: typeRow.label
            color: VelmoraThemesManager.buttonTextColor
            font.pixelSize: 12
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    keyField.resetFocus()
                    radio.toggle()
                }
            }
        }
    }
    // A row of buttons in the five button columns.
    component ButtonRow: Row {
        leftPadding: 42
        spacing: 10
    }
    component SectionTitle: Column {
        property alias text: title.text
        width: parent.width
        spacing: 5
        Text {
            id: title
            color: VelmoraThemesManager.selectedTextColor
            font.pixelSize: 16
            font.family: VelmoraThemesManager.defaultMediumFontFamily
        }
        Rectangle {
            width: parent.width - 15
            height: 1
            color: VelmoraThemesManager.sliderBackgroundColor
        }
    }

    Column {
        id: content
        width: panel.width
        spacing: 10

        SectionTitle { text: Strings.typeLabel }

        // Mouse click.
        Column {
            spacing: 5
            TypeRow { id: clickRow; type: "click"; label: Strings.mouseClickLabel }
            ButtonRow {
                Repeater {
                    id: clickButtons
                    function toggledIndex() {
                        for (let i = 0; i < count; ++i) {
                            if (itemAt(i).toggleState)
                                return i
                        }
                        return -1
                    }
                    model: [Strings.primaryLabel, Strings.rightLabel, Strings.middleLabel, Strings.backLabel, Strings.forwardLabel]
                    delegate: VelmoraActionButton {
                        required property int index
                        required property string modelData
                        objectName: "clickButton" + index
                        width: panel.columnWidth
                        height: 24
                        text: modelData
                        isToggle: true
                        disabledUntoggle: true
                        actionGroup: clickGroup
                        disabled: panel.chosenType !== "click"
                    }
                }
            }
        }

        // Mouse scroll.
        Column {
            spacing: 5
            TypeRow { id: scrollRow; type: "scroll"; label: Strings.mouseScrollLabel }
            ButtonRow {
                VelmoraActionButton {
                    id: scrollUp
                    objectName: "scrollUpButton"
                    width: panel.columnWidth
                    height: 24
                    text: Strings.upLabel
                    isToggle: true
                    disabledUntoggle: true
                    actionGroup: scrollGroup
                    disabled: panel.chosenType !== "scroll"
                }
                VelmoraActionButton {
                    id: scrollDown
                    objectName: "scrollDownButton"
                    width: panel.columnWidth
                    height: 24
                    text: Strings.downLabel
                    isToggle: true
                    disabledUntoggle: true
                    actionGroup: scrollGroup
                    disabled: panel.chosenType !== "scroll"
                }
            }
        }

        // Keyboard: the key field and the key list.
        Column {
            spacing: 5
            TypeRow { id: keyRow; type: "key"; label: Strings.keyboardLabel }
            ButtonRow {
                VelmoraInputFieldKeyInput {
                    id: keyField
                    objectName: "keyField"
                    width: 4 * panel.columnWidth + 3 * 10
                    height: 24
                    enabled: panel.chosenType === "key"
                    placeHolderText: Strings.notAssignedLabel
                    helpText: Strings.pressAnyKeyLabel
                    acceptsKey: (key, modifiers) => panel.takeKey(key, modifiers)
                    onModifiersAlone: modifiers => panel.takeModifiersAlone(modifiers)
                }
                VelmoraActionButton {
                    id: keyListButton
                    objectName: "keyListButton"
                    width: panel.columnWidth
                    height: 24
                    text: Strings.keyListLabel
                    forcePressed: keyListMenu.visible
                    disabled: panel.chosenType !== "key"
                    onClicked: panel.openKeyList()

                    VelmoraActionMenu {
                        id: keyListMenu
                        objectName: "keyListMenu"
                        boundsItem: panel.menuBounds
                        // A key picked or the list dismissed, the keys go back to the window
                        // (Escape closes it), as after the file dialog.
                        onClosed: if (panel.visible) panel.forceActiveFocus()
                        VelmoraActionMenu {
                            objectName: "functionKeysMenu"
                            title: Strings.functionKeysLabel
                            model: Strings.generateFunctionButtons()
                            onFinishSelection: panel.chooseListedKey(4, currentIndex)
                        }
                        VelmoraActionMenu {
                            objectName: "motionKeysMenu"
                            title: Strings.motionAndEditingKeysLabel
                            model: Strings.motionAndEditingKeysOptionsLabels
                            onFinishSelection: panel.chooseListedKey(0, currentIndex)
                        }
                        VelmoraActionMenu {
                            objectName: "numericPadKeysMenu"
                            title: Strings.numericPadKeysLabel
                            model: Strings.generateNumlockButtons()
                            onFinishSelection: panel.chooseListedKey(5, currentIndex)
                        }
                        VelmoraActionMenu {
                            id: multimediaMenu
                            objectName: "multimediaKeysMenu"
                            title: Strings.multimediaKeysLabel
                            model: [Strings.mailApplicationLabel]
                            onFinishSelection: panel.chooseListedKey(6, 0)
                            VelmoraActionMenu {
                                objectName: "browserKeysMenu"
                                title: Strings.internetBrowserLabel
                                model: Strings.internetBrowserOptionsLabels
                                onFinishSelection: panel.chooseListedKey(1, currentIndex)
                            }
                            VelmoraActionMenu {
                                objectName: "mediaKeysMenu"
                                title: Strings.mediaPlayerLabel
                                model: Strings.mediaPlayerOptionsLabels
                                onFinishSelection: panel.chooseListedKey(2, currentIndex)
                            }
                        }
                        VelmoraActionMenu {
                            objectName: "specialKeysMenu"
                            title: Strings.specialKeysLabel
                            model: Strings.specialKeysOptionsLabels
                            onFinishSelection: panel.chooseListedKey(3, currentIndex)
                        }
                    }
                }
            }
        }

        // Modifiers alone, and the modifier toggles.
        Column {
            spacing: 5
            TypeRow { id: modifiersRow; type: "modifiers"; label: Strings.justModifiersLabel }
            ButtonRow {
                Repeater {
                    id: modifierButtons
                    // In the order of ModifierType: Shift, Alt, Control, the Windows key.
                    model: [Strings.shiftLabel, Strings.textAt(Strings.keyModifiersLabels, 1), Strings.controlLabel,
                            Strings.textAt(Strings.keyModifiersLabels, 3)]
                    delegate: VelmoraActionButton {
                        required property int index
                        required property string modelData
                        objectName: "modifierButton" + index
                        width: panel.columnWidth
                        height: 24
                        text: modelData
                        isToggle: true
                        disabled: panel.programChosen
                    }
                }
            }
        }

        // Repetitions.
        Column {
            width: parent.width
            spacing: 5
            visible: panel.repetitions === "chooser"
            SectionTitle { text: Strings.repetitionsLabel }
            ButtonRow {
                RepetitionChooser {
                    id: repetitionChooser
                    objectName: "repetitionChooser"
                    width: 4 * panel.columnWidth + 3 * 10
                    enabled: !panel.programChosen
                    maxPopupHeight: panel.height / 3
                }
            }
        }

        // Run program.
        Column {
            id: programColumn
            spacing: 5
            TypeRow { id: programRow; type: "program"; label: Strings.runProgramLabel }
            ButtonRow {
                VelmoraInputField {
                    id: pathField
                    objectName: "programPathField"
                    width: 4 * panel.columnWidth + 3 * 10
                    height: 24
                    enabled: panel.programChosen
                    placeHolderText: Strings.programPathToRun
                    onInputTextChanged: panel.programPathMissingShown = false
                }
                VelmoraActionButton {
                    objectName: "browseButton"
                    width: panel.columnWidth
                    height: 24
                    text: Strings.browseLabel
                    disabled: !panel.programChosen
                    onClicked: fileDialog.open()
                }
            }
            ButtonRow {
                id: missingRow
                visible: panel.programPathMissingShown && panel.programChosen
                Text {
                    objectName: "programPathMissing"
                    width: 5 * panel.columnWidth + 4 * 10
                    text: Strings.programPathMissing
                    wrapMode: Text.WordWrap
                    color: VelmoraThemesManager.errorTextColor
                    font.family: VelmoraThemesManager.defaultNormalFontFamily
                    font.pixelSize: 11
                }
            }
            ButtonRow {
                id: noteRow
                visible: programNote.programMissing
                ProgramPathNote {
                    id: programNote
                    objectName: "programPathNote"
                    width: 5 * panel.columnWidth + 4 * 10
                    path: panel.programChosen ? pathField.inputText : ""
                    onProgramMissingChanged: if (programMissing) panel.keepButtonsInView()
                }
            }
            ButtonRow {
                VelmoraInputField {
                    id: argsField
                    objectName: "programArgsField"
                    width: 4 * panel.columnWidth + 3 * 10
                    height: 24
                    enabled: panel.programChosen
                    placeHolderText: Strings.programArguments
                }
            }
        }

        Row {
            id: buttonRow
            leftPadding: 42
            spacing: 20
            topPadding: 10
            VelmoraButton {
                objectName: "applyButton"
                width: 170
                height: 30
                btnTextSize: 14
                btnText: Strings.applyBtnLabel
                onPressed: {
                    keyField.resetFocus()
                    panel.applyClicked()
                }
            }
            VelmoraButton {
                objectName: "cancelButton"
                width: 170
                height: 30
                btnTextSize: 14
                haveShadow: false
                btnText: Strings.cancelBtnLabel
                onPressed: panel.cancelClicked()
            }
        }
    }

    VelmoraFileDialog {
        id: fileDialog
        objectName: "programFileDialog"
        title: Strings.choseAnApp
        currentFolder: StandardPaths.writableLocation(StandardPaths.HomeLocation)
        nameFilters: [PlatformInfo.executableNameFilter("Executable file")]
        onAccepted: pathField.inputText = PlatformInfo.localPathFromUrl(String(selectedFile))
        // Chosen or cancelled, the keys go back to the window (Escape closes it).
        onVisibleChanged: if (!visible && panel.visible) panel.forceActiveFocus()
    }

    // The type radios, for chooseType.
    readonly property var clickRadio: clickRow.radio
    readonly property var scrollRadio: scrollRow.radio
    readonly property var keyRadio: keyRow.radio
    readonly property var modifiersRadio: modifiersRow.radio
    readonly property var programRadio: programRow.radio
}
