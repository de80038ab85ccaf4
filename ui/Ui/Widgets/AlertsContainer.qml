import QtQuick
import QuickFlux 1.0
import "../Actions"
import "Alerts/KeyHandOver.js" as KeyHandOver

// The alert queue: the main window's top child, over the whole window. It shows one alert box at a
// time from a queue ordered by `z` (the highest first; among equal z, the one queued first).
//
// Views queue an alert by dispatching UiActionsTypes.showAlertBox with the message
// { alertBoxDetails: record } and close the shown one with UiActionsTypes.closeCurrentAlertBox.
// The record:
//   alertType           1 normal (AlertBoxGeneric), 2 text input (AlertBoxInputText)
//   alertTitle          the message (styled text: line breaks, bold, entities; fixed texts only,
//                       never outside text)
//   alertDescription    a second text (default empty)
//   alertInputText      start text of the input field (default empty)
//   closeBtnVisible     the close icon (true when not given; the queue still wants it set, or a
//                       button, to accept the record)
//   alertCloseCallback  called when the alert closes, or null
//   alertButtons        [{ txt, callbackFunc, onCancel, predefinedAction, txtColor, bckColor,
//                       clkColor }]; txt may hold "<br>"; a text-input box passes the entered text
//                       to callbackFunc; predefinedAction "close" only closes; onCancel marks the
//                       button Escape presses (the last such one). A callback closes the alert
//                       itself (dispatch closeCurrentAlertBox) when it is done.
//   z                   priority (default 0)
// Alerts of the `alertsController` (AlertsController.showAlertToUi) join the same queue; a button
// reports its text back to the controller and then closes the alert (the program has no other way
// to close it), and the closing reports back too.
// Escape answers the shown box: it presses the box's Escape button; without one it does what the
// close icon does; without either it presses the box's only button. A box with none of these (two
// or more buttons, none of them marked, and no close icon) waits for its answer. The shown box
// holds the keys; when it goes with them they go back to the item that had them, or when that one
// is no longer shown to the frontmost window still shown (Alerts/KeyHandOver.js).
Item {
    id: container

    property var alertsController: null
    // The window's corner radius: the boxes keep that far from the window's edges.
    property real windowRadius: 0

    // Ascending z; the alert shown next is the last.
    property var alertBoxQueue: []
    property var currentAlertInShow: null
    // What Escape does to the shown alert: press this button, or without one close the alert.
    property var escapeButton: null
    property bool escapeCloses: false
    property Item focusBeforeAlert: null
    readonly property Item keyTarget: currentAlertInShow !== null ? alertLoader : null

    readonly property var boxViews: ({
        1: "qrc:/Ui/Widgets/Alerts/AlertBoxGeneric.qml",
        2: "qrc:/Ui/Widgets/Alerts/AlertBoxInputText.qml"
    })

    function queuedCount() {
        return alertBoxQueue.length
    }

    // Checks and queues `details` under `hash`, taking down a shown alert of lower z.
    function addAlertBoxToQueue(details, hash) {
        const valid = details && details.alertType > 0 && boxViews[details.alertType] !== undefined
            && details.alertTitle !== undefined && details.alertTitle !== null && String(details.alertTitle) !== ""
            && ((details.alertButtons && details.alertButtons.length > 0) || details.closeBtnVisible === true)
        if (!valid) {
            console.warn("Invalid alert box to show")
            return false
        }
        details.alertHash = hash
        if (details.z === undefined || details.z === null)
            details.z = 0
        if (currentAlertInShow !== null && currentAlertInShow.z < details.z)
            takeDownCurrentAlert()
        insertIntoQueue(details)
        updateCurrentAlert()
        return true
    }

    function insertIntoQueue(details) {
        let at = alertBoxQueue.findIndex(queued => queued.z >= details.z)
        if (at < 0)
            at = alertBoxQueue.length
        alertBoxQueue.splice(at, 0, details)
    }

    // Puts the shown alert back into the queue with the text typed so far.
    function takeDownCurrentAlert() {
        const alert = currentAlertInShow
        if (alertLoader.item && alertLoader.item.withTextInput)
            alert.alertInputText = alertLoader.item.msgInputText
        currentAlertInShow = null
        escapeButton = null
        escapeCloses = false
        restoreFocus()
        alertLoader.source = ""
        alertLoader.visible = false
        insertIntoQueue(alert)
    }

    function updateCurrentAlert() {
        if (currentAlertInShow !== null || alertBoxQueue.length === 0)
            return
        const alert = alertBoxQueue.pop()
        currentAlertInShow = alert
        const buttons = alert.alertButtons ?? []
        // A hidden item holds no keys worth giving back.
        const active = container.Window.activeFocusItem
        focusBeforeAlert = KeyHandOver.isShown(active) ? active : null
        if (alert.alertDescription === undefined || alert.alertDescription === null)
            alert.alertDescription = ""
        if (alert.alertInputText === undefined || alert.alertInputText === null)
            alert.alertInputText = ""
        if (alert.closeBtnVisible === undefined || alert.closeBtnVisible === null)
            alert.closeBtnVisible = true
        escapeButton = null
        for (let index = buttons.length - 1; index >= 0; --index) {
            if (buttons[index].onCancel === true) {
                escapeButton = buttons[index]
                break
            }
        }
        escapeCloses = escapeButton === null && alert.closeBtnVisible === true
        if (escapeButton === null && !escapeCloses && buttons.length === 1)
            escapeButton = buttons[0]
        const properties = {
            alertTitle: String(alert.alertTitle),
            alertDescription: String(alert.alertDescription),
            alertButtons: buttons,
            closeBtnVisible: alert.closeBtnVisible === true,
            windowRadius: container.windowRadius
        }
        if (alert.alertType === UiActionsTypes.alertBoxTypeTextInput)
            properties.alertInputText = String(alert.alertInputText)
        alertLoader.setSource(boxViews[alert.alertType], properties)
        alertLoader.visible = true
        alertLoader.forceActiveFocus()
    }

    function closeCurrentAlert() {
        const alert = currentAlertInShow
        if (alert === null)
            return
        if (typeof alert.alertCloseCallback === "function")
            alert.alertCloseCallback()
        currentAlertInShow = null
        escapeButton = null
        escapeCloses = false
        restoreFocus()
        alertLoader.source = ""
        alertLoader.visible = false
        updateCurrentAlert()
    }

    // The shown alert went (`currentAlertInShow` is null already): the keys it holds go on.
    function restoreFocus() {
        const before = focusBeforeAlert
        focusBeforeAlert = null
        const holder = container.Window.activeFocusItem
        if (holder !== null && KeyHandOver.within(holder, alertLoader))
            KeyHandOver.handOver(container.Window.contentItem, holder, before)
    }

    // Escape presses the shown alert's Escape button as a click does, or closes the alert; the
    // closing gives the focus back. A box that waits for its answer keeps the focus, so that no key
    // reaches what lies under it.
    function triggerEscape() {
        const box = alertLoader.item
        if (!box || currentAlertInShow === null)
            return
        if (escapeButton !== null && (typeof escapeButton.callbackFunc === "function" || escapeButton.predefinedAction === "close"))
            box.activate(escapeButton)
        else if (escapeButton !== null || escapeCloses)
            AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
    }

    anchors.fill: parent
    visible: currentAlertInShow !== null

    AppListener {
        Filter {
            type: UiActionsTypes.showAlertBox
            onDispatched: (type, message) => {
                if (!message || !message.alertBoxDetails) {
                    console.warn("Invalid alert box to show")
                    return
                }
                container.addAlertBoxToQueue(message.alertBoxDetails, "qmlalert_" + Date.now())
            }
        }
        Filter {
            type: UiActionsTypes.closeCurrentAlertBox
            onDispatched: container.closeCurrentAlert()
        }
    }

    Connections {
        target: container.alertsController
        ignoreUnknownSignals: true
        function onShowAlertToUi(alertHashParam, alertTypeParam, alertTitleParam, alertDescriptionParam, showClose, alertButtonsParam) {
            const controller = container.alertsController
            const buttons = (alertButtonsParam ?? []).map(button => Object.assign({}, button, {
                callbackFunc: () => {
                    controller.callbackAlertButton(alertHashParam, button.txt)
                    AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
                }
            }))
            container.addAlertBoxToQueue({
                alertType: alertTypeParam,
                alertTitle: alertTitleParam,
                alertDescription: alertDescriptionParam,
                closeBtnVisible: showClose,
                alertButtons: buttons,
                alertCloseCallback: () => controller.callbackAlertClose(alertHashParam)
            }, alertHashParam)
        }
    }

    Loader {
        id: alertLoader
        objectName: "alertLoader"
        anchors.fill: parent
        visible: false
        Keys.onReleased: event => {
            if (event.key !== Qt.Key_Escape || !container.visible)
                return
            event.accepted = true
            container.triggerEscape()
        }
    }
}
