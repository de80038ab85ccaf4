import QtQuick
import VelmoraUI 1.0
import "../../Themes"
import "../../Localization"
import "Families.js" as Families

// The macro step window of one device family (`kind`: "mouse", "touchpad" or "keyboard"), over
// the button action window. It edits the step its group prepared (`macroActionController`, set
// with `macroGroupController` by the main window's showMacroActionWindow): a ready row of the
// step list is applied to the group at once, the last row opens the custom panel.
Item {
    id: window

    property string kind: "mouse"
    property var macroActionController: null
    property var macroGroupController: null
    // Names the macro and the group the step is for.
    property string title: ""

    readonly property var family: Families.macroFamily(kind)
    readonly property var mainWin: typeof mainWindow !== "undefined" ? mainWindow : null
    readonly property var labels: Strings[family.labels]
    readonly property int currentRow: !macroActionController ? -1
        : macroActionController.isCustomAction ? family.customAction : macroActionController.editActionType
    readonly property bool customActionVisible: currentRow === labels.length - 1

    anchors.fill: parent
    visible: false

    onVisibleChanged: {
        if (!visible)
            return
        frame.actionList.showCurrentRow()
        frame.actionList.forceActiveFocus()
    }

    // Fills the custom panel from the step (a step keeps no program arguments to show).
    function reinitWindow() {
        customPanel.reset()
        frame.actionList.showCurrentRow()
        const step = macroActionController
        if (!step)
            return
        customPanel.showAction(step.editActionType, step.editPressKey, step.getCommandName(), "")
        customPanel.showModifiers(modifier => step.getModifierStatus(modifier))
    }

    // As the button window: the rest of a click that closes the window reaches nothing.
    function hide() {
        if (mainWin) {
            mainWin.absorbRestOfClick()
            mainWin.hideMacroActionWindow()
        } else {
            visible = false
        }
    }

    // Adds the step to its group, hands the focus back to the button window and starts afresh.
    function applyEditSettings() {
        if (macroGroupController)
            macroGroupController.applyEditSettings()
        hide()
        reinitWindow()
    }

    function chooseRow(row) {
        if (!macroActionController)
            return
        macroActionController.editActionType = row
        if (row < labels.length - 1)
            applyEditSettings()
    }

    ActionWindowFrame {
        id: frame
        objectName: "macroActionFrame"
        labels: window.labels
        currentRow: window.currentRow
        sideOpen: window.customActionVisible
        title: window.title
        onRowClicked: row => window.chooseRow(row)
        onCloseRequested: window.hide()

        CustomActionPanel {
            id: customPanel
            objectName: "customActionPanel"
            anchors.fill: parent
            values: window.family
            repetitions: "none"
            menuBounds: frame.panelItem
            onApplyClicked: {
                if (applyTo(window.macroActionController) && window.macroGroupController)
                    window.applyEditSettings()
            }
            onCancelClicked: window.hide()
        }
    }
}
