import QtQuick
import "../Themes"
import "../Localization"

// The splash screen: covers the main window for its first `hideDelay` milliseconds, or until a
// double click. The logo mark sits in the middle, the web-site link above the rights notice at the
// bottom.
GradientCover {
    id: splash

    property int hideDelay: 2500

    dragArea.onDoubleClicked: splash.visible = false

    Timer {
        running: splash.visible
        interval: splash.hideDelay
        onTriggered: splash.visible = false
    }

    Image {
        objectName: "splashLogo"
        anchors.centerIn: parent
        height: parent.height * 0.3
        width: height
        fillMode: Image.PreserveAspectFit
        sourceSize.height: height
        source: VelmoraThemesManager.justLogoVWhite
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4

        HyperLinkText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Strings.webSiteLabel
            url: Strings.webSiteUrl
            pixelSize: 14
            normalColor: "white"
            hoverColor: VelmoraThemesManager.velmoraG4Color
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Strings.copyRightLabel
            color: "white"
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            font.pixelSize: 12
        }
    }
}
