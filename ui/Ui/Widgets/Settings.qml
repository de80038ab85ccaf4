import QtQuick
import "../Themes"
import "../Localization"
import "Alerts"

// The settings window: under its title, the update, sync and notification permissions as toggles
// and the two check intervals as combo boxes, each row writing its application controller property (which stores
// the value and tells the executive). A toggle writes the inverse of the controller's value; a
// combo box writes only when the user chooses an entry.
AlertFrame {
    id: window

    property real containerWidth: 0
    property real containerHeight: 0
    property var appController: null

    readonly property real rowHeight: 52
    // Label, control and state text.
    readonly property real labelWidth: grid.width * 0.5
    readonly property real controlWidth: grid.width * 0.35
    readonly property real stateWidth: grid.width * 0.15

    readonly property var toggleRows: [
        { name: "downloadPermission", label: Strings.allowDownloadWithoutPermissionLabel },
        { name: "installPermission", label: Strings.allowInstallWithoutPermissionLabel },
        { name: "configSyncPermission", label: Strings.configSyncPermissionLabel },
        { name: "checkUpdatesPermission", label: Strings.allowCheckForUpdatesWithoutPermissionLabel }
    ]

    visible: false
    panelWidth: Math.max(500, containerWidth)
    panelHeight: grid.y + grid.height + 20
    panelRadius: 20
    shadeRadius: 20
    onCloseClicked: mainWindow.hideSettingsWindow()
    escapeEnabled: true

    component RowLabel: Text {
        objectName: "settingsLabel"
        width: window.labelWidth
        height: window.rowHeight
        // Wrapped lines keep clear of the control beside them.
        rightPadding: 12
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 11
        elide: Text.ElideRight
        color: VelmoraThemesManager.buttonTextColor
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 15
    }
    component Cell: Item {
        height: window.rowHeight
    }

    // Writes one of the controller's properties (no controller: nothing).
    function write(name, value) {
        if (appController)
            appController[name] = value
    }

    Text {
        id: title
        objectName: "settingsTitle"
        x: 30
        y: 20
        width: parent.width - 60 - 30
        text: Strings.settingsTitle
        elide: Text.ElideRight
        color: VelmoraThemesManager.subtitleColor
        font.family: VelmoraThemesManager.defaultMediumFontFamily
        font.pixelSize: 18
    }

    Column {
        id: grid
        anchors.top: title.bottom
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 60

        Repeater {
            model: window.toggleRows
            Row {
                id: toggleRow
                required property var modelData
                readonly property bool value: window.appController ? window.appController[modelData.name] : false
                objectName: modelData.name + "Row"

                RowLabel { text: toggleRow.modelData.label }
                Cell {
                    width: window.controlWidth
                    VelmoraToggle {
                        id: toggle
                        objectName: toggleRow.modelData.name + "Toggle"
                        anchors.verticalCenter: parent.verticalCenter
                        isToggled: toggleRow.value
                        onPressed: {
                            window.write(toggleRow.modelData.name, !toggleRow.value)
                            // The switch shows the controller's value, not its own click.
                            isToggled = Qt.binding(() => toggleRow.value)
                        }
                    }
                }
                Text {
                    width: window.stateWidth
                    height: window.rowHeight
                    verticalAlignment: Text.AlignVCenter
                    text: toggleRow.value ? "ON" : "OFF"
                    color: VelmoraThemesManager.buttonTextColor
                    font.family: VelmoraThemesManager.defaultMediumFontFamily
                    font.pixelSize: 14
                }
            }
        }

        Row {
            RowLabel { text: Strings.checkForUpdatesIntervalLabel }
            Cell {
                width: window.controlWidth + window.stateWidth
                VelmoraComboBox {
                    objectName: "checkUpdatesIntervalBox"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width * 0.75
                    height: 30
                    scrollBarAlwaysVisible: true
                    maxPopupHeight: 200
                    popupBounds: window.panelItem
                    model: window.appController ? window.appController.checkUpdatesIntervals : []
                    currentIndex: window.appController ? window.appController.checkUpdatesInterval : -1
                    onActivated: index => window.write("checkUpdatesInterval", index)
                }
            }
        }

        Rectangle {
            objectName: "divider"
            width: parent.width
            height: 1
            color: VelmoraThemesManager.companyInfoGreyColor
        }

        Row {
            RowLabel { text: Strings.checkForNotificationsIntervalLabel }
            Cell {
                width: window.controlWidth + window.stateWidth
                VelmoraComboBox {
                    objectName: "checkNotificationsIntervalBox"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width * 0.75
                    height: 30
                    scrollBarAlwaysVisible: true
                    maxPopupHeight: 200
                    popupBounds: window.panelItem
                    model: window.appController ? window.appController.checkNotificationsIntervals : []
                    currentIndex: window.appController ? window.appController.checkForNotificationsIntervalIndex : -1
                    onActivated: index => window.write("checkForNotificationsIntervalIndex", index)
                }
            }
        }
    }
}
