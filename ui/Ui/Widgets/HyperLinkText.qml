import QtQuick
import "../Themes"

// A text link: underlined under the pointer, with the pointing-hand cursor; a click opens `url`
// with the system's URL handler (nothing for an empty URL).
Text {
    id: link

    property string url: ""
    property int pixelSize: 12
    property color normalColor: "black"
    property color hoverColor: "white"
    readonly property bool isHover: area.containsMouse

    color: isHover ? hoverColor : normalColor
    font.pixelSize: pixelSize
    font.family: VelmoraThemesManager.defaultNormalFontFamily
    font.underline: isHover

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: if (link.url !== "") Qt.openUrlExternally(link.url)
    }
}
