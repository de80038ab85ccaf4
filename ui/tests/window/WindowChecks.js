.pragma library
// What a user can read in the main window, as the window tests check it: the texts drawn, their
// size and whether a window edge or a clipping view cuts them, and whether a product layout's tips
// meet each other, the product's pictures or the reset button. Rectangles are in the window's
// coordinates: { name, x, y, width, height }.

function intersects(a, b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height
}

function sceneRect(item, name, x, y, width, height) {
    const r = item.mapToItem(null, x === undefined ? 0 : x, y === undefined ? 0 : y,
                             width === undefined ? item.width : width, height === undefined ? item.height : height)
    return { name: name, x: r.x, y: r.y, width: r.width, height: r.height }
}

// A short name for an item in a message: its object name, or its text.
function describe(item) {
    if (item.objectName)
        return item.objectName
    return typeof item.text === "string" ? "\"" + item.text.replace(/<[^>]*>/g, " ").substring(0, 40) + "\"" : String(item)
}

function isText(item) {
    return item.fontInfo !== undefined && typeof item.text === "string" && item.contentWidth !== undefined
}

// The part of a Text item its glyphs cover.
function paintedRect(text) {
    const w = Math.min(text.contentWidth, Math.max(text.width, text.contentWidth))
    const h = text.contentHeight
    const dx = text.horizontalAlignment === Qt.AlignRight ? text.width - w
             : text.horizontalAlignment === Qt.AlignHCenter ? (text.width - w) / 2 : 0
    const dy = text.verticalAlignment === Qt.AlignBottom ? text.height - h
             : text.verticalAlignment === Qt.AlignVCenter ? (text.height - h) / 2 : 0
    return sceneRect(text, describe(text), dx, dy, w, h)
}

// Calls visit(item, clipsAbove, clipsWithIt) for each item shown under `root` (visible, not
// see-through): the clipping items above it, and those with the item itself when it clips
// (each { item, rect, scrolls: whether it scrolls its content up and down }).
function walkShown(root, visit) {
    const walk = (item, opacity, clips) => {
        if (!item || !item.visible)
            return
        opacity *= item.opacity
        if (opacity < 0.05)
            return
        let withIt = clips
        // A clip that shows one part of a text whose other part another clip shows (`splitsText`)
        // cuts nothing the user misses.
        if (item.clip && item !== root && item.splitsText !== true) {
            const scrolls = item.contentHeight !== undefined && item.contentHeight > item.height + 1
            withIt = clips.concat([{ item: item, rect: sceneRect(item, describe(item)), scrolls: scrolls }])
        }
        visit(item, clips, withIt)
        for (let i = 0; i < item.children.length; ++i)
            walk(item.children[i], opacity, withIt)
    }
    walk(root, 1, [])
}

// The texts the window draws under `root`: shown, not see-through, with something to read, and
// not scrolled out of their view. Each: { item, rect, scale, clips } with the clipping items above
// it, the text itself included when it clips.
function drawnTexts(root) {
    const found = []
    walkShown(root, (item, clipsAbove, clips) => {
        if (!isText(item) || item.text.trim() === "" || item.width <= 0)
            return
        const rect = paintedRect(item)
        // Out of view inside a clipping item: not drawn.
        if (clips.every(clip => intersects(rect, clip.rect))) {
            const unit = item.mapToItem(null, 0, 0)
            const down = item.mapToItem(null, 0, 100)
            found.push({ item: item, rect: rect, scale: Math.abs(down.y - unit.y) / 100, clips: clips })
        }
    })
    return found
}

// Whether rectangle `r` reaches past a window of `width` × `height`, within half a pixel.
function pastEdge(r, width, height) {
    return r.x < -0.5 || r.y < -0.5 || r.x + r.width > width + 0.5 || r.y + r.height > height + 0.5
}

