import QtQuick
import QuickFlux 1.0
import VelmoraUI 1.0
import "../../Actions"
import "../../Themes"
import "../../Localization"
import "Families.js" as Families
import "../Products/ButtonTexts.js" as ButtonTexts

// The button action window of one device family (`kind`: "mouse", "touchpad" or "keyboard";
// the members' differences are the data of Families.js). It edits `buttonController` (set by the
// main window's showButtonsActionsWindow, cleared on hiding): a ready row of the action list
// applies at once, "Run Macro" opens the macro panel and "Custom action..." the custom panel,
// the reset icon asks before it resets the button. Applying stores the edit for the selected
// program; on a mouse it first asks when the edit would leave no button a primary click.
Item {
    id: window

    property string kind: "mouse"
    property var buttonController: null

    readonly property var family: Families.buttonFamily(kind)
    readonly property var mainWin: typeof mainWindow !== "undefined" ? mainWindow : null
    readonly property var app: mainWin ? mainWin.appController : null
    readonly property var _deviceController: app ? app.selectedDeviceController : null
    readonly property bool isScrollWheel: buttonController !== null && buttonController.isScrollWheel
    readonly property var labels: Strings[isScrollWheel ? family.wheelLabels : family.labels]
    readonly property int currentRow: !buttonController ? -1
        : !isScrollWheel && (buttonController.isCustomActionEdit || buttonController.editActionType === family.customAction)
            ? family.customAction : buttonController.editActionType
    readonly property bool customActionVisible: !isScrollWheel && currentRow === labels.length - 1
    readonly property bool isMacroMenuVisible: !isScrollWheel && currentRow === labels.length - 2
    readonly property bool bigMenuOpen: customActionVisible || isMacroMenuVisible

    anchors.fill: parent
    visible: false

    // Every member's list takes the keyboard focus when the window shows, so that the arrow keys
    // move in it and Escape closes the window.
    onVisibleChanged: {
        if (!visible)
            return
        frame.actionList.showCurrentRow()
        reactivate()
    }

    // Fills the panels from the edit copy of the button.
    function reinitWindow() {
        if (app)
            app.macrosUpdated()
        macroPanel.reinit()
        customPanel.reset()
        frame.actionList.showCurrentRow()
        const button = buttonController
        if (!button)
            return
        customPanel.showAction(button.editActionType, button.editPressKey, button.getEditRunProgramPath(),
                               button.getEditRunProgramArgs())
        customPanel.showModifiers(modifier => button.getEditModifierStatus(modifier))
        customPanel.showRepeatType(button.getEditRepeatType())
    }

    function reactivate() {
        frame.actionList.forceActiveFocus()
    }

    // Closing on a click (a ready row, Apply, Cancel, the close icon, the reset's yes) leaves the
    // rest of that click (a double click's second press) to nothing: it would reach a tip under
    // the pointer and open another window.
    function hide() {
        if (mainWin) {
            mainWin.absorbRestOfClick()
            mainWin.hideButtonsActionsWindow()
        } else {
            visible = false
        }
    }

    // Stores the edit for the selected program and hides.
    function applyEditSettings() {
        if (buttonController)
            buttonController.applyEditSettings(app ? app.selectedAppContext : "")
        hide()
    }

    // The mouse's guard: an edit that leaves no button of the device a primary click is applied
    // only when the user says yes; no hides the window without applying.
    function applyThroughGuard() {
        const button = buttonController
        if (family.primaryClickGuard && button && _deviceController && mainWin
                && !_deviceController.primaryClickExists(app.selectedAppContext, button.getEditDeviceButton(),
                                                         button.getEditDeviceType())) {
            // The question shows where the click was: the rest of it is no answer.
            mainWin.absorbRestOfClick()
            mainWin.showYesNoAlertWithoutClose(Strings.noPrimaryClickWarning, () => window.applyEditSettings(),
                                               () => window.hide())
            return
        }
        applyEditSettings()
    }

    function chooseRow(row) {
        if (!buttonController)
            return
        buttonController.editActionType = row
        // The last two rows open their side panel; every other row (all four of the wheel's) applies.
        if (isScrollWheel || row < labels.length - 2)
            applyThroughGuard()
    }

    function askReset() {
        const button = buttonController
        if (!button)
            return
        AppDispatcher.dispatch(UiActionsTypes.showAlertBox, { alertBoxDetails: {
            alertType: UiActionsTypes.alertBoxTypeNormal,
            alertTitle: Strings.resetConfirmationWarningText,
            alertButtons: [
                { txt: Strings.yesLabel, txtColor: "#C2303C", callbackFunc: function() {
                    button.resetToDefault(window.app ? window.app.selectedAppContext : "")
                    AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
                    window.hide()
                } },
                { txt: Strings.noLabel, onCancel: true, predefinedAction: "close" }
            ]
        } })
    }

    ActionWindowFrame {
        id: frame
        objectName: "buttonActionFrame"
        labels: window.labels
        currentRow: window.currentRow
        sideOpen: window.bigMenuOpen
        withReset: true
        title: window.buttonController
               ? Strings.editedButtonTitle.arg(ButtonTexts.buttonName(window.buttonController,
                                                                     window._deviceController ? window._deviceController.modelType : 0))
               : ""
        panelHeight: window.isScrollWheel ? frame.listTop + 24 * 4 + 10 : Math.min(600, window.height * 0.9)
        onRowClicked: row => window.chooseRow(row)
        onCloseRequested: window.hide()
        onResetRequested: window.askReset()

        CustomActionPanel {
            id: customPanel
            objectName: "customActionPanel"
            anchors.fill: parent
            visible: window.customActionVisible
            values: window.family
            repetitions: window.family.repetitions
            menuBounds: frame.panelItem
            onApplyClicked: {
                if (applyTo(window.buttonController))
                    window.applyThroughGuard()
            }
            onCancelClicked: window.hide()
        }

        MacroPanel {
            id: macroPanel
            objectName: "macroPanel"
            anchors.fill: parent
            visible: window.isMacroMenuVisible
            active: window.visible && window.isMacroMenuVisible
            buttonController: window.buttonController
            mainWindow: window.mainWin
            stepLabels: Strings[window.family.stepLabels]
            pressKeyStep: window.family.pressKeyStep
            runProgramStep: window.family.runProgramStep
            runMacroAction: window.family.runMacro
            onApplyRequested: window.applyThroughGuard()
            onHideRequested: window.hide()
            onHideAndReinitRequested: {
                window.hide()
                window.reinitWindow()
            }
        }
    }
}
