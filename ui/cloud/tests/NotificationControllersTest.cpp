// The notification bar's controllers on the program's notification manager: the list newest
// first and its unread count, stores that change, empty or stay the same, a changed notification
// keeping its controller, "mark all read", a rebound controller following its new model, the
// cached image's URL, and a burst of reports from a worker while the views read the list.

#include "ui/cloud/NotifController.h"
#include "ui/cloud/NotificationsController.h"

#include "common/system/DataFolders.h"

#include "AppControllerTestSupport.h"
#include "UiCloudTestSupport.h"
#include "UiTestRegistry.h"

#include <QUrl>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

using namespace uitest;

namespace {

std::shared_ptr<NotificationModel> notification(int id, std::int64_t time, const std::string& title = "News",
                                                int type = NotificationTypeText, const std::string& image = "")
{
    auto model = std::make_shared<NotificationModel>();
    model->setId(id);
    model->setType(type);
    model->setPlatformToApplyNotification(1);
    model->setTitle(title);
    model->setDescription("Read more");
    model->setImageFileName(image);
    model->setUrlLink("https://example.org/" + std::to_string(id));
    model->setUpdateTime(time);
    return model;
}

// Notifications by id from {id, update time} pairs.
NotificationMap store(std::initializer_list<std::pair<int, std::int64_t>> entries)
{
    NotificationMap out;
    for (const auto& [id, time] : entries)
        out[id] = notification(id, time);
    return out;
}

// The ids of the list as QML reads it.
QList<int> ids(NotificationsController& c)
{
    QQmlListProperty<NotifController> list = c.notifications();
    QList<int> out;
    for (qsizetype i = 0; i < list.count(&list); ++i)
        out << list.at(&list, i)->id();
    return out;
}

// Runs `work` on a thread of its own, as the manager's worker and request threads report.
template <typename Work>
void onWorker(Work&& work)
{
    std::thread worker(std::forward<Work>(work));
    worker.join();
}

const QString kSevenSignals = "notificationDescriptionChanged notificationIDChanged notificationImageChanged "
                              "notificationLinkChanged notificationReadChange notificationTitleChanged "
                              "notificationTypeChanged";

} // namespace

class NotificationControllersTest : public QObject {
    Q_OBJECT

private slots:
    void theStoreBecomesTheListNewestFirst();
    void aChangedNotificationKeepsItsController();
    void markingAllReadLeavesNoneUnread();
    void aReboundControllerFollowsItsNewModel();
    void notificationImage_data();
    void notificationImage();
    void aBurstOfReportsWhileTheViewsReadStaysOnTheInterfaceThread();
};

void NotificationControllersTest::theStoreBecomesTheListNewestFirst()
{
    CloudFixture f;
    NotificationsController c(&f.app);
    QCOMPARE(c.qt_metacast("NotificationInterface"), static_cast<void*>(static_cast<NotificationInterface*>(&c)));
    QSignalSpy listUpdates(&c, &NotificationsController::notificationsListUpdate);
    runPostedEvents(); // the manager's store at construction is empty
    QCOMPARE(listUpdates.count(), 0);

    onWorker([&] { QVERIFY(f.cloud.notifications.applyNotifications(store({{5, 100}, {3, 300}, {9, 200}}), true)); });
    QVERIFY(ids(c).isEmpty()); // the list changes on this thread's event loop only
    runPostedEvents();
    QCOMPARE(ids(c), (QList<int> {3, 9, 5}));
    QCOMPARE(c.unReadNotifications(), 3);
    QCOMPARE(listUpdates.count(), 1);
    QQmlListProperty<NotifController> list = c.notifications();
    QCOMPARE(list.at(&list, 3), nullptr);
    QCOMPARE(list.at(&list, -1), nullptr);

    // A report that changes nothing emits nothing.
    c.notificationsUpdate(f.cloud.notifications.getNotifications(), true);
    runPostedEvents();
    QCOMPARE(listUpdates.count(), 1);

    // An emptied store empties the list, with one signal; an empty one again emits nothing.
    onWorker([&] { QVERIFY(f.cloud.notifications.applyNotifications({}, true)); });
    runPostedEvents();
    QVERIFY(ids(c).isEmpty());
    QCOMPARE(listUpdates.count(), 2);
    c.notificationsUpdate({}, false);
    runPostedEvents();
    QCOMPARE(listUpdates.count(), 2);
}

void NotificationControllersTest::aChangedNotificationKeepsItsController()
{
    CloudFixture f;
    f.cloud.notifications.applyNotifications(store({{5, 100}, {3, 300}}), true);
    NotificationsController c(&f.app);
    runPostedEvents();
    NotifController* five = c.controllers().back().get();
    QCOMPARE(five->id(), 5);
    SignalLog log(five);
    QSignalSpy listUpdates(&c, &NotificationsController::notificationsListUpdate);

    NotificationMap fetched = store({{5, 100}, {3, 300}});
    fetched[5]->setTitle("News, corrected");
    onWorker([&] { QVERIFY(f.cloud.notifications.applyNotifications(fetched, true)); });
    runPostedEvents();

    QCOMPARE(c.controllers().back().get(), five);
    QCOMPARE(five->notificationTitle(), QStringLiteral("News, corrected"));
    QCOMPARE(log.emitted(), kSevenSignals);
    QCOMPARE(listUpdates.count(), 1);
}

