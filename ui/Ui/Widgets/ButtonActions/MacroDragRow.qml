import QtQuick
import ".."

// A draggable row of the macro panel that is dropped only on rows of its own kind: its drag and
// its drop places carry `dragKey`, so a step is never dropped among the groups or in another
// group, nor a group among the steps.
VelmoraDraggableItem {
    id: row

    property string dragKey: ""

    // The dragged holder and the drop places are the row's own children, named in
    // VelmoraDraggableItem.
    function applyDragKey() {
        for (let index = 0; index < row.children.length; ++index) {
            const child = row.children[index]
            if (child.objectName === "holder")
                child.Drag.keys = [row.dragKey]
            else if (child.objectName === "dropAbove" || child.objectName === "dropBelow")
                child.keys = [row.dragKey]
        }
    }

    Component.onCompleted: applyDragKey()
    onDragKeyChanged: applyDragKey()
}
