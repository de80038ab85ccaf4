import QtQuick
import "../../Localization"

// The main window's yes/no question. "Yes" calls `yesCallBack` when set, "No" `noCallBack`, and
// then each, like the close icon, calls `hideAction` (the main window's hideYesNoAlert, which
// counts the open requests in `refs`).
AlertBox {
    id: box

    property string questionText: ""
    property string yesText: Strings.yesLabel
    property string noText: Strings.noLabel
    property var yesCallBack: null
    property var noCallBack: null
    property bool hasCloseButton: true
    property int refs: 0
    property var hideAction: null

    message: questionText
    messageName: "question"
    buttons: [{ txt: yesText, name: "yesButton" }, { txt: noText, name: "noButton" }]
    closeIconVisible: hasCloseButton
    onCloseClicked: hide()
    onButtonClicked: index => answer(index === 0 ? yesCallBack : noCallBack)
    // Escape does what the close icon does; a question without one waits for its answer.
    escapeEnabled: true
    escapeAction: hasCloseButton ? null : function() {}

    function resetToDefault() {
        yesCallBack = null
        noCallBack = null
    }

    function hide() {
        if (typeof hideAction === "function")
            hideAction()
    }

    function answer(callback) {
        if (typeof callback === "function")
            callback()
        hide()
    }
}