void NotificationControllersTest::markingAllReadLeavesNoneUnread()
{
    CloudFixture f;
    f.cloud.cache.initialise();
    f.cloud.notifications.applyNotifications(store({{5, 100}, {3, 300}, {9, 200}}), true);
    NotificationsController c(&f.app);
    runPostedEvents();
    QCOMPARE(c.unReadNotifications(), 3);
    SignalLog log(c.controllers().front().get());
    QSignalSpy listUpdates(&c, &NotificationsController::notificationsListUpdate);

    c.markAllNotificationsAsRead();
    QCOMPARE(c.unReadNotifications(), 0);
    QCOMPARE(listUpdates.count(), 1);
    // Each item's bindings on `read` refresh.
    runPostedEvents();
    QVERIFY(log.count("notificationReadChange") >= 1);
    QCOMPARE(log.count("notificationLinkChanged"), log.count("notificationReadChange"));
    QVERIFY(c.controllers().front()->read());
}

void NotificationControllersTest::aReboundControllerFollowsItsNewModel()
{
    CloudFixture f;
    NotificationsController c(&f.app);
    const NotificationMap first = store({{5, 100}});
    c.notificationsUpdate(first, false);
    runPostedEvents();
    NotifController* five = c.controllers().front().get();
    QCOMPARE(five->model(), first.at(5));

    // The store holds a new object for the same notification: the controller stays and follows it.
    const NotificationMap second = store({{5, 100}});
    c.notificationsUpdate(second, false);
    runPostedEvents();
    QCOMPARE(c.controllers().front().get(), five);
    QCOMPARE(five->model(), second.at(5));
    SignalLog log(five);

    first.at(5)->setRead(true);
    runPostedEvents();
    QCOMPARE(log.emitted(), QString());
    second.at(5)->setRead(true);
    runPostedEvents();
    QCOMPARE(log.emitted(), kSevenSignals);
    QVERIFY(five->read());

    // A controller bound by setModel alone follows nothing.
    NotifController temporary;
    const auto model = notification(7, 100);
    QVERIFY(temporary.setModel(model));
    QVERIFY(!temporary.setModel(model));
    SignalLog quiet(&temporary);
    model->setRead(true);
    runPostedEvents();
    QCOMPARE(quiet.emitted(), QString());
}

void NotificationControllersTest::notificationImage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileAt"); // where the test puts a file, relative to the image folder; "" none
    QTest::addColumn<bool>("shown");

    QTest::newRow("type 2 with its file") << 2 << "a.png" << "a.png" << true;
    QTest::newRow("type 3 with its file") << 3 << "a.png" << "a.png" << true;
    QTest::newRow("type 1 with a file") << 1 << "a.png" << "a.png" << false;
    QTest::newRow("type 2 without its file") << 2 << "b.png" << "" << false;
    QTest::newRow("no name") << 2 << "" << "" << false;
    QTest::newRow("out of the folder") << 2 << "../x" << "../x" << false;
    QTest::newRow("into a sub-folder") << 3 << "sub/x.png" << "sub/x.png" << false;
    QTest::newRow("a Windows path") << 3 << "..\\x" << "..\\x" << false;
}

void NotificationControllersTest::notificationImage()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, fileAt);
    QFETCH(bool, shown);

    Services services;
    ApplicationManager app(services.managerServices()); // sets up the cache folders
    const fs::path folder = cacheNotifDir();
    if (!fileAt.isEmpty()) {
        fs::create_directories((folder / fileAt.toStdString()).parent_path());
        std::ofstream(folder / fileAt.toStdString()) << "image";
    }
    NotifController c;
    QCOMPARE(c.notificationImage(), QString());
    c.setModel(notification(4, 100, "Look", type, name.toStdString()));

    const QString url = QUrl::fromLocalFile(QString::fromStdString((folder / "a.png").string())).toString();
    QCOMPARE(c.notificationImage(), shown ? url : QString());
    if (shown)
        QVERIFY(url.startsWith(QLatin1String("file:///")));
}

void NotificationControllersTest::aBurstOfReportsWhileTheViewsReadStaysOnTheInterfaceThread()
{
    CloudFixture f;
    auto c = std::make_unique<NotificationsController>(&f.app);
    QCOMPARE(c->qt_metacast("NotificationInterface"),
             static_cast<void*>(static_cast<NotificationInterface*>(c.get())));
    std::atomic<bool> done {false};
    std::atomic<bool> viewsRead {false};
    std::thread worker([&] {
        for (int round = 0; round < 300; ++round) {
            NotificationMap fetched;
            for (int id = 1 + round % 3; id < 8; id += 1 + round % 2)
                fetched[id] = notification(id, 100 + (id * round) % 50, "Round " + std::to_string(round));
            f.cloud.notifications.applyNotifications(std::move(fetched), true);
            for (const auto& [id, model] : f.cloud.notifications.getNotifications())
                if ((id + round) % 4 == 0)
                    model->setRead(!model->isRead());
            // The rest of the burst comes while the views read (on a busy machine this thread
            // could otherwise be done before the interface thread looks once).
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (round == 0 && !viewsRead && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
        done = true;
    });

    const QThread* gui = QThread::currentThread();
    int reads = 0;
    while (!done) {
        QCoreApplication::processEvents();
        if (c) {
            QQmlListProperty<NotifController> list = c->notifications();
            for (qsizetype i = 0; i < list.count(&list); ++i) {
                NotifController* item = list.at(&list, i);
                QCOMPARE(item->thread(), gui);
                reads += item->notificationTitle().size() + int(item->read()) + item->notificationImage().size();
            }
            reads += c->unReadNotifications();
            viewsRead = viewsRead || reads > 0;
            // Half-way the bar goes while reports keep coming.
            if (f.cloud.notifications.getNotifications().size() > 0 && reads > 2000)
                c.reset();
        }
    }
    worker.join();
    runPostedEvents();
    deleteScheduledObjects();
    QVERIFY(reads > 0);
}

VELMORA_REGISTER_QT_TEST(NotificationControllersTest)
#include "NotificationControllersTest.moc"
