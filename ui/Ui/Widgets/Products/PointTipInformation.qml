import QtQuick
import VelmoraUI 1.0
import "../../Themes"
import "../../Localization"
import ".."
import "ButtonTexts.js" as Texts

// A button's tip: the action's name over a second line, a dot on the button's side of the text and
// a stick from the dot to the box's far edge. `type` is the side of the tip relative to its button:
// 0 above, 1 right, 2 below, 3 left.
Item {
    id: tip

    property int type: 1
    property var buttonController: null
    property var externalMouseArea: null
    property bool forceWithoutExternalMouseArea: false
    // Set by the layout while a pop-up covers the window: the tip neither tracks nor reacts.
    property bool inactive: false
    property real maxBoxWidth: 0
    // How far the layout moved the text from its place so that it clears the other tips of its
    // side: beside the product (sides 1 and 3) up or down, above and below it (0 and 2) sideways.
    // The stick then bends back to the button: beside the product at `elbowX` (in the tip's
    // coordinates; below 0, right past the dot), above and below it half-way to the button.
    property real textShift: 0
    property real elbowX: -1
    property int actionTextFontSize: 14
    property string buttonNameTxt: Texts.tipActionName(buttonController)
    property string buttonExplanation: ""
    readonly property bool selected: !inactive && ((externalMouseArea !== null && externalMouseArea.containsMouse)
                                                   || textArea.containsMouse)
    readonly property real textBoxWidth: textBox.width
    readonly property real textBoxHeight: textBox.height
    readonly property bool horizontal: type === 1 || type === 3
    readonly property color lineColor: selected ? VelmoraThemesManager.buttonTooltipSecundaryHoverTextColor
                                                : VelmoraThemesManager.buttonTooltipSecundaryTextColor

    signal click()

    function refreshExplanation() { buttonExplanation = Texts.tipExplanation(buttonController) }
    onButtonControllerChanged: refreshExplanation()
    Component.onCompleted: refreshExplanation()
    Connections {
        target: tip.buttonController
        ignoreUnknownSignals: true
        function onMainActionTypeChanged() { tip.refreshExplanation(); tip.buttonNameTxt = Texts.tipActionName(tip.buttonController) }
        function onMacroNameSelectedChanged() { tip.refreshExplanation() }
        function onButtonTypeChanged() { tip.refreshExplanation() }
    }

    Column {
        id: textBox
        objectName: "tipText"
        spacing: 2
        // The text sits on the side away from the button.
        x: tip.type === 3 ? 0 : tip.type === 1 ? tip.width - width : (tip.width - width) / 2 + tip.textShift
        y: tip.type === 0 ? 0 : tip.type === 2 ? tip.height - height : (tip.height - height) / 2 + tip.textShift

        Text {
            id: nameText
            objectName: "tipName"
            anchors.right: tip.type === 3 && tip.maxBoxWidth > 0 ? parent.right : undefined
            width: tip.maxBoxWidth > 0 ? Math.min(implicitWidth, tip.maxBoxWidth) : implicitWidth
            text: tip.buttonNameTxt
            color: tip.selected ? VelmoraThemesManager.buttonTooltipPrimaryHoverTextColor
                                : VelmoraThemesManager.buttonTooltipPrimaryTextColor
            font.pixelSize: tip.actionTextFontSize
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
            horizontalAlignment: tip.type === 3 ? Text.AlignRight : Text.AlignLeft
        }
        VelmoraMarqueeText {
            id: explanationText
            objectName: "tipExplanation"
            anchors.right: tip.type === 3 ? parent.right : undefined
            text: tip.buttonExplanation
            pixelSize: 12
            maxBoxWidth: tip.maxBoxWidth > 0 ? tip.maxBoxWidth : 100
            isHovered: tip.selected
            color: tip.selected ? VelmoraThemesManager.buttonTooltipSecundaryHoverTextColor
                                : VelmoraThemesManager.buttonTooltipSecundaryTextColor
        }
    }

    MouseArea {
        id: textArea
        objectName: "tipTextArea"
        anchors.fill: textBox
        hoverEnabled: true
        visible: !tip.inactive && (tip.externalMouseArea !== null || tip.forceWithoutExternalMouseArea)
        onClicked: tip.click()
    }

    // The dot 8 pixels from the text on the button's side, and the stick from it to the far edge
    // (where the button is), bent where the text was moved: from the dot to the bend, across the
    // bend to the button's line, and on to the edge.
    readonly property real textMiddle: textBox.y + textBox.height / 2
    readonly property real textCentre: textBox.x + textBox.width / 2
    // Beside the product the bend is a vertical segment at x = bend; above and below it a
    // horizontal one at y = bend.
    readonly property real bend: horizontal ? (elbowX >= 0 ? elbowX : type === 3 ? dot.x + dot.width : dot.x)
                                            : type === 0 ? (dot.y + dot.height + height) / 2 : dot.y / 2
    Rectangle {
        id: dot
        width: 9
        height: 9
        radius: 4.5
        color: tip.lineColor
        border.color: "white"
        border.width: 1
        x: tip.type === 3 ? textBox.x + textBox.width + 8 : tip.type === 1 ? textBox.x - 8 - width
                                                                            : tip.textCentre - width / 2
        y: tip.type === 0 ? textBox.y + textBox.height + 8 : tip.type === 2 ? textBox.y - 8 - height
                                                                             : tip.textMiddle - height / 2
    }
    // From the dot to the bend: along the text's line.
    Rectangle {
        objectName: "stickToBend"
        color: tip.lineColor
        x: !tip.horizontal ? tip.textCentre : tip.type === 3 ? dot.x + dot.width : Math.min(tip.bend, dot.x)
        y: tip.horizontal ? tip.textMiddle : tip.type === 0 ? dot.y + dot.height : Math.min(tip.bend, dot.y)
        width: tip.horizontal ? Math.abs(tip.type === 3 ? tip.bend - (dot.x + dot.width) : dot.x - tip.bend) : 1
        height: tip.horizontal ? 1 : Math.abs(tip.type === 0 ? tip.bend - (dot.y + dot.height) : dot.y - tip.bend)
    }
    // The bend: from the text's line to the button's.
    Rectangle {
        objectName: "stickBend"
        color: tip.lineColor
        x: tip.horizontal ? tip.bend : Math.min(tip.textCentre, tip.width / 2)
        y: tip.horizontal ? Math.min(tip.textMiddle, tip.height / 2) : tip.bend
        width: tip.horizontal ? 1 : Math.abs(tip.textCentre - tip.width / 2) + 1
        height: tip.horizontal ? Math.abs(tip.textMiddle - tip.height / 2) + 1 : 1
    }
    // From the bend to the far edge, along the button's line.
    Rectangle {
        objectName: "stickToButton"
        color: tip.lineColor
        x: tip.type === 3 ? tip.bend : tip.type === 1 ? 0 : tip.width / 2
        y: tip.type === 0 ? tip.bend : tip.type === 2 ? 0 : tip.height / 2
        width: tip.horizontal ? (tip.type === 3 ? tip.width - x : tip.bend) : 1
        height: tip.horizontal ? 1 : (tip.type === 0 ? tip.height - y : tip.bend)
    }
}
