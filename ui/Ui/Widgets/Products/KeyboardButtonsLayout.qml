import QtQuick
import QtQuick.Controls.Basic
import VelmoraUI 1.0
import "../../Themes"
import "../../Localization"
import ".."
import "ButtonTexts.js" as Texts

// A keyboard layout: the keyboard picture across the top with an overlay per special key, and the
// list of those keys below it. Keys are numbered by their offset from Keyboard_F1 (the offset
// tables below); a row or an overlay under the pointer marks its key for both.
Item {
    id: layout

    property var deviceController: typeof _deviceController !== "undefined" ? _deviceController : null
    readonly property bool isMenuOpenedOver: typeof mainWindow !== "undefined" && mainWindow !== null
                                             && mainWindow.isMenuOpenedOverImpl
    property string folder: ""
    property string keyboardPicture: ""
    // Per key offset (0 … 17): its left offset x at the native size, and x' in units of the shown
    // width / 358; NaN for a key the model lacks.
    property var keyX: []
    property var keyXPrime: []
    property real topRowOffset: 15
    property real aiKeyTop: 160.4
    property real aiKeyHeight: 26
    property var captions: []
    property var defaultLabels: []
    // The key offset of each list row.
    property var rowKeys: []
    property int markedKey: -1

    readonly property int aiKey: DeviceButtonController.Keyboard_AI - DeviceButtonController.Keyboard_F1
    readonly property real diff: keyboard.width - keyboard.implicitWidth
    readonly property real unitY: keyboard.paintedHeight / 200

    function buttonAt(keyOffset) {
        const button = DeviceButtonController.Keyboard_F1 + keyOffset
        const list = deviceController ? deviceController.listButtons : null
        return list && keyOffset >= 0 && button < list.length ? list[button] : null
    }
    function startEditButton(controller) {
        if (!controller)
            return
        controller.prepareForButtonEdit()
        if (typeof mainWindow !== "undefined" && mainWindow !== null)
            mainWindow.showButtonsActionsWindow(controller)
    }
    function pictureOf(keyOffset, selected) {
        const name = keyOffset === aiKey ? "buton3"
                   : keyOffset === 15 || keyOffset === 16 ? "buton2" : "buton1"
        return folder + name + (selected ? "_mov" : "") + ".png"
    }
    // A row's caption for a key offset (the key list's numbering).
    function captionOf(keyOffset) { return Strings.textAt(captions, rowKeys.indexOf(keyOffset)) }

    Image {
        id: keyboard
        objectName: "keyboardPicture"
        source: layout.folder + layout.keyboardPicture
        width: layout.width
        // As high as the picture is drawn: a layout narrower than the picture draws it smaller,
        // and the key list follows right under it instead of under an empty band.
        height: implicitWidth > 0 ? Math.min(implicitHeight, width * implicitHeight / implicitWidth) : implicitHeight
        fillMode: Image.PreserveAspectFit
    }

    Repeater {
        model: layout.rowKeys

        delegate: KeyboardBtnOverlay {
            id: key

            required property int modelData
            readonly property var controller: layout.buttonAt(modelData)
            readonly property string defaultLabel: Strings.textAt(layout.defaultLabels, modelData)
            objectName: "key_" + (DeviceButtonController.Keyboard_F1 + modelData)
            picture: layout.pictureOf(modelData, false)
            selectedPicture: layout.pictureOf(modelData, true)
            caption: layout.captionOf(modelData)
            height: (modelData === layout.aiKey ? layout.aiKeyHeight : 18) * layout.unitY
            x: layout.diff >= 0 ? layout.keyX[modelData] + layout.diff / 2
                                : layout.keyXPrime[modelData] * keyboard.width / 358
            y: (keyboard.height - keyboard.paintedHeight) / 2
               + (modelData === layout.aiKey ? layout.aiKeyTop : layout.topRowOffset) * layout.unitY
            marked: layout.markedKey === modelData
            inactive: layout.isMenuOpenedOver
            toolTipText: { key.controller ? key.controller.mainActionType : 0; return Texts.keyToolTip(controller, defaultLabel) }
            onEntered: layout.markedKey = modelData
            onExited: if (layout.markedKey === modelData) layout.markedKey = -1
            onClicked: {
                keyList.positionViewAtIndex(layout.rowKeys.indexOf(modelData), ListView.Visible)
                layout.startEditButton(controller)
            }
        }
    }

    ListView {
        id: keyList
        objectName: "keyList"
        anchors.top: keyboard.bottom
        anchors.topMargin: 5
        // Beside the reset button, so down to the layout's bottom.
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        // 70 % of the drawn keyboard, centred, but never left of the reset button nor past the
        // layout's right edge.
        readonly property real leftEdge: Math.max((layout.width - keyboard.paintedWidth * 0.7) / 2,
                                                  resetButton.x + resetButton.width + 10)
        width: Math.max(0, Math.min(keyboard.paintedWidth * 0.7, layout.width - leftEdge))
        x: leftEdge
        clip: true
        spacing: 5
        boundsBehavior: Flickable.StopAtBounds
        interactive: !layout.isMenuOpenedOver
        model: layout.rowKeys
        ScrollBar.vertical: OverflowScrollBar {
            id: keyListScrollBar
            objectName: "keyListScrollBar"
            flickable: keyList
            width: 8
        }

        delegate: KeybindItem {
            required property int modelData
            required property int index
            readonly property var controller: layout.buttonAt(modelData)
            objectName: "row_" + index
            // The rows leave the scroll bar its own room beside them.
            width: keyList.width - (keyListScrollBar.overflows ? keyListScrollBar.width + 2 : 0)
            caption: Strings.textAt(layout.captions, index)
            actionText: { controller ? controller.mainActionType : 0
                          return Texts.keyActionText(controller, Strings.textAt(layout.defaultLabels, modelData)) }
            inactive: layout.isMenuOpenedOver
            onEntered: layout.markedKey = modelData
            onExited: if (layout.markedKey === modelData) layout.markedKey = -1
            onKeyBindPressed: layout.startEditButton(controller)
        }
    }

    VelmoraButton {
        id: resetButton
        objectName: "resetToDefaultButton"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        minWidth: 150
        height: 30
        btnTextSize: 14
        haveShadow: true
        btnText: Strings.resetToDefault
        onPressed: if (typeof mainWindow !== "undefined" && mainWindow !== null)
                       mainWindow.resetToDefaultSelectedConfigurationForSelectedDevice()
    }
}
