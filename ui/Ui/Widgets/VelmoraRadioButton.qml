import QtQuick
import "../Themes"

// A round radio button: a circle with a 1-pixel border and, when checked, a filled dot
// 2 × border + 4 smaller. A click checks it unless it is disabled; nothing unchecks it but another
// member of its `actionGroup` (see VelmoraActionButton) being checked, or its owner.
Item {
    id: radio

    property bool isChecked: false
    property var actionGroup: null
    property bool disabled: false
    property color normalColor: VelmoraThemesManager.checkBoxBorderColor
    property color disabledColor: VelmoraThemesManager.velmoraG4Color
    readonly property int borderWidth: 1

    signal clicked()

    implicitWidth: 20
    implicitHeight: 20

    // Checks it (never unchecks).
    function toggle() {
        isChecked = true
    }

    onIsCheckedChanged: if (isChecked && actionGroup) actionGroup.current = radio
    Connections {
        target: radio.actionGroup
        ignoreUnknownSignals: true
        function onCurrentChanged() {
            if (radio.actionGroup.current !== radio)
                radio.isChecked = false
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: radio.borderWidth
        border.color: radio.disabled ? radio.disabledColor : radio.normalColor

        Rectangle {
            anchors.centerIn: parent
            width: parent.width - (2 * radio.borderWidth + 4)
            height: width
            radius: width / 2
            color: parent.border.color
            visible: radio.isChecked
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: !radio.disabled
        onClicked: {
            radio.toggle()
            radio.clicked()
        }
    }
}
