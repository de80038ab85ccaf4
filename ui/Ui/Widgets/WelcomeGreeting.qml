import QtQuick
import "../Localization"

// The greeting of the signed-in user in the top-right menu: "Welcome back, " and the account's
// first and last name, at most `maxWidth` wide, shown while the account is valid. At rest a cut
// greeting ends in an ellipsis; while the pointer is on it, it slides to show the whole name.
Item {
    id: greeting

    property var account: null
    property real maxWidth: 150

    width: label.width
    height: 25
    // The greeting's own line, for lining it up with the texts beside it.
    baselineOffset: label.y + label.baselineOffset
    visible: account !== null && account.valid

    VelmoraMarqueeText {
        id: label
        objectName: "welcomeText"
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        maxBoxWidth: greeting.maxWidth
        pixelSize: 15
        duration: 7500
        isHovered: hover.hovered
        text: Strings.welcomeText + (greeting.account ? greeting.account.firstName + " " + greeting.account.lastName : "")
    }
    HoverHandler {
        id: hover
    }
}
