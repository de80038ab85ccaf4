import QtQuick
import QtTest
import "qrc:/Ui/Widgets"
import "qrc:/Ui/Localization"

// The firmware update window over a recording device controller and the main window's functions it
// calls: what a start passes on, the start block, the log, the retry question, closing and reopening;
// and over a device controller that really flashes (`flashBench`): the start stays blocked while
// the tool runs.
Item {
    id: root
    width: 1200
    height: 700

    // The main window's functions the window calls, recording.
    Item {
        id: mainWindow
        property var questions: []
        property int questionHides: 0
        property Item firmwareWindow: null

        function showYesNoAlertWithoutClose(message, yes, no) {
            questions.push({ message: message, yes: yes, no: no })
        }
        function hideYesNoAlert() { ++questionHides }
        function showFirmwareUpdateWindow(controller) {
            firmwareWindow.deviceController = controller
            firmwareWindow.visible = true
        }
        function hideFirmwareUpdateWindow() {
            firmwareWindow.visible = false
            firmwareWindow.reset()
            firmwareWindow.deviceController = null
        }
    }

    // The part of DeviceController the window uses; every start and check is written down.
    Component {
        id: controllerComponent
        QtObject {
            property int modelType: 7
            property string firmwareVersion: ""
            property string firmwareUpdateVersion: ""
            property bool firmwareUpgradeInProgress: false
            property var starts: []
            property int checks: 0
            signal newFirmwareUpdateMessage(string message)
            signal newFirmwareUpdateMessageTranslated(int messageIndex, string arg)
            signal firmwareUpdateAskUser(int typeOfAsk)
            function startFirmwareUpgrade(updateType, path, automaticDFU) {
                starts.push([updateType, path, automaticDFU])
            }
            function checkForFirmwareUpdate() { ++checks }
        }
    }

    Component {
        id: windowComponent
        FimwareUpdateWindow {}
    }

    TestCase {
        name: "FirmwareUpdateWindow"
        when: windowShown

        property var window: null
        property var controller: null

        function init() {
            mainWindow.questions = []
            mainWindow.questionHides = 0
            controller = createTemporaryObject(controllerComponent, root)
            window = createTemporaryObject(windowComponent, root)
            mainWindow.firmwareWindow = window
            mainWindow.showFirmwareUpdateWindow(controller)
            waitForRendering(window)
        }

        function part(name) {
            const item = findChild(window, name)
            verify(item, name)
            return item
        }
        function logText() { return part("log").text }
        function press(name) { mouseClick(part(name)) }

        function test_startPassesTheKindAndTheFile_data() {
            return [
                { tag: "automatic", manual: false, file: "", start: [0, "", true] },
                { tag: "manual", manual: true, file: "/home/u/fw 2.bin", start: [1, "/home/u/fw 2.bin", true] },
                { tag: "manual, empty field", manual: true, file: "", start: [1, "", true] },
            ]
        }
        function test_startPassesTheKindAndTheFile(data) {
            if (data.manual)
                press("manualLabel")
            part("fileField").inputText = data.file
            verify(!Qt.colorEqual(part("logFrame").color, "white"))
            press("startButton")
            compare(controller.starts, [data.start])
            // The log turns white and shows what the controller answers.
            verify(Qt.colorEqual(part("logFrame").color, "white"))
            controller.newFirmwareUpdateMessageTranslated(1, "")
            compare(logText(), "Invalid firmware update file or no firmware update available!")
        }

        function test_aSecondPressWithinTheBlockStartsNothing() {
            press("startButton")
            press("startButton")
            compare(controller.starts.length, 1)
            verify(part("startButton").disabled)
            // Once the block ends the button takes a press again.
            window.startBlockInterval = 1
            tryVerify(() => !part("startButton").disabled)
            press("startButton")
            compare(controller.starts.length, 2)
        }

        function test_aStartEmptiesTheLog() {
            controller.newFirmwareUpdateMessage("old")
            press("startButton")
            compare(logText(), "")
        }

        function test_whileAnUpgradeRunsNothingStartsOrChanges() {
            controller.firmwareUpgradeInProgress = true
            verify(part("startButton").disabled)
            verify(part("automaticRadio").disabled)
            verify(part("manualRadio").disabled)
            verify(part("browseButton").disabled)
            press("startButton")
            press("manualLabel")
            compare(controller.starts, [])
            verify(part("automaticRadio").isChecked)
            // Its end lets the user start again.
            controller.firmwareUpgradeInProgress = false
            verify(!part("startButton").disabled)
            press("startButton")
            compare(controller.starts.length, 1)
        }

        function test_manualRowFollowsItsRadio() {
            verify(!part("fileField").enabled)
            verify(part("browseButton").disabled)
            press("manualLabel")
            verify(part("manualRadio").isChecked)
            verify(!part("automaticRadio").isChecked)
            verify(part("fileField").enabled)
            verify(!part("browseButton").disabled)
            press("automaticLabel")
            verify(!part("fileField").enabled)
        }

        function test_messagesAreAppendedLineByLine() {
            controller.newFirmwareUpdateMessageTranslated(4, "")
            controller.newFirmwareUpdateMessageTranslated(10, "/dev/ttyACM0")
            controller.newFirmwareUpdateMessage("upload 100%")
            controller.newFirmwareUpdateMessageTranslated(99, "")
            controller.newFirmwareUpdateMessageTranslated(16, "")
            compare(logText(), ["Waiting for flash mode device...", "Found DFU device: /dev/ttyACM0", "upload 100%",
                                "Flash process FAILED!"].join("\n"))
        }

        function test_toolOutputIsShownAsText() {
            controller.newFirmwareUpdateMessage("<b>not bold</b> & more")
            compare(logText(), "<b>not bold</b> & more")
        }

        function test_versionsInTheAutomaticRow_data() {
            return [
                { tag: "none", current: "", update: "", label: "Automatic firmware update", icon: false },
                { tag: "current", current: "1.2", update: "", label: "Automatic firmware update - current fw: 1.2", icon: false },
                { tag: "offered", current: "1.2", update: "1.10",
                  label: "Automatic firmware update - current fw: 1.2 - update fw: 1.10", icon: true },
            ]
        }
        function test_versionsInTheAutomaticRow(data) {
            controller.firmwareVersion = data.current
            controller.firmwareUpdateVersion = data.update
            compare(part("automaticLabel").text, data.label)
            compare(part("upgradeIcon").visible, data.icon)
            compare(part("title").text, Strings.deviceModelNames[7] + " Firmware Update")
            press("checkForUpdatesButton")
            compare(controller.checks, 1)
        }

        function test_reopeningShowsAFreshWindow() {
            press("manualLabel")
            part("fileField").inputText = "/home/u/fw.bin"
            controller.newFirmwareUpdateMessage("something")
            mouseClick(findChild(window, "closeIcon"))
            verify(!window.visible)
            compare(window.deviceController, null)

            mainWindow.showFirmwareUpdateWindow(controller)
            verify(part("automaticRadio").isChecked)
            verify(!part("manualRadio").isChecked)
            compare(part("fileField").inputText, "")
            compare(logText(), "")
        }

        function test_retryQuestion_data() {
            return [
                { tag: "yes, manual", manual: true, answer: "yes", starts: [[1, "/fw.bin", false]] },
                { tag: "yes, automatic", manual: false, answer: "yes", starts: [[0, "/fw.bin", false]] },
                { tag: "no", manual: true, answer: "no", starts: [] },
            ]
        }
        function test_retryQuestion(data) {
            if (data.manual)
                press("manualLabel")
            part("fileField").inputText = "/fw.bin"
            controller.firmwareUpdateAskUser(1)
            compare(mainWindow.questions.length, 1)
            compare(mainWindow.questions[0].message, Strings.putInDfuManualy)
            mainWindow.questions[0][data.answer]()
            compare(mainWindow.questionHides, 1)
            compare(controller.starts, data.starts)
        }

        function test_otherQuestionsAreIgnored() {
            controller.firmwareUpdateAskUser(0)
            controller.firmwareUpdateAskUser(2)
            compare(mainWindow.questions, [])
        }
    }

    TestCase {
        name: "FirmwareUpdateWindowFlashing"
        when: windowShown

        function test_startIsDisabledWhileTheToolRuns() {
            const controller = flashBench.controller()
            verify(controller)
            // The block after a press ends at once: what disables the button is the running tool.
            const window = createTemporaryObject(windowComponent, root, { startBlockInterval: 1 })
            mainWindow.firmwareWindow = window
            mainWindow.showFirmwareUpdateWindow(controller)
            const start = findChild(window, "startButton")
            const log = findChild(window, "log")
            mouseClick(findChild(window, "manualLabel"))
            findChild(window, "fileField").inputText = "/fw/new.bin"
            mouseClick(start)

            // The device has its time to switch modes, then the tool starts and holds.
            tryVerify(() => flashBench.sleeps() >= 1)
            flashBench.tick()
            tryVerify(() => controller.firmwareUpgradeInProgress, 20000)
            wait(20)
            verify(start.disabled)
            verify(findChild(window, "manualRadio").disabled)
            tryVerify(() => flashBench.runs().length === 1, 20000)
            mouseClick(start)
            compare(log.text, ["Found DFU device: DFU Velmora Device", "Start flashing process...",
                               "Flashing process started - please do not disconnect your device!"].join("\n"))

            flashBench.release()
            tryVerify(() => !controller.firmwareUpgradeInProgress, 20000)
            verify(!start.disabled)
            // The worker's last waits pass; the run ended well.
            tryVerify(() => { flashBench.tick(); return log.text.endsWith("Flash process COMPLETED!") }, 20000)
            compare(flashBench.runs().length, 1)
        }
    }
}
