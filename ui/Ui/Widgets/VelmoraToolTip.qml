import QtQuick
import QtQuick.Controls.Basic
import "../Themes"

// A tooltip that names what its parent does: dark, with light text, centred under the parent and
// kept inside the window, shown half a second after `shown` turns true (typically the parent's
// hover) and hidden as soon as it turns false. `dismiss()` (on a click of the parent, which may
// open something over it) hides it until `shown` has turned false and true again.
ToolTip {
    id: tip

    property bool shown: false
    property bool dismissed: false

    function dismiss() { dismissed = true }
    onShownChanged: if (!shown) dismissed = false

    visible: shown && !dismissed && text !== ""
    delay: 500
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height + 6 : 0
    margins: 6
    padding: 0
    topPadding: 4
    bottomPadding: 4
    leftPadding: 8
    rightPadding: 8

    contentItem: Text {
        objectName: "toolTipText"
        text: tip.text
        color: "white"
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 12
    }

    background: Rectangle {
        radius: 4
        color: VelmoraThemesManager.subtitleColor
    }
}
