import QtQuick
import "../../Themes"
import "../../Localization"
import "../../Widgets"

// A keyboard's device settings: the AI key, whose assistant is chosen in the system settings.
Item {
    id: content

    property var selectedDeviceController: null
    property real heightMotionContent: 0

    implicitHeight: column.implicitHeight + 40

    Column {
        id: column
        y: 30
        width: content.width * 0.95
        spacing: 14

        Text {
            text: Strings.deviceSettingsTabTitle
            color: VelmoraThemesManager.titleRedColor
            font.pixelSize: 20
            font.bold: true
            font.family: VelmoraThemesManager.defaultMediumFontFamily
        }
        Text {
            text: Strings.deviceSettingsAITitle
            color: VelmoraThemesManager.subtitleColor
            font.pixelSize: 18
            font.family: VelmoraThemesManager.defaultMediumFontFamily
        }
        Text {
            width: parent.width
            text: Strings.deviceSettingsAIExplication
            color: VelmoraThemesManager.velmoraG1Color
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }
        VelmoraButton {
            objectName: "changeAssistantButton"
            height: 25
            minWidth: 180
            haveShadow: true
            btnText: Strings.changeAssistantLabel
            btnTextSize: 13
            onPressed: Qt.openUrlExternally("ms-settings:personalization-textinput-copilot-hardwarekey")
        }
    }
}
