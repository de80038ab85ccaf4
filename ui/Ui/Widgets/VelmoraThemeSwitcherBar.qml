import QtQuick
import "../Themes"
import "../Localization"

// The theme switcher: a white speech bubble under the themes icon listing the flavours, each row
// painted with its flavour's swatch. A click stores the row's flavour through the application
// controller (which flows back to VelmoraThemesManager.currentThemeIndex) and hides the bar.
Item {
    id: switcherBar

    readonly property int pointerWidth: 26
    readonly property int pointerHeight: 16
    readonly property int cornerRadius: 10
    readonly property int rowHeight: 60
    readonly property int rowSpacing: 5
    readonly property int visibleRows: Math.min(3, themesList.count)

    implicitWidth: 200
    implicitHeight: pointerHeight + themesList.height

    Canvas {
        id: bubble
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            const w = width
            const h = height
            const top = switcherBar.pointerHeight
            const r = Math.min(switcherBar.cornerRadius, w / 2, (h - top) / 2)
            const mid = w / 2
            const half = switcherBar.pointerWidth / 2
            ctx.reset()
            ctx.fillStyle = "#ffffff"
            ctx.beginPath()
            ctx.moveTo(r, top)
            ctx.lineTo(mid - half, top)
            ctx.lineTo(mid, 0)
            ctx.lineTo(mid + half, top)
            ctx.lineTo(w - r, top)
            ctx.arcTo(w, top, w, top + r, r)
            ctx.lineTo(w, h - r)
            ctx.arcTo(w, h, w - r, h, r)
            ctx.lineTo(r, h)
            ctx.arcTo(0, h, 0, h - r, r)
            ctx.lineTo(0, top + r)
            ctx.arcTo(0, top, r, top, r)
            ctx.closePath()
            ctx.fill()
        }
    }

    ListView {
        id: themesList
        y: switcherBar.pointerHeight
        width: parent.width
        height: switcherBar.visibleRows * switcherBar.rowHeight + (switcherBar.visibleRows + 1) * switcherBar.rowSpacing
        topMargin: switcherBar.rowSpacing
        bottomMargin: switcherBar.rowSpacing
        leftMargin: switcherBar.rowSpacing
        rightMargin: switcherBar.rowSpacing
        spacing: switcherBar.rowSpacing
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: Strings.availableThemesNames
        currentIndex: VelmoraThemesManager.currentThemeIndex
        onHeightChanged: bubble.requestPaint()

        delegate: Rectangle {
            id: row
            required property int index
            required property string modelData
            readonly property var swatch: VelmoraThemesManager.entryAt(VelmoraThemesManager.availableThemesColors, index, null)

            width: switcherBar.width - 8
            height: switcherBar.rowHeight
            radius: 5
            clip: true
            color: "transparent"

            // The swatch: its stops from the record, its start and end as fractions of the row.
            GradientFill {
                anchors.fill: parent
                radius: row.radius
                start: row.swatch ? Qt.point(row.swatch.start.x * width, row.swatch.start.y * height) : Qt.point(0, 0)
                end: row.swatch ? Qt.point(row.swatch.end.x * width, row.swatch.end.y * height) : Qt.point(width, 0)
                gradient: Gradient {
                    id: swatchGradient
                    stops: row.swatch ? row.swatch.gradients.map(stop => stopComponent.createObject(swatchGradient, {
                        position: stop.pos, color: stop.color
                    })) : []
                }
            }

            Text {
                anchors.centerIn: parent
                color: "#ffffff"
                font.family: VelmoraThemesManager.defaultNormalFontFamily
                font.pixelSize: 14
                text: (row.index === VelmoraThemesManager.currentThemeIndex ? "> " : "") + row.modelData
            }

            Rectangle {
                anchors.fill: parent
                color: "#ffffff"
                opacity: 0.4
                visible: rowArea.containsMouse
            }

            MouseArea {
                id: rowArea
                objectName: "themeRow" + row.index
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    appController.currentUiThemeIndex = row.index
                    switcherBar.visible = false
                }
            }
        }
    }

    Component {
        id: stopComponent
        GradientStop {}
    }
}
