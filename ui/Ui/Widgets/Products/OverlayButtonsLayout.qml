import QtQuick
import VelmoraUI 1.0
import "../../Themes"
import "../../Localization"
import ".."

// A mouse or touchpad layout from its table: the base pictures, and per button an overlay picture
// placed from a corner of its base picture, the button's pointer area over it and its tip. An
// overlay keeps its picture's own size and is scaled with the base picture as a transform, so a
// masked area's coordinates stay the mask's pixels.
//
// `buttons` rows: { button (DeviceButtonUI, −1: the sensitivity button: no action, no tip),
// overlay (file in `folder`), corner ("topLeft", "topRight", "bottomLeft", "bar": the bar
// picture's top-right), x, y (offsets in units of the base height / 150; on the touchpad of its
// width / 410 and height / 264), side (the tip's side), wheelTip (the scroll wheel's tip sits on
// the other side of this button's stick), inner (touchpad: the tip stands above the outer ones),
// noEditText }.
Item {
    id: layout

    property var deviceController: typeof _deviceController !== "undefined" ? _deviceController : null
    readonly property bool isMenuOpenedOver: typeof mainWindow !== "undefined" && mainWindow !== null
                                             && mainWindow.isMenuOpenedOverImpl
    property string folder: ""
    property string buttonsPicture: ""
    property string barPicture: ""
    property real buttonsWidthFactor: 0.4
    property real buttonsHeightLimit: Infinity
    property bool masked: false
    property bool touchpad: false
    property var buttons: []

    readonly property real buttonsScale: buttonsImage.implicitHeight > 0 ? buttonsImage.height / buttonsImage.implicitHeight : 0
    readonly property real barScale: barImage.implicitHeight > 0 ? barImage.height / barImage.implicitHeight : 0
    readonly property real freeSideWidth: (width - buttonsImage.width) / 2
    // The scroll wheel's stick: from half-way between the bar and the buttons picture.
    readonly property real stickTop: barPicture !== "" ? (barImage.y + barImage.height + buttonsImage.y) / 2
                                                       : buttonsImage.y / 2

    // The controller of `button`, or null when the device's list is too short.
    function buttonAt(button) {
        const list = deviceController ? deviceController.listButtons : null
        return list && button >= 0 && button < list.length ? list[button] : null
    }
    function startEditButton(controller) {
        if (!controller)
            return
        controller.prepareForButtonEdit()
        if (typeof mainWindow !== "undefined" && mainWindow !== null)
            mainWindow.showButtonsActionsWindow(controller)
    }

    // --- Tips that would overlap ---------------------------------------------------------------
    // The texts of the tips on one side of the product (sides 1 and 3) all stand against that
    // edge of the layout, so two of them overlap whenever their buttons are close in height; two
    // tips above (or below) the product overlap when their buttons are close sideways. Such tips
    // are moved apart along their side: tips that would touch form a group, laid out one after the
    // other and centred on their buttons, kept within the layout (and, on the left, clear of the
    // reset button). Each moved tip bends its stick back to its button; beside the product the
    // bends of a side stand beyond its widest text.
    readonly property real tipGap: 6
    function scheduleTipSpread() { Qt.callLater(spreadTips) }
    function spreadTips() {
        for (const side of [0, 1, 2, 3])
            spreadSide(side)
    }
    function spreadSide(side) {
        const along = side === 1 || side === 3 // the tips move up and down, else sideways
        const entries = []
        for (let i = 0; i < buttonsLayer.children.length; ++i) {
            const sideTips = buttonsLayer.children[i].sideTips
            for (const tip of sideTips ?? []) {
                if (!tip.visible || tip.type !== side)
                    continue
                // The text's place without a shift: its middle along the side, its size, and its
                // span across (above and below the product only tips of one row can meet).
                const textTop = side === 0 ? tip.y : side === 2 ? tip.y + tip.height - tip.textBoxHeight : 0
                entries.push({ tip: tip,
                               centre: along ? tip.y + tip.height / 2 : tip.x + tip.width / 2,
                               size: along ? tip.textBoxHeight : tip.textBoxWidth,
                               acrossFrom: textTop, acrossTo: textTop + tip.textBoxHeight })
            }
        }
        entries.sort((a, b) => a.centre - b.centre)
        const low = 0
        const high = along ? (side === 3 ? resetButton.y - tipGap : height) : width
        const place = group => {
            let offset = 0, sum = 0
            for (const entry of group.entries) {
                sum += entry.centre - entry.size / 2 - offset
                offset += entry.size + tipGap
            }
            group.size = offset - tipGap
            group.start = Math.max(low, Math.min(sum / group.entries.length, high - group.size))
            group.acrossFrom = Math.min(...group.entries.map(entry => entry.acrossFrom))
            group.acrossTo = Math.max(...group.entries.map(entry => entry.acrossTo))
            return group
        }
        const groups = entries.map(entry => place({ entries: [entry] }))
        for (let merged = true; merged;) {
            merged = false
            for (let i = 0; i + 1 < groups.length; ++i) {
                const a = groups[i], b = groups[i + 1]
                if (a.start + a.size + tipGap > b.start && a.acrossFrom < b.acrossTo && b.acrossFrom < a.acrossTo) {
                    groups.splice(i, 2, place({ entries: a.entries.concat(b.entries) }))
                    merged = true
                    break
                }
            }
        }
        const widest = Math.max(0, ...entries.map(entry => entry.tip.textBoxWidth))
        for (const group of groups) {
            let start = group.start
            for (const entry of group.entries) {
                const tip = entry.tip
                tip.textShift = start + entry.size / 2 - entry.centre
                start += entry.size + tipGap
                if (!along)
                    continue
                // The bend: past the widest text of the side and its dot, inside the tip.
                const bendFromEdge = widest + 8 + 9 + 6
                tip.elbowX = side === 3 ? Math.max(0, Math.min(bendFromEdge, tip.width - 3))
                                        : Math.max(3, Math.min(width - bendFromEdge - tip.x, tip.width))
            }
        }
    }
    onWidthChanged: scheduleTipSpread()
    onHeightChanged: scheduleTipSpread()

    Image {
        id: barImage
        objectName: "barPicture"
        visible: layout.barPicture !== ""
        source: layout.barPicture !== "" ? layout.folder + layout.barPicture : ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: Math.min(implicitWidth, layout.width / 2)
        height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
    }

    // The pictures stand above the reset button, with room for a tip above and below them.
    readonly property real pictureAreaHeight: height - (resetButton.height + resetButton.anchors.bottomMargin + 10)
    Image {
        id: buttonsImage
        objectName: "buttonsPicture"
        source: layout.folder + layout.buttonsPicture
        readonly property real aspect: implicitHeight > 0 ? implicitWidth / implicitHeight : 1
        width: Math.max(0, Math.min(layout.width * layout.buttonsWidthFactor, layout.buttonsHeightLimit * aspect,
                                    (layout.pictureAreaHeight - 2 * 60) * aspect))
        height: width / aspect
        x: (layout.width - width) / 2 + (layout.touchpad ? 0.1 * width : 0)
        y: (layout.pictureAreaHeight - height) / 2
    }

    // The buttons lie over the pictures: a hovered button's overlay and its "Click to edit" show on
    // top of the product. Among themselves the smaller button lies on top (each row's z).
    Item {
        id: buttonsLayer
        objectName: "buttonsLayer"
        anchors.fill: parent
        z: 1

        Repeater {
            model: layout.buttons

            delegate: Item {
                id: row

                required property var modelData
                readonly property int button: modelData.button
                readonly property bool onBar: modelData.corner === "bar"
                readonly property real scaleFactor: onBar ? layout.barScale : layout.buttonsScale
                readonly property real unitX: onBar ? barImage.height / 150
                                                    : layout.touchpad ? buttonsImage.width / 410 : buttonsImage.height / 150
                readonly property real unitY: onBar ? barImage.height / 150
                                                    : layout.touchpad ? buttonsImage.height / 264 : buttonsImage.height / 150
                readonly property var controller: layout.buttonAt(button)
                readonly property bool selected: button >= 0 ? tip.selected : (area.item !== null && area.item.containsMouse)
                readonly property real centreX: footprint.x + footprint.width / 2
                readonly property real centreY: footprint.y + footprint.height / 2
                readonly property var sideTips: [tip, wheelTip]

                objectName: "button_" + button
                anchors.fill: parent
                // Where pictures overlap, the smaller button lies on top.
                z: -footprint.width * footprint.height

                Item {
                    id: footprint
                    objectName: "footprint"
                    readonly property Item base: row.onBar ? barImage : buttonsImage
                    width: overlayImage.implicitWidth * row.scaleFactor
                    height: overlayImage.implicitHeight * row.scaleFactor
                    x: row.modelData.corner === "topRight" || row.onBar
                       ? base.x + base.width - row.modelData.x * row.unitX - width
                       : base.x + row.modelData.x * row.unitX
                    y: row.modelData.corner === "bottomLeft"
                       ? base.y + base.height - row.modelData.y * row.unitY - height
                       : base.y + row.modelData.y * row.unitY

                    Item {
                        width: overlayImage.implicitWidth
                        height: overlayImage.implicitHeight
                        transform: Scale { xScale: row.scaleFactor; yScale: row.scaleFactor }

                        Image {
                            id: overlayImage
                            objectName: "overlay"
                            source: layout.folder + row.modelData.overlay
                            opacity: row.selected && !layout.isMenuOpenedOver ? 1 : 0
                        }
                        Loader {
                            id: area
                            objectName: "area"
                            anchors.fill: parent
                            visible: !layout.isMenuOpenedOver
                            sourceComponent: layout.masked ? maskedArea : plainArea
                        }
                        Connections {
                            target: area.item
                            function onClicked() {
                                if (row.button >= 0)
                                    layout.startEditButton(row.controller)
                            }
                        }
                        Component {
                            id: maskedArea
                            MaskedMouseArea {
                                maskSource: layout.folder + row.modelData.overlay
                                alphaThreshold: 0.4
                            }
                        }
                        Component {
                            id: plainArea
                            MouseArea { hoverEnabled: true }
                        }
                    }

                    Text {
                        objectName: "clickToEdit"
                        anchors.fill: parent
                        anchors.margins: 2
                        visible: row.button >= 0 && !row.modelData.noEditText && tip.selected
                        text: Strings.editBtnLabel
                        color: "white"
                        font.italic: true
                        font.pointSize: 10
                        fontSizeMode: Text.Fit
                        minimumPointSize: 4
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }

                // The touchpad's tips stand on vertical sticks, the inner ones above the outer ones.
                readonly property real hangingStickTop: Math.round(footprint.y - tip.textBoxHeight - (modelData.inner ? 42 : 8))
                TipLine {
                    objectName: "hangingStick"
                    visible: layout.touchpad
                    anchors.fill: parent
                    color: tip.lineColor
                    points: [Qt.point(row.centreX, row.hangingStickTop), Qt.point(row.centreX, footprint.y - 1)]
                }

                PointTipInformation {
                    id: tip
                    objectName: "tip"
                    visible: row.button >= 0
                    type: row.modelData.side
                    buttonController: row.controller
                    externalMouseArea: area.item
                    inactive: layout.isMenuOpenedOver
                    maxBoxWidth: Math.max(0, layout.freeSideWidth - (row.onBar ? 8 : 7))
                    readonly property real anchorY: row.modelData.wheelTip ? layout.stickTop
                                                    : layout.touchpad ? row.hangingStickTop : row.centreY
                    readonly property real anchorX: layout.touchpad || row.modelData.wheelTip ? row.centreX
                                                    : type === 3 ? footprint.x : footprint.x + footprint.width
                    // On whole pixels of the layout, so that the stick does not fall between two.
                    height: type === 1 || type === 3 ? 80 : 60
                    width: Math.round(type === 3 ? anchorX : type === 1 ? layout.width - anchorX : 160)
                    x: Math.round(type === 3 ? 0 : type === 1 ? anchorX : row.centreX - width / 2)
                    y: Math.round(type === 0 ? footprint.y - height : type === 2 ? footprint.y + footprint.height
                                                                               : anchorY - height / 2)
                    onClick: layout.startEditButton(row.controller)
                    onYChanged: layout.scheduleTipSpread()
                    onWidthChanged: layout.scheduleTipSpread()
                    onTextBoxWidthChanged: layout.scheduleTipSpread()
                    onTextBoxHeightChanged: layout.scheduleTipSpread()
                    onVisibleChanged: layout.scheduleTipSpread()
                }

                // The scroll wheel's tip: on the other side of the middle button's stick, reacting by itself.
                TipLine {
                    objectName: "wheelStick"
                    visible: row.modelData.wheelTip === true
                    anchors.fill: parent
                    points: [Qt.point(row.centreX, layout.stickTop), Qt.point(row.centreX, Math.max(layout.stickTop, row.centreY))]
                    color: tip.selected || wheelTip.selected ? VelmoraThemesManager.buttonTooltipSecundaryHoverTextColor
                                                             : VelmoraThemesManager.buttonTooltipSecundaryTextColor
                }
                PointTipInformation {
                    id: wheelTip
                    objectName: "wheelTip"
                    visible: row.modelData.wheelTip === true
                    type: 3
                    forceWithoutExternalMouseArea: visible
                    inactive: layout.isMenuOpenedOver
                    buttonController: visible ? layout.buttonAt(DeviceButtonController.MouseButton_ScrollWheel) : null
                    maxBoxWidth: Math.max(0, layout.freeSideWidth - 7)
                    height: 80
                    width: Math.round(row.centreX)
                    x: 0
                    y: Math.round(layout.stickTop - height / 2)
                    onClick: layout.startEditButton(buttonController)
                    onYChanged: layout.scheduleTipSpread()
                    onWidthChanged: layout.scheduleTipSpread()
                    onTextBoxWidthChanged: layout.scheduleTipSpread()
                    onTextBoxHeightChanged: layout.scheduleTipSpread()
                    onVisibleChanged: layout.scheduleTipSpread()
                }
            }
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
