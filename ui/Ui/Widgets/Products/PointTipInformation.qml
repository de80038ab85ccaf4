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

    // The size the name would take alone: `actionTextFontSize`, or smaller to fit `maxBoxWidth`,
    // but not under the second line's size. A layout writes all its tips' names in one size, the
    // smallest of theirs (`layoutNamePixelSize`; 0: the tip's own). The smallest width the two
    // lines need.
    readonly property int explanationPixelSize: 12
    readonly property int fittingNamePixelSize: maxBoxWidth <= 0 || nameMetrics.advanceWidth <= maxBoxWidth ? actionTextFontSize
        : nameMiddleMetrics.advanceWidth <= maxBoxWidth ? nameMiddleMetrics.font.pixelSize : explanationPixelSize
    property int layoutNamePixelSize: 0
    readonly property int namePixelSize: layoutNamePixelSize > 0 ? layoutNamePixelSize : fittingNamePixelSize
    readonly property real smallestTextWidth: Math.ceil(Math.max(nameSmallMetrics.advanceWidth, explanationMetrics.advanceWidth)) + 1
    TextMetrics {
        id: nameMetrics
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: tip.actionTextFontSize
        text: tip.buttonNameTxt
    }
    TextMetrics {
        id: nameMiddleMetrics
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: Math.round((tip.actionTextFontSize + tip.explanationPixelSize) / 2)
        text: tip.buttonNameTxt
    }
    TextMetrics {
        id: nameSmallMetrics
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: tip.explanationPixelSize
        text: tip.buttonNameTxt
    }
    TextMetrics {
        id: explanationMetrics
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: tip.explanationPixelSize
        text: tip.buttonExplanation
    }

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

        // Narrower than its name, the box takes the name smaller, down to the second line's size;
        // a name that does not fit even so goes on in a second line.
        Text {
            id: nameText
            objectName: "tipName"
            anchors.right: tip.type === 3 && tip.maxBoxWidth > 0 ? parent.right : undefined
            width: tip.maxBoxWidth > 0 ? Math.min(implicitWidth, tip.maxBoxWidth) : implicitWidth
            text: tip.buttonNameTxt
            color: tip.selected ? VelmoraThemesManager.buttonTooltipPrimaryHoverTextColor
                                : VelmoraThemesManager.buttonTooltipPrimaryTextColor
            font.pixelSize: tip.namePixelSize
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            wrapMode: Text.WordWrap
            horizontalAlignment: tip.type === 3 ? Text.AlignRight : Text.AlignLeft
        }
        VelmoraMarqueeText {
            id: explanationText
            objectName: "tipExplanation"
            anchors.right: tip.type === 3 ? parent.right : undefined
            text: tip.buttonExplanation
            pixelSize: tip.explanationPixelSize
            maxBoxWidth: tip.maxBoxWidth > 0 ? tip.maxBoxWidth : 100
            isHovered: tip.selected
            color: tip.selected ? VelmoraThemesManager.buttonTooltipSecundaryHoverTextColor
                                : VelmoraThemesManager.buttonTooltipSecundaryTextColor
        }
    }

    PointerArea {
        id: textArea
        objectName: "tipTextArea"
        anchors.fill: textBox
        visible: !tip.inactive && (tip.externalMouseArea !== null || tip.forceWithoutExternalMouseArea)
        onClicked: tip.click()
    }

    // The dot 8 pixels from the text on the button's side, and the stick from it to the far edge
    // (where the button is), bent where the text was moved: from the dot to the bend, across the
    // bend to the button's line, and on to the edge. The stick runs along whole pixel rows
    // (beside the product) or columns (above and below it), the dot centred on it.
    readonly property real textMiddle: textBox.y + textBox.height / 2
    readonly property real textCentre: textBox.x + textBox.width / 2
    // The pixel row (beside) or column (above and below) of the text's line and of the button's.
    readonly property int textLine: Math.floor(horizontal ? textMiddle : textCentre)
    readonly property int buttonLine: Math.floor((horizontal ? height : width) / 2)
    // The stick's first pixel beside the dot, and the bend: beside the product the column at
    // `elbowX` (or the dot's), above and below it the row half-way between the dot and the button.
    readonly property int stickStart: type === 3 ? dot.x + dot.width : type === 1 ? dot.x - 1
                                    : type === 0 ? dot.y + dot.height : dot.y - 1
    readonly property int bend: horizontal ? (elbowX >= 0 ? Math.round(elbowX) : stickStart)
                                           : type === 0 ? Math.round((stickStart + height) / 2) : Math.round(stickStart / 2)
    Rectangle {
        id: dot
        objectName: "tipDot"
        width: 9
        height: 9
        radius: 4.5
        color: tip.lineColor
        border.color: "white"
        border.width: 1
        x: tip.type === 3 ? Math.round(textBox.x + textBox.width + 8) : tip.type === 1 ? Math.round(textBox.x - 8 - width)
                                                                                      : tip.textLine - 4
        y: tip.type === 0 ? Math.round(textBox.y + textBox.height + 8) : tip.type === 2 ? Math.round(textBox.y - 8 - height)
                                                                                       : tip.textLine - 4
    }
    TipLine {
        objectName: "stick"
        anchors.fill: parent
        color: tip.lineColor
        points: tip.horizontal
                ? [Qt.point(tip.stickStart, tip.textLine), Qt.point(tip.bend, tip.textLine), Qt.point(tip.bend, tip.buttonLine),
                   Qt.point(tip.type === 3 ? tip.width - 1 : 0, tip.buttonLine)]
                : [Qt.point(tip.textLine, tip.stickStart), Qt.point(tip.textLine, tip.bend), Qt.point(tip.buttonLine, tip.bend),
                   Qt.point(tip.buttonLine, tip.type === 0 ? tip.height - 1 : 0)]
    }
}
