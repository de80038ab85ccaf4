import QtQuick

// A place a VelmoraDraggableItem can be dropped at: the index it would move to (`dropIndex`) and a
// 2-pixel line across its middle, shown while a dragged item hovers it. A drop tells the dragged
// item where it landed.
DropArea {
    id: area

    property int dropIndex: 0
    property color colorLineDrop: "black"

    onDropped: drop => {
        if (drop.source && drop.source.droppedAt)
            drop.source.droppedAt(area.dropIndex)
    }

    Rectangle {
        objectName: "dropLine"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 2
        color: area.colorLineDrop
        opacity: area.containsDrag ? 0.8 : 0
    }
}
