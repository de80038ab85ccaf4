import QtQuick

// One row of a list that can be reordered by dragging. It wraps one content item (its child) and
// has the row's index, `itemIndex`. While dragged the content follows the pointer vertically,
// carried by `draggedItemParent` at opacity 0.9, and the row's own height collapses to 0.
//
// Drop places: each row owns one over its lower half and the upper half of the next row (drop
// index = own index + 1), and the first row one over its upper half (drop index 0). A drop on a
// place requests the move from the row's index to the drop index, less 1 when that lies below the
// row; a drop on the row's own place requests nothing. While a row is dragged its own places are
// off: the places of its neighbours then cover the gap it leaves.
Item {
    id: row

    default property Item content
    property int itemIndex: 0
    property Item draggedItemParent: parent
    property bool dragEnabled: true
    property color colorLineDrop: "black"
    readonly property bool hoverStatus: dragArea.containsMouse
    readonly property bool dragActive: dragArea.drag.active

    signal clickItem()
    signal moveItemRequested(int from, int to)

    width: content ? content.width : 0
    height: dragActive ? 0 : (content ? content.height : 0)

    // Called by the drop place the row was dropped on.
    function droppedAt(dropIndex) {
        const to = dropIndex > itemIndex ? dropIndex - 1 : dropIndex
        if (to !== itemIndex)
            moveItemRequested(itemIndex, to)
    }

    onContentChanged: if (content) content.parent = holder

    Item {
        id: holder
        objectName: "holder"
        width: row.width
        height: row.content ? row.content.height : 0

        Drag.active: dragArea.drag.active
        Drag.source: row
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2

        states: State {
            when: dragArea.drag.active
            ParentChange { target: holder; parent: row.draggedItemParent }
            PropertyChanges { target: holder; opacity: 0.9; z: 1000 }
        }

        MouseArea {
            id: dragArea
            anchors.fill: parent
            hoverEnabled: true
            drag.target: row.dragEnabled ? holder : null
            drag.axis: Drag.YAxis
            drag.smoothed: false
            onClicked: row.clickItem()
            onReleased: {
                if (drag.active)
                    holder.Drag.drop()
            }
        }
    }

    VelmoraDropAreaItem {
        objectName: "dropAbove"
        visible: row.itemIndex === 0
        enabled: visible && !row.dragActive
        width: row.width
        height: holder.height / 2
        dropIndex: 0
        colorLineDrop: row.colorLineDrop
    }

    VelmoraDropAreaItem {
        objectName: "dropBelow"
        enabled: !row.dragActive
        y: holder.height / 2
        width: row.width
        height: holder.height
        dropIndex: row.itemIndex + 1
        colorLineDrop: row.colorLineDrop
    }
}
