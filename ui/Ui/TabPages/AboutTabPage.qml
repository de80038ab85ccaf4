import QtQuick
import QtQuick.Controls.Basic
import VelmoraUI 1.0
import "../Themes"
import "../Localization"
import "../Widgets"

// The About & Support page: the program's version, a software update check on demand, the reset
// of the whole configuration and the support and feedback links. It also owns the interface's
// reactions to the cloud services: the states its own sync and update controllers report, and the
// devices manager's firmware alerts, become the main window's alert boxes, and the user's answers
// go back to the controllers. The reactions are tables (state -> reaction) so that they read as
// data; the page exists from start-up on, whichever tab is shown.
Item {
    id: page

    property real lateralMargin: 35

    objectName: "aboutPage"

    // The page's own controllers (made on completion unless given).
    property var configSyncController: null
    property var softwareUpdateController: null

    // The checking indicator's tick and the delay before a firmware installation starts.
    property int checkingTickInterval: 1000
    property int firmwareInstallDelay: 500

    // The checking indicator: dots shown (0 to 3) and ticks since its start.
    property int currentDot: 0
    property int repeatCur: 0
    // Whose progress the progress box shows ("sync", "software", "firmware"; "" not known). The
    // configuration sync runs beside the updates, and a check starts whenever a device connects:
    // a state of one of them hides the box only when it is that one's progress (or nobody's).
    property string progressShownFor: ""
    readonly property bool checkingForUpdates: timerCheckingForUpdates.running

    // A reaction:
    //   box               "question" (yes/no without close; with yesText/noText its own labels),
    //                     "progress", "confirmation" (with "Ok"), "checking" (start the checking
    //                     indicator), "delayed" (call `call` after firmwareInstallDelay), or none;
    //   text              the box's text (a function when it reads the controller);
    //   answer            the invokable a question's answer goes to (1 yes, 0 no);
    //   button, cancel, canceled
    //                     a progress box's button; its one-time action (armed while the box shows
    //                     this transfer) calls `cancel`, and only when that stopped the transfer
    //                     (it returns true; a transfer that ended meanwhile keeps its outcome)
    //                     shows the confirmation `canceled` (no `cancel`: the button only hides);
    //   hideProgress, hideConfirmation
    //                     boxes hidden first.
    readonly property var syncReactions: ({
        3: { box: "question", answer: "userResponseOnSync",
             text: () => Strings.cloudOrLocalConfigQuestion.arg(page.configSyncController.lastUpdateDate)
                                                         .arg(page.configSyncController.configVersion),
             yesText: Strings.cloudOrLocalConfigYesMsgQuestion, noText: Strings.cloudOrLocalConfigNoMsgQuestion },
        5: { box: "progress", text: Strings.downloadingConfigCloud, button: Strings.cancelBtnLabel,
             cancel: "abortSynchronization", canceled: Strings.configDownloadCanceledLabel },
        6: { box: "question", hideProgress: true, text: Strings.cloudDownloadInvalidConfigQuestion,
             answer: "userResponseOnRepairConfig" },
        7: { box: "question", text: Strings.cloudUploadConfigQuestion, answer: "userResponseOnUpload" },
        9: { box: "progress", text: Strings.uploadingConfigCloud, button: Strings.cancelBtnLabel,
             cancel: "abortSynchronization", canceled: Strings.configUploadCanceledLabel },
        10: { box: "question", hideProgress: true, text: Strings.cloudUploadInvalidConfigQuestion,
              answer: "userResponseOnRepairConfig" },
        11: { box: "question", hideProgress: true, text: Strings.cloudSyncResetToDefaultQuestion,
              answer: "userResponseOnResetConfig" },
        13: { box: "confirmation", hideProgress: true, text: Strings.settingsSyncedLabel },
        14: { box: "confirmation", hideProgress: true, text: Strings.configSyncFailedLabel },
        15: { box: "confirmation", hideProgress: true, text: Strings.configDownloadFailedLabel },
        16: { box: "confirmation", hideProgress: true, text: Strings.configUploadFailedLabel },
        18: { hideProgress: true, hideConfirmation: true },
        19: { box: "confirmation", hideProgress: true, text: Strings.configResetCompletedLabel }
    })
    // Before these, any state but 1 and 2 stops the checking indicator and any state but 5 hides
    // the progress box of the software update.
    readonly property var softwareReactions: ({
        1: { box: "checking" },
        2: { box: "checking" },
        3: { box: "question", hideConfirmation: true,
             text: () => Strings.softwareDownloadQuestion(page.softwareUpdateController.offeredSoftwareVersion),
             answer: "userResponseOnDownload" },
        5: { box: "progress", text: Strings.downloadingSoftwareUpdate, button: Strings.cancelBtnLabel,
             cancel: "abortSoftwareUpdate", canceled: Strings.softwareUpdateCanceledLabel },
        6: { box: "question", text: Strings.wantToInstallLabel, answer: "userResponseOnInstall" },
        9: { box: "confirmation", text: Strings.softwareUpToDate },
        10: { box: "confirmation", text: Strings.updateCheckFailedLabel },
        11: { box: "confirmation", text: Strings.updateCheckFailedLabel },
        13: { hideProgress: true, hideConfirmation: true }
    })
    // Before these, any state but 5 hides the progress box of the firmware update. A firmware
    // download has no abort: its box only shows the progress, and its button hides the box.
    readonly property var firmwareReactions: ({
        3: { box: "question", hideConfirmation: true,
             text: () => Strings.firmwareDownloadQuestion(page.softwareUpdateController.firmwareOffers),
             answer: "userResponseOnDownload" },
        5: { box: "progress", text: Strings.downloadingFirmwareUpdate, button: Strings.confirmationButtonText },
        6: { box: "question", hideConfirmation: true,
             text: () => Strings.firmwareInstallQuestion(page.softwareUpdateController.firmwareOffers),
             answer: "userResponseOnInstall" },
        7: { box: "delayed", call: "startFirmwareUpgradeFirstConnectedDevice" },
        11: { box: "confirmation", text: Strings.firmUpdateFailedDownloadLabel }
    })
    readonly property var alertReactions: ({
        1: { box: "confirmation", text: Strings.noFirmUpgradableDeviceFound },
        2: { box: "confirmation", text: Strings.onlyOneDeviceForFirmwareUpgrade },
        3: { box: "confirmation", text: Strings.deviceNeedToBeOverWireFirmwareUpgrade }
    })

    Component.onCompleted: {
        if (!configSyncController)
            configSyncController = syncControllerComponent.createObject(page)
        if (!softwareUpdateController)
            softwareUpdateController = updateControllerComponent.createObject(page)
    }

    Component {
        id: syncControllerComponent
        ConfigSyncController {}
    }
    Component {
        id: updateControllerComponent
        SoftwareUpdateController {}
    }

    // --- Reactions -----------------------------------------------------------------------------------

    // Hides the progress box unless it shows the progress of another process than `process`.
    function hideProgressOf(process) {
        if (progressShownFor !== "" && progressShownFor !== process)
            return
        progressShownFor = ""
        mainWindow.hideProgressAlert()
    }

    // Shows `reaction` (see the tables) of `process` for `controller`; `progress` in tenths of a
    // percent.
    function react(process, controller, reaction, progress) {
        if (!reaction)
            return
        if (reaction.hideProgress)
            hideProgressOf(process)
        if (reaction.hideConfirmation)
            mainWindow.hideResetConfirmation()
        const text = typeof reaction.text === "function" ? reaction.text() : reaction.text
        switch (reaction.box) {
        case "question": {
            const yes = () => controller[reaction.answer](1)
            const no = () => controller[reaction.answer](0)
            if (reaction.yesText !== undefined)
                mainWindow.showYesNoAlertWithoutCloseWithAllMsg(text, reaction.yesText, reaction.noText, yes, no)
            else
                mainWindow.showYesNoAlertWithoutClose(text, yes, no)
            break
        }
        case "progress": {
            const cancel = reaction.cancel === undefined ? null : () => {
                if (page.progressShownFor !== process)
                    return
                if (controller[reaction.cancel]() === true)
                    mainWindow.showResetConfirmation(reaction.canceled, Strings.confirmationButtonText)
            }
            progressShownFor = process
            mainWindow.showProgressAlert(text, reaction.button, progress / 10, cancel)
            break
        }
        case "confirmation":
            mainWindow.showResetConfirmation(text, Strings.confirmationButtonText)
            break
        case "checking":
            startCheckingIndicator()
            break
        case "delayed":
            delayExec(firmwareInstallDelay, () => controller[reaction.call]())
            break
        }
    }

    function onSyncState(state, progress) {
        react("sync", configSyncController, syncReactions[state], progress)
    }
    function onSoftwareState(state, progress) {
        if (state !== 1 && state !== 2)
            stopCheckingIndicator()
        if (state !== 5)
            hideProgressOf("software")
        react("software", softwareUpdateController, softwareReactions[state], progress)
    }
    function onFirmwareState(state, progress) {
        if (state !== 5)
            hideProgressOf("firmware")
        react("firmware", softwareUpdateController, firmwareReactions[state], progress)
    }
    function onDevicesManagerAlert(alert) {
        react("firmware", softwareUpdateController, alertReactions[alert], 0)
    }

    Connections {
        target: page.configSyncController
        ignoreUnknownSignals: true
        function onSyncProcessStateUpdate(newState, progressProc) { page.onSyncState(newState, progressProc) }
    }
    Connections {
        target: page.softwareUpdateController
        ignoreUnknownSignals: true
        function onUpdateProcessStateUpdated(newState, progressProc) { page.onSoftwareState(newState, progressProc) }
        function onFirmUpgradeProcessStateUpdated(newState, progressProc) { page.onFirmwareState(newState, progressProc) }
        function onDeviceManagerAlert(alertID) { page.onDevicesManagerAlert(alertID) }
    }

    // Runs `action` once after `milliseconds`; every call has a timer of its own, so calls that
    // overlap each run once.
    function delayExec(milliseconds, action) {
        const timer = delayedCallComponent.createObject(page, { interval: milliseconds, action: action })
        timer.start()
    }
    Component {
        id: delayedCallComponent
        Timer {
            property var action: null
            repeat: false
            onTriggered: {
                const once = action
                action = null
                destroy()
                if (typeof once === "function")
                    once()
            }
        }
    }

    // --- Checking indicator --------------------------------------------------------------------------

    function checkingText() {
        return Strings.checkingForUpdatesLabel + ".".repeat(currentDot) + " ".repeat(3 - currentDot)
    }
    function showCheckingText() {
        mainWindow.showResetConfirmation(checkingText(), Strings.cancelBtnLabel, () => {
            if (page.softwareUpdateController)
                page.softwareUpdateController.abortSoftwareUpdate()
            timerCheckingForUpdates.stop()
        })
    }
    function startCheckingIndicator() {
        repeatCur = 0
        currentDot = 0
        showCheckingText()
        timerCheckingForUpdates.restart()
    }
    // Hides the checking text, when it shows.
    function stopCheckingIndicator() {
        if (!timerCheckingForUpdates.running)
            return
        timerCheckingForUpdates.stop()
        mainWindow.hideResetConfirmation()
    }
    function checkForUpdates() {
        startCheckingIndicator()
        if (softwareUpdateController)
            softwareUpdateController.checkForSoftwareUpdates()
    }

    Timer {
        id: timerCheckingForUpdates
        interval: page.checkingTickInterval
        repeat: true
        onTriggered: {
            page.repeatCur += 1
            page.currentDot = (page.currentDot + 1) % 4
            // Only the first ten ticks refresh the text; the last one stays.
            if (page.repeatCur <= 10)
                page.showCheckingText()
        }
    }

    function resetToFactorySettings() {
        mainWindow.showYesNoAlert(Strings.resetToDefaultQ, function() {
            if (appController)
                appController.clearAllPreferences()
            mainWindow.showResetConfirmation(Strings.resetConfirmationText, Strings.confirmationButtonText)
        }, null)
    }

    // --- Content -------------------------------------------------------------------------------------

    Flickable {
        id: content
        anchors.left: parent.left
        anchors.leftMargin: page.lateralMargin
        anchors.right: parent.right
        anchors.top: parent.top
        // The title stands where the other pages' titles stand.
        anchors.topMargin: 30
        anchors.bottom: helpColumn.top
        anchors.bottomMargin: 10
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: OverflowScrollBar { flickable: content }

        Column {
            id: column
            width: parent.width
            spacing: 20

            Text {
                text: Strings.aboutAndSupportLabel
                color: VelmoraThemesManager.titleRedColor
                font.family: VelmoraThemesManager.defaultMediumFontFamily
                font.bold: true
                font.pixelSize: 20
            }

            Row {
                spacing: 15
                Text {
                    id: versionText
                    objectName: "versionText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Windows " + Strings.driverDescription.arg(appController ? appController.appVersion : "0.0.0")
                    color: VelmoraThemesManager.buttonTextColor
                    font.family: VelmoraThemesManager.defaultNormalFontFamily
                    font.pixelSize: 16

                    HoverHandler { id: versionHover }
                    ToolTip.visible: versionHover.hovered
                    ToolTip.text: "Build no: " + (appController ? appController.buildVersion : "-")
                }
                VelmoraButton {
                    objectName: "checkForUpdatesButton"
                    anchors.verticalCenter: parent.verticalCenter
                    height: 25
                    minWidth: 180
                    haveShadow: true
                    btnText: Strings.checkForUpdatesLabel
                    btnTextSize: 13
                    onPressed: page.checkForUpdates()
                }
            }

            Text {
                text: Strings.troubleshootLabel
                color: VelmoraThemesManager.buttonTextColor
                font.family: VelmoraThemesManager.defaultMediumFontFamily
                font.pixelSize: 20
            }
            VelmoraButton {
                objectName: "resetToFactoryButton"
                height: 25
                minWidth: 180
                haveShadow: true
                btnText: Strings.resetToFactoryBtnLabel
                btnTextSize: 13
                onPressed: page.resetToFactorySettings()
            }
        }
    }

    Column {
        id: helpColumn
        anchors.left: parent.left
        anchors.leftMargin: page.lateralMargin
        anchors.bottom: feedbackLink.top
        anchors.bottomMargin: 10
        spacing: 4

        Text {
            objectName: "hereToHelp"
            text: Strings.hereToHelpLabel
            color: VelmoraThemesManager.descriptionGreyColor
            font.family: VelmoraThemesManager.defaultMediumFontFamily
            font.pixelSize: 20
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Qt.openUrlExternally(Strings.webSiteUrlSupport)
            }
        }
        HyperLinkText {
            objectName: "supportLink"
            text: Strings.webSiteLabelSupport
            url: Strings.webSiteUrlSupport
            pixelSize: 16
            normalColor: VelmoraThemesManager.feedbackLinkNormalColor
            hoverColor: VelmoraThemesManager.feedbackLinkHoverColor
        }
    }

    HyperLinkText {
        id: feedbackLink
        objectName: "feedbackLink"
        anchors.left: parent.left
        anchors.leftMargin: page.lateralMargin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 70
        text: Strings.provideFeedbackLabel
        url: Strings.provideFeedbackEmail
        pixelSize: 16
        normalColor: VelmoraThemesManager.feedbackLinkNormalColor
        hoverColor: VelmoraThemesManager.feedbackLinkHoverColor

        Image {
            anchors.left: parent.right
            anchors.leftMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height * 0.7
            width: height
            sourceSize: Qt.size(width, height)
            fillMode: Image.PreserveAspectFit
            source: feedbackLink.isHover ? VelmoraThemesManager.feedbackIconHover : VelmoraThemesManager.feedbackIconNormal
        }
    }
}
