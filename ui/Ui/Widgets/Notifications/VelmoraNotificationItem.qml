import QtQuick
import PlatformInfo 1.0

// One notification of the bar: type 1 text only (title and description), 2 picture only (stretched
// over the item), 3 a square picture beside the text. The title and description come from the web
// service and are shown as plain text. Releasing the pointer on the item opens its link, but only
// an http or https address with a host. With `dissapears` the item fades out in `dissapearTimeMs`
// and then hides.
Item {
    id: item

    property var notifController: null
    property bool dissapears: false
    property int dissapearTimeMs: 5000

    readonly property int type: notifController ? notifController.notificationType : 0
    readonly property bool showsText: type === 1 || type === 3
    readonly property bool showsPicture: type === 2 || type === 3

    function openLink() {
        const link = notifController ? notifController.notificationLink : ""
        if (PlatformInfo.isWebLink(link))
            Qt.openUrlExternally(link.trim())
    }

    NumberAnimation on opacity {
        running: item.dissapears
        from: 1
        to: 0
        duration: item.dissapearTimeMs
        onFinished: item.visible = false
    }

    Rectangle {
        anchors.fill: parent
        radius: 5
        opacity: 0.5
        border.color: "black"
        color: area.pressed ? "#696969" : area.containsMouse ? "#b3b1b1" : "#dbdbdb"
    }

    Image {
        id: picture
        objectName: "picture"
        visible: item.showsPicture
        width: item.type === 2 ? item.width : item.height
        height: item.height
        fillMode: item.type === 2 ? Image.Stretch : Image.PreserveAspectFit
        sourceSize: Qt.size(width, height)
        source: item.showsPicture && item.notifController ? item.notifController.notificationImage : ""
    }

    Column {
        anchors.left: item.type === 3 ? picture.right : parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: item.showsText

        Text {
            objectName: "title"
            width: parent.width
            height: item.height * 0.3
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            elide: Text.ElideRight
            text: item.notifController ? item.notifController.notificationTitle : ""
            font.bold: true
            font.pixelSize: 15
        }
        // Lines a little more than the font's own line height apart, so that they never touch; a
        // long text gets smaller down to 11 pixels, then ends in an ellipsis.
        Text {
            objectName: "description"
            width: parent.width
            height: item.height * 0.6
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            lineHeight: 1.1
            fontSizeMode: Text.Fit
            minimumPixelSize: 11
            text: item.notifController ? item.notifController.notificationDescription : ""
            font.pixelSize: 12
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onReleased: if (containsMouse) item.openLink()
    }
}
