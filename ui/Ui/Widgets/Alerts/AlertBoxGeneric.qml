import QtQuick
import QuickFlux 1.0
import "../../Themes"
import "../../Actions"
import ".."

// The alert queue's box: the title (rich text), the description when there is one, with
// `withTextInput` an input field, and one button per record of `alertButtons` (see
// AlertsContainer.qml). A button with `predefinedAction` "close" closes the alert; any other calls
// its `callbackFunc` (with the entered text when the box has an input field), which closes the
// alert itself when it is done. The close icon closes the alert.
AlertFrame {
    id: box

    property string alertTitle: ""
    property string alertDescription: ""
    property string alertInputText: ""
    property var alertButtons: []
    property bool closeBtnVisible: true
    property real windowRadius: 0
    property bool withTextInput: false
    // The text in the input field, kept up to date.
    property string msgInputText: alertInputText

    readonly property int buttonWidth: 170
    readonly property int buttonSpacing: 20
    readonly property int buttonLines: alertButtons.reduce((lines, button) => Math.max(lines, String(button.txt ?? "").split("<br>").length), 1)
    readonly property real buttonsRowWidth: alertButtons.length * buttonWidth + Math.max(0, alertButtons.length - 1) * buttonSpacing
    readonly property real maxPanelWidth: Math.max(0, width - 2 * windowRadius)
    readonly property real maxPanelHeight: Math.max(0, height - 2 * windowRadius)
    readonly property real sideMargin: 40

    closeIconVisible: closeBtnVisible
    panelWidth: Math.min(maxPanelWidth, Math.max(titleMeasure.implicitWidth, buttonsRowWidth) + 2 * sideMargin)
    panelHeight: Math.min(maxPanelHeight, content.implicitHeight + 70)

    onCloseClicked: AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)

    // Runs a button's action.
    function activate(button) {
        if (button.predefinedAction === "close")
            AppDispatcher.dispatch(UiActionsTypes.closeCurrentAlertBox)
        else if (typeof button.callbackFunc === "function")
            withTextInput ? button.callbackFunc(msgInputText) : button.callbackFunc()
    }

    Text {
        id: titleMeasure
        visible: false
        text: box.alertTitle
        textFormat: Text.RichText
        font: title.font
    }

    Column {
        id: content
        y: 40
        width: parent.width
        spacing: 20

        Text {
            id: title
            objectName: "title"
            width: parent.width - 2 * box.sideMargin
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            text: box.alertTitle
            color: VelmoraThemesManager.buttonTextColor
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            font.pixelSize: 19
        }

        Text {
            objectName: "description"
            width: title.width
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: text !== ""
            // Styled text: line breaks and entities; text from the user comes escaped.
            textFormat: Text.StyledText
            text: box.alertDescription
            color: VelmoraThemesManager.descriptionGreyColor
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            font.pixelSize: 14
        }

        VelmoraInputField {
            id: inputField
            objectName: "inputField"
            visible: box.withTextInput
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width / 2
            height: 30
            radius: 10
            border.width: 1
            border.color: "black"
            inputText: box.alertInputText
            textInput.horizontalAlignment: TextInput.AlignHCenter
            textInput.focus: box.withTextInput
            onInputTextChanged: box.msgInputText = inputText
        }

        Row {
            objectName: "buttons"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: box.buttonSpacing

            Repeater {
                model: box.alertButtons.length
                delegate: VelmoraButton {
                    required property int index
                    readonly property var record: box.alertButtons[index]
                    objectName: "alertButton" + index
                    width: box.buttonWidth
                    height: 30 * box.buttonLines
                    haveShadow: false
                    btnText: record.txt ?? ""
                    btnTextSize: 18
                    btnFontFamily: VelmoraThemesManager.defaultMediumFontFamily
                    btnTextColor: record.txtColor ? record.txtColor : VelmoraThemesManager.buttonTextColor
                    mainBackgroundColor: record.bckColor ? record.bckColor : "white"
                    pressedColor: record.clkColor ? record.clkColor : mainBackgroundColor
                    onPressed: box.activate(record)
                }
            }
        }
    }
}
