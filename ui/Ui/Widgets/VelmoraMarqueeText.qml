import QtQuick
import "../Themes"

// A one-line label in a box at most `maxBoxWidth` wide (0: as wide as the text), clipped. A text
// wider than its box slides to its end and back, each way in half of `duration`, while hovered
// and for 5000 ms after the last change of `isHovered` (always, without `withTimer`); when that
// stops, and whenever the text or the width changes, it snaps back to the start. At rest such a
// text ends in an ellipsis, so that a cut label reads as one that goes on.
Item {
    id: marquee

    property string text: ""
    property color color: VelmoraThemesManager.selectedTextColor
    property int pixelSize: 15
    property real maxBoxWidth: 100
    property int duration: 4000
    property bool isHovered: false
    property bool withTimer: true

    // The text's whole width, measured apart from the label shown: a label whose width follows
    // from its own implicit width is not laid out again when a longer text widens it (it stays
    // cut at the old width).
    readonly property real textWidth: measure.implicitWidth
    readonly property real overflow: Math.max(0, textWidth - width)
    readonly property bool sliding: overflow > 0 && (!withTimer || isHovered || holdTimer.running)

    implicitWidth: maxBoxWidth > 0 ? Math.min(textWidth, maxBoxWidth) : textWidth
    implicitHeight: label.implicitHeight
    baselineOffset: label.baselineOffset
    clip: true

    function snapBack() {
        slide.stop()
        label.x = 0
        if (sliding)
            slide.start()
    }

    onIsHoveredChanged: holdTimer.restart()
    onTextChanged: snapBack()
    onMaxBoxWidthChanged: snapBack()
    onSlidingChanged: snapBack()

    Timer {
        id: holdTimer
        interval: 5000
    }

    Text {
        id: measure
        visible: false
        text: marquee.text
        font: label.font
    }

    Text {
        id: label
        objectName: "label"
        text: marquee.text
        width: marquee.sliding ? marquee.textWidth : marquee.width
        elide: marquee.sliding ? Text.ElideNone : Text.ElideRight
        color: marquee.color
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: marquee.pixelSize
    }

    SequentialAnimation {
        id: slide
        loops: Animation.Infinite
        NumberAnimation { target: label; property: "x"; from: 1; to: -marquee.overflow; duration: marquee.duration / 2 }
        NumberAnimation { target: label; property: "x"; from: -marquee.overflow; to: 1; duration: marquee.duration / 2 }
    }
}
