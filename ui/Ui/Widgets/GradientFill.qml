import QtQuick
import QtQuick.Shapes

// A rounded rectangle (corners `radius`) filling its place, painted with a linear `gradient` (its
// stops) from `start` to `end` in any direction; drawn as a shape, so every scene graph back-end
// draws it, the software one too.
Item {
    id: fill

    property Gradient gradient: null
    property point start: Qt.point(0, 0)
    property point end: Qt.point(width, height)
    property real radius: 0
    readonly property real corner: Math.max(0, Math.min(radius, width / 2, height / 2))

    // A shape per gradient: a gradient's stops never change, and a shape takes new stops only
    // when it is made, so another gradient (a theme change) makes a new shape.
    Repeater {
        model: fill.gradient ? [fill.gradient] : []

        Shape {
            id: shape
            required property Gradient modelData

            anchors.fill: parent
            antialiasing: true

            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: fill.start.x
                    y1: fill.start.y
                    x2: fill.end.x
                    y2: fill.end.y
                    Component.onCompleted: stops = shape.modelData.stops
                }

                startX: fill.corner
                startY: 0
                PathLine { x: fill.width - fill.corner; y: 0 }
                PathArc { x: fill.width; y: fill.corner; radiusX: fill.corner; radiusY: fill.corner }
                PathLine { x: fill.width; y: fill.height - fill.corner }
                PathArc { x: fill.width - fill.corner; y: fill.height; radiusX: fill.corner; radiusY: fill.corner }
                PathLine { x: fill.corner; y: fill.height }
                PathArc { x: 0; y: fill.height - fill.corner; radiusX: fill.corner; radiusY: fill.corner }
                PathLine { x: 0; y: fill.corner }
                PathArc { x: fill.corner; y: 0; radiusX: fill.corner; radiusY: fill.corner }
            }
        }
    }
}
