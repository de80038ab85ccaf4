import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Qt.labs.folderlistmodel
import PlatformInfo 1.0
import "../Themes"
import "../Localization"
import "Alerts"

// The file chooser of the "Browse" buttons, drawn over the whole main window in the look of its
// other windows: a title, the folder shown with a "Parent folder" button, the folder's sub-folders
// and the files its name filter lets through (folders first, by name), the filter, "Open" and
// "Cancel". A click chooses a row; a double click, Return or "Open" opens a folder or accepts a
// file; Backspace goes to the parent folder; Escape, the close icon and "Cancel" reject.
//
// Used like a file dialog: `title`, `currentFolder` (a folder's URL), `nameFilters` (texts such as
// "Firmware file (*.bin)"; the first one applies, every file without one), open(), accept(),
// reject(), and after `accepted` the chosen file's URL in `selectedFile`.
Popup {
    id: dialog

    property string title: ""
    property url currentFolder
    property var nameFilters: []
    property url selectedFile
    // The chosen row, -1 for none.
    property int chosenRow: -1
    readonly property bool chosenIsFolder: chosenRow >= 0 && chosenRow < folderModel.count
                                           && folderModel.get(chosenRow, "fileIsDir") === true
    readonly property string filterText: nameFilters.length > 0 ? String(nameFilters[0]) : ""
    // The folder shown, as a local path; the model tells of a new folder only once it is listed.
    readonly property string folderPath: PlatformInfo.localPathFromUrl(String(currentFolder))
    readonly property bool atTop: folderPath === "/"

    signal accepted()
    signal rejected()

    // The patterns in a filter's last parentheses ("Firmware file (*.bin *.hex)": *.bin and *.hex);
    // every file without any.
    function patternsOf(filter) {
        const found = /\(([^()]*)\)\s*$/.exec(filter)
        const patterns = found ? found[1].split(/\s+/).filter(pattern => pattern !== "") : []
        return patterns.length > 0 ? patterns : ["*"]
    }

    // Accepts the chosen row when it is a file; true then.
    function accept() {
        if (chosenRow < 0 || chosenRow >= folderModel.count || chosenIsFolder)
            return false
        selectedFile = folderModel.get(chosenRow, "fileUrl")
        close()
        accepted()
        return true
    }
    function reject() {
        close()
        rejected()
    }
    // A double click, Return or "Open": into a folder, or the file accepted.
    function activate(row) {
        if (row < 0 || row >= folderModel.count)
            return
        if (folderModel.get(row, "fileIsDir") === true) {
            showFolder(folderModel.get(row, "fileUrl"))
        } else {
            chosenRow = row
            accept()
        }
    }
    function showFolder(folder) {
        chosenRow = -1
        currentFolder = folder
        files.contentY = 0
    }
    function goUp() {
        if (!atTop && String(folderModel.parentFolder) !== "")
            showFolder(folderModel.parentFolder)
    }
    function choose(row) {
        chosenRow = Math.max(-1, Math.min(row, folderModel.count - 1))
        if (chosenRow >= 0)
            files.positionViewAtIndex(chosenRow, ListView.Contain)
    }
    // Closing on a click: the rest of that click (a double click's second press) reaches nothing
    // under the dialog.
    function absorbRestOfClick() {
        if (typeof mainWindow !== "undefined" && mainWindow && mainWindow.absorbRestOfClick)
            mainWindow.absorbRestOfClick()
    }

    // Over the whole window, wherever it is declared.
    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    // The frame draws the shade.
    dim: false
    focus: true
    closePolicy: Popup.NoAutoClose
    background: null

    onAboutToShow: chosenRow = -1
    onOpened: files.forceActiveFocus()

    FolderListModel {
        id: folderModel
        folder: dialog.currentFolder
        nameFilters: dialog.patternsOf(dialog.filterText)
        showDirsFirst: true
        showDotAndDotDot: false
        showHidden: false
        caseSensitive: false
        sortCaseSensitive: false
    }

    contentItem: FocusScope {
        Keys.onEscapePressed: dialog.reject()

        AlertFrame {
            id: frame
            objectName: "fileDialogFrame"
            // The list holds the keyboard focus, not the frame.
            focus: false
            panelWidth: Math.min(620, dialog.width - 80)
            panelHeight: Math.min(480, dialog.height - 60)
            panelRadius: 20
            shadeRadius: 20
            onCloseClicked: dialog.reject()

            Text {
                id: titleText
                objectName: "fileDialogTitle"
                x: 20
                y: 12
                width: parent.width - 20 - 40
                height: 24
                verticalAlignment: Text.AlignVCenter
                text: dialog.title
                elide: Text.ElideRight
                color: VelmoraThemesManager.subtitleColor
                font.family: VelmoraThemesManager.defaultMediumFontFamily
                font.pixelSize: 15
            }

            Row {
                id: folderRow
                x: 20
                y: titleText.y + titleText.height + 10
                width: parent.width - 40
                height: 24
                spacing: 10
                VelmoraActionButton {
                    id: upButton
                    objectName: "fileDialogUpButton"
                    width: 130
                    height: 24
                    text: Strings.parentFolderLabel
                    disabled: dialog.atTop
                    onClicked: {
                        dialog.goUp()
                        files.forceActiveFocus()
                    }
                }
                Text {
                    objectName: "fileDialogFolder"
                    width: parent.width - upButton.width - parent.spacing
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    // The end of a long path is the part that tells folders apart.
                    elide: Text.ElideLeft
                    text: dialog.folderPath
                    textFormat: Text.PlainText
                    color: VelmoraThemesManager.buttonTextColor
                    font.family: VelmoraThemesManager.defaultNormalFontFamily
                    font.pixelSize: 12
                }
            }

            Rectangle {
                id: listFrame
                x: 20
                y: folderRow.y + folderRow.height + 10
                width: parent.width - 40
                height: filterLine.y - 8 - y
                radius: 10
                color: "white"
                border.width: 1
                border.color: VelmoraThemesManager.checkBoxBorderColor

                ListView {
                    id: files
                    objectName: "fileDialogListView"
                    anchors.fill: parent
                    anchors.margins: 5
                    clip: true
                    focus: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: folderModel
                    // The dialog keeps the choice; the view only shows it.
                    keyNavigationEnabled: false
                    currentIndex: -1
                    ScrollBar.vertical: OverflowScrollBar {
                        objectName: "fileDialogScrollBar"
                        flickable: files
                    }

                    Keys.onUpPressed: dialog.choose(dialog.chosenRow < 0 ? 0 : dialog.chosenRow - 1)
                    Keys.onDownPressed: dialog.choose(dialog.chosenRow + 1)
                    Keys.onReturnPressed: dialog.activate(dialog.chosenRow)
                    Keys.onEnterPressed: dialog.activate(dialog.chosenRow)
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Backspace) {
                            dialog.goUp()
                            event.accepted = true
                        }
                    }

                    delegate: Rectangle {
                        id: row
                        required property int index
                        required property string fileName
                        required property url fileUrl
                        required property bool fileIsDir
                        readonly property bool chosen: index === dialog.chosenRow
                        objectName: "fileRow" + index
                        // Clear of the scroll bar while there is one.
                        width: files.width - (files.contentHeight > files.height + 1 ? 12 : 0)
                        height: 26
                        radius: 7
                        color: chosen || rowArea.containsMouse ? VelmoraThemesManager.mainBackgroundColor : "transparent"
                        border.width: chosen ? 1 : 0
                        border.color: VelmoraThemesManager.checkBoxBorderColor

                        // A folder: a tab over a body; a file: a page.
                        Item {
                            id: mark
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 13
                            Rectangle {
                                visible: row.fileIsDir
                                width: 7
                                height: 4
                                radius: 1
                                color: VelmoraThemesManager.selectedTextColor
                            }
                            Rectangle {
                                visible: row.fileIsDir
                                y: 2
                                width: 16
                                height: 11
                                radius: 2
                                color: VelmoraThemesManager.selectedTextColor
                            }
                            Rectangle {
                                visible: !row.fileIsDir
                                x: 3
                                width: 10
                                height: 13
                                radius: 1
                                color: "white"
                                border.width: 1
                                border.color: VelmoraThemesManager.velmoraG3Color
                            }
                        }
                        Text {
                            id: name
                            objectName: "fileName"
                            x: mark.x + mark.width + 8
                            width: parent.width - x - 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.fileName
                            textFormat: Text.PlainText
                            // A long name keeps its start and its ending (the kind of file).
                            elide: Text.ElideMiddle
                            color: VelmoraThemesManager.buttonTextColor
                            font.family: row.fileIsDir ? VelmoraThemesManager.defaultMediumFontFamily
                                                       : VelmoraThemesManager.defaultNormalFontFamily
                            font.pixelSize: 12
                        }
                        MouseArea {
                            id: rowArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: {
                                dialog.chosenRow = row.index
                                files.forceActiveFocus()
                            }
                            onDoubleClicked: {
                                if (!row.fileIsDir)
                                    dialog.absorbRestOfClick()
                                dialog.activate(row.index)
                            }
                        }
                        // A name cut short is shown whole under the pointer.
                        VelmoraToolTip {
                            shown: rowArea.containsMouse && name.truncated
                            text: row.fileName
                        }
                    }
                }

                Text {
                    objectName: "fileDialogEmpty"
                    anchors.centerIn: parent
                    width: parent.width - 40
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    visible: folderModel.status === FolderListModel.Ready && folderModel.count === 0
                    text: Strings.emptyFolderLabel
                    color: VelmoraThemesManager.buttonTextColor
                    font.family: VelmoraThemesManager.defaultNormalFontFamily
                    font.pixelSize: 12
                }
            }

            Text {
                id: filterLine
                objectName: "fileDialogFilter"
                x: 20
                y: buttons.y - 12 - height
                width: parent.width - 40
                visible: dialog.filterText !== ""
                text: Strings.filesShownLabel.arg(dialog.filterText)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: VelmoraThemesManager.descriptionGreyColor
                font.family: VelmoraThemesManager.defaultNormalFontFamily
                font.pixelSize: 12
            }

            Row {
                id: buttons
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height - 20 - height
                height: 30
                spacing: 20
                VelmoraButton {
                    objectName: "fileDialogOpenButton"
                    width: 170
                    height: 30
                    btnTextSize: 14
                    btnText: Strings.openFileLabel
                    disabled: dialog.chosenRow < 0
                    onPressed: {
                        if (!dialog.chosenIsFolder)
                            dialog.absorbRestOfClick()
                        dialog.activate(dialog.chosenRow)
                        if (dialog.visible)
                            files.forceActiveFocus()
                    }
                }
                VelmoraButton {
                    objectName: "fileDialogCancelButton"
                    width: 170
                    height: 30
                    btnTextSize: 14
                    haveShadow: false
                    btnText: Strings.cancelBtnLabel
                    onPressed: {
                        dialog.absorbRestOfClick()
                        dialog.reject()
                    }
                }
            }
        }
    }
}
