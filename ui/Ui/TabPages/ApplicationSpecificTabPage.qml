import QtQuick
import QtQuick.Controls.Basic
import QuickFlux 1.0
import VelmoraUI 1.0
import "../Actions"
import "../Themes"
import "../Localization"
import "../Widgets"

// Tab 2: the product layout for one program's configuration, chosen from the list of programs;
// "New" adds one, "Delete" removes the chosen one. While no program is chosen a shade covers the
// layout and takes every click.
Item {
    id: page

    property real lateralMargin: 35
    readonly property var contexts: appController ? appController.appContextList : []
    readonly property var contextIcons: appController ? appController.appContextListIcons : []
    // The page shown in the main window's page view (or on its own).
    readonly property bool shown: SwipeView.view === null || SwipeView.isCurrentItem
    onShownChanged: if (!shown && programBox.activeFocus) programBox.focus = false

    Component.onCompleted: if (appController) appController.forceUpdatePrefs()

    function selectRow(index) {
        if (!appController)
            return
        appController.selectedAppContext = index <= 0 ? "" : programBox.model[index]
    }
    function followSelectedContext() {
        const context = appController ? appController.selectedAppContext : ""
        const index = context === "" ? 0 : programBox.model.indexOf(context)
        programBox.currentIndex = Math.max(0, index)
    }
    function deleteSelected() {
        const context = appController ? appController.selectedAppContext : ""
        if (context === "" || typeof mainWindow === "undefined" || mainWindow === null)
            return
        const question = Strings.deleteConfQ.arg(mainWindow.escapeRichText(context))
        mainWindow.showYesNoAlert(question, function() {
            appController.deleteConfiguration(context)
            AppDispatcher.dispatch(UiActionsTypes.showAlertBox, { alertBoxDetails: {
                alertType: UiActionsTypes.alertBoxTypeNormal,
                alertTitle: Strings.applicationConfigurationDeletedText,
                alertButtons: [{ txt: Strings.confirmationButtonText, predefinedAction: "close" }]
            } })
        }, function() {})
    }

    Connections {
        target: appController
        function onSelectedAppContextUpdated() { page.followSelectedContext() }
        function onPrefsUpdated() { page.followSelectedContext() }
    }

    Text {
        id: title
        x: page.lateralMargin
        y: 30
        text: Strings.applicationSpecificTitle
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
        text: appController && appController.selectedProductIsMouseDevice ? Strings.applicationSpecificDescription
                                                                          : Strings.applicationSpecificDescriptionKeyboard
        color: VelmoraThemesManager.velmoraG1Color
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }

    Row {
        id: controls
        x: page.lateralMargin
        anchors.top: description.bottom
        anchors.topMargin: 15
        spacing: 15

        VelmoraComboBox {
            id: programBox
            objectName: "programBox"
            // 70 % of the width, less where the two buttons beside it would pass the page's edge.
            width: Math.min((page.width - 2 * page.lateralMargin) * 0.7,
                            page.width - 2 * page.lateralMargin - newButton.width - deleteButton.width
                            - 2 * controls.spacing)
            height: 30
            maxPopupHeight: page.height / 2
            // A stop of the Tab key only while its page is the one shown; a page left behind takes
            // the box's focus with it, so that no key changes the program out of sight.
            focusPolicy: page.shown ? Qt.StrongFocus : Qt.NoFocus
            model: [Strings.selectProgram].concat(page.contexts)
            onActivated: index => page.selectRow(index)
            onModelChanged: page.followSelectedContext()

            contentItem: Row {
                leftPadding: 10
                spacing: 6
                // A program without an icon takes no room for one.
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    height: programBox.height * 0.75
                    width: height
                    visible: status === Image.Ready
                    source: programBox.currentIndex > 0 ? Strings.textAt(page.contextIcons, programBox.currentIndex - 1) : ""
                    fillMode: Image.PreserveAspectFit
                }
                Text {
                    objectName: "programBoxText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: programBox.width - 60
                    text: programBox.displayText
                    font: programBox.font
                    color: VelmoraThemesManager.buttonTextColor
                    elide: Text.ElideRight
                }
            }
            delegate: ItemDelegate {
                id: programRow
                required property int index
                width: programBox.width - 2
                height: programBox.rowHeight
                highlighted: programBox.highlightedIndex === index
                padding: 0
                leftPadding: 10
                contentItem: Row {
                    spacing: 6
                    Image {
                        id: rowIcon
                        anchors.verticalCenter: parent.verticalCenter
                        height: programRow.height * 0.75
                        width: height
                        visible: status === Image.Ready
                        source: programRow.index > 0 ? Strings.textAt(page.contextIcons, programRow.index - 1) : ""
                        fillMode: Image.PreserveAspectFit
                    }
                    Text {
                        objectName: "programRowText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: programRow.width - programRow.leftPadding - 10 - (rowIcon.visible ? rowIcon.width + 6 : 0)
                        text: programBox.textAt(programRow.index)
                        font: programBox.font
                        color: VelmoraThemesManager.buttonTextColor
                        elide: Text.ElideRight
                    }
                }
                background: Rectangle {
                    radius: 7
                    visible: programRow.highlighted
                    color: VelmoraThemesManager.mainBackgroundColor
                    border.width: 1
                    border.color: VelmoraThemesManager.checkBoxBorderColor
                }
            }
        }
        VelmoraButton {
            id: newButton
            objectName: "newConfigurationButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 100
            height: 25
            btnTextSize: 13
            btnText: Strings.newBtnLabel
            onPressed: if (typeof mainWindow !== "undefined" && mainWindow !== null)
                           mainWindow.showAddNewAppConfigurationContextWindow()
        }
        VelmoraButton {
            id: deleteButton
            objectName: "deleteConfigurationButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 100
            height: 25
            haveShadow: true
            btnTextSize: 13
            btnText: Strings.deleteBtnLabel
            // Only a chosen program can be deleted.
            disabled: programBox.currentIndex <= 0
            onPressed: page.deleteSelected()
        }
    }

    // The layout's panel, in line with the controls above; the layout keeps a margin inside it at
    // its top and sides, so that the tips there do not end on the panel's edge (shown by the shade
    // below). Below its reset button the layout keeps room of its own.
    Item {
        id: layoutPanel
        x: page.lateralMargin
        anchors.top: controls.bottom
        anchors.topMargin: 20
        width: page.width - 2 * page.lateralMargin
        height: Math.max(0, page.height - 123 - title.height - description.height)
    }
    ProductLayoutLoader {
        id: layoutLoader
        objectName: "applicationLayoutLoader"
        anchors.fill: layoutPanel
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 10
    }

    // No program chosen: the layout's panel is shaded and takes no click.
    Rectangle {
        objectName: "noProgramShade"
        anchors.fill: layoutPanel
        visible: programBox.currentIndex <= 0
        color: VelmoraThemesManager.velmoraG4Color
        opacity: 0.5
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }
}
