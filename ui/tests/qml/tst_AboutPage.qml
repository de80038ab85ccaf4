import QtQuick
import QtTest
import "qrc:/Ui/TabPages"
import "qrc:/Ui/Localization"
import "fakes"

// The About page over recording sync and update controllers and the main window's boxes: every
// state of the sync, software update and firmware update and every devices manager alert against
// the box, text, buttons and answer expected of it; the checking indicator; the delayed start of a
// firmware installation; the reset to factory settings; the links.
Item {
    id: root
    width: 1200
    height: 700

    // What the page reaches of the main window.
    property var appController: app

    FakeMainWindow { id: mainWindow }
    FakeAppController { id: app }

    Component {
        id: syncComponent
        FakeSyncController {}
    }
    Component {
        id: updateComponent
        FakeUpdateController {}
    }
    Component {
        id: pageComponent
        AboutTabPage {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "AboutPage"
        when: windowShown

        property var page: null
        property var sync: null
        property var update: null

        readonly property string ok: Strings.confirmationButtonText
        readonly property string cancel: Strings.cancelBtnLabel

        function makePage(properties) {
            sync = createTemporaryObject(syncComponent, root)
            update = createTemporaryObject(updateComponent, root)
            page = createTemporaryObject(pageComponent, root, Object.assign({
                configSyncController: sync, softwareUpdateController: update }, properties ?? {}))
            verify(page !== null)
        }

        function init() {
            mainWindow.reset()
            app.calls = []
            urlRecorder.clear()
            makePage()
        }

        // Expected reactions. box: "question" (kind, text, yes and no labels, answer), "progress"
        // (text, button, the cancel call and its confirmation, or none), "confirmation" (text),
        // "checking" or none; progress / confirmation: whether that box shows afterwards (both
        // show before the state arrives).
        function question(state, kind, text, answer, progress, confirmation, labels) {
            return { tag: "state " + state, state: state, box: "question", kind: kind, text: text, answer: answer,
                     yesText: labels ? labels[0] : Strings.yesLabel, noText: labels ? labels[1] : Strings.noLabel,
                     progress: progress, confirmation: confirmation }
        }
        function progressBox(state, text, button, cancelCall, canceled) {
            return { tag: "state " + state, state: state, box: "progress", text: text, button: button,
                     cancelCall: cancelCall, canceled: canceled, progress: true, confirmation: true }
        }
        function confirmation(state, text, progress) {
            return { tag: "state " + state, state: state, box: "confirmation", text: text, progress: progress,
                     confirmation: true }
        }
        function nothing(state, progress, confirmation) {
            return { tag: "state " + state, state: state, box: "", progress: progress, confirmation: confirmation }
        }

        // Emits `data.state` through `emit` (progress 123 per mille) and checks the reaction; a
        // question is answered yes, then asked again and answered no.
        function checkReaction(data, emit, controller) {
            const arrive = () => {
                mainWindow.reset()
                mainWindow.progressVisible = true
                mainWindow.confirmationVisible = true
                controller.calls = []
                emit(data.state, 123)
            }
            arrive()
            compare(mainWindow.progressVisible, data.progress, "progress box")
            compare(mainWindow.confirmationVisible, data.confirmation, "confirmation box")
            switch (data.box) {
            case "question":
                for (const yes of [true, false]) {
                    if (!yes)
                        arrive()
                    compare(mainWindow.questions.length, 1)
                    const asked = mainWindow.questions[0]
                    compare(asked.kind, data.kind)
                    compare(asked.message, data.text)
                    compare([asked.yesText, asked.noText], [data.yesText, data.noText])
                    compare(controller.calls, [])
                    mainWindow.answer(yes)
                    compare(controller.calls, [data.answer + "(" + (yes ? 1 : 0) + ")"])
                }
                break
            case "progress":
                compare(mainWindow.questions, [])
                compare(mainWindow.progressText, data.text)
                compare(mainWindow.progressButton, data.button)
                compare(mainWindow.progressValue, 12.3)
                emit(data.state, 1000)
                compare(mainWindow.progressValue, 100)
                mainWindow.confirmationVisible = false
                mainWindow.pressProgress()
                compare(mainWindow.progressVisible, false)
                compare(controller.calls, data.cancelCall ? [data.cancelCall] : [])
                compare(mainWindow.confirmationVisible, data.canceled !== undefined)
                if (data.canceled !== undefined)
                    compare([mainWindow.confirmationText, mainWindow.confirmationButton], [data.canceled, ok])
                break
            case "confirmation":
                compare(mainWindow.questions, [])
                compare([mainWindow.confirmationText, mainWindow.confirmationButton], [data.text, ok])
                break
            case "checking":
                compare([mainWindow.confirmationText, mainWindow.confirmationButton],
                        [Strings.checkingForUpdatesLabel + "   ", cancel])
                verify(page.checkingForUpdates)
                break
            default:
                compare(mainWindow.questions, [])
                verify(!mainWindow.calls.includes("showResetConfirmation"))
                verify(!mainWindow.calls.includes("showProgressAlert"))
            }
            if (data.box !== "progress")
                compare(controller.calls, data.box === "question" ? [data.answer + "(0)"] : [])
        }

        function test_syncStates_data() {
            const date = "2026-11-30 18:02:44", version = "12"
            return [
                nothing(1, true, true),
                nothing(2, true, true),
                question(3, "ownLabels", Strings.cloudOrLocalConfigQuestion.arg(date).arg(version), "userResponseOnSync",
                         true, true, [Strings.cloudOrLocalConfigYesMsgQuestion, Strings.cloudOrLocalConfigNoMsgQuestion]),
                nothing(4, true, true),
                progressBox(5, Strings.downloadingConfigCloud, cancel, "abortSynchronization()", Strings.configDownloadCanceledLabel),
                question(6, "withoutClose", Strings.cloudDownloadInvalidConfigQuestion, "userResponseOnRepairConfig", false, true),
                question(7, "withoutClose", Strings.cloudUploadConfigQuestion, "userResponseOnUpload", true, true),
                nothing(8, true, true),
                progressBox(9, Strings.uploadingConfigCloud, cancel, "abortSynchronization()", Strings.configUploadCanceledLabel),
                question(10, "withoutClose", Strings.cloudUploadInvalidConfigQuestion, "userResponseOnRepairConfig", false, true),
                question(11, "withoutClose", Strings.cloudSyncResetToDefaultQuestion, "userResponseOnResetConfig", false, true),
                nothing(12, true, true),
                confirmation(13, Strings.settingsSyncedLabel, false),
                confirmation(14, Strings.configSyncFailedLabel, false),
                confirmation(15, Strings.configDownloadFailedLabel, false),
                confirmation(16, Strings.configUploadFailedLabel, false),
                nothing(17, true, true),
                nothing(18, false, false),
                confirmation(19, Strings.configResetCompletedLabel, false)
            ]
        }
        function test_syncStates(data) {
            checkReaction(data, (state, progress) => sync.syncProcessStateUpdate(state, progress), sync)
        }

        // Every state but 5 hides the progress box.
        function test_softwareStates_data() {
            return [
                Object.assign(nothing(1, false, true), { box: "checking" }),
                Object.assign(nothing(2, false, true), { box: "checking" }),
                question(3, "withoutClose", Strings.newSoftwareUpdateFoundWantToDownloadLabel, "userResponseOnDownload", false, false),
                nothing(4, false, true),
                progressBox(5, Strings.downloadingSoftwareUpdate, cancel, "abortSoftwareUpdate()", Strings.softwareUpdateCanceledLabel),
                question(6, "withoutClose", Strings.wantToInstallLabel, "userResponseOnInstall", false, true),
                nothing(7, false, true),
                nothing(8, false, true),
                confirmation(9, Strings.softwareUpToDate, false),
                confirmation(10, Strings.updateCheckFailedLabel, false),
                confirmation(11, Strings.updateCheckFailedLabel, false),
                nothing(12, false, true),
                nothing(13, false, false)
            ]
        }
        function test_softwareStates(data) {
            checkReaction(data, (state, progress) => update.updateProcessStateUpdated(state, progress), update)
        }

        // A firmware download has no abort: its box's button hides the box, calls nothing and
        // announces no cancellation.
        function test_firmwareStates_data() {
            return [
                question(3, "withoutClose", Strings.newFirmwareUpdateFoundWantToDownloadLabel, "userResponseOnDownload", false, false),
                nothing(4, false, true),
                progressBox(5, Strings.downloadingFirmwareUpdate, ok),
                question(6, "withoutClose", Strings.wantToInstallFirmwareLabel, "userResponseOnInstall", false, false),
                nothing(8, false, true),
                nothing(9, false, true),
                nothing(10, false, true),
                confirmation(11, Strings.firmUpdateFailedDownloadLabel, false),
                nothing(12, false, true)
            ]
        }
        function test_firmwareStates(data) {
            checkReaction(data, (state, progress) => update.firmUpgradeProcessStateUpdated(state, progress), update)
        }

        // The progress box shows one process's progress: the states of another one (a firmware
        // check started by a device that connects, the automatic software check, a sync) leave
        // it, and the process's own next state hides it.
        function test_anotherProcessLeavesTheProgressBox_data() {
            const sync = (state, progress) => page.configSyncController.syncProcessStateUpdate(state, progress)
            const software = (state, progress) => page.softwareUpdateController.updateProcessStateUpdated(state, progress)
            const firmware = (state, progress) => page.softwareUpdateController.firmUpgradeProcessStateUpdated(state, progress)
            return [
                { tag: "software download, a device's firmware check", show: software, progress: 5,
                  text: Strings.downloadingSoftwareUpdate, others: [[firmware, 1], [firmware, 2], [firmware, 13]],
                  own: [software, 6] },
                { tag: "software download, the firmware check fails", show: software, progress: 5,
                  text: Strings.downloadingSoftwareUpdate, others: [[firmware, 1], [firmware, 10]], own: [software, 11] },
                { tag: "sync download, a device's firmware check", show: sync, progress: 5,
                  text: Strings.downloadingConfigCloud, others: [[firmware, 1], [firmware, 13]], own: [sync, 13] },
                { tag: "sync upload, the automatic software check", show: sync, progress: 9,
                  text: Strings.uploadingConfigCloud, others: [[software, 1], [software, 2], [software, 13]],
                  own: [sync, 18] },
                { tag: "firmware download, a sync", show: firmware, progress: 5,
                  text: Strings.downloadingFirmwareUpdate, others: [[sync, 1], [sync, 13], [sync, 18]], own: [firmware, 6] },
            ]
        }
        function test_anotherProcessLeavesTheProgressBox(data) {
            data.show(data.progress, 400)
            compare(mainWindow.progressVisible, true)
            for (const [emit, state] of data.others) {
                emit(state, 0)
                compare(mainWindow.progressVisible, true, "hidden by state " + state)
                compare(mainWindow.progressText, data.text)
            }
            // Its own progress still reaches the box.
            data.show(data.progress, 500)
            compare(mainWindow.progressValue, 50)
            data.own[0](data.own[1], 0)
            compare(mainWindow.progressVisible, false)
        }

        // A transfer's "Cancel" says "…was canceled." only when the abort stopped the transfer: one
        // that ended just before the press keeps its outcome and is announced as nothing else.
        function test_cancelAnnouncesOnlyAStoppedTransfer_data() {
            return [
                { tag: "sync download", controller: () => sync, emit: (s, p) => sync.syncProcessStateUpdate(s, p),
                  state: 5, call: "abortSynchronization()" },
                { tag: "sync upload", controller: () => sync, emit: (s, p) => sync.syncProcessStateUpdate(s, p),
                  state: 9, call: "abortSynchronization()" },
                { tag: "software download", controller: () => update,
                  emit: (s, p) => update.updateProcessStateUpdated(s, p), state: 5, call: "abortSoftwareUpdate()" }
            ]
        }
        function test_cancelAnnouncesOnlyAStoppedTransfer(data) {
            const controller = data.controller()
            controller.running = false
            data.emit(data.state, 500)
            mainWindow.pressProgress()
            compare(controller.calls, [data.call])
            compare(mainWindow.confirmationVisible, false)
            compare(mainWindow.progressVisible, false)
        }

        // The download questions name what they offer: the software's version; each device by its
        // model's name with the version offered to it (a device and version named once). Without
        // that knowledge they ask in general terms.
        function test_questionsNameWhatIsOffered_data() {
            return [
                { tag: "software version", software: true, version: "9.1.2",
                  text: "Software version 9.1.2 is available.<br>Do you want to download it?" },
                { tag: "software, version unknown", software: true, version: "",
                  text: Strings.newSoftwareUpdateFoundWantToDownloadLabel },
                { tag: "one device", offers: [{ model: 4, version: "1.11" }],
                  text: "Firmware version 1.11 is available for your Drevano Tarnel 3.<br>Do you want to download it?" },
                { tag: "three devices, one twice",
                  offers: [{ model: 4, version: "1.11" }, { model: 17, version: "2.0" }, { model: 4, version: "1.11" },
                           { model: 2, version: "0.9" }],
                  text: "New firmware is available for your Drevano Tarnel 3 (1.11), Halvern Full-Size (2.0) and Ferrando (0.9)."
                        + "<br>Do you want to download it?" },
                { tag: "no device known", offers: [], text: Strings.newFirmwareUpdateFoundWantToDownloadLabel },
                // The install question names them as the download question does.
                { tag: "install, one device", install: true, offers: [{ model: 3, version: "2.5" }],
                  text: "Firmware version 2.5 for your Drevano VESKER is downloaded and ready to be installed!"
                        + "<br>Do you want to install it?<br>(You can rollback your device firmware on anytime using manual firmware update)" },
                { tag: "install, two devices", install: true,
                  offers: [{ model: 3, version: "2.5" }, { model: 4, version: "2.5" }],
                  text: "New firmware for your Drevano VESKER (2.5) and Drevano Tarnel 3 (2.5) is downloaded and ready to be installed!"
                        + "<br>Do you want to install it?<br>(You can rollback your device firmware on anytime using manual firmware update)" },
                { tag: "install, no device known", install: true, offers: [], text: Strings.wantToInstallFirmwareLabel },
            ]
        }
        function test_questionsNameWhatIsOffered(data) {
            if (data.software) {
                update.offeredSoftwareVersion = data.version
                update.updateProcessStateUpdated(3, 0)
            } else {
                update.firmwareOffers = data.offers
                update.firmUpgradeProcessStateUpdated(data.install ? 6 : 3, 0)
            }
            compare(mainWindow.questions.length, 1)
            compare(mainWindow.questions[0].message, data.text)
        }

        function test_devicesManagerAlerts_data() {
            return [
                confirmation(1, Strings.noFirmUpgradableDeviceFound, true),
                confirmation(2, Strings.onlyOneDeviceForFirmwareUpgrade, true),
                confirmation(3, Strings.deviceNeedToBeOverWireFirmwareUpgrade, true),
                nothing(4, true, true)
            ]
        }
        function test_devicesManagerAlerts(data) {
            checkReaction(data, state => update.deviceManagerAlert(state), update)
        }

        // --- Firmware installation -------------------------------------------------------------------

        readonly property string startCall: "startFirmwareUpgradeFirstConnectedDevice()"

        function test_installationStartsTheUpgrade500msLater() {
            update.firmUpgradeProcessStateUpdated(7, 0)
            compare(update.calls, [])
            wait(300)
            compare(update.calls, [])
            tryCompare(update, "calls", [startCall], 2000)
        }

        function test_eachInstallationStartsOnce_data() {
            return [
                { tag: "one after the other", overlapping: false },
                { tag: "overlapping", overlapping: true }
            ]
        }
        function test_eachInstallationStartsOnce(data) {
            makePage({ firmwareInstallDelay: 30 })
            update.firmUpgradeProcessStateUpdated(7, 0)
            if (!data.overlapping)
                tryCompare(update, "calls", [startCall])
            update.firmUpgradeProcessStateUpdated(7, 0)
            tryCompare(update, "calls", [startCall, startCall])
            wait(120)
            compare(update.calls, [startCall, startCall])
        }

        // --- Checking indicator ----------------------------------------------------------------------

        function checkingText(dots) {
            return Strings.checkingForUpdatesLabel + ".".repeat(dots) + " ".repeat(3 - dots)
        }
        function pressCheck() {
            waitForRendering(page)
            mouseClick(findChild(page, "checkForUpdatesButton"))
            compare(update.calls, ["checkForSoftwareUpdates()"])
            compare([mainWindow.confirmationText, mainWindow.confirmationButton], [checkingText(0), cancel])
            verify(page.checkingForUpdates)
        }

        function test_checkingTextAdvancesForTenTicksThenStays() {
            makePage({ checkingTickInterval: 15 })
            const texts = []
            const record = () => texts.push(mainWindow.confirmationText)
            mainWindow.confirmationTextChanged.connect(record)
            pressCheck()
            tryVerify(() => page.repeatCur >= 14, 3000)
            mainWindow.confirmationTextChanged.disconnect(record)
            // The start and the first ten ticks, each with one more dot (four kinds in turn); the
            // dots of tick 10 stay.
            compare(texts, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10].map(tick => checkingText(tick % 4)))
            compare(mainWindow.confirmationShows, 11)
            compare(mainWindow.confirmationText, checkingText(10 % 4))
            compare(mainWindow.confirmationButton, cancel)
            verify(mainWindow.confirmationVisible)
            // A result ends it.
            update.updateProcessStateUpdated(9, 0)
            verify(!page.checkingForUpdates)
            compare(mainWindow.confirmationText, Strings.softwareUpToDate)
        }

        function test_stateNineInTheFirstTickReplacesTheText() {
            pressCheck()
            update.updateProcessStateUpdated(2, 0)
            verify(page.checkingForUpdates)
            update.updateProcessStateUpdated(9, 0)
            verify(!page.checkingForUpdates)
            compare([mainWindow.confirmationText, mainWindow.confirmationButton], [Strings.softwareUpToDate, ok])
            verify(mainWindow.confirmationVisible)
        }

        function test_cancelAbortsAndStops() {
            pressCheck()
            update.calls = []
            mainWindow.pressConfirmation()
            compare(update.calls, ["abortSoftwareUpdate()"])
            verify(!page.checkingForUpdates)
            verify(!mainWindow.confirmationVisible)
        }

        // A state that stops the indicator hides only the indicator's own text.
        function test_stoppingWhileNotCheckingKeepsOtherConfirmations() {
            sync.syncProcessStateUpdate(13, 0)
            update.updateProcessStateUpdated(4, 0)
            verify(mainWindow.confirmationVisible)
            compare(mainWindow.confirmationText, Strings.settingsSyncedLabel)
        }

        // --- Reset and links -------------------------------------------------------------------------

        function test_resetToFactorySettingsAsksFirst_data() {
            return [{ tag: "yes", yes: true }, { tag: "no", yes: false }]
        }
        function test_resetToFactorySettingsAsksFirst(data) {
            waitForRendering(page)
            mouseClick(findChild(page, "resetToFactoryButton"))
            compare(mainWindow.questions.length, 1)
            compare([mainWindow.questions[0].kind, mainWindow.questions[0].message], ["yesNo", Strings.resetToDefaultQ])
            compare(app.calls, [])
            mainWindow.answer(data.yes)
            compare(app.calls, data.yes ? ["clearAllPreferences"] : [])
            compare(mainWindow.confirmationVisible, data.yes)
            if (data.yes)
                compare([mainWindow.confirmationText, mainWindow.confirmationButton], [Strings.resetConfirmationText, ok])
        }

        function test_links() {
            waitForRendering(page)
            for (const name of ["hereToHelp", "supportLink", "feedbackLink"])
                mouseClick(findChild(page, name))
            compare(urlRecorder.urls, [Strings.webSiteUrlSupport, Strings.webSiteUrlSupport, Strings.provideFeedbackEmail])
        }

        function test_versionShowsTheProgramsVersion() {
            compare(findChild(page, "versionText").text, "Windows " + Strings.driverDescription.arg("2.4.1"))
        }
    }
}
