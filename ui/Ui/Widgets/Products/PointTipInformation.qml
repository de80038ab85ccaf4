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
    // Beside the product (sides 1 and 3): how far the layout moved the text up or down from its
    // button's height so that it clears the other tips of its side, and where (in the tip's
    // coordinates) the stick then bends back to the button's height; below 0, no bend.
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
        x: tip.type === 3 ? 0 : tip.type === 1 ? tip.width - width : (tip.width - width) / 2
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

    // The dot 8 pixels from the text on the button's side, and the stick to the far edge. Beside
    // the product the stick runs at the text's height to the bend, down or up to the button's
    // height, and on to the edge.
    readonly property real textMiddle: textBox.y + textBox.height / 2
    readonly property real bend: elbowX >= 0 ? elbowX : type === 3 ? dot.x + dot.width : dot.x
    Rectangle {
        id: dot
        width: 9
        height: 9
        radius: 4.5
        color: tip.lineColor
        border.color: "white"
        border.width: 1
        x: tip.type === 3 ? textBox.x + textBox.width + 8 : tip.type === 1 ? textBox.x - 8 - width : (tip.width - width) / 2
        y: tip.type === 0 ? textBox.y + textBox.height + 8 : tip.type === 2 ? textBox.y - 8 - height
                                                                             : tip.textMiddle - height / 2
    }
    // Beside the product: from the dot to the bend, at the text's height.
    Rectangle {
        objectName: "stickToBend"
        visible: tip.horizontal
        color: tip.lineColor
        height: 1
        y: tip.textMiddle
        x: tip.type === 3 ? dot.x + dot.width : Math.min(tip.bend, dot.x)
        width: Math.abs(tip.type === 3 ? tip.bend - (dot.x + dot.width) : dot.x - tip.bend)
    }
    // Beside the product: the bend, from the text's height to the button's.
    Rectangle {
        objectName: "stickBend"
        visible: tip.horizontal
        color: tip.lineColor
        width: 1
        x: tip.bend
        y: Math.min(tip.textMiddle, tip.height / 2)
        height: Math.abs(tip.textMiddle - tip.height / 2) + 1
    }
    // From the bend (or the dot, above and below the product) to the far edge.
    Rectangle {
        objectName: "stickToButton"
        color: tip.lineColor
        x: tip.type === 3 ? tip.bend : tip.type === 1 ? 0 : (tip.width - width) / 2
        y: tip.type === 0 ? dot.y + dot.height : tip.type === 2 ? 0 : tip.height / 2
        width: tip.horizontal ? (tip.type === 3 ? tip.width - x : tip.bend) : 1
        height: tip.horizontal ? 1 : (tip.type === 0 ? tip.height - y : dot.y)
    }
}
