import QtQuick
import QtQuick.Controls.Basic
import "../Themes"

// One row of a VelmoraActionMenu: bold and framed while highlighted, with a chevron when it opens
// a submenu.
MenuItem {
    id: item

    property real menuItemHeight: 20

    implicitWidth: 190
    implicitHeight: menuItemHeight
    padding: 0
    leftPadding: 10

    contentItem: Text {
        text: item.text
        font.family: item.highlighted ? VelmoraThemesManager.defaultMediumFontFamily : VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 12
        color: VelmoraThemesManager.buttonTextColor
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        rightPadding: item.subMenu ? 20 : 0
    }

    arrow: Image {
        x: item.width - width - 5
        y: (item.height - height) / 2
        width: 12
        height: 12
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectFit
        visible: item.subMenu !== null
        source: VelmoraThemesManager.chevronRightArrow
    }

    indicator: Item {}

    background: Rectangle {
        implicitWidth: 190
        implicitHeight: item.menuItemHeight
        radius: 7
        color: item.highlighted ? VelmoraThemesManager.mainBackgroundColor : "transparent"
        border.width: item.highlighted ? 1 : 0
        border.color: VelmoraThemesManager.checkBoxBorderColor
    }
}
