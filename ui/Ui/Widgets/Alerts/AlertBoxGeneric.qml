import QtQuick
import QuickFlux 1.0
import "../../Actions"

// The alert queue's box: the title, the description when there is one, with `withTextInput` an
// input field, and one button per record of `alertButtons` (see AlertsContainer.qml). A button
// with `predefinedAction` "close" closes the alert; any other calls its `callbackFunc` (with the
// entered text when the box has an input field), which closes the alert itself when it is done.
// The close icon closes the alert.
AlertBox {
    id: box

    property string alertTitle: ""
    property string alertDescription: ""
    property var alertButtons: []
    property bool closeBtnVisible: true

    message: alertTitle
    messageName: "title"
    description: alertDescription
    buttons: alertButtons
    closeIconVisible: closeBtnVisible

    onCloseClicked: AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
    onButtonClicked: index => activate(alertButtons[index])

    // Runs a button's action, as its press does.
    function activate(button) {
        if (button.predefinedAction === "close")
            AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
        else if (typeof button.callbackFunc === "function")
            withTextInput ? button.callbackFunc(msgInputText) : button.callbackFunc()
    }
}
