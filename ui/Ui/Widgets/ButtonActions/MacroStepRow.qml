import QtQuick
import "../../Themes"
import "../../Localization"
import ".."

// One step of an extended group in the macro panel: its description and the chooser of the wait
// after it. The chooser starts at the step's wait and writes every choice back to the step (which
// stores it at once). Dragged, the row moves within its group only.
MacroDragRow {
    id: stepRow

    required property var step
    property real rowWidth: 0
    property string description: ""
    property bool selected: false

    objectName: "macroStep" + itemIndex

    Item {
        z: 1
        width: stepRow.rowWidth
        height: 25

        Rectangle {
            anchors.fill: parent
            radius: 7
            color: VelmoraThemesManager.mainBackgroundColor
            border.width: 1
            border.color: VelmoraThemesManager.checkBoxBorderColor
            visible: stepRow.selected || stepRow.hoverStatus
        }

        Text {
            objectName: "description"
            anchors.left: parent.left
            anchors.leftMargin: 30
            anchors.right: waitBox.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: stepRow.description
            elide: Text.ElideRight
            color: VelmoraThemesManager.buttonTextColor
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            font.pixelSize: 12
        }

        VelmoraActionComboBox {
            id: waitBox
            objectName: "waitBox"
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            width: 120
            height: 23
            model: Strings.macroActionWaitTypes
            Component.onCompleted: currentIndex = stepRow.step ? stepRow.step.indexWaitTimeType : 0
            onActivated: index => {
                if (stepRow.step)
                    stepRow.step.indexWaitTimeType = index
            }
        }
    }
}
