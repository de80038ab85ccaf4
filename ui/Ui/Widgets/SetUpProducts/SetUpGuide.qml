import QtQuick
import QtQuick.Controls.Basic
import "../../Themes"
import "../../Localization"
import ".."

// A model's set-up guide: the title, the link to the maker's support page, a description and a
// row of tiles, in a column that scrolls vertically. Each guide file gives its own description and
// tiles; a tile is { caption, picture, cardText, url }:
//   picture set    a picture tile: the caption on top, the picture under it; a click on the
//                  picture opens `url`;
//   picture empty  a "quick start" card with `cardText` (under the caption, when there is one);
//                  a click on the card opens `url`.
Flickable {
    id: guide

    property string description: ""
    property var tiles: []
    // Keyboards and the touchpad give a caption a third of the tile; the mice two description lines.
    property bool captionThirdOfTile: false
    property real lateralMargin: 35

    readonly property real tileWidth: 250
    readonly property real rowHeight: 200
    readonly property real twoLines: 2 * descriptionMetrics.height
    readonly property real captionHeight: captionThirdOfTile ? rowHeight / 3 : twoLines

    anchors.fill: parent
    contentWidth: width
    contentHeight: column.height
    clip: true
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: OverflowScrollBar {
        flickable: guide
        width: 7.5
    }

    FontMetrics {
        id: descriptionMetrics
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 16
    }

    // The title stands where every other page has its title: the lateral margin in, 30 down.
    Column {
        id: column
        x: guide.lateralMargin
        width: guide.width - 2 * guide.lateralMargin

        Item { width: 1; height: 30 }
        Text {
            objectName: "setUpTitle"
            text: Strings.setUpTitle
            color: VelmoraThemesManager.titleRedColor
            font.family: VelmoraThemesManager.defaultMediumFontFamily
            font.pixelSize: 20
            font.bold: true
        }
        Item { width: 1; height: 30 }
        Text {
            width: column.width
            text: Strings.visitOurSiteLabel
            color: VelmoraThemesManager.descriptionGreyColor
            wrapMode: Text.WordWrap
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            font.pixelSize: 16
        }
        HyperLinkText {
            objectName: "supportLink"
            text: Strings.webSiteLabelSupport
            url: Strings.webSiteUrlSupport
            pixelSize: 20
            // A narrow window makes the address smaller rather than cutting it.
            width: Math.min(implicitWidth, column.width)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            elide: Text.ElideRight
            normalColor: VelmoraThemesManager.velmoraLinkColor
            hoverColor: VelmoraThemesManager.subtitleColor
        }
        Item { width: 1; height: 30 }
        Text {
            objectName: "description"
            width: column.width
            visible: guide.description !== ""
            text: guide.description
            color: VelmoraThemesManager.descriptionGreyColor
            wrapMode: Text.WordWrap
            font.family: VelmoraThemesManager.defaultNormalFontFamily
            font.pixelSize: 16
        }
        Item { width: 1; height: 18 }
        Row {
            spacing: 30
            height: guide.rowHeight

            Repeater {
                model: guide.tiles

                Item {
                    id: tile
                    required property var modelData
                    required property int index
                    readonly property bool isCard: (modelData.picture ?? "") === ""
                    readonly property bool hasCaption: (modelData.caption ?? "") !== ""

                    objectName: "tile" + index
                    width: guide.tileWidth
                    height: guide.rowHeight

                    Text {
                        id: caption
                        anchors.top: parent.top
                        width: parent.width
                        height: guide.captionHeight
                        visible: tile.hasCaption
                        text: tile.modelData.caption ?? ""
                        color: VelmoraThemesManager.titleRedColor
                        wrapMode: Text.WordWrap
                        fontSizeMode: Text.Fit
                        minimumPointSize: 5
                        verticalAlignment: Text.AlignVCenter
                        font.family: VelmoraThemesManager.defaultMediumFontFamily
                        font.pointSize: 12
                    }

                    Image {
                        objectName: "picture"
                        anchors.top: caption.bottom
                        anchors.bottom: parent.bottom
                        width: parent.width
                        visible: !tile.isCard
                        source: tile.modelData.picture ?? ""
                        fillMode: Image.PreserveAspectFit
                        sourceSize.width: width

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: Qt.openUrlExternally(tile.modelData.url)
                        }
                    }

                    Rectangle {
                        objectName: "card"
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: guide.rowHeight - guide.twoLines
                        visible: tile.isCard
                        radius: 5
                        color: "#2a3844"

                        Rectangle {
                            id: cardBar
                            x: parent.width * 0.1
                            anchors.verticalCenter: parent.verticalCenter
                            width: 4
                            height: parent.height * 0.7
                            radius: 2
                            color: "#9fa3a7"
                        }
                        Text {
                            anchors.left: cardBar.right
                            anchors.leftMargin: 12
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: tile.modelData.cardText ?? ""
                            color: "#9fa3a7"
                            wrapMode: Text.WordWrap
                            font.family: VelmoraThemesManager.defaultMediumFontFamily
                            font.pixelSize: 16
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: Qt.openUrlExternally(tile.modelData.url)
                        }
                    }
                }
            }
        }
        Item { width: 1; height: 30 }
    }
}
