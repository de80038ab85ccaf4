import QtQuick
import QtQuick.Controls.Basic
import QuickFlux 1.0
import VelmoraUI 1.0
import "../../Themes"
import "../../Localization"
import "../../Actions"
import ".."
import "MacroStepText.js" as MacroStepText

// The macro side panel of the button action windows: choose, create, rename and delete the
// device family's macros, edit the chosen macro's groups and steps, and bind the button to it.
//
// The window sizes and shows the panel and gives it the family's values; the panel reaches the
// application controller through `mainWindow`. A macro is "in work" only while the panel is
// `active`. Names, groups and steps follow the store: every change goes through the controllers,
// and the lists change when the store's notification has rebuilt them.
Item {
    id: panel

    property var buttonController: null
    property var mainWindow: null
    // The family's macro step labels with the custom steps' labels (a Strings list).
    property var stepLabels: []
    // The family's step values of a key press and of a program to run.
    property int pressKeyStep: -1
    property int runProgramStep: -1
    // The family's "Run Macro" action value.
    property int runMacroAction: -1
    property bool active: false

    // The window applies the edit (after the primary-click guard of the mouse window) and hides.
    signal applyRequested()
    signal hideRequested()
    signal hideAndReinitRequested()

    readonly property var appController: mainWindow ? mainWindow.appController : null
    // The edited button's controller, or null once its device no longer has that button.
    readonly property DeviceButtonController editedButton: buttonController ?? null
    readonly property var macroNames: appController ? appController.listMacroNames : []
    // The macro chosen in the chooser ("" when the list is empty).
    property string chosenName: ""
    readonly property MacroController macroInWork: active && appController && chosenName !== ""
        ? macroControllerNamed(chosenName, macroNames) : null
    readonly property var groups: macroInWork ? macroInWork.listMacroGroupControllers : []

    property MacroGroupController selectedGroup: null
    property MacroGroupActionController selectedStep: null
    readonly property int selectedGroupIndex: indexIn(groups, selectedGroup)
    readonly property bool stepSelected: selectedGroupIndex >= 0 && selectedStep !== null
        && indexIn(selectedGroup.listMacroGroupActionControllers, selectedStep) >= 0
    property int hoveredGroupIndex: -1

    // `names` is read so that the controller is asked again whenever the macros are rebuilt.
    function macroControllerNamed(name, names) {
        return names !== undefined ? appController.getMacroController(name) : null
    }

    function indexIn(list, object) {
        if (!list || object === null || object === undefined)
            return -1
        for (let index = 0; index < list.length; ++index) {
            if (list[index] === object)
                return index
        }
        return -1
    }

    // Chooses `name`, else the first macro.
    function chooseName(name) {
        const names = appController ? appController.listMacroNames : []
        chosenName = names.indexOf(name) >= 0 ? name : (names.length > 0 ? names[0] : "")
    }

    function reinit() {
        if (appController)
            appController.macrosUpdated()
        chooseName(editedButton ? editedButton.macroNameSelected : "")
    }

    // A macro made here, to be chosen once the rebuilt list holds it.
    property string nameToChoose: ""
    // A rebuilt list keeps the chosen macro while it exists, and chooses a new one made here.
    onMacroNamesChanged: {
        if (nameToChoose !== "" && macroNames.indexOf(nameToChoose) >= 0) {
            chosenName = nameToChoose
            nameToChoose = ""
        } else if (macroNames.indexOf(chosenName) < 0) {
            chooseName("")
        }
    }
    // The index of the group that got a step from "Add Action": a store change may give the
    // macro new group objects, and that group is unfolded (and selected) again in the new list.
    property int unfoldAfterRebuild: -1
    // The index of a group "Add Group" made: it is selected once the list holds it, so that
    // "Add Action" can fill it at once.
    property int selectAfterRebuild: -1
    onGroupsChanged: {
        selectAddedGroup()
        if (unfoldAfterRebuild < 0 || unfoldAfterRebuild >= groups.length)
            return
        const group = groups[unfoldAfterRebuild]
        group.extended = true
        if (selectedGroup === null)
            selectGroup(group)
    }
    function selectAddedGroup() {
        if (selectAfterRebuild < 0 || selectAfterRebuild >= groups.length)
            return
        selectGroup(groups[selectAfterRebuild])
        selectAfterRebuild = -1
    }

    // The selection belongs to one macro.
    property QtObject selectionMacro: null
    onMacroInWorkChanged: {
        if (macroInWork === selectionMacro)
            return
        selectionMacro = macroInWork
        unfoldAfterRebuild = -1
        selectAfterRebuild = -1
        selectedGroup = null
        selectedStep = null
        hoveredGroupIndex = -1
    }

    function groupHighlighted(index) {
        return index >= 0 && (index === selectedGroupIndex || index === hoveredGroupIndex)
    }

    function selectGroup(group) {
        if (selectedGroup !== group)
            selectedStep = null
        selectedGroup = group
    }

    function selectStep(group, step) {
        selectedGroup = group
        selectedStep = step
    }

    function describeStep(step) {
        if (!step)
            return ""
        const type = step.editActionType
        if (type === runProgramStep)
            return MacroStepText.runProgramText(step.getCommandName())
        const modifiers = [MacroGroupActionController.ModifierType_Shift, MacroGroupActionController.ModifierType_Alt,
                           MacroGroupActionController.ModifierType_Control, MacroGroupActionController.ModifierType_Special]
            .map(modifier => step.getModifierStatus(modifier))
        const name = type === pressKeyStep ? Strings.getKeyStrFromKeyCode(step.getPressKey()) : Strings.textAt(stepLabels, type)
        return MacroStepText.composedText(modifiers, name)
    }

    // --- The alert queue ------------------------------------------------------------------------------

    function queueAlert(details) {
        AppDispatcher.dispatch(UiActionsTypes.showAlertBox, { alertBoxDetails: details })
    }
    function closeAlert() {
        AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
    }
    function nameTaken(name) {
        return appController !== null && appController.listMacroNames.indexOf(name) >= 0
    }
    // A name of blanks alone is no name.
    function nameMissing(name) {
        return String(name ?? "").trim() === ""
    }
    // Over the alert asking for a name, which stays.
    function showNameError(text) {
        queueAlert({
            alertType: UiActionsTypes.alertBoxTypeNormal,
            alertTitle: text,
            z: 9999,
            alertButtons: [{ txt: Strings.confirmAlertTxt, predefinedAction: "close" }]
        })
    }
    function showNameTaken() {
        showNameError(Strings.macroNameAlreadyExists)
    }

    function askNewMacro() {
        queueAlert({
            alertType: UiActionsTypes.alertBoxTypeTextInput,
            alertTitle: Strings.addMacroText,
            alertButtons: [
                { txt: Strings.saveText, callbackFunc: name => {
                    if (panel.nameMissing(name)) {
                        panel.showNameError(Strings.macroNameMissing)
                        return
                    }
                    if (panel.nameTaken(name)) {
                        panel.showNameTaken()
                        return
                    }
                    panel.closeAlert()
                    if (!panel.appController)
                        return
                    panel.nameToChoose = name
                    panel.appController.addMacro(name)
                } },
                { txt: Strings.cancelBtnLabel, onCancel: true, predefinedAction: "close" }
            ]
        })
    }

    function askRenameMacro() {
        const oldName = chosenName
        queueAlert({
            alertType: UiActionsTypes.alertBoxTypeTextInput,
            alertTitle: Strings.addMacroText,
            alertInputText: oldName,
            alertButtons: [
                { txt: Strings.yesLabel, callbackFunc: name => {
                    if (panel.nameMissing(name)) {
                        panel.showNameError(Strings.macroNameMissing)
                        return
                    }
                    panel.closeAlert()
                    if (panel.nameTaken(name)) {
                        panel.showNameTaken()
                        return
                    }
                    if (!panel.appController)
                        return
                    panel.appController.renameMacro(oldName, name)
                    // The macro carries its new name at once; the list of names follows when the
                    // macros have been rebuilt, and keeps the choice then.
                    if (panel.appController.getMacroController(name) !== null)
                        panel.chosenName = name
                    else
                        panel.chooseName("")
                } },
                { txt: Strings.noLabel, onCancel: true, predefinedAction: "close" }
            ]
        })
    }

    // The question names the macro, and says so when a button runs it.
    function askDeleteMacro() {
        const name = chosenName
        if (name === "")
            return
        const inUse = appController !== null && appController.isMacroRunByAButton(name)
        queueAlert({
            alertType: UiActionsTypes.alertBoxTypeNormal,
            alertTitle: Strings.deleteMacroText,
            alertDescription: (inUse ? Strings.deleteMacroInUseText : Strings.deleteMacroNameText)
                              .arg(mainWindow ? mainWindow.escapeRichText(name) : name),
            alertButtons: [
                { txt: Strings.yesLabel, callbackFunc: () => {
                    panel.closeAlert()
                    if (panel.appController)
                        panel.appController.deleteMacro(name)
                } },
                { txt: Strings.noLabel, onCancel: true, predefinedAction: "close" }
            ]
        })
    }

    // --- Groups and steps ---------------------------------------------------------------------------

    // A button's action. The panel takes the focus first: the button may be disabled by what it
    // does, and a focused button can't be.
    function run(action) {
        panel.forceActiveFocus()
        action()
    }

    // The group gets its new step from the macro step window; it shows unfolded from then on.
    function addStep() {
        const group = selectedGroup
        unfoldAfterRebuild = selectedGroupIndex
        group.extended = true
        group.generateNewMacroActionInEdit()
        if (mainWindow)
            mainWindow.showMacroActionWindow(group.editMacroAction, group,
                                             Strings.macroStepTitle.arg(unfoldAfterRebuild + 1).arg(macroInWork.name))
    }

    function addGroup() {
        selectAfterRebuild = groups.length
        macroInWork.addNewMacroGroup()
        selectAddedGroup()
    }

    function removeGroup() {
        const index = selectedGroupIndex
        selectedGroup = null
        selectedStep = null
        macroInWork.deleteMacroGroup(index)
    }

    function removeStep() {
        const group = selectedGroup
        const step = selectedStep
        selectedStep = null
        group.deleteActionController(step)
    }

    function apply() {
        if (macroInWork === null) {
            hideAndReinitRequested()
            return
        }
        if (editedButton) {
            editedButton.editActionType = runMacroAction
            editedButton.setMacroToRun(macroInWork.name)
        }
        applyRequested()
    }

    // --- Layout ---------------------------------------------------------------------------------------

    component TextButton: VelmoraButton {
        height: 24
        haveShadow: false
        btnTextSize: 12
        btnTextColor: VelmoraThemesManager.velmoraG1Color
        mainBackgroundColor: "transparent"
        hoverColor: VelmoraThemesManager.mainBackgroundColor
        pressedColor: VelmoraThemesManager.titleRedColor
        disabledBackgroundColor: "transparent"
        btnTextColorDisabled: VelmoraThemesManager.velmoraG4Color
    }

    Column {
        id: top
        width: parent.width
        spacing: 10

        Text {
            objectName: "macroHeading"
            text: Strings.macroTitleText
            color: VelmoraThemesManager.buttonTextColor
            font.family: VelmoraThemesManager.defaultMediumFontFamily
            font.pixelSize: 16
        }

        Rectangle {
            width: parent.width
            height: 1
            color: VelmoraThemesManager.sliderBackgroundColor
        }

        Row {
            spacing: 10
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Strings.macroSelectionText
                color: VelmoraThemesManager.buttonTextColor
                font.family: VelmoraThemesManager.defaultNormalFontFamily
                font.pixelSize: 12
            }
            VelmoraActionComboBox {
                id: macroChooser
                objectName: "macroChooser"
                width: 220
                maxPopupHeight: panel.height / 2
                model: panel.macroNames
                onActivated: index => panel.chosenName = panel.macroNames[index]
                // The row of the chosen macro in the box's own list: every change of the names gives
                // the box a new model, and the box then starts again at its first row (after its
                // index was taken against the list it had), and a choice by the arrow keys writes
                // its index. The chooser shows the macro in work whatever happened to the index.
                Binding on currentIndex {
                    value: macroChooser.model ? macroChooser.model.indexOf(panel.chosenName) : -1
                }
            }
        }

        Row {
            spacing: 5
            TextButton {
                objectName: "newMacroButton"
                btnText: Strings.newText
                onPressed: panel.askNewMacro()
            }
            TextButton {
                objectName: "renameMacroButton"
                btnText: Strings.renameText
                disabled: panel.chosenName === ""
                onPressed: panel.askRenameMacro()
            }
            TextButton {
                objectName: "deleteMacroButton"
                btnText: Strings.deleteText
                disabled: panel.chosenName === ""
                onPressed: panel.askDeleteMacro()
            }
        }

        Text {
            text: Strings.actionSequenceText
            color: VelmoraThemesManager.titleRedColor
            font.family: VelmoraThemesManager.defaultMediumFontFamily
            font.pixelSize: 14
        }
    }

    Rectangle {
        id: groupFrame
        anchors.top: top.bottom
        anchors.topMargin: 5
        anchors.bottom: stepButtons.top
        anchors.bottomMargin: 10
        width: parent.width
        radius: 10
        color: "white"
        border.width: 1
        border.color: VelmoraThemesManager.actionButtonsBorder

        Flickable {
            id: groupFlick
            objectName: "groupList"
            anchors.fill: parent
            anchors.margins: 5
            clip: true
            // The rows are dragged with the pointer; the list scrolls by the wheel and the bar.
            interactive: false
            contentWidth: width
            contentHeight: groupColumn.height
            ScrollBar.vertical: ScrollBar { id: groupScrollBar }

            WheelHandler {
                onWheel: event => groupScrollBar.position = Math.max(0, Math.min(1 - groupScrollBar.size,
                    groupScrollBar.position - event.angleDelta.y / 120 * 25 / Math.max(1, groupFlick.contentHeight)))
            }

            Column {
                id: groupColumn
                width: groupFlick.width
                // No gap: the highlights of neighbouring groups join.
                spacing: 0

                Repeater {
                    model: panel.groups
                    delegate: MacroGroupRow {
                        required property var modelData
                        required property int index
                        group: modelData
                        itemIndex: index
                        rowWidth: groupColumn.width
                        draggedItemParent: groupDragLayer
                        selected: index === panel.selectedGroupIndex
                        joinAbove: selected || hoverStatus ? panel.groupHighlighted(index - 1) : false
                        joinBelow: selected || hoverStatus ? panel.groupHighlighted(index + 1) : false
                        selectedStep: panel.selectedStep
                        describe: step => panel.describeStep(step)
                        onHoverStatusChanged: {
                            if (hoverStatus)
                                panel.hoveredGroupIndex = index
                            else if (panel.hoveredGroupIndex === index)
                                panel.hoveredGroupIndex = -1
                        }
                        onClickItem: panel.selectGroup(modelData)
                        onArrowClicked: {
                            modelData.extended = !modelData.extended
                            panel.selectGroup(modelData)
                        }
                        onStepClicked: step => panel.selectStep(modelData, step)
                        onMoveItemRequested: (from, to) => panel.macroInWork.moveGroupFromToIndex(from, to)
                        onStepMoveRequested: (from, to) => modelData.moveActionFromToIndex(from, to)
                    }
                }
            }

            // Carries a group while it is dragged.
            Item {
                id: groupDragLayer
                width: groupColumn.width
                height: groupColumn.height
            }
        }
    }

    Row {
        id: stepButtons
        anchors.bottom: finalButtons.top
        anchors.bottomMargin: 15
        width: parent.width
        spacing: 5
        readonly property real buttonWidth: (width - 3 * spacing) / 4

        VelmoraActionButton {
            objectName: "addGroupButton"
            width: stepButtons.buttonWidth
            text: Strings.addGroupText
            disabled: panel.macroInWork === null
            onClicked: panel.run(panel.addGroup)
        }
        VelmoraActionButton {
            objectName: "removeGroupButton"
            width: stepButtons.buttonWidth
            text: Strings.delGroupText
            disabled: panel.selectedGroupIndex < 0
            onClicked: panel.run(panel.removeGroup)
        }
        VelmoraActionButton {
            objectName: "addActionButton"
            width: stepButtons.buttonWidth
            text: Strings.addActionText
            disabled: panel.selectedGroupIndex < 0
            onClicked: panel.run(panel.addStep)
        }
        VelmoraActionButton {
            objectName: "removeActionButton"
            width: stepButtons.buttonWidth
            text: Strings.removeActionText
            disabled: !panel.stepSelected
            onClicked: panel.run(panel.removeStep)
        }
    }

    Row {
        id: finalButtons
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20

        VelmoraButton {
            objectName: "macroApplyButton"
            width: 170
            height: 30
            btnTextSize: 14
            btnText: Strings.applyBtnLabel
            onPressed: panel.apply()
        }
        VelmoraButton {
            objectName: "macroCancelButton"
            width: 170
            height: 30
            btnTextSize: 14
            haveShadow: false
            btnText: Strings.cancelBtnLabel
            onPressed: panel.hideRequested()
        }
    }
}
