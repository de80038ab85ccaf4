import QtQuick
import QtTest
import QuickFlux 1.0
import VelmoraUI 1.0
import "qrc:/Ui/Widgets"
import "qrc:/Ui/Widgets/Alerts"
import "qrc:/Ui/Actions"
import "../window/WindowChecks.js" as Checks

// The alert queue and the alert boxes under real pointer and key events: the order alerts show in,
// taking an alert down and bringing it back, Escape and the focus, refused records, the
// controller's alerts, and the main window's fixed boxes.
Item {
    id: root
    width: 900
    height: 600

    // The item that has the focus before an alert opens.
    Rectangle {
        id: editor
        width: 100
        height: 30
        focus: true
        activeFocusOnTab: true
    }

    AlertsController {
        id: controller
    }

    AlertsContainer {
        id: container
        alertsController: controller
        windowRadius: 10
    }

    Component {
        id: yesNoComponent
        AlertBoxYesNo {}
    }
    Component {
        id: textBoxComponent
        AlertBoxText {}
    }
    Component {
        id: progressComponent
        AlertBoxProgress {}
    }

    TestCase {
        name: "Alerts"
        when: windowShown

        property var calls: []

        function init() {
            calls = []
            alertProducer.clear()
            editor.forceActiveFocus()
        }

        function cleanup() {
            while (container.currentAlertInShow !== null)
                AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
            compare(container.queuedCount(), 0)
        }

        // Queues a normal alert titled `title` with one button that records its press and closes.
        function show(title, extra) {
            const details = Object.assign({
                alertType: UiActionsTypes.alertBoxTypeNormal,
                alertTitle: title,
                alertButtons: [{ txt: "OK", callbackFunc: (text) => {
                    calls.push(title + ":" + text)
                    AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
                } }]
            }, extra ?? {})
            AppDispatcher.dispatch(UiActionsTypes.showAlertBox, { alertBoxDetails: details })
            return details
        }

        function shownTitle() {
            const box = findChild(container, "alertLoader").item
            return box ? findChild(box, "title").text : ""
        }

        function pressButton(index) {
            const box = findChild(container, "alertLoader").item
            const button = findChild(box, "alertButton" + index)
            verify(button !== null, "no button " + index)
            mouseClick(button)
        }

        function test_equalAlertsShowInQueueOrder() {
            show("one")
            show("two")
            show("three")
            compare(shownTitle(), "one")
            verify(container.currentAlertInShow.alertHash.startsWith("qmlalert_"))
            compare(container.currentAlertInShow.z, 0)
            pressButton(0)
            compare(shownTitle(), "two")
            pressButton(0)
            compare(shownTitle(), "three")
            pressButton(0)
            compare(container.currentAlertInShow, null)
            verify(!container.visible)
            compare(calls, ["one:undefined", "two:undefined", "three:undefined"])
        }

        function test_aHigherAlertTakesDownAnInputAlertThatComesBackWithItsText() {
            show("name it", { alertType: UiActionsTypes.alertBoxTypeTextInput, alertInputText: "ab" })
            const field = findChild(findChild(container, "alertLoader").item, "inputField")
            verify(field.textInput.activeFocus)
            field.textInput.cursorPosition = 2
            keyClick(Qt.Key_C)
            show("urgent", { z: 9999 })
            compare(shownTitle(), "urgent")
            pressButton(0)
            compare(shownTitle(), "name it")
            const back = findChild(container, "alertLoader").item
            compare(findChild(back, "inputField").inputText, "abc")
            pressButton(0)
            compare(calls, ["urgent:undefined", "name it:abc"])
        }

        // Escape answers a box that has an Escape button, a close icon or one button; a box with
        // none of these waits for its answer and keeps the keys.
        function test_escape_data() {
            return [
                { tag: "the close icon", buttons: [{ txt: "Stay" }, { txt: "Go" }], open: false, escaped: 0, closed: 1 },
                { tag: "the only button", close: false, buttons: [{ txt: "Ok", callback: true }], open: false, escaped: 1, closed: 1 },
                { tag: "two buttons, no close icon", close: false, buttons: [{ txt: "Stay" }, { txt: "Go" }], open: true, escaped: 0, closed: 0 },
                { tag: "with a callback", buttons: [{ txt: "A", onCancel: true }, { txt: "B", onCancel: true, callback: true }], open: false, escaped: 1, closed: 1 },
                { tag: "without a callback", buttons: [{ txt: "Cancel", onCancel: true }], open: false, escaped: 0, closed: 1 },
                { tag: "text input", input: true, buttons: [{ txt: "Save" }, { txt: "Cancel", onCancel: true, callback: true }], open: false, escaped: 1, closed: 1 },
            ]
        }
        function test_escape(data) {
            let escaped = 0
            let closed = 0
            const buttons = data.buttons.map(button => button.callback ? Object.assign({}, button, { callbackFunc: text => {
                ++escaped
                if (data.input)
                    compare(text, "typed")
                AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
            } }) : button)
            show("escape?", { alertButtons: buttons, closeBtnVisible: data.close ?? true, alertCloseCallback: () => ++closed,
                              alertType: data.input ? UiActionsTypes.alertBoxTypeTextInput : UiActionsTypes.alertBoxTypeNormal,
                              alertInputText: data.input ? "typed" : "" })
            verify(!editor.activeFocus)
            keyClick(Qt.Key_Escape)
            compare(container.currentAlertInShow !== null, data.open)
            compare(escaped, data.escaped)
            compare(closed, data.closed)
            if (data.open) {
                verify(findChild(container, "alertLoader").activeFocus, "the box gave the keys away")
                keyClick(Qt.Key_Escape)
                verify(container.currentAlertInShow !== null)
            } else {
                verify(editor.activeFocus)
            }
        }

        function test_refusedRecordsLeaveTheQueueGoing_data() {
            return [
                { tag: "no buttons, no close flag", message: { alertBoxDetails: { alertType: 1, alertTitle: "t" } } },
                { tag: "no buttons, close flag false", message: { alertBoxDetails: { alertType: 1, alertTitle: "t", closeBtnVisible: false, alertButtons: [] } } },
                { tag: "no title", message: { alertBoxDetails: { alertType: 1, alertTitle: "", closeBtnVisible: true } } },
                { tag: "type 0", message: { alertBoxDetails: { alertType: 0, alertTitle: "t", closeBtnVisible: true } } },
                { tag: "type 3", message: { alertBoxDetails: { alertType: 3, alertTitle: "t", closeBtnVisible: true } } },
                { tag: "no record", message: {} },
            ]
        }
        function test_refusedRecordsLeaveTheQueueGoing(data) {
            ignoreWarning("Invalid alert box to show")
            AppDispatcher.dispatch(UiActionsTypes.showAlertBox, data.message)
            compare(container.currentAlertInShow, null)
            compare(container.queuedCount(), 0)
            show("next")
            compare(shownTitle(), "next")
        }

        function test_closeOnlyAlertsAreAccepted() {
            let closed = 0
            AppDispatcher.dispatch(UiActionsTypes.showAlertBox, { alertBoxDetails: {
                alertType: 1, alertTitle: "Just read", closeBtnVisible: true, alertCloseCallback: () => ++closed
            } })
            compare(shownTitle(), "Just read")
            const box = findChild(container, "alertLoader").item
            mouseClick(findChild(box, "closeIcon"))
            compare(closed, 1)
            compare(container.currentAlertInShow, null)
        }

        function test_aPredefinedCloseButtonCallsNothing() {
            show("predefined", { alertButtons: [{ txt: "Close", predefinedAction: "close", callbackFunc: () => calls.push("called") }] })
            pressButton(0)
            compare(container.currentAlertInShow, null)
            compare(calls, [])
        }

        function test_controllerAlertReportsToTheController() {
            verify(alertProducer.raise(controller, "sync-7", 1, "Keep the cloud copy?", ["Keep", "Discard"], false))
            compare(alertProducer.pendingIn(controller), 1)
            tryCompare(container, "visible", true)
            compare(shownTitle(), "Keep the cloud copy?")
            compare(container.currentAlertInShow.alertHash, "sync-7")
            verify(!findChild(findChild(container, "alertLoader").item, "closeIcon").visible)
            pressButton(1)
            compare(alertProducer.events, ["pressed sync-7 Discard", "closed sync-7"])
            compare(alertProducer.pendingIn(controller), 0)
            compare(container.currentAlertInShow, null)
        }

        function test_aLongTitleKeepsThePanelInsideTheWindow() {
            show("word ".repeat(200))
            const box = findChild(container, "alertLoader").item
            const panel = findChild(box, "panel")
            verify(panel.width <= root.width - 2 * container.windowRadius)
            verify(panel.height <= root.height - 2 * container.windowRadius)
            // Written smaller, the whole title fits above the buttons.
            const title = findChild(box, "title")
            verify(title.fontInfo.pixelSize >= 11, "written at " + title.fontInfo.pixelSize)
            verify(title.contentHeight <= title.height + 1, title.contentHeight + " in " + title.height)
            verify(title.mapToItem(panel, 0, title.height).y <= findChild(box, "buttons").mapToItem(panel, 0, 0).y)
        }

        // A box is as high as what it shows: no empty band between a short message and the buttons,
        // and a longer message makes the box taller, in every box.
        function test_aBoxGrowsWithItsText_data() {
            return [
                { tag: "queued", box: () => { show("Short?"); return findChild(container, "alertLoader").item },
                  set: (box, text) => { box.alertTitle = text }, message: "title" },
                { tag: "yes/no", box: () => createTemporaryObject(yesNoComponent, root, { questionText: "Short?" }),
                  set: (box, text) => { box.questionText = text }, message: "question" },
                { tag: "text", box: () => createTemporaryObject(textBoxComponent, root, { text: "Short?", buttonText: "Ok" }),
                  set: (box, text) => { box.text = text }, message: "message" },
                { tag: "progress", box: () => createTemporaryObject(progressComponent, root, { text: "Short?", buttonText: "Ok" }),
                  set: (box, text) => { box.text = text }, message: "message" },
            ]
        }
        function test_aBoxGrowsWithItsText(data) {
            const box = data.box()
            const panel = findChild(box, "panel")
            const message = findChild(box, data.message)
            const buttonsTop = findChild(box, "buttons").mapToItem(panel, 0, 0).y
            const messageBottom = message.mapToItem(panel, 0, message.height).y
            const extra = box.extraHeight > 0 ? box.extraHeight + box.spacing : 0
            verify(buttonsTop - messageBottom <= box.spacing + extra + 1, "a band of " + (buttonsTop - messageBottom))
            compare(message.contentHeight <= message.height + 1, true)
            const shortHeight = panel.height
            data.set(box, "A question long enough to take a few lines of the box, and then a few more lines still.")
            verify(panel.height > shortHeight)
            compare(message.fontInfo.pixelSize, 19)
        }

        // A message or description written with a new line breaks the line there, in every box, as
        // "<br>" does (a question's "Do you wish to proceed?" on a line of its own).
        function test_aNewLineBreaksTheLine_data() {
            return test_aBoxGrowsWithItsText_data()
        }
        function test_aNewLineBreaksTheLine(data) {
            const box = data.box()
            const message = findChild(box, data.message)
            for (const text of ["Short one.\nProceed?", "Short one.<br>Proceed?", "Short one.\r\nProceed?"]) {
                data.set(box, text)
                compare(message.lineCount, 2, JSON.stringify(text))
            }
            data.set(box, "Short one. Proceed?")
            compare(message.lineCount, 1)
            box.description = "First.\nSecond."
            compare(findChild(box, "description").lineCount, 2)
        }

        // The queue's yes/no questions and the main window's look the same.
        function test_bothYesNoBoxesLookTheSame() {
            const fixed = createTemporaryObject(yesNoComponent, root, { questionText: "Delete it?", windowRadius: 10 })
            show("Delete it?", { alertButtons: [{ txt: "Yes", predefinedAction: "close" }, { txt: "No", predefinedAction: "close" }] })
            const queued = findChild(container, "alertLoader").item
            const fixedPanel = findChild(fixed, "panel")
            const queuedPanel = findChild(queued, "panel")
            compare(queuedPanel.width, fixedPanel.width)
            compare(queuedPanel.height, fixedPanel.height)
            const yes = findChild(fixed, "yesButton")
            const queuedYes = findChild(queued, "alertButton0")
            compare(queuedYes.width, yes.width)
            compare(queuedYes.height, yes.height)
            compare(queuedYes.haveShadow, yes.haveShadow)
            compare(queuedYes.btnTextSize, yes.btnTextSize)
        }

        // Answers longer than a button of 170 make every button of the box as wide as the longest
        // needs, and the box wider, the answers written at their size; answers too long for the
        // window share the room it leaves (at least 170 a button) and are written smaller, never
        // under 11 pixels. Either way each answer keeps the margin of every other button (10) on
        // both sides, and the box stays inside the window.
        function test_longAnswersStayInsideTheirButtons_data() {
            return [
                { tag: "longer than a button", answers: ["Get Cloud Config", "Keep Local Config<br>and update Cloud"],
                  ownSize: true },
                { tag: "too long for the window", answers: ["Keep this computer's configuration for the cloud",
                                                            "Take the cloud's configuration for this computer"],
                  ownSize: false },
            ]
        }
        function test_longAnswersStayInsideTheirButtons(data) {
            show("Which one?", { alertButtons: data.answers.map(answer => ({ txt: answer, predefinedAction: "close" })) })
            const box = findChild(container, "alertLoader").item
            const buttons = data.answers.map((answer, index) => findChild(box, "alertButton" + index))
            compare(Checks.labelFaults(box, 10, (item, name) => findChild(item, name)), [])
            for (const button of buttons) {
                verify(button.width >= 170, button.width + " wide")
                compare(button.width, buttons[0].width)
                const size = findChild(button, "label").fontInfo.pixelSize
                if (data.ownSize)
                    compare(size, 18)
                else
                    verify(size >= 11 && size < 18, "written at " + size)
            }
            const panel = findChild(box, "panel")
            verify(panel.width > 460, "the box stays " + panel.width + " wide")
            compare(Checks.outside(panel, root, container.windowRadius), "")
        }

        function test_yesNoBox_data() {
            return [
                { tag: "yes", button: "yesButton", calls: ["yes", "hide"] },
                { tag: "no", button: "noButton", calls: ["no", "hide"] },
                { tag: "close icon", button: "closeIcon", calls: ["hide"] },
            ]
        }
        function test_yesNoBox(data) {
            const box = createTemporaryObject(yesNoComponent, root, {
                questionText: "Reset?",
                yesCallBack: () => calls.push("yes"),
                noCallBack: () => calls.push("no"),
                hideAction: () => calls.push("hide")
            })
            compare(findChild(box, "yesButton").btnText, "Yes")
            compare(findChild(box, "noButton").btnText, "No")
            mouseClick(findChild(box, data.button))
            compare(calls, data.calls)
            box.resetToDefault()
            calls = []
            mouseClick(findChild(box, "yesButton"))
            compare(calls, ["hide"])
        }

        function test_oneTimeActionRunsOnce() {
            const box = createTemporaryObject(textBoxComponent, root, {
                text: "Reset done", buttonText: "Ok",
                buttonAction: () => calls.push("hide"),
                oneTimeButtonAction: () => calls.push("once")
            })
            const button = findChild(box, "button")
            mouseClick(button)
            mouseClick(button)
            compare(calls, ["once", "hide", "hide"])
        }

        function test_progressBoxShowsOneDecimal() {
            const box = createTemporaryObject(progressComponent, root, { text: "Downloading", buttonText: "Cancel", progressVal: 42.5 })
            compare(findChild(box, "progressText").text, "42.5%")
            box.progressVal = 100
            compare(findChild(box, "progressText").text, "100.0%")
            // The bar lies between the message and the button.
            const panel = findChild(box, "panel")
            const bar = findChild(box, "progressBar")
            const barTop = bar.mapToItem(panel, 0, 0).y
            const message = findChild(box, "message")
            verify(message.mapToItem(panel, 0, message.height).y <= barTop)
            verify(barTop + bar.height <= findChild(box, "button").mapToItem(panel, 0, 0).y)
        }
    }
}
