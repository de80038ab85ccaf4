import QtQuick
import QtQuick.Controls.Basic
import QtCore
import PlatformInfo 1.0
import "../Themes"
import "../Localization"
import "Alerts"

// The firmware update window: flashes one device model with the firmware the cloud offers for it
// (automatic) or with a file the user picks (manual), and shows the device controller's flashing
// messages in a log. The main window loads it once, shows it with showFirmwareUpdateWindow and
// hides it with hideFirmwareUpdateWindow (which calls reset()); questions go through the main
// window's yes/no box. Flashing itself runs in the device controller.
Item {
    id: window

    // The device controller of the model; null while hidden.
    property var deviceController: null
    readonly property string devName: deviceController
        ? Strings.textAt(Strings.deviceModelNames, deviceController.modelType) : ""
    readonly property bool firmwareUpgradeInProgress: deviceController ? deviceController.firmwareUpgradeInProgress : false
    readonly property string firmwareVersion: deviceController ? deviceController.firmwareVersion : ""
    readonly property string firmwareUpdateVersion: deviceController ? deviceController.firmwareUpdateVersion : ""
    readonly property bool automaticSelected: automaticRadio.isChecked

    // The part of the window at its left that the panel leaves uncovered (the product and tab
    // bars, given by the main window): their names stay in view under the shade, dimmed, as under
    // the other pop-ups.
    property real uncoveredLeft: 0

    // How long a press of "Start Update" blocks the next one.
    property int startBlockInterval: 5000
    // The log turns white with the first start and stays so.
    property bool startedOnce: false

    anchors.fill: parent
    visible: false

    // Called by the main window on hiding: "automatic" selected, the file field and the log empty.
    function reset() {
        automaticRadio.toggle()
        fileField.inputText = ""
        logArea.clear()
    }

    function startUpdate() {
        if (!deviceController || startBlock.running || firmwareUpgradeInProgress)
            return
        startBlock.start()
        startedOnce = true
        logArea.clear()
        deviceController.startFirmwareUpgrade(automaticSelected ? 0 : 1, fileField.inputText, true)
    }

    // Each message on a line of its own; the log follows the newest.
    function appendToLog(text) {
        logArea.append(text)
        Qt.callLater(logView.scrollToEnd)
    }

    function selectAutomatic() {
        if (!firmwareUpgradeInProgress)
            automaticRadio.toggle()
    }
    function selectManual() {
        if (!firmwareUpgradeInProgress)
            manualRadio.toggle()
    }

    // No device found in flash mode: offer a retry with the user putting it there by hand.
    function askUser(typeOfAsk) {
        if (typeOfAsk !== 1)
            return
        mainWindow.showYesNoAlertWithoutClose(Strings.putInDfuManualy, function() {
            mainWindow.hideYesNoAlert()
            if (window.deviceController)
                window.deviceController.startFirmwareUpgrade(window.automaticSelected ? 0 : 1, fileField.inputText, false)
        }, function() {
            mainWindow.hideYesNoAlert()
        })
    }

    Connections {
        target: window.deviceController
        function onNewFirmwareUpdateMessage(message) {
            window.appendToLog(message)
        }
        function onNewFirmwareUpdateMessageTranslated(messageIndex, arg) {
            let text = Strings.textAt(Strings.firmwareUpdateMessages, messageIndex)
            if (text === "")
                return
            if (arg && text.indexOf("%1") >= 0)
                text = text.arg(arg)
            window.appendToLog(text)
        }
        function onFirmwareUpdateAskUser(typeOfAsk) {
            window.askUser(typeOfAsk)
        }
    }

    Timer {
        id: startBlock
        objectName: "startBlock"
        interval: window.startBlockInterval
        repeat: false
    }

    QtObject {
        id: updateKinds
        property var current: null
    }

    VelmoraFileDialog {
        id: fileDialog
        objectName: "firmwareFileDialog"
        title: Strings.choseFirmFile
        currentFolder: StandardPaths.standardLocations(StandardPaths.HomeLocation)[0]
        nameFilters: ["Firmware file (*.bin)"]
        onAccepted: fileField.inputText = PlatformInfo.localPathFromUrl(selectedFile.toString())
        // Chosen or cancelled, the keys go back to the window (Escape closes it).
        onVisibleChanged: if (!visible && window.visible) frame.forceActiveFocus()
    }

    // A label of a radio row: a click selects its radio.
    component RowLabel: Text {
        signal clicked()
        anchors.verticalCenter: parent.verticalCenter
        color: VelmoraThemesManager.buttonTextColor
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 14
        MouseArea {
            anchors.fill: parent
            onClicked: parent.clicked()
        }
    }

    AlertFrame {
        id: frame
        objectName: "firmwareFrame"
        // 80 % of the window high and at most 80 % of it wide, in the middle of the part right of
        // the uncovered one, 20 from its sides.
        panelWidth: Math.min(window.width * 0.8, window.width - window.uncoveredLeft - 2 * 20)
        panelHeight: window.height * 0.8
        panelHorizontalOffset: window.uncoveredLeft / 2
        // The shade of every pop-up window, with the main window's round corners.
        shadeRadius: 20
        // Escape does what the close icon does.
        escapeEnabled: true
        onCloseClicked: mainWindow.hideFirmwareUpdateWindow()

        Text {
            id: title
            objectName: "title"
            anchors.top: parent.top
            anchors.topMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            text: window.devName + " Firmware Update"
            color: VelmoraThemesManager.selectedTextColor
            font.family: VelmoraThemesManager.defaultMediumFontFamily
            font.pixelSize: 20
        }

        Row {
            id: automaticRow
            anchors.top: title.bottom
            anchors.topMargin: 60
            anchors.horizontalCenter: parent.horizontalCenter
            // 80 % of the panel, or all of it but 30 on each side in a narrow panel.
            width: Math.max(parent.width * 0.8, parent.width - 2 * 30)
            height: Math.max(25, automaticLabel.height)
            spacing: 10

            VelmoraRadioButton {
                id: automaticRadio
                objectName: "automaticRadio"
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                isChecked: true
                actionGroup: updateKinds
                disabled: window.firmwareUpgradeInProgress
            }
            RowLabel {
                id: automaticLabel
                objectName: "automaticLabel"
                // Its versions go on in a second line where the row has no room for them.
                width: Math.min(implicitWidth, automaticRow.width - automaticRadio.width - upgradeIcon.width
                                - checkForUpdatesButton.width - 3 * automaticRow.spacing)
                wrapMode: Text.WordWrap
                text: Strings.automaticFirmwareUpdateLabel
                      + (window.firmwareVersion !== "" ? " - current fw: " + window.firmwareVersion : "")
                      + (window.firmwareUpdateVersion !== "" ? " - update fw: " + window.firmwareUpdateVersion : "")
                onClicked: window.selectAutomatic()
            }
            Image {
                id: upgradeIcon
                objectName: "upgradeIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                sourceSize: Qt.size(width, height)
                source: "qrc:/Ui/Assets/Images/upgrade_icon.svg"
                visible: window.firmwareUpdateVersion !== ""
                NumberAnimation on opacity {
                    from: 0
                    to: 1
                    duration: 1000
                    loops: Animation.Infinite
                    running: window.visible && window.firmwareUpdateVersion !== ""
                }
            }
            VelmoraButton {
                id: checkForUpdatesButton
                objectName: "checkForUpdatesButton"
                anchors.verticalCenter: parent.verticalCenter
                height: 25
                minWidth: 180
                btnTextSize: 12
                haveShadow: true
                btnText: Strings.checkForUpdatesLabel
                onPressed: if (window.deviceController) window.deviceController.checkForFirmwareUpdate()
            }
        }

        Row {
            id: manualRow
            anchors.top: automaticRow.bottom
            anchors.topMargin: 50
            anchors.left: automaticRow.left
            width: automaticRow.width
            height: 25
            spacing: 10

            VelmoraRadioButton {
                id: manualRadio
                objectName: "manualRadio"
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                actionGroup: updateKinds
                disabled: window.firmwareUpgradeInProgress
            }
            RowLabel {
                id: manualLabel
                objectName: "manualLabel"
                text: Strings.manualFirmwareUpdateLabel
                onClicked: window.selectManual()
            }
            VelmoraInputField {
                id: fileField
                objectName: "fileField"
                anchors.verticalCenter: parent.verticalCenter
                // 70 % of the row, as far as the row has room beside the label and "Browse".
                width: Math.min(manualRow.width * 0.7,
                                manualRow.width - manualRadio.width - manualLabel.width - browseButton.width - 3 * manualRow.spacing)
                height: 25
                placeHolderText: Strings.selectFimwareUpdateFile
                enabled: manualRadio.isChecked
            }
            VelmoraButton {
                id: browseButton
                objectName: "browseButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 80
                height: 25
                btnTextSize: 12
                btnText: Strings.browseLabel
                disabled: !manualRadio.isChecked || window.firmwareUpgradeInProgress
                onPressed: fileDialog.open()
            }
        }

        Rectangle {
            objectName: "logFrame"
            anchors.top: manualRow.bottom
            anchors.topMargin: 30
            anchors.bottom: startButton.top
            anchors.bottomMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            width: automaticRow.width
            radius: 7
            border.width: 1
            border.color: VelmoraThemesManager.checkBoxBorderColor
            color: window.startedOnce ? "white" : VelmoraThemesManager.velmoraG4Color

            ScrollView {
                id: logView
                anchors.fill: parent
                anchors.margins: 5
                clip: true

                function scrollToEnd() {
                    const flick = contentItem
                    flick.contentY = Math.max(0, flick.contentHeight - flick.height)
                }

                TextArea {
                    id: logArea
                    objectName: "log"
                    readOnly: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    background: null
                    color: VelmoraThemesManager.buttonTextColor
                    font.family: VelmoraThemesManager.defaultNormalFontFamily
                    font.pixelSize: 12
                }
            }
        }

        VelmoraButton {
            id: startButton
            objectName: "startButton"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: 35
            btnTextSize: 12
            btnText: Strings.startUpdateBtnLabel
            disabled: window.firmwareUpgradeInProgress || startBlock.running
            onPressed: window.startUpdate()
        }
    }
}
