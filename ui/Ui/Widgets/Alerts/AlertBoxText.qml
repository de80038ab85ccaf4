import QtQuick
import "../../Themes"
import ".."

// The main window's message with one button. Each press calls `oneTimeButtonAction` when one is
// set (it is cleared first, so it runs once), then `buttonAction` (the main window's hide
// function).
AlertFrame {
    id: box

    property string text: ""
    property string buttonText: ""
    property var buttonAction: null
    property var oneTimeButtonAction: null
    // Where a derived box puts its content (the progress box's bar).
    readonly property Item extraArea: extra

    // What a derived box shows between the message and the button, and its usual height.
    property real extraHeight: 0
    property real minimumPanelHeight: 24 * 9

    closeIconVisible: false
    panelWidth: 2 * (170 + 10) + 100
    // At least its usual height; a longer message makes the box taller (within the window).
    panelHeight: Math.min(Math.max(minimumPanelHeight, 40 + messageMeasure.implicitHeight + extraHeight + 20 + 30 + 30),
                          height - 40)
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

    // The message's height at its own size, for the box's height.
    Text {
        id: messageMeasure
        visible: false
        width: message.width
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        text: box.text
        font: message.font
    }
    Text {
        id: message
        objectName: "message"
        anchors.top: parent.top
        anchors.topMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 60
        // Within a box as high as the window allows, a message longer still is written smaller.
        height: Math.max(0, parent.height - 40 - box.extraHeight - 20 - 30 - 30)
        fontSizeMode: Text.VerticalFit
        minimumPixelSize: 11
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        text: box.text
        color: VelmoraThemesManager.buttonTextColor
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 19
    }

    Item {
        id: extra
        anchors.top: message.bottom
        anchors.bottom: button.top
        width: parent.width
    }

    VelmoraButton {
        id: button
        objectName: "button"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        anchors.horizontalCenter: parent.horizontalCenter
        width: 170
        height: 30
        btnText: box.buttonText
        btnTextSize: 18
        btnFontFamily: VelmoraThemesManager.defaultMediumFontFamily
        onPressed: box.press()
    }
}
