import QtQuick
import "../Themes"

// A battery: a framed body filled `value` % from the left (a value outside 0 … 100 is shown as 0),
// red at 20 % or less and green above, a pole at the right and the number in the middle. The body
// is solid: the fill, and the tile's own colour (`groundColor`) beyond it, so that nothing of the
// product's picture shows under the number. The number is written twice, each copy clipped to one
// side of the fill's edge, in the ink that reads on that side: on the green fill the product bar's
// dark colour, on the red fill white; beyond the fill white over the product bar, and the bar's
// dark colour on the selected product's light tile. While charging, the number and the charging
// icon take turns.
Item {
    id: battery

    property int value: 0
    property bool isCharging: false
    property bool isSelectedDevice: false
    property color textColor: "white"
    property int borderWidth: 1
    property int statusTextSize: 12

    readonly property int shownValue: value >= 0 && value <= 100 ? value : 0
    readonly property bool low: shownValue <= 20
    readonly property color fillColor: low ? "#910000" : "#2dc200"
    // What the battery stands on, and the inks of the number on the fill and beyond it.
    property color groundColor: isSelectedDevice ? VelmoraThemesManager.productsSelectedBarBackgroundColor
                                                 : VelmoraThemesManager.productsBarBackgroundColor
    readonly property color inkOnFill: low ? "white" : VelmoraThemesManager.productsBarBackgroundColor
    readonly property color inkOnGround: isSelectedDevice ? VelmoraThemesManager.productsBarBackgroundColor : "white"

    implicitWidth: 35
    implicitHeight: 14

    Rectangle {
        id: body
        objectName: "body"
        width: parent.width - pole.width
        height: parent.height
        color: battery.groundColor
        border.width: battery.borderWidth
        border.color: battery.textColor

        Rectangle {
            id: fill
            objectName: "fill"
            x: battery.borderWidth
            y: battery.borderWidth
            height: parent.height - 2 * battery.borderWidth
            width: (parent.width - 2 * battery.borderWidth) * battery.shownValue / 100
            color: battery.fillColor
        }

        // The number: one copy over the fill, one beyond it, drawn at the same place; each clip
        // shows its part of it (`splitsText`).
        Item {
            id: numbers
            anchors.fill: parent
            Item {
                objectName: "numberOnFillClip"
                readonly property bool splitsText: true
                width: fill.x + fill.width
                height: parent.height
                clip: true
                BatteryNumber {
                    objectName: "numberOnFill"
                    color: battery.inkOnFill
                }
            }
            Item {
                objectName: "numberClip"
                readonly property bool splitsText: true
                x: fill.x + fill.width
                width: parent.width - x
                height: parent.height
                clip: true
                BatteryNumber {
                    objectName: "number"
                    shift: parent.x
                    color: battery.inkOnGround
                }
            }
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

    // The number centred in the body (2 lower), in the coordinates of a clip `shift` from the
    // body's left edge.
    component BatteryNumber: Text {
        property real shift: 0
        x: (body.width - implicitWidth) / 2 - shift
        y: (body.height - implicitHeight) / 2 + 2
        text: battery.shownValue
        font.family: VelmoraThemesManager.defaultMediumFontFamily
        font.pixelSize: battery.statusTextSize
    }

    SequentialAnimation {
        running: battery.isCharging
        loops: Animation.Infinite
        onStopped: {
            numbers.opacity = 1
            chargingIcon.opacity = 0
        }
        ParallelAnimation {
            NumberAnimation { target: numbers; property: "opacity"; to: 0; duration: 1500; easing.type: Easing.InOutQuad }
            NumberAnimation { target: chargingIcon; property: "opacity"; to: 1; duration: 1500; easing.type: Easing.InOutQuad }
        }
        PauseAnimation { duration: 500 }
        ParallelAnimation {
            NumberAnimation { target: numbers; property: "opacity"; to: 1; duration: 1500; easing.type: Easing.InOutQuad }
            NumberAnimation { target: chargingIcon; property: "opacity"; to: 0; duration: 1500; easing.type: Easing.InOutQuad }
        }
    }
}
