import QtQuick
import "../../Themes"
import ".."

// What every alert box looks like, the queue's and the main window's alike: a panel of the usual
// width (wider only for a row of more buttons or longer answers) with the message, a second text
// when there is one, an input field with `withTextInput`, what a derived box puts in `extraArea`
// (`extraHeight` high), and a row of buttons. The box is as high as what it shows: a short message
// makes a compact box, a long one a taller box up to the window less its corners, where a message
// longer still is written smaller. The buttons are all as wide as the longest answer needs with
// the margins of every other button, and at least 170; the panel widens with them up to the window
// less its corners, where the buttons share the room left (down to 170 each) and an answer that no
// longer fits is written smaller. A button press emits `buttonClicked` with its index; what it
// does is the derived box's business.
AlertFrame {
    id: box

    // Styled text: line breaks, bold and entities; text from the user comes escaped.
    property string message: ""
    property string description: ""
    // The message's object name ("title", "question", "message": the boxes' own names for it).
    property string messageName: "message"
    property bool withTextInput: false
    property string alertInputText: ""
    // The text in the input field, kept up to date.
    property string msgInputText: alertInputText
    // One record per button, left to right: { txt (may hold "<br>"), txtColor, bckColor, clkColor,
    // name (the button's object name, "alertButton" + its index when not given) }.
    property var buttons: []
    // The main window's corner radius: the shade keeps the window's corners, the panel stays
    // inside them.
    property real windowRadius: 0
    // What a derived box shows between the texts and the buttons, and its height.
    readonly property Item extraArea: extra
    property real extraHeight: 0

    signal buttonClicked(int index)

    // The texts as drawn: a line break written as a new line breaks the line too (styled text
    // would run it on).
    function withLineBreaks(text) { return String(text).replace(/\r?\n/g, "<br>") }
    readonly property string shownMessage: withLineBreaks(message)
    readonly property string shownDescription: withLineBreaks(description)

    readonly property int leastButtonWidth: 170
    readonly property int buttonSpacing: 20
    readonly property int buttonTextSize: 18
    readonly property int buttonLines: buttons.reduce((lines, button) => Math.max(lines, String(button.txt ?? "").split("<br>").length), 1)
    readonly property int buttonLineHeight: 30
    readonly property real buttonHeight: buttonLineHeight * buttonLines
    // Each button's share of the widest row the window leaves room for.
    readonly property real buttonRoom: buttons.length > 0
        ? (maxPanelWidth - 2 * sideMargin - (buttons.length - 1) * buttonSpacing) / buttons.length : 0
    // A button's round ends reach further into the corners of a label of more lines: such a label
    // keeps from them the room a one-line label keeps.
    function roundEndInset(lines) {
        const radius = buttonLineHeight * lines / 2
        const halfText = lines * answerMetrics.height / 2
        return radius - Math.sqrt(Math.max(0, radius * radius - halfText * halfText))
    }
    readonly property real roundEndsMargin: roundEndInset(buttonLines) - roundEndInset(1)
    readonly property real buttonWidth: Math.max(leastButtonWidth, Math.min(Math.ceil(answersMeasure.implicitWidth + 2 * roundEndsMargin),
                                                                            Math.floor(buttonRoom)))
    readonly property real buttonsRowWidth: buttons.length * buttonWidth + Math.max(0, buttons.length - 1) * buttonSpacing
    readonly property real sideMargin: 40
    readonly property real topMargin: closeIconVisible ? 40 : 30
    readonly property real bottomMargin: 30
    readonly property real spacing: 20
    readonly property real maxPanelWidth: Math.max(0, width - 2 * windowRadius)
    readonly property real maxPanelHeight: Math.max(0, height - 2 * windowRadius)
    // Everything but the message.
    readonly property real fixedHeight: topMargin
        + (description !== "" ? spacing + descriptionText.implicitHeight : 0)
        + (withTextInput ? spacing + 30 : 0)
        + (extraHeight > 0 ? spacing + extraHeight : 0)
        + spacing + buttonHeight + bottomMargin

    shadeRadius: windowRadius
    panelWidth: Math.min(maxPanelWidth, Math.max(2 * (leastButtonWidth + 10) + 100, buttonsRowWidth + 2 * sideMargin))
    panelHeight: Math.min(maxPanelHeight, fixedHeight + messageMeasure.implicitHeight)

    // A button holding every answer, one a line, is as wide as the widest answer's button.
    VelmoraButton {
        id: answersMeasure
        objectName: "answersMeasure"
        visible: false
        btnText: box.buttons.map(button => String(button.txt ?? "")).join("<br>")
        btnTextSize: box.buttonTextSize
        btnFontFamily: VelmoraThemesManager.defaultMediumFontFamily
    }

    FontMetrics {
        id: answerMetrics
        font.family: VelmoraThemesManager.defaultMediumFontFamily
        font.pixelSize: box.buttonTextSize
    }

    // The message's height at its own size, for the box's height.
    Text {
        id: messageMeasure
        visible: false
        width: messageText.width
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        text: box.shownMessage
        font.family: messageText.font.family
        font.pixelSize: messageText.font.pixelSize
    }

    Text {
        id: messageText
        objectName: box.messageName
        anchors.top: parent.top
        anchors.topMargin: box.topMargin
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * box.sideMargin
        height: Math.max(0, parent.height - box.fixedHeight)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        // Within a box as high as the window allows, a message longer still is written smaller.
        fontSizeMode: Text.VerticalFit
        minimumPixelSize: 11
        textFormat: Text.StyledText
        text: box.shownMessage
        color: VelmoraThemesManager.buttonTextColor
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 19
    }

    Column {
        anchors.top: messageText.bottom
        anchors.topMargin: box.spacing
        anchors.horizontalCenter: parent.horizontalCenter
        width: messageText.width
        spacing: box.spacing

        Text {
            id: descriptionText
            objectName: "description"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: text !== ""
            textFormat: Text.StyledText
            text: box.shownDescription
            color: VelmoraThemesManager.descriptionGreyColor
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            font.pixelSize: 14
        }

        VelmoraInputField {
            id: inputField
            objectName: "inputField"
            visible: box.withTextInput
            anchors.horizontalCenter: parent.horizontalCenter
            width: box.panelWidth / 2
            height: 30
            radius: 10
            border.width: 1
            border.color: "black"
            inputText: box.alertInputText
            textInput.horizontalAlignment: TextInput.AlignHCenter
            textInput.focus: box.withTextInput
            onInputTextChanged: box.msgInputText = inputText
        }

        Item {
            id: extra
            visible: box.extraHeight > 0
            width: parent.width
            height: box.extraHeight
        }
    }

    Row {
        objectName: "buttons"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: box.bottomMargin
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: box.buttonSpacing

        Repeater {
            model: box.buttons.length
            delegate: VelmoraButton {
                required property int index
                readonly property var record: box.buttons[index]
                objectName: record.name ?? ("alertButton" + index)
                width: box.buttonWidth
                height: box.buttonHeight
                btnText: record.txt ?? ""
                btnTextSize: box.buttonTextSize
                // Only where the window leaves no room for the answer at its size.
                minimumTextSize: 11
                btnFontFamily: VelmoraThemesManager.defaultMediumFontFamily
                btnTextColor: record.txtColor ? record.txtColor : VelmoraThemesManager.buttonTextColor
                mainBackgroundColor: record.bckColor ? record.bckColor : "white"
                pressedColor: record.clkColor ? record.clkColor : mainBackgroundColor
                onPressed: {
                    // The box goes at this press.
                    box.absorbRestOfClick()
                    box.buttonClicked(index)
                }
            }
        }
    }
}
