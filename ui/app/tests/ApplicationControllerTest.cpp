// The application controller's device side: the device controllers made from the catalogue, the
// selection (command line, newly connected devices, the views), the connected-devices update from
// the IPC reader thread, the QML list with its clear, the start-up hook, and the objects it hands
// to QML.

#include "ui/app/ApplicationController.h"

#include "AppControllerTestSupport.h"
#include "UiTestRegistry.h"

#include <QJSEngine>
#include <QPointer>
#include <QThread>
#include <QtTest>
#include <thread>

using namespace uitest;

namespace {

// Counts through the list property's own count callback, which takes the property itself as QML
// would pass it; the result is narrowed to int to compare against plain ints.
int listCount(ApplicationController& c)
{
    auto list = c.listDeviceControllers();
    return static_cast<int>(list.count(&list));
}

// The models of the device controllers, in list order.
QList<int> listedModels(ApplicationController& c)
{
    // The list is fetched afresh on each call, so the models follow the controller's current
    // order, with connected devices moved to the front when the reader's update has arrived.
    auto list = c.listDeviceControllers();
    QList<int> models;
    for (qsizetype i = 0; i < list.count(&list); ++i)
        models << list.at(&list, i)->modelType();
    return models;
}

// Returns the first controller of that model in list order, or nullptr when none is listed;
// callers dereference it only for models the catalogue holds.
DeviceController* controllerOfModel(ApplicationController& c, int model)
{
    auto list = c.listDeviceControllers();
    for (qsizetype i = 0; i < list.count(&list); ++i)
        if (list.at(&list, i)->modelType() == model)
            return list.at(&list, i);
    return nullptr;
}

} // namespace

// Each slot is a Qt test; a slot ending in _data supplies the rows that its same-named test
// fetches with QFETCH, and the class is registered with the shared test runner below.
class ApplicationControllerTest : public QObject {
    Q_OBJECT

private slots:
    void rightAfterConstruction();
    void deviceControllersFromTheCatalogue();
    void commandLineModel_data();
    void commandLineModel();
    void newlyConnectedDevice_data();
    void newlyConnectedDevice();
    void selectByModel_data();
    void selectByModel();
    void settingTheSelection();
    void mouseDevice_data();
    void mouseDevice();
    void aReceiverIsNeverSelected_data();
    void aReceiverIsNeverSelected();
    void connectedDevicesFromTheReaderThread();
    void aCatalogueRebuildKeepsTheSelection();
    void clearingTheListLeavesNoSelection();
    void startUpHook_data();
    void startUpHook();
    void objectsHandedToQmlStayTheProgramsOwn();
    void syncStatesReachTheViewsInOrder();
};

void ApplicationControllerTest::rightAfterConstruction()
{
    // Before startDevices the controller has built no device controllers, so the selection reads
    // as empty: index -1, type and model 0.
    AppControllerFixture f;
    ApplicationController& c = f.c();
    QCOMPARE(listCount(c), 0);
    QCOMPARE(c.selectedDeviceController(), nullptr);
    QCOMPARE(c.selectedProductIndex(), -1);
    QCOMPARE(c.selectedProductType(), 0);
    QCOMPARE(c.selectedProductModel(), 0);
    QVERIFY(!c.selectedProductIsMouseDevice());
    // No tab before the start-up hook: a value the views ignore.
    QCOMPARE(c.selectedTab(), -1);
    QVERIFY(c.appContextList().isEmpty());
    QVERIFY(c.listMacroNames().isEmpty());
    // The sub-controllers for alerts, sign-in, notifications and sync exist from construction on,
    // so QML may bind to them before any device is listed.
    QVERIFY(c.alertsController() != nullptr);
    QVERIFY(c.authController() != nullptr && !c.authController()->authenticated());
    QCOMPARE(c.authController()->authAccount(), nullptr);
    QVERIFY(c.notificationsController() != nullptr);
    QVERIFY(c.configSyncController() != nullptr);
    // The store's subscriber interface is part of the object's type.
    QCOMPARE(c.qt_metacast("PreferencesUpdateSubscriber"), static_cast<PreferencesUpdateSubscriber*>(&c));
    // Construction alone records nothing in the fixture's event log.
    QVERIFY(f.services.eventLog.events.empty());
}

