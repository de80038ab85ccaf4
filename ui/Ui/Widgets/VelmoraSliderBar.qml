import QtQuick
import "../Themes"

// The 0 to 100 % slider: a bar filled from the left over `sliderVal` %, and the value with "%" at
// the right. Pressing the bar sets the value under the pointer, dragging follows it (held within
// the bar), releasing emits `finishEdit`. A click on the value opens an input for it: finishing a
// non-empty entry clamps it to 0 … 100, sets the value and emits `finishEdit`; an empty entry
// changes nothing; losing the focus closes the input.
Item {
    id: slider

    // The model's value; each change is copied into `sliderVal`.
    property int updateValFromExternal: 0
    property int sliderVal: 0

    signal finishEdit()

    implicitWidth: 300
    implicitHeight: 20

    onUpdateValFromExternalChanged: sliderVal = updateValFromExternal
    Component.onCompleted: sliderVal = updateValFromExternal

    function valueAt(x) {
        return Math.round(Math.max(0, Math.min(bar.width, x)) * 100 / Math.max(1, bar.width))
    }

    // Finishes the value input with `text`.
    function commitInput(text) {
        if (text === "")
            return
        sliderVal = Math.max(0, Math.min(100, parseInt(text, 10)))
        finishEdit()
        valueInput.visible = false
    }

    Rectangle {
        id: bar
        objectName: "bar"
        anchors.left: parent.left
        anchors.right: valueText.left
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        height: 8
        radius: 4
        color: VelmoraThemesManager.sliderNormalBackColor

        Rectangle {
            width: parent.width * Math.max(0, Math.min(100, slider.sliderVal)) / 100
            height: parent.height
            radius: parent.radius
            color: VelmoraThemesManager.productsBarBackgroundColor
        }

        MouseArea {
            anchors.fill: parent
            anchors.topMargin: -6
            anchors.bottomMargin: -6
            preventStealing: true
            onPressed: mouse => slider.sliderVal = slider.valueAt(mouse.x)
            onPositionChanged: mouse => slider.sliderVal = slider.valueAt(mouse.x)
            onReleased: slider.finishEdit()
        }
    }

    Text {
        id: valueText
        objectName: "valueText"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        horizontalAlignment: Text.AlignRight
        text: slider.sliderVal + "%"
        color: VelmoraThemesManager.sliderValueColor
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 12
        visible: !valueInput.visible

        MouseArea {
            anchors.fill: parent
            onClicked: {
                valueInput.text = String(slider.sliderVal)
                valueInput.visible = true
                valueInput.forceActiveFocus()
                valueInput.selectAll()
            }
        }
    }

    TextInput {
        id: valueInput
        objectName: "valueInput"
        anchors.fill: valueText
        horizontalAlignment: TextInput.AlignRight
        verticalAlignment: TextInput.AlignVCenter
        visible: false
        color: VelmoraThemesManager.sliderValueColor
        font: valueText.font
        inputMethodHints: Qt.ImhDigitsOnly
        validator: IntValidator { bottom: 0; top: 100 }
        // Return also finishes an entry the validator still calls incomplete ("150").
        Keys.onReturnPressed: slider.commitInput(text)
        Keys.onEnterPressed: slider.commitInput(text)
        onActiveFocusChanged: if (!activeFocus) visible = false
    }
}
