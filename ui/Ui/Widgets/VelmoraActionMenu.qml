import QtQuick
import QtQuick.Controls.Basic
import "../Themes"

// A pop-up menu with one VelmoraActionMenuItem per text of `model`. A click on any item emits
// `finishSelection`; the owner reads `currentIndex` (the clicked item's index) in its handler.
// Submenus and items declared inside it stay, ahead of the model's items, and the submenus get
// the same rows. The menu and its submenus stay inside the window, 10 from its edges, or inside
// `boundsItem` (a pop-up window's panel), 10 from its edges, when one is given: a submenu with no
// room on the right opens on the left, one that would pass the bottom moves up, and one taller
// than that room scrolls, with a scroll bar.
Menu {
    id: menu

    property var model: []
    property real contentItemHeight: 20
    // The item the menu and its submenus keep inside; the window without one.
    property Item boundsItem: null

    signal finishSelection()

    // The margins that keep the menu inside its bounds, taken as it opens (the bounds move and
    // change size with the window); its submenus get the same bounds.
    function keepInsideBounds() {
        const window = boundsItem ? boundsItem.Window.window : null
        if (window) {
            const r = boundsItem.mapToItem(null, 0, 0, boundsItem.width, boundsItem.height)
            leftMargin = Math.max(10, r.x + 10)
            topMargin = Math.max(10, r.y + 10)
            rightMargin = Math.max(10, window.width - r.x - r.width + 10)
            bottomMargin = Math.max(10, window.height - r.y - r.height + 10)
        } else {
            leftMargin = topMargin = rightMargin = bottomMargin = 10
        }
        for (let index = 0; index < count; ++index) {
            const item = itemAt(index)
            if (item && item.subMenu && item.subMenu.boundsItem !== undefined)
                item.subMenu.boundsItem = boundsItem
        }
    }
    onAboutToShow: keepInsideBounds()

    padding: 0
    margins: 10
    implicitWidth: 200
    implicitHeight: Math.max(20, contentItem.implicitHeight + topPadding + bottomPadding)

    contentItem: ListView {
        id: rows
        implicitHeight: contentHeight
        model: menu.contentModel
        currentIndex: menu.currentIndex
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height + 1
        ScrollBar.vertical: OverflowScrollBar {
            objectName: "menuScrollBar"
            flickable: rows
        }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 20
        radius: 7
        color: "white"
        border.width: 1
        border.color: VelmoraThemesManager.actionButtonsBorder
    }

    property var createdItems: []

    onModelChanged: rebuild()
    Component.onCompleted: rebuild()

    delegate: VelmoraActionMenuItem {}

    function rebuild() {
        // Only the model's items, from the end; an item already on its way out (the menu's own
        // teardown) comes back null.
        for (let index = count - 1; index >= 0; --index) {
            if (createdItems.indexOf(itemAt(index)) < 0)
                continue
            const item = takeItem(index)
            if (item)
                item.destroy()
        }
        // Children of the menu's list: the collector never takes an item the menu shows, and the
        // items go with the menu (without a parent they outlived it until the collector ran).
        const texts = model ?? []
        const items = []
        for (let index = 0; index < texts.length; ++index) {
            items.push(itemComponent.createObject(rows, { text: texts[index], itemIndex: index, menuItemHeight: contentItemHeight }))
            addItem(items[index])
        }
        createdItems = items
    }

    Component {
        id: itemComponent
        VelmoraActionMenuItem {
            property int itemIndex: -1
            onTriggered: {
                menu.currentIndex = itemIndex
                menu.finishSelection()
            }
        }
    }
}
