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
        spacing: 2
        // The text sits on the side away from the button.
        x: tip.type === 3 ? 0 : tip.type === 1 ? tip.width - width : (tip.width - width) / 2
        y: tip.type === 0 ? 0 : tip.type === 2 ? tip.height - height : (tip.height - height) / 2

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

    // The dot 8 pixels from the text on the button's side, and the stick to the far edge.
    Rectangle {
        id: dot
        width: 9
        height: 9
        radius: 4.5
        color: tip.lineColor
        border.color: "white"
        border.width: 1
        x: tip.type === 3 ? textBox.x + textBox.width + 8 : tip.type === 1 ? textBox.x - 8 - width : (tip.width - width) / 2
        y: tip.type === 0 ? textBox.y + textBox.height + 8 : tip.type === 2 ? textBox.y - 8 - height : (tip.height - height) / 2
    }
    Rectangle {
        color: tip.lineColor
        x: tip.type === 3 ? dot.x + dot.width : tip.type === 1 ? 0 : (tip.width - width) / 2
        y: tip.type === 0 ? dot.y + dot.height : tip.type === 2 ? 0 : (tip.height - height) / 2
        width: tip.horizontal ? (tip.type === 3 ? tip.width - x : dot.x) : 1
        height: tip.horizontal ? 1 : (tip.type === 0 ? tip.height - y : dot.y)
    }
}
