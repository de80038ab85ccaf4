import QtQuick
import "../Themes"

// The tick slider: `sliderValuesDescription` gives one tick per label, `sliderVal` is the index of
// the current tick. Unless `disabledInput`, pressing and dragging move the knob to the tick nearest
// the pointer and releasing emits `finishEdit`. With `sliderToolTipValues`, a tooltip above the
// bar shows the text of the hovered tick (else of the current one) and a click emits
// `toolTipClick` with the hovered tick. Every index this control gives lies in 0 … n − 1.
Item {
    id: slider

    property int updateValFromExternal: 0
    property int sliderVal: 0
    property var sliderValuesDescription: []
    property var sliderToolTipValues: []
    property bool disabledInput: false
    property real lateralTicksMargin: 20
    property real verticalDistanceTicks: 5
    property real tickWidth: 2
    property real tickHeight: 5
    // The shown tick is a choice that still waits for its confirmation: the knob is drawn hollow.
    property bool pending: false

    readonly property int ticksCount: sliderValuesDescription ? sliderValuesDescription.length : 0
    readonly property int toolTipsCount: sliderToolTipValues ? sliderToolTipValues.length : 0
    readonly property bool dragging: area.pressed && !disabledInput && ticksCount > 1
    readonly property int hoveredTick: area.containsMouse ? tickAt(area.mouseX, toolTipsCount) : -1

    signal finishEdit()
    signal toolTipClick(int index)

    implicitWidth: 300
    implicitHeight: bar.height + verticalDistanceTicks + tickHeight + 2 + 14

    onUpdateValFromExternalChanged: sliderVal = updateValFromExternal
    Component.onCompleted: sliderVal = updateValFromExternal

    // The x of tick `index` of `count` on the bar.
    function tickX(index, count) {
        return lateralTicksMargin + index * (bar.width - 2 * lateralTicksMargin) / (count > 1 ? count - 1 : 1)
    }

    // The tick of `count` nearest to x, held within 0 … count − 1 (0 for one tick or none).
    function tickAt(x, count) {
        const span = bar.width - 2 * lateralTicksMargin
        if (count <= 1 || span <= 0)
            return 0
        const index = Math.round((x - lateralTicksMargin) * (count - 1) / span)
        return Math.max(0, Math.min(count - 1, index))
    }

    Rectangle {
        id: bar
        objectName: "bar"
        width: parent.width
        height: 10
        radius: height / 2
        color: VelmoraThemesManager.sliderBackgroundColor
    }

    Repeater {
        model: slider.ticksCount
        delegate: Item {
            required property int index
            x: slider.tickX(index, slider.ticksCount) - slider.tickWidth / 2
            y: bar.height + slider.verticalDistanceTicks

            Rectangle {
                width: slider.tickWidth
                height: slider.tickHeight
                color: VelmoraThemesManager.descriptionGreyColor
            }
            Text {
                x: slider.tickWidth / 2 - width / 2
                y: slider.tickHeight + 2
                text: slider.sliderValuesDescription[index] ?? ""
                color: VelmoraThemesManager.descriptionGreyColor
                font.family: VelmoraThemesManager.defaultNormalFontFamily
                font.pixelSize: 11
            }
        }
    }

    Rectangle {
        id: knob
        objectName: "knob"
        width: bar.height * 1.2
        height: width
        radius: width / 2
        y: (bar.height - height) / 2
        x: (slider.dragging ? Math.max(0, Math.min(bar.width, area.mouseX))
                            : slider.tickX(Math.max(0, Math.min(slider.ticksCount - 1, slider.sliderVal)), slider.ticksCount)) - width / 2
        color: slider.pending ? "white" : VelmoraThemesManager.productsBarBackgroundColor
        border.width: 2
        border.color: slider.pending ? VelmoraThemesManager.productsBarBackgroundColor : "white"
        visible: slider.ticksCount > 0
    }

    MouseArea {
        id: area
        objectName: "area"
        anchors.fill: bar
        anchors.topMargin: -5
        anchors.bottomMargin: -5
        hoverEnabled: true
        preventStealing: true
        onPressed: mouse => {
            if (!slider.disabledInput && slider.ticksCount > 1)
                slider.sliderVal = slider.tickAt(mouse.x, slider.ticksCount)
        }
        onPositionChanged: mouse => {
            if (pressed && !slider.disabledInput && slider.ticksCount > 1)
                slider.sliderVal = slider.tickAt(mouse.x, slider.ticksCount)
        }
        onReleased: if (!slider.disabledInput) slider.finishEdit()
        onClicked: if (slider.toolTipsCount > 0) slider.toolTipClick(slider.tickAt(mouseX, slider.toolTipsCount))
    }

    Rectangle {
        id: toolTip
        objectName: "toolTip"
        readonly property int shownTick: slider.hoveredTick >= 0 ? slider.hoveredTick
                                                                  : Math.max(0, Math.min(slider.toolTipsCount - 1, slider.sliderVal))
        visible: slider.toolTipsCount > 0
        height: 25
        width: toolTipText.implicitWidth + 20
        y: -35
        x: slider.tickX(shownTick, slider.toolTipsCount) - width / 2
        radius: 10
        color: "white"
        border.width: 1
        border.color: VelmoraThemesManager.checkBoxBorderColor

        Text {
            id: toolTipText
            anchors.centerIn: parent
            text: slider.sliderToolTipValues[toolTip.shownTick] ?? ""
            color: VelmoraThemesManager.selectedTextColor
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            font.pixelSize: 12
        }

        MouseArea {
            anchors.fill: parent
            onClicked: slider.toolTipClick(toolTip.shownTick)
        }
    }
}
