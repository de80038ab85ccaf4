import QtQuick
import VelmoraUI 1.0
import "../Themes"
import "../Localization"

// Tab 1: the selected device's buttons, on its product layout.
Item {
    id: page

    property real lateralMargin: 35
    readonly property var selectedController: appController ? appController.selectedDeviceController : null
    readonly property int productType: selectedController ? selectedController.productType : -1

    Flickable {
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: height
        boundsBehavior: Flickable.StopAtBounds

        Text {
            id: title
            x: page.lateralMargin
            y: 30
            text: page.productType === DeviceController.DeviceTypeUI_Keyboard ? Strings.buttonsAndWheelTitleOnlyKeys
                : page.productType === DeviceController.DeviceTypeUI_TouchPad ? Strings.buttonsAndWheelTitleOnlyBtn
                : Strings.buttonsAndWheelTitle
            color: VelmoraThemesManager.titleRedColor
            font.pixelSize: 20
            font.bold: true
            font.family: VelmoraThemesManager.defaultMediumFontFamily
        }
        Text {
            id: description
            x: page.lateralMargin
            anchors.top: title.bottom
            anchors.topMargin: 10
            width: page.width - 2 * page.lateralMargin
            text: page.productType === DeviceController.DeviceTypeUI_Keyboard ? Strings.buttonsAndWheelsDescriptionKeyboard
                : page.productType === DeviceController.DeviceTypeUI_TouchPad
                  ? Strings.buttonsAndWheelsDescriptionWithoutPrimaryClickWarning
                  : Strings.buttonsAndWheelsDescription
            color: VelmoraThemesManager.velmoraG1Color
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }
        ProductLayoutLoader {
            objectName: "buttonsLayoutLoader"
            x: page.lateralMargin
            anchors.top: description.bottom
            anchors.topMargin: 20
            width: page.width - 2 * page.lateralMargin
            height: Math.max(0, page.height - 92 - description.height - title.height)
        }
    }
}
