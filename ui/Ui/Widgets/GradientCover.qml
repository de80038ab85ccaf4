import QtQuick
import "../Themes"

// The full-window cover of the splash and connect screens: the window's rounded shape in the
// products bar's colour under the theme's diagonal gradient (top-left to bottom-right); dragging
// its free area moves the window. Its children lie on top.
Item {
    id: cover

    property real radius: 20
    // The drag area, for a cover that also reacts to clicks on its free area.
    readonly property alias dragArea: dragArea

    anchors.fill: parent

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: cover.radius
        color: VelmoraThemesManager.productsBarBackgroundColor
    }
    GradientFill {
        anchors.fill: parent
        radius: cover.radius
        visible: VelmoraThemesManager.connectAScreenBackGradient !== null
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: VelmoraThemesManager.connectAScreenBackGradient
    }
    WindowMouseControl {
        id: dragArea
    }
}
