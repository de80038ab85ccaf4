import QtQuick
import VelmoraUI 1.0
import "../Themes"
import "../Localization"

// The connect screen: covers the main window until a device is connected or the user picks one of
// six products to configure. A pick is reported through `productPicked` (the main window selects
// the product and hides this screen); the close icon closes the window.
GradientCover {
    id: screen

    // The products offered, in the grid's order (three a row).
    readonly property var offeredModels: [
        DeviceController.DrevanoVesker,
        DeviceController.DrevanoKelvo,
        DeviceController.DrevanoZippel,
        DeviceController.TobrennaKeyboardFullLayout,
        DeviceController.OstrelTouchpadMouse,
        DeviceController.FerrandoRight
    ]

    signal productPicked(int model)

    Text {
        id: connectText
        objectName: "connectText"
        x: 60
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width * 0.25
        height: 80
        text: Strings.connectADeviceTxt
        color: VelmoraThemesManager.velmoraG4Color
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 8
        verticalAlignment: Text.AlignVCenter
        font.family: VelmoraThemesManager.defaultMediumFontFamily
        font.pixelSize: 36
    }

    // The logo mark, 60 % of the free height over the text, in the middle of that space.
    Image {
        x: connectText.x + (connectText.width - width) / 2
        y: (connectText.y - height) / 2
        height: connectText.y * 0.6
        width: height
        fillMode: Image.PreserveAspectFit
        sourceSize.height: height
        source: VelmoraThemesManager.justLogoVWhite
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 60
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        spacing: 4

        HyperLinkText {
            text: Strings.webSiteLabel
            url: Strings.webSiteUrl
            pixelSize: 14
            normalColor: "white"
            hoverColor: VelmoraThemesManager.velmoraG4Color
        }
        Text {
            text: Strings.copyRightLabel
            color: "white"
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            font.pixelSize: 12
        }
    }

    Image {
        objectName: "connectCloseIcon"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 35
        width: 20
        height: 20
        sourceSize: Qt.size(width, height)
        source: VelmoraThemesManager.closeIcon
        opacity: closeArea.containsMouse ? 0.6 : 1

        MouseArea {
            id: closeArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: screen.Window.window.close()
        }
    }

    Grid {
        id: tiles
        readonly property real tileSize: Math.max(0, (width - 2 * spacing) / 3)

        anchors.left: connectText.right
        anchors.leftMargin: 100
        anchors.right: parent.right
        anchors.rightMargin: 105
        anchors.verticalCenter: parent.verticalCenter
        columns: 3
        spacing: 30

        Repeater {
            model: screen.offeredModels

            Rectangle {
                id: tile
                required property int modelData
                required property int index

                objectName: "tile" + index
                width: tiles.tileSize
                height: tiles.tileSize
                radius: 10
                color: tileArea.containsMouse ? VelmoraThemesManager.connectADeviceRectBackgroudSelected
                                              : VelmoraThemesManager.connectADeviceRectBackgroud

                Image {
                    anchors.fill: parent
                    anchors.margins: 10
                    fillMode: Image.PreserveAspectFit
                    sourceSize.width: width
                    source: VelmoraThemesManager.productImageFor(tile.modelData)
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: parent.height / 2
                    radius: parent.radius
                    visible: tileArea.containsMouse
                    color: VelmoraThemesManager.subtitleColorConnectAScreen

                    Text {
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 15
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width - 20
                        height: parent.height - 25
                        text: Strings.createAConfTxt
                        textFormat: Text.StyledText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignBottom
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 6
                        color: VelmoraThemesManager.velmoraG4Color
                        font.family: VelmoraThemesManager.defaultMediumFontFamily
                        font.pixelSize: 18
                    }
                }

                MouseArea {
                    id: tileArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: screen.productPicked(tile.modelData)
                }
            }
        }
    }
}
