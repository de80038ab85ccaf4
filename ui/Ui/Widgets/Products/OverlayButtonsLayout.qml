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
    readonly property real barFreeSideWidth: (width - barImage.width) / 2
    // A tip's text beside a picture keeps this much from it: 7 to the picture (8 to the bar), then
    // the dot (9) and its 8 to the text.
    readonly property real tipRoom: 7 + 9 + 8
    readonly property real barTipRoom: 8 + 9 + 8
    // The widest text of the tips beside the buttons picture, and of the bar's tip, each at its
    // smallest (the pictures give way so that these fit beside them).
    readonly property real sideTipsTextWidth: widestTipText(false)
    readonly property real barTipTextWidth: widestTipText(true)
    function widestTipText(onBar) {
        let widest = 0
        for (let i = 0; i < buttonsLayer.children.length; ++i) {
            const row = buttonsLayer.children[i]
            if (row.onBar !== onBar)
                continue
            for (const tip of row.sideTips ?? []) {
                if (tip.visible && (tip.type === 1 || tip.type === 3))
                    widest = Math.max(widest, tip.smallestTextWidth)
            }
        }
        return widest
    }
    // One size for the names of all tips: the smallest any of them needs to fit its room.
    readonly property int tipNamePixelSize: smallestTipNameSize()
    function smallestTipNameSize() {
        let smallest = 0
        for (let i = 0; i < buttonsLayer.children.length; ++i) {
            for (const tip of buttonsLayer.children[i].sideTips ?? []) {
                if (tip.visible && (smallest === 0 || tip.fittingNamePixelSize < smallest))
                    smallest = tip.fittingNamePixelSize
            }
        }
        return smallest
    }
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
                const centre = along ? tip.y + tip.height / 2 : tip.x + tip.width / 2
                entries.push({ tip: tip, centre: centre, wanted: centre,
                               size: along ? tip.textBoxHeight : tip.textBoxWidth,
                               acrossFrom: textTop, acrossTo: textTop + tip.textBoxHeight })
            }
        }
        // Above the product the scroll wheel's stick comes down between the tips: a text that
        // would lie across it moves to its button's side of it.
        if (side === 0) {
            const stickX = wheelStickX()
            for (const entry of entries) {
                const clearance = entry.size / 2 + tipGap
                if (stickX !== null && Math.abs(entry.centre - stickX) < clearance)
                    entry.wanted = stickX + (entry.centre < stickX ? -clearance : clearance)
            }
        }
        entries.sort((a, b) => a.wanted - b.wanted)
        const low = 0
        const high = along ? (side === 3 ? resetButton.y - tipGap : height) : width
        const place = group => {
            let offset = 0, sum = 0
            for (const entry of group.entries) {
                sum += entry.wanted - entry.size / 2 - offset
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
    // The scroll wheel's stick's x, or null for a layout without it.
    function wheelStickX() {
        for (let i = 0; i < buttonsLayer.children.length; ++i) {
            const row = buttonsLayer.children[i]
            if (row.modelData !== undefined && row.modelData.wheelTip === true)
                return row.centreX
        }
        return null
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
        // At most half the layout, and narrower where its tip would not fit beside it (down to a third).
        width: Math.min(implicitWidth, layout.width / 2,
                        Math.max(layout.width / 3, layout.width - 2 * (layout.barTipTextWidth + layout.barTipRoom)))
        height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
    }

    // The pictures stand above the reset button, with room for a tip above and below them; the
    // touchpad's tips hang above it in two rows.
    readonly property real pictureAreaHeight: height - (resetButton.height + resetButton.anchors.bottomMargin + 10)
    readonly property real roomAbovePicture: (barPicture !== "" ? barImage.y + barImage.height : 0) + (touchpad ? 100 : 60)
    readonly property real roomBelowPicture: 60
    Image {
        id: buttonsImage
        objectName: "buttonsPicture"
        source: layout.folder + layout.buttonsPicture
        readonly property real aspect: implicitHeight > 0 ? implicitWidth / implicitHeight : 1
        // Its share of the layout, but narrower where the tips beside it would not fit (down to a
        // quarter of the layout); the touchpad's tips stand above it.
        readonly property real roomForTips: layout.touchpad ? Infinity
            : Math.max(layout.width / 4, layout.width - 2 * (layout.sideTipsTextWidth + layout.tipRoom))
        readonly property real roomForHeight: layout.pictureAreaHeight - layout.roomAbovePicture - layout.roomBelowPicture
        width: Math.max(0, Math.min(layout.width * layout.buttonsWidthFactor, layout.buttonsHeightLimit * aspect,
                                    roomForHeight * aspect, roomForTips))
        height: width / aspect
        x: (layout.width - width) / 2 + (layout.touchpad ? 0.1 * width : 0)
        y: layout.roomAbovePicture + (roomForHeight - height) / 2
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
                            PointerArea {}
                        }
                    }

                    // Over a button too small for it at a readable size, the hint is left out: the
                    // overlay and the tip show which button the pointer is on.
                    Text {
                        objectName: "clickToEdit"
                        readonly property bool fits: contentWidth <= width + 0.5 && contentHeight <= height + 0.5
                        anchors.fill: parent
                        anchors.margins: 2
                        visible: row.button >= 0 && !row.modelData.noEditText && tip.selected && fits
                        text: Strings.editBtnLabel
                        color: "white"
                        font.italic: true
                        font.pointSize: 10
                        fontSizeMode: Text.Fit
                        minimumPointSize: 9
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
                    layoutNamePixelSize: layout.tipNamePixelSize
                    // Beside a picture the text leaves room for its dot; above and below it, the
                    // dot stands under or over the text. The touchpad's tips stand above it, as
                    // wide as their side of the stick they hang on, less the dot and a bit of stick.
                    maxBoxWidth: Math.max(0, layout.touchpad ? (type === 3 ? anchorX : layout.width - anchorX) - 9 - 8 - 12
                                             : (row.onBar ? layout.barFreeSideWidth - 8 : layout.freeSideWidth - 7)
                                               - (type === 1 || type === 3 ? 9 + 8 : 0))
                    readonly property real anchorY: row.modelData.wheelTip ? layout.stickTop
                                                    : layout.touchpad ? row.hangingStickTop : row.centreY
                    readonly property real anchorX: layout.touchpad || row.modelData.wheelTip ? row.centreX
                                                    : type === 3 ? footprint.x : footprint.x + footprint.width
                    // A tip above or below the product reaches from its button to 60 past the
                    // picture's edge, so that its dot stays off the picture.
                    readonly property real insidePicture: type === 0 ? Math.max(0, footprint.y - buttonsImage.y)
                        : type === 2 ? Math.max(0, buttonsImage.y + buttonsImage.height - footprint.y - footprint.height) : 0
                    // On whole pixels of the layout, so that the stick does not fall between two.
                    height: type === 1 || type === 3 ? 80 : 60 + insidePicture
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
                    layoutNamePixelSize: layout.tipNamePixelSize
                    buttonController: visible ? layout.buttonAt(DeviceButtonController.MouseButton_ScrollWheel) : null
                    maxBoxWidth: Math.max(0, layout.freeSideWidth - 7 - 9 - 8)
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