void ApplicationControllerTest::deviceControllersFromTheCatalogue()
{
    AppControllerFixture f;
    SignalLog log(&f.c());
    f.startDevices();
    // One per catalogue entry, in the product bar's order; the first catalogue entry selected.
    QCOMPARE(listedModels(f.c()), (QList<int> {3, 7, 8, 9, 5, 10, 2, 6, 4, 12, 16, 17, 18, 14, 15}));
    QCOMPARE(f.c().selectedProductModel(), 3);
    QCOMPARE(f.c().selectedProductType(), 2);
    QCOMPARE(f.c().selectedProductIndex(), 0);
    // The selection is announced last, after both list updates and the macros, so a view reacting
    // to selectedProductUpdated already has the full list.
    QCOMPARE(log.emitted(), QStringLiteral("connectedDevicesUpdated listDeviceControllersUpdated "
                                           "listDeviceControllersUpdated macrosUpdated selectedProductUpdated"));
    auto list = f.c().listDeviceControllers();
    // Fifteen entries make 15 one past the end; the at callback answers nullptr for it as for -1
    // rather than reading out of range.
    QCOMPARE(list.at(&list, 15), nullptr);
    QCOMPARE(list.at(&list, -1), nullptr);
    // The list is read-only to QML: only count, at and clear are given.
    QVERIFY(list.append == nullptr && list.replace == nullptr && list.removeLast == nullptr);
}

void ApplicationControllerTest::commandLineModel_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("selected");

    QTest::newRow("none: the first") << QStringList {} << 3;
    QTest::newRow("a model") << QStringList {"-devModel", "17"} << 17;
    // Model 1 has no entry of its own and is shown through its family's entry, model 2.
    QTest::newRow("left Ferrando: the family's entry") << QStringList {"-devModel", "1"} << 2;
    QTest::newRow("left Velmora mouse: the family's entry") << QStringList {"-devModel", "11"} << 12;
    // Model 13 has no entry and no family, so the selection falls back to the first entry, model
    // 3.
    QTest::newRow("a model without an entry: the first") << QStringList {"-devModel", "13"} << 3;
}

void ApplicationControllerTest::commandLineModel()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, selected);

    AppControllerFixture f;
    Arguments args(arguments);
    f.app.commandLineManager()->parse(args.argc(), args.argv());
    // The arguments are parsed before startDevices, which makes the first selection when it builds
    // the controllers.
    f.startDevices();
    QCOMPARE(f.c().selectedProductModel(), selected);
}

void ApplicationControllerTest::newlyConnectedDevice_data()
{
    QTest::addColumn<int>("uptime");
    QTest::addColumn<uint>("model");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("emitted");

    // The selection starts on the first catalogue entry, model 3.
    QTest::newRow("5 s after start: ignored") << 5 << 17u << 3 << "";
    // Five seconds of uptime is still inside the quiet start and six is past it; uptime counts
    // whole seconds, so the boundary lies between these two rows.
    QTest::newRow("6 s after start") << 6 << 17u << 17 << "scrollToSelectedDeviceModel selectedProductUpdated";
    QTest::newRow("left Velmora mouse") << 60 << 11u << 12 << "scrollToSelectedDeviceModel selectedProductUpdated";
    QTest::newRow("left Ferrando") << 60 << 1u << 2 << "scrollToSelectedDeviceModel selectedProductUpdated";
    // An announcement of the model already selected still scrolls the product bar to it but raises
    // no selection change.
    QTest::newRow("already selected: only the scroll") << 60 << 3u << 3 << "scrollToSelectedDeviceModel";
    QTest::newRow("a model without an entry") << 60 << 13u << 3 << "scrollToSelectedDeviceModel";
    // Models outside the catalogue, 0, 19 and the largest unsigned value among them, leave the
    // selection on 3 and still ask for the scroll.
    QTest::newRow("model 0") << 60 << 0u << 3 << "scrollToSelectedDeviceModel";
    QTest::newRow("model 19") << 60 << 19u << 3 << "scrollToSelectedDeviceModel";
    QTest::newRow("a huge number") << 60 << 0xFFFFFFFFu << 3 << "scrollToSelectedDeviceModel";
}