// The first of `clips` (as drawnTexts gives them) that cuts rectangle `r`: one that scrolls its
// content up and down cuts only at its sides.
function cuttingClip(r, clips) {
    return clips.find(clip => {
        const c = clip.rect
        return r.x < c.x - 0.5 || r.x + r.width > c.x + c.width + 0.5
            || (!clip.scrolls && (r.y < c.y - 0.5 || r.y + r.height > c.y + c.height + 0.5))
    })
}

// The size in pixels a drawn text (as drawnTexts gives it) appears at on the screen: what the
// text item really used (a text fitted to its box may be smaller than its font asks), scaled.
function drawnPixelSize(drawn) {
    return drawn.item.fontInfo.pixelSize * drawn.scale
}

// The drawn texts under `root` (itself included) smaller than `minimum` pixels, each as
// "text: size px".
function smallTexts(root, minimum) {
    return drawnTexts(root).filter(drawn => drawnPixelSize(drawn) < minimum - 0.01)
                           .map(drawn => drawn.item.text + ": " + drawnPixelSize(drawn).toFixed(1) + " px")
}

// What is wrong with the texts drawn under `root` in a window of `width` × `height`: a text under
// `minimumPixels`, a text cut by the window's edge or across a clipping view (one that scrolls
// its content up and down may cut it at its top and bottom), a text cut short with an ellipsis.
function textFaults(root, width, height, minimumPixels) {
    const faults = []
    for (const drawn of drawnTexts(root)) {
        const r = drawn.rect
        const size = drawnPixelSize(drawn)
        if (size < minimumPixels - 0.01)
            faults.push(r.name + ": " + size.toFixed(1) + " px")
        if (pastEdge(r, width, height))
            faults.push(r.name + ": past the window's edge")
        const clip = cuttingClip(r, drawn.clips)
        if (clip)
            faults.push(r.name + ": cut by " + clip.rect.name)
        if (drawn.item.truncated)
            faults.push(r.name + ": cut short")
    }
    return faults
}

// The shown items under `root` that `accept` takes, with the clipping items above each (as in
// drawnTexts).
function shownItems(root, accept) {
    const found = []
    walkShown(root, (item, clips) => {
        if (!accept(item))
            return
        const rect = sceneRect(item, describe(item))
        // Out of view inside a clipping item: not shown.
        if (clips.every(clip => intersects(rect, clip.rect)))
            found.push({ item: item, rect: rect, clips: clips })
    })
    return found
}

function isButton(item) { return item.btnText !== undefined && item.isHovered !== undefined }
function isSlider(item) { return item.objectName.endsWith("Slider") && item.sliderVal !== undefined }
function isShownScrollBar(item) { return item.flickable !== undefined && item.overflows === true }

// What is wrong with the controls under `root`: a button cut by the window's edge or across a
// clipping view (as for texts), and a text, button or slider that a shown scroll bar lies on.
function controlFaults(root, width, height) {
    const faults = []
    for (const shown of shownItems(root, isButton)) {
        const r = shown.rect
        if (pastEdge(r, width, height))
            faults.push("button " + r.name + ": past the window's edge")
        const clip = cuttingClip(r, shown.clips)
        if (clip)
            faults.push("button " + r.name + ": cut by " + clip.rect.name)
    }
    const bars = shownItems(root, isShownScrollBar)
    if (bars.length > 0) {
        const under = shownItems(root, item => isButton(item) || isSlider(item)).map(shown => shown.rect)
                      .concat(drawnTexts(root).map(drawn => drawn.rect))
        for (const bar of bars) {
            for (const r of under) {
                if (intersects(r, bar.rect))
                    faults.push(r.name + ": under " + bar.rect.name)
            }
        }
    }
    return faults
}

