import QtQuick
import "../Themes"
import "../Localization"

// The buttons and wheel page: a stand-in until its page lands; it shows the tab's title only.
Item {
    property real lateralMargin: 35

    Text {
        anchors.left: parent.left
        anchors.leftMargin: parent.lateralMargin
        anchors.top: parent.top
        anchors.topMargin: 50
        text: Strings.textAt(Strings.menuTabsText, 1)
        color: VelmoraThemesManager.titleRedColor
        font.family: VelmoraThemesManager.defaultMediumFontFamily
        font.pixelSize: 28
    }
}
