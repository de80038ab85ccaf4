.pragma library
.import VelmoraUI 1.0 as VelmoraUI
// Where the keyboard goes when what holds it goes.
//
// Qt Quick leaves the keys with an item that hides, and the hidden item goes on taking them (a box
// that is gone would still answer Escape); when the window gets the keyboard back it hands them to
// the item that had them, shown or not. So the keys are handed on whenever they would stay in what
// is not shown: to the item that had them before the hiding window showed, when that one is still
// shown; else to the frontmost window still shown; else to the window's content, where no key does
// anything. A window or box that takes the keys while it is shown says so with its `keyTarget`
// (the item that takes them; null while it takes none).

// Whether `item` is `container` or lies inside it.
function within(item, container) {
    for (let at = item; at; at = at.parent) {
        if (at === container)
            return true
    }
    return false
}

// Whether `item` can take keys: it is in a scene and shown (an item's `visible` is false while any
// item above it is hidden).
function isShown(item) {
    return item !== null && item !== undefined && item.parent !== null && item.visible
}

// The `keyTarget` of the frontmost shown cover under `item`, itself included (VelmoraUI's
// KeyCovers, which the key guard asks too); null when none.
function frontmostKeyTarget(item) {
    const cover = VelmoraUI.KeyCovers.frontmost(item)
    return cover ? cover.keyTarget : null
}

// Hands the keys on from `holder` (hidden, or inside what is hiding) to `before` when it is still
// shown, else to the frontmost shown key target under `root` (the window's content item), else to
// `root` itself. Returns the item that took them.
function handOver(root, holder, before) {
    if (isShown(before)) {
        before.forceActiveFocus()
        return before
    }
    const target = frontmostKeyTarget(root)
    if (target !== null) {
        target.forceActiveFocus()
        return target
    }
    // The content takes them itself: the holder lets go first, or the content would pass them on
    // to it again.
    if (holder)
        holder.focus = false
    root.forceActiveFocus()
    return root
}
