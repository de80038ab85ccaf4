import QtQuick
import "../../Themes"
import ".."

// One group of the macro panel's list: "Group " and its number (counted from 1), the arrow that
// unfolds it, and, while it is unfolded (`extended`), its steps. Hovered or selected, the row is
// highlighted with round corners, squared where a highlighted neighbour joins it. The row is
// dragged among the groups; its steps are dragged within it.
MacroDragRow {
    id: groupRow

    required property var group
    property real rowWidth: 0
    property bool selected: false
    property bool joinAbove: false
    property bool joinBelow: false
    property var selectedStep: null
    // The description of a step (a function of the step controller).
    property var describe: step => ""
    readonly property bool highlighted: selected || hoverStatus

    signal arrowClicked()
    signal stepClicked(var step)
    signal stepMoveRequested(int from, int to)

    objectName: "macroGroup" + itemIndex
    dragKey: "macroGroup"

    Item {
        id: block
        z: 1
        width: groupRow.rowWidth
        height: header.height + (steps.visible ? steps.height + 4 : 0)

        Rectangle {
            objectName: "highlight"
            anchors.fill: parent
            radius: 10
            visible: groupRow.highlighted
            color: VelmoraThemesManager.mainBackgroundColor
            Rectangle {
                width: parent.width
                height: parent.radius
                visible: groupRow.joinAbove
                color: parent.color
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                visible: groupRow.joinBelow
                color: parent.color
            }
        }

        Item {
            id: header
            width: parent.width
            height: 25

            Image {
                id: arrow
                objectName: "arrow"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                sourceSize: Qt.size(width, height)
                fillMode: Image.PreserveAspectFit
                source: groupRow.group && groupRow.group.extended ? VelmoraThemesManager.downIconSolid
                                                                 : VelmoraThemesManager.rightIconSolid
                MouseArea {
                    objectName: "arrowArea"
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: groupRow.arrowClicked()
                }
            }

            Text {
                objectName: "title"
                anchors.left: arrow.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "Group " + (groupRow.itemIndex + 1)
                color: VelmoraThemesManager.buttonTextColor
                font.family: groupRow.selected ? VelmoraThemesManager.defaultMediumFontFamily
                                               : VelmoraThemesManager.defaultNormalFontFamily
                font.pixelSize: 12
            }
        }

        Column {
            id: steps
            objectName: "steps"
            y: header.height
            width: parent.width
            spacing: 2
            visible: groupRow.group !== null && groupRow.group.extended

            Repeater {
                model: steps.visible ? groupRow.group.listMacroGroupActionControllers : []
                delegate: MacroStepRow {
                    required property var modelData
                    required property int index
                    step: modelData
                    itemIndex: index
                    rowWidth: steps.width
                    dragKey: "macroStep" + groupRow.itemIndex
                    draggedItemParent: stepDragLayer
                    description: groupRow.describe(modelData)
                    selected: groupRow.selectedStep !== null && groupRow.selectedStep === modelData
                    onClickItem: groupRow.stepClicked(modelData)
                    onMoveItemRequested: (from, to) => groupRow.stepMoveRequested(from, to)
                }
            }
        }

        // Carries a step while it is dragged.
        Item {
            id: stepDragLayer
            anchors.fill: steps
        }
    }
}