// What is wrong with the labels of the buttons under `root`: a label whose drawn text comes closer
// than `margin` to its button's left or right side, or leaves the button at its top or bottom.
// `findChild(item, name)` finds a button's label.
function labelFaults(root, margin, findChild) {
    const faults = []
    for (const shown of shownItems(root, isButton)) {
        const b = shown.rect
        const label = findChild(shown.item, "label")
        if (label === null || label.text.trim() === "")
            continue
        const r = paintedRect(label)
        const name = "button " + b.name + " (" + label.text + ")"
        const left = r.x - b.x
        const right = b.x + b.width - (r.x + r.width)
        if (left < margin - 0.5)
            faults.push(name + ": " + left.toFixed(1) + " from its left side")
        if (right < margin - 0.5)
            faults.push(name + ": " + right.toFixed(1) + " from its right side")
        if (r.y < b.y - 0.5 || r.y + r.height > b.y + b.height + 0.5)
            faults.push(name + ": " + r.height.toFixed(1) + " high in " + b.height.toFixed(1))
    }
    return faults
}

// The readable parts of a product layout's shown tips: each tip's text and its dot.
function tipRects(layout, findChild) {
    const rects = []
    for (const row of layout.buttons) {
        const buttonRow = findChild(layout, "button_" + row.button)
        for (const name of ["tip", "wheelTip"]) {
            const tip = findChild(buttonRow, name)
            if (tip === null || !tip.visible)
                continue
            const label = "button " + row.button + " " + name
            const text = findChild(tip, "tipText")
            rects.push(sceneRect(text, label))
            const dot = findChild(tip, "tipDot")
            if (dot !== null)
                rects.push(sceneRect(dot, label + " dot"))
        }
    }
    return rects
}

// The sticks of a layout's shown tips, as 1-pixel rectangles, one per straight piece.
function stickRects(layout, findChild) {
    const rects = []
    for (const row of layout.buttons) {
        const buttonRow = findChild(layout, "button_" + row.button)
        const sticks = [findChild(buttonRow, "wheelStick"), findChild(buttonRow, "hangingStick")]
        for (const name of ["tip", "wheelTip"]) {
            const tip = findChild(buttonRow, name)
            if (tip !== null && tip.visible)
                sticks.push(findChild(tip, "stick"))
        }
        for (const stick of sticks) {
            if (stick === null || !stick.visible)
                continue
            for (let i = 0; i + 1 < stick.centres.length; ++i) {
                const a = stick.mapToItem(null, stick.centres[i].x, stick.centres[i].y)
                const b = stick.mapToItem(null, stick.centres[i + 1].x, stick.centres[i + 1].y)
                rects.push({ name: "button " + row.button + " " + stick.objectName,
                             x: Math.min(a.x, b.x) - 0.5, y: Math.min(a.y, b.y) - 0.5,
                             width: Math.abs(a.x - b.x) + 1, height: Math.abs(a.y - b.y) + 1 })
            }
        }
    }
    return rects
}

// Which of a layout's tips meet another tip (its text, its dot or its stick), the product's
// pictures or the reset button.
function tipFaults(layout, findChild) {
    const rects = tipRects(layout, findChild)
    const others = []
    for (const name of ["buttonsPicture", "barPicture", "resetToDefaultButton"]) {
        const item = findChild(layout, name)
        if (item !== null && item.visible && item.width > 0)
            others.push(sceneRect(item, name))
    }
    const faults = []
    const where = r => r.name + " (" + [r.x, r.y, r.width, r.height].map(v => Math.round(v)).join(", ") + ")"
    for (let i = 0; i < rects.length; ++i) {
        const owner = rects[i].name.replace(/ dot$/, "")
        for (let j = i + 1; j < rects.length; ++j) {
            if (rects[j].name.replace(/ dot$/, "") !== owner && intersects(rects[i], rects[j]))
                faults.push(where(rects[i]) + " / " + where(rects[j]))
        }
        for (const other of others) {
            if (intersects(rects[i], other))
                faults.push(where(rects[i]) + " / " + where(other))
        }
    }
    // A stick across another button's text or dot (a button's tips share its sticks).
    const button = name => name.split(" ")[1]
    for (const stick of stickRects(layout, findChild)) {
        for (const rect of rects) {
            if (button(stick.name) !== button(rect.name) && intersects(stick, rect))
                faults.push(where(stick) + " / " + where(rect))
        }
    }
    return faults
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
