import QtQuick
import VelmoraUI 1.0
import "../Themes"
import "../Localization"
import "Alerts"

// The language window: the heading, a divider, then one row per language with a check mark on the
// current one. A language row hides the window and selects its language; the heading and the
// divider do nothing. It makes its own LocalizationController unless one is given.
AlertFrame {
    id: window

    property var localizationController: null
    // The row of the current language (the language's number + 2); read on every opening.
    property int currentRow: -1
    readonly property var rows: Strings.selectLanguagesList
    readonly property real rowHeight: 24

    visible: false
    panelWidth: list.width + 60
    panelHeight: closeIconSize + 10 + rowHeight * rows.length + 20
    panelRadius: 20
    shadeRadius: 20
    onCloseClicked: mainWindow.hideLanguageSelectionWindow()
    escapeEnabled: true

    Component.onCompleted: {
        if (!localizationController)
            localizationController = ownController.createObject(window)
        refresh()
    }
    onVisibleChanged: if (visible) refresh()

    function refresh() {
        currentRow = localizationController ? localizationController.getLanguageIndex() : -1
    }
    function choose(row) {
        if (row < LocalizationController.English || !localizationController)
            return
        mainWindow.absorbRestOfClick()
        mainWindow.hideLanguageSelectionWindow()
        localizationController.selectLanguage(row)
        refresh()
    }

    Component {
        id: ownController
        LocalizationController {}
    }

    Column {
        id: list
        anchors.top: parent.top
        anchors.topMargin: window.closeIconMargins + window.closeIconSize + 10
        anchors.horizontalCenter: parent.horizontalCenter
        // At least 185; the longest language row fits.
        width: 240

        Repeater {
            model: window.rows
            Item {
                id: row
                required property string modelData
                required property int index
                readonly property bool isHeading: index === 0
                readonly property bool isDivider: index === 1
                readonly property string ownName: index >= 2 ? Strings.textAt(Strings.languageOwnNames, index - 2) : ""
                objectName: "languageRow" + index
                width: list.width
                height: window.rowHeight

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    visible: row.isDivider
                    color: VelmoraThemesManager.companyInfoGreyColor
                }
                // A language row: the language's own name, and beside it its name in the language
                // shown now when that differs.
                Row {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    visible: !row.isDivider
                    Text {
                        id: label
                        objectName: "languageName"
                        text: row.isHeading ? row.modelData : row.ownName
                        color: row.isHeading ? VelmoraThemesManager.titleRedColor
                             : rowArea.containsMouse ? VelmoraThemesManager.subtitleColor : VelmoraThemesManager.buttonTextColor
                        font.family: row.isHeading ? VelmoraThemesManager.defaultMediumFontFamily : VelmoraThemesManager.defaultNormalFontFamily
                        font.pixelSize: 13
                    }
                    Text {
                        objectName: "languageNameHere"
                        visible: !row.isHeading && row.modelData !== row.ownName
                        text: row.modelData
                        color: VelmoraThemesManager.descriptionGreyColor
                        font.family: VelmoraThemesManager.defaultNormalFontFamily
                        font.pixelSize: 12
                    }
                }
                Image {
                    objectName: "checkMark"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    sourceSize: Qt.size(width, height)
                    visible: row.index === window.currentRow
                    source: VelmoraThemesManager.checkMarkNoBorderIcon
                }
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: row.index >= LocalizationController.English ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: window.choose(row.index)
                }
            }
        }
    }
}
