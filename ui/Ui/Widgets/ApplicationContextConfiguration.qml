import QtQuick
import QtCore
import PlatformInfo 1.0
import VelmoraUI 1.0
import "../Themes"
import "../Localization"
import "Alerts"

// The window that adds a program's configuration: a name and the program's path (typed or chosen
// with "Browse"). "Apply" adds it; a missing or taken name or path shows its error and keeps the
// window open. Escape and the close icon close it.
Item {
    id: window

    anchors.fill: parent
    visible: false

    // Empties both fields and hides both errors (on every opening).
    function resetToDefault() {
        nameField.inputText = ""
        pathField.inputText = ""
        nameError.visible = false
        pathError.visible = false
    }
    function reset() { resetToDefault() }
    // "Apply" and "Cancel" act on their press: the window closes before a double click's second
    // press, which must not reach the page underneath (the new profile's layout).
    function hide() {
        if (typeof mainWindow !== "undefined" && mainWindow !== null) {
            if (mainWindow.absorbRestOfClick)
                mainWindow.absorbRestOfClick()
            mainWindow.hideAddNewAppConfigurationContextWindow()
        } else {
            visible = false
        }
    }

    // The result is a bit set, 1 << ErrorAddingContextConfigurationUi: 0 is added and saved, the
    // Success bit alone added but not saved; both count as added.
    // An empty name or path (the InvalidInput bit) is named by its own error: what is missing.
    function apply() {
        nameError.visible = false
        pathError.visible = false
        if (!appController)
            return
        const name = nameField.inputText
        const result = appController.addApplicationContextConfiguration(name, pathField.inputText)
        if (result === 0 || result === (1 << ApplicationController.Success)) {
            appController.selectedAppContext = name
            hide()
            return
        }
        const invalid = (result & (1 << ApplicationController.InvalidInput)) !== 0
        nameError.text = invalid && name === "" ? Strings.configNameMissing : Strings.configNameAlreadyExists
        pathError.text = invalid && pathField.inputText === "" ? Strings.configPathMissing : Strings.configPathAlreadyExists
        nameError.visible = (result & (1 << ApplicationController.NameAlreadyExists)) !== 0 || (invalid && name === "")
        pathError.visible = (result & (1 << ApplicationController.ProgramPathAlreadyExists)) !== 0
            || (invalid && pathField.inputText === "")
    }

    AlertFrame {
        id: frame
        panelWidth: 520
        panelHeight: content.implicitHeight + 60
        shadeRadius: 20
        escapeEnabled: true
        onCloseClicked: window.hide()

        Column {
            id: content
            anchors.horizontalCenter: parent.horizontalCenter
            y: 30
            width: 450
            spacing: 8

            Text {
                text: Strings.configDetails
                color: VelmoraThemesManager.subtitleColor
                font.pixelSize: 16
                font.family: VelmoraThemesManager.defaultMediumFontFamily
            }
            VelmoraInputField {
                id: nameField
                objectName: "configNameField"
                width: 450
                height: 24
                placeHolderText: Strings.configName
            }
            Text {
                id: nameError
                objectName: "configNameError"
                visible: false
                text: Strings.configNameAlreadyExists
                color: VelmoraThemesManager.errorTextColor
                font.pixelSize: 11
            }
            Row {
                spacing: 10
                VelmoraInputField {
                    id: pathField
                    objectName: "configPathField"
                    width: 340
                    height: 24
                    placeHolderText: Strings.progContext
                }
                VelmoraButton {
                    objectName: "browseButton"
                    width: 100
                    height: 24
                    btnTextSize: 13
                    btnText: Strings.browseLabel
                    onPressed: fileDialog.open()
                }
            }
            ProgramPathNote {
                objectName: "configPathNote"
                width: 450
                path: pathField.inputText
                text: Strings.profileProgramNotFoundNote
            }
            Text {
                id: pathError
                objectName: "configPathError"
                visible: false
                text: Strings.configPathAlreadyExists
                color: VelmoraThemesManager.errorTextColor
                font.pixelSize: 11
            }
            Row {
                spacing: 20
                topPadding: 10
                VelmoraButton {
                    objectName: "applyButton"
                    width: 170
                    height: 30
                    btnTextSize: 14
                    btnText: Strings.applyBtnLabel
                    onPressed: window.apply()
                }
                VelmoraButton {
                    objectName: "cancelButton"
                    width: 170
                    height: 30
                    btnTextSize: 14
                    haveShadow: false
                    btnText: Strings.cancelBtnLabel
                    onPressed: window.hide()
                }
            }
        }
    }

    VelmoraFileDialog {
        id: fileDialog
        objectName: "programConfigFileDialog"
        title: Strings.choseAnApp
        currentFolder: StandardPaths.writableLocation(StandardPaths.HomeLocation)
        nameFilters: [PlatformInfo.executableNameFilter("Executable file")]
        onAccepted: pathField.inputText = PlatformInfo.localPathFromUrl(String(selectedFile))
        // Chosen or cancelled, the keys go back to the window (Escape closes it).
        onVisibleChanged: if (!visible && window.visible) frame.forceActiveFocus()
    }
}
