import QtQuick
import "../Themes"

// A battery: a framed body filled `value` % from the left (a value outside 0 … 100 is shown as 0),
// red at 20 % or less and green above, a pole at the right and the number in the middle: white
// over the product bar, in the bar's own dark colour on the selected product's light tile, so that
// it reads over the fill and over the tile alike. While charging, the number and the charging icon
// take turns.
Item {
    id: battery

    property int value: 0
    property bool isCharging: false
    property bool isSelectedDevice: false
    property color textColor: "white"
    property int borderWidth: 1
    property int statusTextSize: 12

    readonly property int shownValue: value >= 0 && value <= 100 ? value : 0
    readonly property color fillColor: shownValue <= 20 ? "#910000" : "#2dc200"

    implicitWidth: 35
    implicitHeight: 14

    Rectangle {
        id: body
        objectName: "body"
        width: parent.width - pole.width
        height: parent.height
        color: "transparent"
        border.width: battery.borderWidth
        border.color: battery.textColor

        Rectangle {
            objectName: "fill"
            x: battery.borderWidth
            y: battery.borderWidth
            height: parent.height - 2 * battery.borderWidth
            width: (parent.width - 2 * battery.borderWidth) * battery.shownValue / 100
            color: battery.fillColor
        }

        Text {
            id: number
            objectName: "number"
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 2
            text: battery.shownValue
            color: battery.isSelectedDevice ? VelmoraThemesManager.productsBarBackgroundColor : "white"
            font.family: VelmoraThemesManager.defaultMediumFontFamily
            font.pixelSize: battery.statusTextSize
        }

        Image {
            id: chargingIcon
            anchors.centerIn: parent
            width: parent.width * 0.7
            height: parent.height * 0.7
            sourceSize: Qt.size(width, height)
            fillMode: Image.PreserveAspectFit
            source: VelmoraThemesManager.chargingIcon
            opacity: 0
        }
    }

    Rectangle {
        id: pole
        anchors.left: body.right
        anchors.verticalCenter: body.verticalCenter
        width: 3
        height: parent.height * 0.4
        color: battery.textColor
    }

    SequentialAnimation {
        running: battery.isCharging
        loops: Animation.Infinite
        onStopped: {
            number.opacity = 1
            chargingIcon.opacity = 0
        }
        ParallelAnimation {
            NumberAnimation { target: number; property: "opacity"; to: 0; duration: 1500; easing.type: Easing.InOutQuad }
            NumberAnimation { target: chargingIcon; property: "opacity"; to: 1; duration: 1500; easing.type: Easing.InOutQuad }
        }
        PauseAnimation { duration: 500 }
        ParallelAnimation {
            NumberAnimation { target: number; property: "opacity"; to: 1; duration: 1500; easing.type: Easing.InOutQuad }
            NumberAnimation { target: chargingIcon; property: "opacity"; to: 0; duration: 1500; easing.type: Easing.InOutQuad }
        }
    }
}
