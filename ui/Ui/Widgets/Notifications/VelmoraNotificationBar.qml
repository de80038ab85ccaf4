import QtQuick
import "../../Themes"
import "../../Localization"

// The notification list under the bell: a white speech bubble (its pointer centred on the top
// edge, at most 500 high) holding the main window's notifications newest first, five in view and
// the rest reached by scrolling; "No notifications" when there are none. The main window places and sizes
// it and marks the notifications read when it opens.
Item {
    id: bar

    property real maximumHeight: 500
    readonly property real pointerWidth: 26
    readonly property real pointerHeight: 16
    readonly property real cornerRadius: 10
    readonly property real itemHeight: (maximumHeight - pointerHeight) / 5 - 5
    readonly property var notifications: notificationsController ? notificationsController.notifications : []
    readonly property int count: list.count
    // The bubble: as high as its content, within the height the window gives and the maximum.
    readonly property real bubbleHeight: Math.min(height, maximumHeight,
                                                  pointerHeight + 5 + (count > 0 ? list.height : itemHeight))

    Canvas {
        id: bubble
        width: bar.width
        height: bar.bubbleHeight
        onHeightChanged: requestPaint()
        onWidthChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d")
            const r = bar.cornerRadius
            const top = bar.pointerHeight
            const middle = width / 2
            ctx.reset()
            ctx.fillStyle = "white"
            ctx.beginPath()
            ctx.moveTo(r, top)
            ctx.lineTo(middle - bar.pointerWidth / 2, top)
            ctx.lineTo(middle, 0)
            ctx.lineTo(middle + bar.pointerWidth / 2, top)
            ctx.lineTo(width - r, top)
            ctx.arcTo(width, top, width, top + r, r)
            ctx.lineTo(width, height - r)
            ctx.arcTo(width, height, width - r, height, r)
            ctx.lineTo(r, height)
            ctx.arcTo(0, height, 0, height - r, r)
            ctx.lineTo(0, top + r)
            ctx.arcTo(0, top, r, top, r)
            ctx.closePath()
            ctx.fill()
        }
    }

    ListView {
        id: list
        objectName: "notificationList"
        anchors.top: parent.top
        anchors.topMargin: bar.pointerHeight + 2.5
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width * 0.95
        // Five items and the gaps between them fill the largest bubble.
        height: Math.min(5, count) * (bar.itemHeight + spacing) - spacing
        spacing: 5
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: bar.notifications

        delegate: VelmoraNotificationItem {
            required property var modelData
            required property int index
            objectName: "notification" + index
            width: ListView.view.width
            height: bar.itemHeight
            notifController: modelData
        }
    }

    Text {
        objectName: "noNotifications"
        anchors.top: parent.top
        anchors.topMargin: bar.pointerHeight + 2.5
        width: parent.width
        height: bar.itemHeight
        visible: bar.count === 0
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: Strings.noNotifications
        color: VelmoraThemesManager.companyInfoGreyColor
        font.family: VelmoraThemesManager.defaultNormalFontFamily
        font.pixelSize: 15
    }
}
