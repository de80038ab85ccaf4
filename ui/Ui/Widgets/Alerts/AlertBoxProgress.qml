import QtQuick
import "../../Themes"

// The main window's message with a progress bar (`progressVal`, 0 to 100, shown with one
// decimal) and one button.
AlertBoxText {
    id: box

    property real progressVal: 0

    extraHeight: 24

    Rectangle {
        objectName: "progressBar"
        parent: box.extraArea
        anchors.centerIn: parent
        width: box.panelWidth * 0.9
        height: 24
        radius: 20
        color: VelmoraThemesManager.sliderBackgroundColor

        Rectangle {
            x: 3
            y: 3
            height: parent.height - 6
            width: (parent.width - 6) * Math.max(0, Math.min(100, box.progressVal)) / 100
            radius: height / 2
            color: VelmoraThemesManager.productsBarBackgroundColor
        }

        Text {
            objectName: "progressText"
            anchors.centerIn: parent
            text: box.progressVal.toFixed(1) + "%"
            color: VelmoraThemesManager.buttonTextColor
            font.family: VelmoraThemesManager.defaultMediumFontFamily
            font.pixelSize: 12
        }
    }
}
