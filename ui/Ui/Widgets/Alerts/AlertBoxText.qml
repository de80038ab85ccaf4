import QtQuick

// The main window's message with one button. Each press calls `oneTimeButtonAction` when one is
// set (it is cleared first, so it runs once), then `buttonAction` (the main window's hide
// function).
AlertBox {
    id: box

    property string text: ""
    property string buttonText: ""
    property var buttonAction: null
    property var oneTimeButtonAction: null

    message: text
    messageName: "message"
    buttons: [{ txt: buttonText, name: "button" }]
    closeIconVisible: false
    onButtonClicked: press()
    // Escape presses the one button (an "Ok", or the "Cancel" of the update check).
    escapeEnabled: true
    escapeAction: () => box.press()

    function press() {
        const once = oneTimeButtonAction
        oneTimeButtonAction = null
        if (typeof once === "function")
            once()
        if (typeof buttonAction === "function")
            buttonAction()
    }
}
