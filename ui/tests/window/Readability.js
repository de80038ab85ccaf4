.pragma library

// Checks of what a user can read and reach, shared by the window tests.

// The size in pixels `item` draws its text at: what the text item really used (a text fitted to
// its box may be smaller than its font asks), else its font's size.
function pixelSize(item) {
    if (item.fontInfo !== undefined && item.fontInfo.pixelSize > 0)
        return item.fontInfo.pixelSize
    if (item.font.pixelSize > 0)
        return item.font.pixelSize
    return Math.round(item.font.pointSize * 96 / 72)
}

// The shown texts under `root` (itself included) drawn smaller than `minimum` pixels, each as
// "text: size px".
function smallTexts(root, minimum) {
    const found = []
    const visit = item => {
        if (!item || !item.visible || item.opacity === 0)
            return
        // Text items only: a control's own font is not what its content item draws.
        if (typeof item.text === "string" && item.text.trim() !== "" && item.font !== undefined
                && item.contentItem === undefined) {
            const size = pixelSize(item)
            if (size < minimum)
                found.push(item.text + ": " + size + " px")
        }
        const children = item.children || []
        for (let i = 0; i < children.length; ++i)
            visit(children[i])
    }
    visit(root)
    return found
}

// `item`'s rectangle in `frame`'s coordinates.
function rectIn(item, frame) {
    const topLeft = item.mapToItem(frame, 0, 0)
    return { x: topLeft.x, y: topLeft.y, width: item.width, height: item.height }
}

// Where `item` leaves `frame` or comes closer than `margin` (default 0) to its edges: empty when
// it lies wholly inside, within half a pixel.
function outside(item, frame, margin) {
    const m = margin || 0
    const r = rectIn(item, frame)
    const sides = []
    if (r.x < m - 0.5)
        sides.push("left by " + (m - r.x))
    if (r.y < m - 0.5)
        sides.push("top by " + (m - r.y))
    if (r.x + r.width > frame.width - m + 0.5)
        sides.push("right by " + (r.x + r.width - frame.width + m))
    if (r.y + r.height > frame.height - m + 0.5)
        sides.push("bottom by " + (r.y + r.height - frame.height + m))
    return sides.join(", ")
}
