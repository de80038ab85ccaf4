import QtQuick
import "../../Themes"
import "../../Localization"
import "../../Widgets"
import "../../Widgets/Products"

// The touchpad's motion page: its settings live in the system's touchpad settings, which a click
// on the touch surface opens.
Item {
    id: content

    property var selectedDeviceController: null
    property real heightMotionContent: 0
    readonly property bool isMenuOpenedOver: typeof mainWindow !== "undefined" && mainWindow !== null
                                             && mainWindow.isMenuOpenedOverImpl
    readonly property string folder: "qrc:/Ui/Assets/Images/products/ostrel/"

    implicitHeight: picture.y + picture.height + 40

    Column {
        id: column
        y: 30
        width: content.width * 0.95
        spacing: 14

        Text {
            text: Strings.motionTabTitle
            color: VelmoraThemesManager.titleRedColor
            font.pixelSize: 20
            font.bold: true
            font.family: VelmoraThemesManager.defaultMediumFontFamily
        }
        Text {
            width: parent.width
            text: Strings.touchpadExplanation
            color: VelmoraThemesManager.velmoraG1Color
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }
    }

    Image {
        id: picture
        source: content.folder + "ostrel_layout.png"
        width: content.width * 0.54
        height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
        x: (content.width - width) / 2 + 0.1 * width
        y: column.y + column.height + 30

        Item {
            id: surface
            readonly property real scaleFactor: picture.implicitWidth > 0 ? picture.width / picture.implicitWidth : 0
            x: picture.width * 28 / 410
            y: picture.height * 53 / 264
            width: surfaceImage.implicitWidth * scaleFactor
            height: surfaceImage.implicitHeight * scaleFactor

            Image {
                id: surfaceImage
                anchors.fill: parent
                source: content.folder + "touchpad_btn.png"
                opacity: tip.selected ? 1 : 0
            }
            Text {
                anchors.centerIn: parent
                visible: tip.selected
                text: Strings.editBtnLabel
                color: "white"
                font.italic: true
                font.pointSize: 10
            }
            MouseArea {
                id: surfaceArea
                objectName: "touchSurfaceArea"
                anchors.fill: parent
                hoverEnabled: true
                visible: !content.isMenuOpenedOver
                onClicked: Qt.openUrlExternally("ms-settings:devices-touchpad")
            }
        }
    }

    PointTipInformation {
        id: tip
        type: 3
        inactive: content.isMenuOpenedOver
        externalMouseArea: surfaceArea
        buttonNameTxt: Strings.touchpadSettings
        height: 80
        width: picture.x + surface.x
        x: 0
        y: picture.y + surface.y + surface.height / 2 - height / 2
        onClick: Qt.openUrlExternally("ms-settings:devices-touchpad")
    }
}