void ApplicationControllerTest::newlyConnectedDevice()
{
    QFETCH(int, uptime);
    QFETCH(uint, model);
    QFETCH(int, selected);
    QFETCH(QString, emitted);

    AppControllerFixture f;
    f.startDevices();
    f.c().setSelectedAppContext("Office");
    // The fake clock moves the uptime the controller compares with the quiet period.
    f.services.clock.advance(std::chrono::seconds(uptime));
    // The log is attached after set-up, so only the reaction to the announcement is recorded.
    SignalLog log(&f.c());
    emit f.devices().newConnectedDevice(model);
    QCOMPARE(log.emitted(), QString()); // queued
    // Delivers the queued slot that handles the announcement on this thread.
    runPostedEvents();
    QCOMPARE(log.emitted(), emitted);
    QCOMPARE(f.c().selectedProductModel(), selected);
}

void ApplicationControllerTest::selectByModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("emitted");

    QTest::newRow("a model") << 18 << 18 << "selectedProductUpdated";
    QTest::newRow("left Velmora mouse") << 11 << 12 << "selectedProductUpdated";
    QTest::newRow("the selected one") << 3 << 3 << "";
    // Unlike an announcement, asking for an unknown, zero or negative model by model changes
    // nothing and emits nothing, not even a scroll.
    QTest::newRow("model 0") << 0 << 3 << "";
    QTest::newRow("model 19") << 19 << 3 << "";
    QTest::newRow("negative") << -2 << 3 << "";
}

void ApplicationControllerTest::selectByModel()
{
    QFETCH(int, model);
    QFETCH(int, selected);
    QFETCH(QString, emitted);

    AppControllerFixture f;
    f.startDevices();
    SignalLog log(&f.c());
    f.c().setSelectedProductByType(model);
    QCOMPARE(log.emitted(), emitted);
    QCOMPARE(f.c().selectedProductModel(), selected);
}

void ApplicationControllerTest::settingTheSelection()
{
    AppControllerFixture f;
    f.startDevices();
    ApplicationController& c = f.c();
    QSignalSpy changed(&c, &ApplicationController::selectedProductUpdated);

    // Writing the controller already selected through the property system succeeds without a
    // change signal.
    QVERIFY(c.setProperty("selectedDeviceController", QVariant::fromValue(c.selectedDeviceController())));
    QCOMPARE(changed.count(), 0);

    DeviceController* keyboard = controllerOfModel(c, 17);
    QVERIFY(c.setProperty("selectedDeviceController", QVariant::fromValue(keyboard)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(c.selectedDeviceController(), keyboard);
    // Model 17 is the twelfth catalogue entry (3, 7, 8, 9, 5, 10, 2, 6, 4, 12, 16, 17), hence
    // index 11.
    QCOMPARE(c.selectedProductIndex(), 11);

    // A null controller clears the selection: index -1, model 0, and one more change signal.
    c.setSelectedDeviceController(nullptr);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(c.selectedProductIndex(), -1);
    QCOMPARE(c.selectedProductModel(), 0);
}

void ApplicationControllerTest::mouseDevice_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("mouse");

    QTest::newRow("Drevano") << 3 << true;
    QTest::newRow("Velmora mouse") << 12 << true;
    // The touchpad, model 18, counts as a mouse device alongside the Drevano and the Velmora
    // mouse; the keyboard does not.
    QTest::newRow("touchpad") << 18 << true;
    QTest::newRow("keyboard") << 17 << false;
}

void ApplicationControllerTest::mouseDevice()
{
    QFETCH(int, model);
    QFETCH(bool, mouse);

    AppControllerFixture f;
    f.startDevices();
    f.c().setSelectedProductByType(model);
    // Confirms the selection took before its mouse flag is read.
    QCOMPARE(f.c().selectedProductModel(), model);
    QCOMPARE(f.c().selectedProductIsMouseDevice(), mouse);
}

// A receiver is listed in the product bar but has no page: no way of selecting leads to it (a
// receiver's model announced, asked for or given on the command line, its controller set by the
// views); the selection stays where it was, or falls on the first entry that has a page.
void ApplicationControllerTest::aReceiverIsNeverSelected_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("emitted");

    // Only an announcement emits anything, and then just the scroll; the other ways are silent
    // because no selection change happens.
    QTest::newRow("announced after the quiet start") << "announced" << 14 << "scrollToSelectedDeviceModel";
    QTest::newRow("USB-C receiver announced") << "announced" << 15 << "scrollToSelectedDeviceModel";
    QTest::newRow("asked for by model") << "by model" << 14 << "";
    QTest::newRow("its controller set") << "controller" << 15 << "";
    QTest::newRow("on the command line") << "command line" << 14 << "";
}

