import QtQuick

// A soft shadow under a rounded shape, drawn by every scene graph back-end (the software one too,
// which draws no shader effects): a few outlines of the shape, each `radius` / layers larger than
// the one before, faint enough that together they give half of `color`'s opacity at the shape's
// edge (as a blurred shadow does) and fade to nothing `radius` beyond it. Placed like the shape
// (e.g. anchors.fill), under it, and moved by the offsets; the shape's corners are `cornerRadius`,
// by default the `source` rectangle's radius.
Item {
    id: shadow

    property Item source: null
    property real cornerRadius: source && source.radius !== undefined ? source.radius : 0
    property real radius: 8
    property real horizontalOffset: 0
    property real verticalOffset: 0
    property color color: "#80000000"
    readonly property int layers: 4
    // Each layer's opacity, so that all of them together give half the colour's opacity.
    readonly property real layerAlpha: 1 - Math.pow(1 - color.a / 2, 1 / layers)

    Repeater {
        model: shadow.layers

        Rectangle {
            required property int index
            readonly property real spread: shadow.radius * (index + 1) / shadow.layers

            x: shadow.horizontalOffset - spread
            y: shadow.verticalOffset - spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.cornerRadius + spread
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.layerAlpha)
        }
    }
}
