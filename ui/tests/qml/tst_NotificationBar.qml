import QtQuick
import QtTest
import "qrc:/Ui/Widgets/Notifications"
import "qrc:/Ui/Localization"
import "fakes"

// The notification bar and its items over a list of recording notifications: how many show, the
// three kinds, the empty list, the fade-out, links from the service (only web addresses open) and
// its texts (always plain).
Item {
    id: root
    width: 1200
    height: 700

    // What the bar reaches of the main window.
    property var notificationsController: QtObject {
        property var notifications: []
    }

    Component {
        id: notificationComponent
        FakeNotification {}
    }
    Component {
        id: barComponent
        VelmoraNotificationBar {
            width: 350
            height: 640
        }
    }
    Component {
        id: itemComponent
        VelmoraNotificationItem {
            width: 330
            height: 92
        }
    }

    FontMetrics {
        id: metrics
    }

    TestCase {
        name: "NotificationBar"
        when: windowShown

        // Only a broken view runs into this: a busy machine may take long to lay a view out.
        readonly property int guardMs: 120000

        function notification(properties) {
            return createTemporaryObject(notificationComponent, root, properties)
        }
        // The bar over `count` notifications, once its list has laid its items out.
        function showBar(count) {
            const list = []
            for (let i = 0; i < count; ++i)
                list.push(notification({ id: i, notificationTitle: "Title " + i, notificationDescription: "Text " + i }))
            root.notificationsController.notifications = list
            const bar = createTemporaryObject(barComponent, root)
            const view = findChild(bar, "notificationList")
            tryVerify(() => view.count === count && !isPolishScheduled(view), guardMs, "the list is laid out")
            return bar
        }
        function inView(list, item) {
            return item.y >= list.contentY && item.y + item.height <= list.contentY + list.height + 0.5
        }

        function test_sixShowFiveAndScrollToTheSixth() {
            const bar = showBar(6)
            const list = findChild(bar, "notificationList")
            compare(list.count, 6)
            const items = []
            for (let i = 0; i < 6; ++i)
                items.push(findChild(list, "notification" + i))
            compare(items.filter(item => item !== null && inView(list, item)).length, 5)
            verify(!findChild(bar, "noNotifications").visible)
            verify(bar.bubbleHeight <= bar.maximumHeight)
            list.positionViewAtEnd()
            verify(inView(list, findChild(list, "notification5")))
        }

        function test_emptyListSaysSo() {
            const bar = showBar(0)
            const text = findChild(bar, "noNotifications")
            verify(text.visible)
            compare(text.text, Strings.noNotifications)
        }

        function test_kinds_data() {
            return [
                { tag: "text only", type: 1, text: true, picture: false },
                { tag: "picture only", type: 2, text: false, picture: true },
                { tag: "picture and text", type: 3, text: true, picture: true }
            ]
        }
        function test_kinds(data) {
            const item = createTemporaryObject(itemComponent, root, {
                notifController: notification({ notificationType: data.type, notificationTitle: "New",
                                                notificationDescription: "More" }) })
            compare(findChild(item, "title").visible, data.text)
            compare(findChild(item, "description").visible, data.text)
            compare(findChild(item, "picture").visible, data.picture)
        }

        // A description of several lines: the lines stand apart (each at least the font's own line
        // height), readable, inside the item and below the title.
        function test_descriptionLinesStandApart_data() {
            return [{ tag: "text only", type: 1 }, { tag: "picture and text", type: 3 }]
        }
        function test_descriptionLinesStandApart(data) {
            const item = createTemporaryObject(itemComponent, root, {
                notifController: notification({ notificationType: data.type, notificationTitle: "Firmware 1.11",
                    notificationDescription: "The new firmware gives the rolling bar a smoother glide and the battery a longer life." }) })
            const description = findChild(item, "description")
            const title = findChild(item, "title")
            waitForRendering(item)
            verify(description.lineCount >= 2, description.lineCount + " line(s)")
            verify(description.fontInfo.pixelSize >= 11, description.fontInfo.pixelSize + " px")
            metrics.font.family = description.fontInfo.family
            metrics.font.pixelSize = description.fontInfo.pixelSize
            const pitch = description.contentHeight / description.lineCount
            verify(pitch >= metrics.height, "lines " + pitch + " apart, the font needs " + metrics.height)
            verify(description.contentHeight <= description.height + 0.5, "the text runs past its box")
            const top = description.mapToItem(item, 0, 0).y
            verify(top >= title.mapToItem(item, 0, title.height).y - 0.5)
            verify(top + description.height <= item.height + 0.5)
        }

        // Markup from the service is shown as it is: no styling, no pictures fetched.
        function test_serviceTextsArePlain() {
            const title = "<b>Sale</b><img src=\"http://tracker.example/p.png\">"
            const description = "<a href=\"http://x.example\">here</a> &amp; now"
            const item = createTemporaryObject(itemComponent, root, {
                notifController: notification({ notificationType: 1, notificationTitle: title,
                                                notificationDescription: description }) })
            for (const [name, text] of [["title", title], ["description", description]]) {
                const label = findChild(item, name)
                compare(label.textFormat, Text.PlainText)
                compare(label.text, text)
            }
        }

        function test_onlyWebLinksOpen_data() {
            return [
                { tag: "https", link: "https://www.velmora-labs.example/news/12", opened: ["https://www.velmora-labs.example/news/12"] },
                { tag: "http", link: "http://example.org/a", opened: ["http://example.org/a"] },
                { tag: "local file", link: "file:///x", opened: [] },
                { tag: "script", link: "javascript:x", opened: [] },
                { tag: "mail", link: "mailto:a@b", opened: [] },
                { tag: "no host", link: "https:///x", opened: [] },
                { tag: "none", link: "", opened: [] }
            ]
        }
        function test_onlyWebLinksOpen(data) {
            urlRecorder.clear()
            const item = createTemporaryObject(itemComponent, root, {
                notifController: notification({ notificationType: 1, notificationTitle: "Link", notificationLink: data.link }) })
            waitForRendering(item)
            mouseClick(item)
            compare(urlRecorder.urls, data.opened)
        }

        function test_releasedOutsideOpensNothing() {
            urlRecorder.clear()
            const item = createTemporaryObject(itemComponent, root, {
                notifController: notification({ notificationType: 1, notificationLink: "https://example.org/" }) })
            mousePress(item, 10, 10)
            mouseMove(item, item.width + 50, 10)
            mouseRelease(item, item.width + 50, 10)
            compare(urlRecorder.urls, [])
        }

        function test_fadesOutAndHides() {
            const item = createTemporaryObject(itemComponent, root, {
                dissapearTimeMs: 50, notifController: notification({ notificationType: 1 }) })
            verify(item.visible)
            item.dissapears = true
            tryCompare(item, "visible", false, guardMs)
            compare(item.opacity, 0)
        }
    }
}