void ApplicationControllerTest::aReceiverIsNeverSelected()
{
    QFETCH(QString, way);
    QFETCH(int, model);
    QFETCH(QString, emitted);

    AppControllerFixture f;
    // Only the command-line row passes -devModel; the other rows parse empty arguments, so the
    // first selection is model 3.
    Arguments args(way == "command line" ? QStringList {"-devModel", QString::number(model)} : QStringList {});
    f.app.commandLineManager()->parse(args.argc(), args.argv());
    f.startDevices();
    // Connected (and so listed first): the product bar's first entry is the receiver.
    f.devices().updateConnectedDevices({reported("1001", 6, model)});
    runPostedEvents();
    QCOMPARE(listedModels(f.c()).first(), model);
    // Although the receiver is now first in the bar, the selection stays on the first entry with a
    // page, model 3.
    QCOMPARE(f.c().selectedProductModel(), 3);
    // Sixty seconds put the uptime well past the quiet start, so an announcement is not dropped
    // for being too early.
    f.services.clock.advance(std::chrono::seconds(60));

    SignalLog log(&f.c());
    if (way == "announced") {
        emit f.devices().newConnectedDevice(static_cast<uint>(model));
        runPostedEvents();
    } else if (way == "by model") {
        f.c().setSelectedProductByType(model);
    } else if (way == "controller") {
        // Sets the receiver's controller the way the views do, through the property.
        f.c().setProperty("selectedDeviceController", QVariant::fromValue(controllerOfModel(f.c(), model)));
    }
    // Model 3, type 2 and the mouse flag show the selection was left exactly as it was.
    QCOMPARE(f.c().selectedProductModel(), 3);
    QCOMPARE(f.c().selectedProductType(), 2);
    QVERIFY(f.c().selectedProductIsMouseDevice());
    QCOMPARE(log.emitted(), emitted);
}

void ApplicationControllerTest::connectedDevicesFromTheReaderThread()
{
    AppControllerFixture f;
    f.startDevices();
    DeviceController* selected = f.c().selectedDeviceController();
    SignalLog log(&f.c());

    // The executive's list arrives on the IPC reader thread.
    std::thread reader([&] { f.devices().updateConnectedDevices({reported("1001", 5, 17), reported("1002", 3, 18)}); });
    // Joining first shows that nothing was emitted on the reader thread itself: the update reaches
    // the controller as a posted event.
    reader.join();
    QCOMPARE(log.emitted(), QString());
    runPostedEvents();

    QCOMPARE(f.c().countConnectedDevices(), 2);
    // Connected devices first, the selection unchanged.
    QCOMPARE(listedModels(f.c()).mid(0, 3), (QList<int> {17, 18, 3}));
    QCOMPARE(f.c().selectedDeviceController(), selected);
    // The keyboard's controller counts the single connected keyboard reported in the list.
    QCOMPARE(controllerOfModel(f.c(), 17)->countRealDevicesConnected(), 1);
    QVERIFY(log.emitted().contains("connectedDevicesUpdated listDeviceControllersUpdated"));
    // Reordering the list never moves the selection onto a connected device.
    QCOMPARE(log.count("selectedProductUpdated"), 0);
}

void ApplicationControllerTest::aCatalogueRebuildKeepsTheSelection()
{
    AppControllerFixture f;
    f.startDevices();
    f.c().setSelectedProductByType(17);
    const QPointer<DeviceController> before = f.c().selectedDeviceController();

    // The catalogue rebuild is queued like the other device signals and handled when posted events
    // run.
    emit f.devices().configurationDevicesUpdated();
    runPostedEvents();
    QVERIFY(before.isNull()); // the controllers are made anew
    // The new controllers are searched by the previously selected model, so the selection lands on
    // the new keyboard controller.
    QCOMPARE(f.c().selectedProductModel(), 17);
    QCOMPARE(listCount(f.c()), 15);
}

