import QtQuick
import "qrc:/Ui/Localization"

// The main window's functions the pop-up windows and the About page call, recording: each call's
// name in `calls`; the yes/no questions in `questions`, oldest first ({ kind: "yesNo",
// "withoutClose" or "ownLabels", message, yesText, noText, yes, no }); the confirmation and
// progress boxes as state, with press functions that act as the boxes' buttons do (the one-time
// action, once, then the hide).
Item {
    property var calls: []
    property var questions: []

    property bool confirmationVisible: false
    property string confirmationText: ""
    property string confirmationButton: ""
    property var confirmationAction: null
    property int confirmationShows: 0

    property bool progressVisible: false
    property string progressText: ""
    property string progressButton: ""
    property real progressValue: 0
    property var progressAction: null

    function reset() {
        calls = []
        questions = []
        confirmationVisible = false
        confirmationText = ""
        confirmationButton = ""
        confirmationAction = null
        confirmationShows = 0
        progressVisible = false
        progressText = ""
        progressButton = ""
        progressValue = 0
        progressAction = null
    }
    function record(name) { calls = calls.concat([name]) }

    function queue(kind, message, yesText, noText, yes, no) {
        questions = questions.concat([{ kind: kind, message: message, yesText: yesText, noText: noText, yes: yes, no: no }])
    }
    function showYesNoAlert(message, yes, no) { queue("yesNo", message, Strings.yesLabel, Strings.noLabel, yes, no) }
    function showYesNoAlertWithoutClose(message, yes, no) {
        queue("withoutClose", message, Strings.yesLabel, Strings.noLabel, yes, no)
    }
    function showYesNoAlertWithoutCloseWithAllMsg(message, yesText, noText, yes, no) {
        queue("ownLabels", message, yesText, noText, yes, no)
    }
    function hideYesNoAlert() { record("hideYesNoAlert") }
    // Answers the oldest question.
    function answer(yes) {
        const question = questions[0]
        questions = questions.slice(1)
        const callback = yes ? question.yes : question.no
        if (typeof callback === "function")
            callback()
    }

    function showResetConfirmation(text, buttonText, oneTimeAction) {
        record("showResetConfirmation")
        confirmationText = text
        confirmationButton = buttonText
        confirmationAction = oneTimeAction ?? null
        confirmationVisible = true
        ++confirmationShows
    }
    function hideResetConfirmation() {
        record("hideResetConfirmation")
        confirmationVisible = false
    }
    function pressConfirmation() {
        const once = confirmationAction
        confirmationAction = null
        if (typeof once === "function")
            once()
        hideResetConfirmation()
    }

    function showProgressAlert(text, buttonText, progress, oneTimeAction) {
        record("showProgressAlert")
        progressText = text
        progressButton = buttonText
        progressValue = progress
        progressAction = oneTimeAction ?? null
        progressVisible = true
    }
    // As the window's: the hidden box's one-time action goes with it.
    function hideProgressAlert() {
        record("hideProgressAlert")
        progressAction = null
        progressVisible = false
    }
    function pressProgress() {
        const once = progressAction
        progressAction = null
        if (typeof once === "function")
            once()
        hideProgressAlert()
    }

    function closeLoginWindow() { record("closeLoginWindow") }
    function hideSettingsWindow() { record("hideSettingsWindow") }
    function hideLanguageSelectionWindow() { record("hideLanguageSelectionWindow") }
    // The rest of a click: counted apart from the calls.
    property int absorbedClicks: 0
    function absorbRestOfClick() { absorbedClicks += 1 }
}
