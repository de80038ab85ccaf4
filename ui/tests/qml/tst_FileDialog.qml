import QtQuick
import QtTest
import PlatformInfo 1.0
import Qt.labs.folderlistmodel
import "qrc:/Ui/Widgets"
import "qrc:/Ui/Themes"
import "../window/WindowChecks.js" as Checks

// The file dialog of the "Browse" buttons under real pointer and key events, over a small folder
// (tests/data/file_dialog: a sub-folder, files that a firmware filter takes and one it leaves out,
// and a name longer than a row): what it lists, choosing, cancelling, folders, long names.
Item {
    id: root
    width: 1097
    height: 640

    readonly property url folder: Qt.resolvedUrl("../data/file_dialog")
    readonly property string longName: "a-firmware-file-whose-name-is-far-longer-than-the-dialog-can-show-on-one-line-of-its-list-2.5.bin"

    Component {
        id: dialogComponent
        VelmoraFileDialog {
            title: "Please choose firmware file"
            nameFilters: ["Firmware file (*.bin)"]
        }
    }

    SignalSpy {
        id: acceptedSpy
        signalName: "accepted"
    }
    SignalSpy {
        id: rejectedSpy
        signalName: "rejected"
    }

    TestCase {
        name: "FileDialog"
        when: windowShown

        function part(dialog, name) {
            const found = findChild(dialog.contentItem, name)
            verify(found !== null, "no " + name)
            return found
        }
        // The dialog open on `folder` (the fixture folder unless given), its rows listed.
        function openDialog(properties, folder) {
            const dialog = createTemporaryObject(dialogComponent, root, properties || {})
            dialog.currentFolder = folder || root.folder
            acceptedSpy.target = dialog
            rejectedSpy.target = dialog
            acceptedSpy.clear()
            rejectedSpy.clear()
            dialog.open()
            tryCompare(dialog, "opened", true)
            const list = part(dialog, "fileDialogListView")
            tryVerify(() => list.model.status === FolderListModel.Ready && list.count === list.model.count)
            waitForRendering(list)
            // The line above the list names the folder listed.
            compare(part(dialog, "fileDialogFolder").text, PlatformInfo.localPathFromUrl(String(folder || root.folder)))
            return dialog
        }
        function names(dialog) {
            const list = part(dialog, "fileDialogListView")
            const shown = []
            for (let i = 0; i < list.count; ++i)
                shown.push(list.model.get(i, "fileName"))
            return shown
        }
        // The row showing `name`, scrolled into view.
        function row(dialog, name) {
            const list = part(dialog, "fileDialogListView")
            const index = names(dialog).indexOf(name)
            verify(index >= 0, "no row " + name + " in " + JSON.stringify(names(dialog)))
            list.positionViewAtIndex(index, ListView.Contain)
            waitForRendering(list)
            const item = list.itemAtIndex(index)
            verify(item !== null)
            return item
        }
        function click(item) { mouseClick(item, item.width / 2, item.height / 2) }
        // Waits until the dialog shows the folder whose local path ends with `path`, listing `names`.
        function waitForFolder(dialog, path, shownNames) {
            const list = part(dialog, "fileDialogListView")
            const shown = part(dialog, "fileDialogFolder")
            tryVerify(() => shown.text.endsWith(path) && JSON.stringify(names(dialog)) === JSON.stringify(shownNames),
                      3000, "folder " + path + ", not " + shown.text + " with " + JSON.stringify(names(dialog)))
            waitForRendering(list)
        }

        // Folders first, then the files the filter takes, by name whatever the letter case.
        function test_listsFoldersThenTheFilesOfItsFilter_data() {
            return [
                { tag: "firmware", filters: ["Firmware file (*.bin)"],
                  names: ["tools", root.longName, "Firmware 2.5.bin", "UPPER.BIN"] },
                { tag: "every file", filters: ["Executable file (*)"],
                  names: ["tools", root.longName, "Firmware 2.5.bin", "notes.txt", "UPPER.BIN"] },
                { tag: "no filter", filters: [],
                  names: ["tools", root.longName, "Firmware 2.5.bin", "notes.txt", "UPPER.BIN"] },
                { tag: "two patterns", filters: ["Firmware or notes (*.txt *.BIN)"],
                  names: ["tools", root.longName, "Firmware 2.5.bin", "notes.txt", "UPPER.BIN"] },
                { tag: "nothing matches", filters: ["Hex file (*.hex)"], folder: "tools", names: [] }
            ]
        }
        function test_listsFoldersThenTheFilesOfItsFilter(data) {
            const dialog = openDialog({ nameFilters: data.filters },
                                      data.folder ? root.folder + "/" + data.folder : undefined)
            compare(names(dialog), data.names)
            compare(part(dialog, "fileDialogEmpty").visible, data.names.length === 0)
            compare(part(dialog, "fileDialogFilter").visible, data.filters.length > 0)
            compare(part(dialog, "fileDialogOpenButton").disabled, true)
        }

        // A file is taken by "Open", a double click or Return; "Cancel", the close icon and Escape
        // take none (also while the "Parent folder" button has the keys).
        function test_choosingAndCancelling_data() {
            const open = dialog => click(part(dialog, "fileDialogOpenButton"))
            return [
                { tag: "Open", choose: true, act: open, taken: true },
                { tag: "double click", act: dialog => mouseDoubleClickSequence(row(dialog, "Firmware 2.5.bin")), taken: true },
                { tag: "Return", choose: true, act: () => keyClick(Qt.Key_Return), taken: true },
                { tag: "arrow keys and Return", act: () => {
                    for (let i = 0; i < 3; ++i)
                        keyClick(Qt.Key_Down)
                    keyClick(Qt.Key_Return)
                }, taken: true },
                { tag: "Cancel", choose: true, act: dialog => click(part(dialog, "fileDialogCancelButton")), taken: false },
                { tag: "close icon", choose: true, act: dialog => click(part(dialog, "closeIcon")), taken: false },
                { tag: "Escape", choose: true, act: () => keyClick(Qt.Key_Escape), taken: false },
                { tag: "Escape in the parent folder", act: dialog => {
                    click(part(dialog, "fileDialogUpButton"))
                    keyClick(Qt.Key_Escape)
                }, taken: false }
            ]
        }
        function test_choosingAndCancelling(data) {
            const dialog = openDialog()
            if (data.choose) {
                click(row(dialog, "Firmware 2.5.bin"))
                compare(part(dialog, "fileDialogOpenButton").disabled, false)
            }
            data.act(dialog)
            tryCompare(dialog, "visible", false)
            compare(acceptedSpy.count, data.taken ? 1 : 0)
            compare(rejectedSpy.count, data.taken ? 0 : 1)
            if (data.taken)
                compare(PlatformInfo.localPathFromUrl(String(dialog.selectedFile)),
                        PlatformInfo.localPathFromUrl(String(root.folder)) + "/Firmware 2.5.bin")
        }

        // A folder opens with a double click, Return or "Open" (nothing is taken); "Parent folder"
        // and Backspace go back up.
        function test_foldersOpenAndParentFolderGoesBack_data() {
            const up = dialog => click(part(dialog, "fileDialogUpButton"))
            return [
                { tag: "double click, Parent folder", enter: dialog => mouseDoubleClickSequence(row(dialog, "tools")), up: up },
                { tag: "Open, Backspace", enter: dialog => {
                    click(row(dialog, "tools"))
                    click(part(dialog, "fileDialogOpenButton"))
                }, up: () => keyClick(Qt.Key_Backspace) },
                { tag: "Return, Parent folder", enter: dialog => {
                    click(row(dialog, "tools"))
                    keyClick(Qt.Key_Return)
                }, up: up }
            ]
        }
        function test_foldersOpenAndParentFolderGoesBack(data) {
            const dialog = openDialog()
            data.enter(dialog)
            waitForFolder(dialog, "/file_dialog/tools", ["flash.bin"])
            verify(dialog.visible)
            compare(acceptedSpy.count, 0)
            // Nothing is chosen in the folder just opened.
            compare(part(dialog, "fileDialogOpenButton").disabled, true)
            data.up(dialog)
            waitForFolder(dialog, "/file_dialog", ["tools", root.longName, "Firmware 2.5.bin", "UPPER.BIN"])
            // The file system's top has no parent.
            compare(part(dialog, "fileDialogUpButton").disabled, false)
            dialog.currentFolder = "file:///"
            tryCompare(part(dialog, "fileDialogFolder"), "text", "/")
            compare(part(dialog, "fileDialogUpButton").disabled, true)
        }

        // A name longer than its row is cut in the middle, inside the row, and shown whole under the
        // pointer; every text of the dialog is 11 pixels or more, inside the window.
        function test_longNamesAreElidedAndShownWhole() {
            const dialog = openDialog()
            const longRow = row(dialog, root.longName)
            const name = findChild(longRow, "fileName")
            verify(name.truncated)
            compare(Checks.outside(name, longRow), "")
            const panel = part(dialog, "panel")
            compare(Checks.outside(panel, root), "")
            compare(Checks.smallTexts(dialog.contentItem, 11), [])
            for (const shortName of ["tools", "Firmware 2.5.bin", "UPPER.BIN"])
                verify(!findChild(row(dialog, shortName), "fileName").truncated, shortName)
            mouseMove(longRow, longRow.width / 2, longRow.height / 2)
            const tip = findChild(longRow, "toolTipText")
            tryVerify(() => tip !== null && tip.visible && tip.text === root.longName, 3000, "no tooltip")
        }
    }
}