void ApplicationControllerTest::clearingTheListLeavesNoSelection()
{
    AppControllerFixture f;
    f.startDevices();
    const QPointer<DeviceController> selected = f.c().selectedDeviceController();
    QVERIFY(selected);
    SignalLog log(&f.c());

    auto list = f.c().listDeviceControllers();
    // Clearing through the QML callback deletes the controllers, which the QPointer below observes
    // as null.
    list.clear(&list);
    QCOMPARE(listCount(f.c()), 0);
    QVERIFY(selected.isNull());
    QCOMPARE(f.c().selectedDeviceController(), nullptr);
    QCOMPARE(f.c().selectedProductIndex(), -1);
    QCOMPARE(f.c().selectedProductModel(), 0);
    // One list update and one selection change, in that order.
    QCOMPARE(log.emitted(), QStringLiteral("listDeviceControllersUpdated selectedProductUpdated"));

    // A second clear has no selection to drop.
    list.clear(&list);
    // The count stays at 1: with nothing selected, the second clear emits no selection change.
    QCOMPARE(log.count("selectedProductUpdated"), 1);
}

void ApplicationControllerTest::startUpHook_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("updateCompleted");

    // A plain start opens tab 1; -updateDriver opens tab 4; -updateComplete keeps tab 1 and also
    // emits softwareUpdateCompleted.
    QTest::newRow("plain start") << QStringList {} << 1 << false;
    QTest::newRow("after a driver update") << QStringList {"-updateDriver"} << 4 << false;
    QTest::newRow("after a software update") << QStringList {"-updateComplete"} << 1 << true;
}

void ApplicationControllerTest::startUpHook()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, tab);
    QFETCH(bool, updateCompleted);

    AppControllerFixture f;
    Arguments args(arguments);
    f.app.commandLineManager()->parse(args.argc(), args.argv());
    QSignalSpy tabChanged(&f.c(), &ApplicationController::selectedTabUpdated);
    QSignalSpy completed(&f.c(), &ApplicationController::softwareUpdateCompleted);

    // The start-up hook sets the first tab once, emitting selectedTabUpdated exactly once.
    f.c().uiIsCompleted();
    QCOMPARE(f.c().selectedTab(), tab);
    QCOMPARE(tabChanged.count(), 1);
    QCOMPARE(completed.count(), updateCompleted ? 1 : 0);

    // Setting the tab it already holds emits nothing, so the tab signal fires only on a real
    // change.
    f.c().setSelectedTab(tab);
    QCOMPARE(tabChanged.count(), 1);
}

void ApplicationControllerTest::objectsHandedToQmlStayTheProgramsOwn()
{
    AppControllerFixture f;
    f.startDevices();
    ApplicationController& c = f.c();
    const QObject* objects[] = {c.alertsController(), c.authController(), c.notificationsController(),
                                c.configSyncController(), controllerOfModel(c, 3), controllerOfModel(c, 18)};
    // C++ ownership keeps the QML engine's garbage collector from deleting these objects when no
    // script references them any more.
    for (const QObject* object : objects)
        QCOMPARE(QJSEngine::objectOwnership(const_cast<QObject*>(object)), QJSEngine::CppOwnership);
}

void ApplicationControllerTest::syncStatesReachTheViewsInOrder()
{
    AppControllerFixture f;
    ConfigSyncController* sync = f.c().configSyncController();
    // Before any sync has run the version reads "-1" and the last update date is empty.
    QCOMPARE(sync->configVersion(), QStringLiteral("-1"));
    QCOMPARE(sync->lastUpdateDate(), QString());
    QList<QPair<int, int>> seen;
    QList<QThread*> threads;
    // With sync as the connection's context, the lambda runs on sync's thread, the test's own, and
    // calls from other threads are queued.
    connect(sync, &ConfigSyncController::syncProcessStateUpdate, sync, [&](int state, int progress) {
        seen << qMakePair(state, progress);
        threads << QThread::currentThread();
    });

    // A web request's worker reports the steps that follow the server's answer.
    std::thread worker([&] {
        sync->configSyncStateUpdate(3, 0);
        sync->configSyncStateUpdate(3, 500);
        sync->configSyncStateUpdate(4, 0);
    });
    worker.join();
    // Nothing arrives while the worker runs: each state crosses to the test's thread as a posted
    // event.
    QVERIFY(seen.isEmpty());
    runPostedEvents();
    // The three states arrive in the order the worker sent them, none merged or dropped.
    QCOMPARE(seen, (QList<QPair<int, int>> {{3, 0}, {3, 500}, {4, 0}}));
    // Every delivery ran on the test's thread, as a view bound to these states needs.
    QCOMPARE(threads, (QList<QThread*>(3, QThread::currentThread())));
}

// The moc output is included here because the Q_OBJECT class is declared in this source file.
VELMORA_REGISTER_QT_TEST(ApplicationControllerTest)
#include "ApplicationControllerTest.moc"
