import QtQuick
import QtQuick.Shapes

// A tip's stick: a 1-pixel line from the first of `points` through the others to the last, each
// point a pixel of this item ({ x, y }, rounded to whole pixels), the line covering every pixel
// from one point to the next.
//
// It is a path rather than rectangles: the software scene graph takes a plain rectangle of a
// single colour for opaque over its whole-pixel bounds, so it neither repaints what lies under
// such a rectangle where the rectangle does not cover a pixel whole, nor repaints the rectangle
// after what lies under it was repainted (a product or theme switch). A 1-pixel stick at a
// fractional position then left a black row beside it, or vanished. A path is blended like text
// and always repainted with what lies under it. Drawn through pixel centres, it covers whole
// pixels in every renderer, so the line is as sharp in the software one as on the GPU.
Shape {
    id: line

    property var points: []
    property color color: "black"

    // The centres of the points' pixels, only where the line turns: without repeats (a step of no
    // length has no direction) and without points inside a straight run (a renderer may leave a
    // seam where two pieces of one straight line meet).
    readonly property var centres: {
        const result = []
        for (const point of points) {
            const next = Qt.point(Math.round(point.x) + 0.5, Math.round(point.y) + 0.5)
            const n = result.length
            if (n > 0 && result[n - 1].x === next.x && result[n - 1].y === next.y)
                continue
            // The last point lies on the straight run from the one before it to this one.
            if (n > 1) {
                const a = result[n - 2], b = result[n - 1]
                const between = (u, v, w) => (u - v) * (v - w) >= 0
                if ((a.x === b.x && b.x === next.x && between(a.y, b.y, next.y))
                        || (a.y === b.y && b.y === next.y && between(a.x, b.x, next.x)))
                    result.pop()
            }
            result.push(next)
        }
        return result
    }

    ShapePath {
        strokeColor: line.color
        strokeWidth: 1
        fillColor: "transparent"
        // Square ends reach the first and last pixels' outer edges, mitred turns fill the corner.
        capStyle: ShapePath.SquareCap
        joinStyle: ShapePath.MiterJoin
        startX: line.centres.length > 0 ? line.centres[0].x : 0
        startY: line.centres.length > 0 ? line.centres[0].y : 0

        PathPolyline {
            path: line.centres
        }
    }
}
