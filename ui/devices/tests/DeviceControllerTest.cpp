// The device controller: unbound and bound properties, the button list (also as QML reads it),
// setting writes, following the connected devices, the commands it sends the executive byte for
// byte, manual firmware checks, and the button controllers it replaces.

#include "ui/devices/DeviceController.h"
#include "ui/devices/DevicesManager.h"

#include "DeviceTestSupport.h"
#include "UiTestRegistry.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QPointer>
#include <QtTest>

using namespace uitest;

namespace {

// The fixture's store holds devices/office.json; the devices manager has built its catalogue; the
// IPC client is connected.
struct ControllerFixture : DeviceFixture {
    ControllerFixture()
    {
        // Loaded before the devices manager starts and before any controller exists, so what they
        // read from the store is the office record (for the Drevano family: scroll speed 20,
        // cursor drift fast).
        loadPreferences("devices/office.json");
        devices().start(); // before the connection: its request for the devices is not sent
        // Kept for the tests to assert; unboundReadsEmptyAndDoesNothing does so before it checks
        // that no frame was sent.
        connected = connectIpc();
    }
    // A controller bound to the catalogue descriptor of a model.
    std::unique_ptr<DeviceController> controllerOf(int model)
    {
        // The returned pointer owns the controller, which works through the fixture's application
        // manager. The descriptor is the devices manager's catalogue entry for the model, so
        // buttons and settings read even with no device connected.
        auto c = std::make_unique<DeviceController>(&app);
        c->setDeviceDescriptor(catalogueOf(model));
        return c;
    }
    // Lists the devices twice (a device's first listing leaves its levels unset) and hands the
    // result to the controller.
    void connect(DeviceController& c, const std::vector<ConnectedDeviceInfo>& list)
    {
        devices().updateConnectedDevices(list);
        devices().updateConnectedDevices(list);
        // The controller is handed the manager's list directly here. Later reports about a device
        // it already follows reach it queued, which is why tests that change levels afterwards
        // wait for generalInfoUpdated.
        c.updateRealDevices(devices().connectedDevices());
    }
    bool connected = false;
};

// Takes the info by value and returns the copy with both levels set. Entries built by reported()
// alone keep whatever levels it gives them, as the Drevano model 3 and Velmora entries do.
ConnectedDeviceInfo withLevels(ConnectedDeviceInfo info, int battery, int dpi)
{
    info.batteryLevel = battery;
    info.dpiLevel = dpi;
    return info;
}

// The type-5 frame the executive receives for device "1001" with ten command bytes.
std::string commandFrame(const std::string& command)
{
    // Only the ten command bytes vary between rows. commandsToTheExecutive compares whole frames,
    // so any change to the prefix shows up in every row that sends.
    return "23 5F 05 00 00 00 04 00 00 00 31 30 30 31 0A 00 00 00 " + command;
}

qsizetype buttonCount(DeviceController& c)
{
    // listButtons returns a QQmlListProperty: count, at, clear and append are function pointers
    // that take the list itself, the way the QML engine calls them.
    auto list = c.listButtons();
    return list.count(&list);
}

// Every property as it reads.
QVariantMap properties(const QObject& object)
{
    QVariantMap values;
    const QMetaObject* meta = object.metaObject();
    // Starting at propertyOffset skips the base classes' properties, such as objectName, so the
    // map holds only the controller's own. listButtons is left out and counted through buttonCount
    // instead.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.name() != QByteArray("listButtons"))
            values.insert(p.name(), p.read(&object));
    }
    return values;
}

} // namespace

// Each slot with a _data twin runs once per row the twin adds. Every test builds its own fixture,
// so no state carries over between rows.
class DeviceControllerTest : public QObject {
    Q_OBJECT

private slots:
    void unboundReadsEmptyAndDoesNothing();
    void modelAndFamily_data();
    void modelAndFamily();
    void theButtonList();
    void theButtonListInQml();
    void programContexts();
    void settingWrites_data();
    void settingWrites();
    void followsTheConnectedDevicesOfItsModel();
    void firmwareIsAboutTheDeviceThatReportedItsVersion();
    void charging_data();
    void charging();
    void primaryClickExists_data();
    void primaryClickExists();
    void commandsToTheExecutive_data();
    void commandsToTheExecutive();
    void manualFirmwareCheck_data();
    void manualFirmwareCheck();
    void aFirmwareCheckSaysWhatBecameOfIt_data();
    void aFirmwareCheckSaysWhatBecameOfIt();
    void theAboutPagesUpdateReachesTheController();
    void replacedButtonControllersAreDeleted();
    void aButtonKeepsItsControllerAndItsEditAcrossRebuilds();
};

void DeviceControllerTest::unboundReadsEmptyAndDoesNothing()
{
    ControllerFixture f;
    QVERIFY(f.connected);
    // The store's whole text is kept, so any write fails the last comparison, even one that
    // changes nothing visible.
    const auto storeBefore = f.services.store->toJsonText();
    // Made as QML makes it: without an application manager, which it never needs unbound.
    DeviceController c;
    // Unbound defaults: levels read -1 (no level), numbers 0, and booleans false except
    // isFnLocked, which reads true.
    const QVariantMap empty {
        {"productType", 0}, {"modelType", 0}, {"scrollSpeed", 0}, {"sensitivity", 0}, {"acceleration", 0},
        {"invertScroll", false}, {"cursorDrift", QVariant::fromValue(DeviceController::CursorDrift_Off)},
        {"countRealDevicesConnected", 0}, {"batteryLevel", -1}, {"dpiLevel", -1}, {"firmwareVersion", QString()},
        {"firmwareUpdateAvailable", false}, {"canBeFirmwareFlashed", false}, {"firmwareUpdateVersion", QString()},
        {"firmwareUpgradeInProgress", false}, {"isKeyboard", false}, {"isTouchpad", false}, {"isFnLocked", true},
        {"isCharging", false},
    };
    QCOMPARE(properties(c), empty);
    QVERIFY(!c.isValid());
    QCOMPARE(buttonCount(c), 0);

    // setProperty's result is not checked. Whether a write is refused, or accepted and ignored,
    // the properties must still read as before.
    for (const char* name : {"scrollSpeed", "sensitivity", "acceleration", "dpiLevel"})
        c.setProperty(name, 40);
    c.setProperty("invertScroll", true);
    c.setProperty("cursorDrift", DeviceController::CursorDrift_Fast);
    c.setProperty("isFnLocked", false);
    c.setCurrentProgramContext("Office");
    c.putDeviceInDFUMode();
    c.checkForFirmwareUpdate();
    c.startFirmwareUpgrade(0, QString(), true);
    c.updateRealDevices(f.devices().connectedDevices());
    // Unbound, the answer follows the edited action type alone: type 1 counts as a click and type
    // 2 does not.
    QVERIFY(!c.primaryClickExists("Office", 0, 2));
    QVERIFY(c.primaryClickExists("Office", 0, 1));

    // The same map after every write and command: none of them reached the controller's state.
    QCOMPARE(properties(c), empty);
    QVERIFY(f.framesSent().empty());
    QVERIFY(f.services.firmwareUpdates.checks().empty());
    QCOMPARE(f.services.store->toJsonText(), storeBefore);
}

void DeviceControllerTest::modelAndFamily_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("modelType");
    QTest::addColumn<bool>("handed");
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<bool>("touchpad");

    QTest::newRow("Ferrando right") << 1 << 2 << 2 << true << false << false;
    // Model 0 means any model. The handed families then read a concrete model type (Ferrando 2,
    // Velmora mouse 12), while Drevano keeps 0.
    QTest::newRow("Ferrando, any model") << 1 << 0 << 2 << true << false << false;
    QTest::newRow("Velmora mouse, any model") << 4 << 0 << 12 << true << false << false;
    QTest::newRow("Drevano, any model") << 2 << 0 << 0 << false << false << false;
    QTest::newRow("Drevano Kelvo") << 2 << 7 << 7 << false << false << false;
    QTest::newRow("keyboard") << 5 << 17 << 17 << false << true << false;
    QTest::newRow("touchpad") << 3 << 18 << 18 << false << false << true;
}

void DeviceControllerTest::modelAndFamily()
{
    QFETCH(int, type);
    QFETCH(int, model);
    QFETCH(int, modelType);
    QFETCH(bool, handed);
    QFETCH(bool, keyboard);
    QFETCH(bool, touchpad);

    DeviceFixture f;
    DeviceController c(&f.app);
    c.setDeviceDescriptor(DeviceDescriptor::create(type, model, true, "configuration", false, &f.app));
    QVERIFY(c.isValid());
    QCOMPARE(c.productType(), type);
    QCOMPARE(c.modelType(), modelType);
    QCOMPARE(c.isHandedMouse(), handed);
    QCOMPARE(c.isKeyboard(), keyboard);
    QCOMPARE(c.isTouchpad(), touchpad);
    // The button controllers take the device's kind.
    auto* button = new DeviceButtonController(&c);
    // The marker follows the device kind: 72 for the keyboard and touchpad rows, 29 for every
    // mouse row.
    QCOMPARE(button->actionMarker(), keyboard || touchpad ? 72 : 29);
}

void DeviceControllerTest::theButtonList()
{
    ControllerFixture f;
    auto c = f.controllerOf(4); // buttons 0 to 3 and 15 to 20
    QSignalSpy updated(c.get(), &DeviceController::listButtonsUpdated);
    auto list = c->listButtons();
    // The list is indexed by button number, so its length is the highest button plus one (20 + 1 =
    // 21), with null entries for buttons 4 to 14.
    QCOMPARE(list.count(&list), 21);
    QString present;
    for (qsizetype i = 0; i < list.count(&list); ++i) {
        DeviceButtonController* b = list.at(&list, i);
        present += b != nullptr ? QString::number(i) + " " : QString();
        // Each entry carries the action of its own button, so an index into the list is a button
        // number.
        if (b != nullptr)
            QCOMPARE(b->currentAction().getDeviceButton(), static_cast<int>(i));
    }
    QCOMPARE(present, QStringLiteral("0 1 2 3 15 16 17 18 19 20 "));
    // Indexes outside 0 to 20 read null rather than failing, above and below the range.
    QCOMPARE(list.at(&list, 42), nullptr);
    QCOMPARE(list.at(&list, -1), nullptr);
    // With no append function, QML cannot add buttons to the list.
    QVERIFY(list.append == nullptr);

    // The QPointer shows when the old controller is actually deleted.
    const QPointer<DeviceButtonController> first = list.at(&list, 0);
    list.clear(&list);
    QCOMPARE(list.count(&list), 0);
    // Clearing the list announces itself exactly once.
    QCOMPARE(updated.count(), 1);
    // The cleared controllers are only scheduled for deletion, so the pointer stays valid until
    // the scheduled deletions run.
    deleteScheduledObjects();
    QVERIFY(first.isNull());
}

void DeviceControllerTest::theButtonListInQml()
{
    ControllerFixture f;
    auto c = f.controllerOf(4);
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("device", c.get());
    QQmlComponent component(&engine);
    // Length and indexing are the two reads QML performs on the list. Index 5 is a hole in model
    // 4's list, and index 20 is its last button.
    component.setData("import QtQml\n"
                      "QtObject {\n"
                      "  property int count: device.listButtons.length\n"
                      "  property bool hole: device.listButtons[5] === null\n"
                      "  property bool button: device.listButtons[20] !== null\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view != nullptr, qPrintable(component.errorString()));
    QCOMPARE(view->property("count").toInt(), 21);
    QVERIFY(view->property("hole").toBool());
    QVERIFY(view->property("button").toBool());

    // The views follow a rebuild, and the engine never frees what C++ owns.
    c->setCurrentProgramContext("Office");
    engine.collectGarbage();
    QCOMPARE(view->property("count").toInt(), 21);
    auto list = c->listButtons();
    // CppOwnership is what keeps collectGarbage from deleting controllers that QML has read.
    QCOMPARE(QQmlEngine::objectOwnership(list.at(&list, 0)), QQmlEngine::CppOwnership);
}

void DeviceControllerTest::programContexts()
{
    ControllerFixture f;
    auto c = f.controllerOf(7);
    QSignalSpy updated(c.get(), &DeviceController::listButtonsUpdated);
    // -1 marks a hole, so a missing button fails the comparison instead of dereferencing null.
    auto typeOfButton = [&](int button) {
        auto list = c->listButtons();
        DeviceButtonController* b = list.at(&list, button);
        return b != nullptr ? b->currentAction().getActionType() : -1;
    };
    QCOMPARE(typeOfButton(15), 1); // the rolling bar clicks

    c->setCurrentProgramContext("Office");
    QCOMPARE(typeOfButton(15), 11); // copy
    QCOMPARE(typeOfButton(1), 12);  // paste
    c->setCurrentProgramContext("Office");
    QCOMPARE(updated.count(), 1); // the same program: no rebuild
    // An unknown program falls back to the actions for every program and rebuilds again, which
    // brings the count to 2.
    c->setCurrentProgramContext("No such program");
    QCOMPARE(typeOfButton(15), 1);
    QCOMPARE(updated.count(), 2);
}

void DeviceControllerTest::settingWrites_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("reads"); // once the store's notification has come back
    QTest::addColumn<bool>("sent");      // a type-3 frame

    // The Drevano family's record in the store: scroll speed 20, cursor drift fast.
    QTest::newRow("scroll speed 150") << "scrollSpeed" << QVariant(150) << QVariant(20) << false;
    // Values outside 0 to 100 are dropped at the descriptor (DeviceDescriptorTest rejects 101 and
    // keeps 0 and 100). So 150 in the row above leaves the stored 20 and sends nothing, while 40
    // is stored and sent.
    QTest::newRow("scroll speed 40") << "scrollSpeed" << QVariant(40) << QVariant(40) << true;
    // Writing the stored value changes nothing, so nothing is stored or sent.
    QTest::newRow("scroll speed as stored") << "scrollSpeed" << QVariant(20) << QVariant(20) << false;
    QTest::newRow("sensitivity 60") << "sensitivity" << QVariant(60) << QVariant(60) << true;
    QTest::newRow("acceleration 0") << "acceleration" << QVariant(0) << QVariant(0) << true;
    QTest::newRow("invert scroll") << "invertScroll" << QVariant(true) << QVariant(true) << true;
    // Cursor drift values outside the interface's range are stored as off (0) and still sent,
    // whereas an out-of-range scroll speed is dropped.
    QTest::newRow("cursor drift 7 stores off") << "cursorDrift" << QVariant(7) << QVariant(0) << true;
    QTest::newRow("cursor drift -1 stores off") << "cursorDrift" << QVariant(-1) << QVariant(0) << true;
    QTest::newRow("cursor drift immediate") << "cursorDrift" << QVariant(3) << QVariant(3) << true;
}

void DeviceControllerTest::settingWrites()
{
    QFETCH(QString, property);
    QFETCH(QVariant, written);
    QFETCH(QVariant, reads);
    QFETCH(bool, sent);

    ControllerFixture f;
    auto c = f.controllerOf(7);
    // The office record reaches the controller through the event loop. Waiting for its drift of 2
    // makes the later read show the write, not the first load.
    QTRY_COMPARE(c->property("cursorDrift").toInt(), 2);
    QSignalSpy changed(c.get(), &DeviceController::prefsChanged);

    // cursorDrift goes through its typed setter, with the raw number cast to the enum, so 7 and -1
    // reach the controller unchanged.
    if (property == "cursorDrift")
        c->setCursorDrift(static_cast<DeviceController::CursorDriftUI>(written.toInt()));
    else
        QVERIFY(c->setProperty(property.toLatin1(), written));

    // An accepted write reads back only once the store's notification returns as prefsChanged. A
    // refused one emits nothing, so its row does not wait.
    if (sent)
        QVERIFY(changed.wait());
    // Compared as ints, so invertScroll's true reads as 1.
    QCOMPARE(c->property(property.toLatin1()).toInt(), reads.toInt());
    // Exactly one type-3 frame per accepted write, and none for a refused or unchanged one.
    QCOMPARE(f.framesSent().size(), std::size_t(sent ? 1 : 0));
}

void DeviceControllerTest::followsTheConnectedDevicesOfItsModel()
{
    ControllerFixture f;
    auto kelvo = f.controllerOf(7);
    auto velmora = f.controllerOf(12);
    QSignalSpy info(kelvo.get(), &DeviceController::generalInfoUpdated);
    QSignalSpy devicesChanged(kelvo.get(), &DeviceController::realProductDescriptorsUpdated);
    // Unconnected, the sort order is the model's own. A model with devices connected reads 200
    // less (1 becomes -199, and Velmora's 8 becomes -192), so connected models sort first.
    QCOMPARE(kelvo->sortOrder(), 1);

    const std::vector<ConnectedDeviceInfo> list = {
        withLevels(reported("1001", 2, 7, 38, 0x0102), 55, 2), // product 3000: rechargeable, flashable
        withLevels(reported("1002", 2, 7, 40, 0x0300), 90, 4),
        reported("1003", 2, 3),
        reported("1004", 4, 11),
        reported("1005", 4, 12),
    };
    f.connect(*kelvo, list);
    // The Velmora controller only needs the manager's list, which connect has already filled
    // twice.
    velmora->updateRealDevices(f.devices().connectedDevices());

    QCOMPARE(kelvo->countRealDevicesConnected(), 2);
    QCOMPARE(velmora->countRealDevicesConnected(), 2); // left- and right-handed
    // One announcement for the whole list, though two devices of the model arrived.
    QCOMPARE(info.count(), 1);
    // The first one listed is the current device.
    QCOMPARE(kelvo->batteryLevel(), 55);
    QCOMPARE(kelvo->dpiLevel(), 2);
    QCOMPARE(kelvo->firmwareVersion(), QStringLiteral("1.2"));
    QVERIFY(kelvo->canBeFirmwareFlashed());
    // 1001 has driver code 38, a rechargeable one, and a battery of 55. Since charging needs a
    // wired device, reported()'s default leaves it wired.
    QVERIFY(kelvo->isCharging());
    QCOMPARE(kelvo->sortOrder(), 1 - 200);
    QCOMPARE(velmora->sortOrder(), 8 - 200);

    // The current device's news reaches the views on the interface thread.
    info.clear();
    auto changedList = list;
    // Only the first device's battery changes. The manager alone is told, so the controller hears
    // of it through a queued signal.
    changedList[0].batteryLevel = 56;
    f.devices().updateConnectedDevices(changedList);
    QVERIFY(info.wait());
    QCOMPARE(kelvo->batteryLevel(), 56);

    // The model's last device leaves: the views drop its data.
    info.clear();
    devicesChanged.clear();
    // Only the Drevano model 3 remains, so the Kelvo controller has no device left.
    f.devices().updateConnectedDevices({reported("1003", 2, 3)});
    kelvo->updateRealDevices(f.devices().connectedDevices());
    // One announcement each for the dropped data and the shorter device list. Levels fall back to
    // -1 and the sort order to the model's own 1.
    QCOMPARE(info.count(), 1);
    QCOMPARE(devicesChanged.count(), 1);
    QCOMPARE(kelvo->countRealDevicesConnected(), 0);
    QCOMPARE(kelvo->batteryLevel(), -1);
    QCOMPARE(kelvo->dpiLevel(), -1);
    QCOMPARE(kelvo->firmwareVersion(), QString());
    QVERIFY(!kelvo->isCharging());
    QCOMPARE(kelvo->sortOrder(), 1);
    // Still none: nothing more to tell.
    kelvo->updateRealDevices(f.devices().connectedDevices());
    QCOMPARE(info.count(), 1);
}

// Of two devices of the model, the one listed first has not reported its firmware version: the
// battery and DPI follow it, the firmware data and commands the other one (the device a check or
// an upgrade is about), until the first one reports its version.
void DeviceControllerTest::firmwareIsAboutTheDeviceThatReportedItsVersion()
{
    ControllerFixture f;
    auto kelvo = f.controllerOf(7);
    // 1001 reports firmware 0 (no version yet), and 1002 reports 0x0109, which reads 1.9.
    std::vector<ConnectedDeviceInfo> list = {
        withLevels(reported("1001", 2, 7, 40, 0), 55, 2),
        withLevels(reported("1002", 2, 7, 40, 0x0109), 90, 4),
    };
    f.connect(*kelvo, list);
    QCOMPARE(kelvo->batteryLevel(), 55);
    QCOMPARE(kelvo->dpiLevel(), 2);
    QCOMPARE(kelvo->firmwareVersion(), QStringLiteral("1.9"));
    QVERIFY(kelvo->canBeFirmwareFlashed());

    // The update-mode frame goes to 1002, the device with a version. Its prefix is commandFrame's,
    // with the second device's id in place of the first's.
    kelvo->putDeviceInDFUMode();
    QCOMPARE(f.framesSent().size(), std::size_t(1));
    QVERIFY(QString::fromStdString(f.framesSent()[0]).startsWith("23 5F 05 00 00 00 04 00 00 00 31 30 30 32 "));
    // Counted from here, so checks started while connecting do not count.
    const std::size_t before = f.services.firmwareUpdates.checks().size();
    kelvo->checkForFirmwareUpdate();
    QCOMPARE(f.services.firmwareUpdates.checks().size(), before + 1);
    // The query names product 3021, which driver code 40 maps to, and the firmware device's
    // version.
    QCOMPARE(FakeFirmwareUpdatesFacade::query(f.services.firmwareUpdates.checks().back().devices.at(0)),
             std::string("3021=1.9"));

    // An offer for the product reaches the firmware device, whichever device reports it.
    f.offerFirmware3021();
    // The offer arrives through the event loop. 1.10 is newer than 1.9 because version parts
    // compare as numbers (see firmwareOffers_data).
    QTRY_VERIFY(kelvo->firmwareUpdateAvailable());
    QCOMPARE(kelvo->firmwareUpdateVersion(), QStringLiteral("1.10"));

    // The first device reports its version: the first one listed with a version is the one.
    QSignalSpy info(kelvo.get(), &DeviceController::generalInfoUpdated);
    // 0x0102 reads 1.2. Now that 1001 has a version and is listed first, it becomes the firmware
    // device; the battery already followed it and stays 55.
    list[0].firmwareVersion = 0x0102;
    f.devices().updateConnectedDevices(list);
    QVERIFY(info.wait());
    QCOMPARE(kelvo->firmwareVersion(), QStringLiteral("1.2"));
    QCOMPARE(kelvo->batteryLevel(), 55);
}

void DeviceControllerTest::charging_data()
{
    QTest::addColumn<bool>("wired");
    QTest::addColumn<int>("driverCode");
    QTest::addColumn<int>("battery");
    QTest::addColumn<bool>("charging");

    // Charging takes all three: a wired device, a rechargeable driver code (38, not 40) and a
    // battery level from 0 to 99. 100 counts as full, and -1 as no level.
    QTest::newRow("wired, rechargeable, 50") << true << 38 << 50 << true;
    QTest::newRow("wired, rechargeable, 0") << true << 38 << 0 << true;
    QTest::newRow("wired, rechargeable, 99") << true << 38 << 99 << true;
    QTest::newRow("wired, rechargeable, full") << true << 38 << 100 << false;
    QTest::newRow("wired, rechargeable, no level") << true << 38 << -1 << false;
    QTest::newRow("over the air") << false << 38 << 50 << false;
    QTest::newRow("not rechargeable") << true << 40 << 50 << false;
}

void DeviceControllerTest::charging()
{
    QFETCH(bool, wired);
    QFETCH(int, driverCode);
    QFETCH(int, battery);
    QFETCH(bool, charging);

    ControllerFixture f;
    auto c = f.controllerOf(7);
    // reported's sixth argument is wired. As the only Kelvo listed, this device is the current
    // one.
    f.connect(*c, {withLevels(reported("1001", 2, 7, driverCode, 0x0102, wired), battery, 2)});
    QCOMPARE(c->isCharging(), charging);
}

void DeviceControllerTest::primaryClickExists_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("actionType");
    QTest::addColumn<bool>("exists");

    // "Office": only button 0 clicks (the rolling bar copies there); "Paint": button 3 clicks too.
    QTest::newRow("Office, the only click edited away") << "Office" << 0 << 11 << false;
    // The question is whether any button in the program still clicks once the button's action is
    // replaced by actionType. Editing button 0 away in Office leaves none (row above); editing
    // button 1 leaves button 0.
    QTest::newRow("Office, another button edited") << "Office" << 1 << 11 << true;
    QTest::newRow("Office, edited to a click") << "Office" << 0 << 1 << true;
    // The empty program means every program, where the rolling bar on button 15 still clicks.
    QTest::newRow("every program: the rolling bar still clicks") << "" << 0 << 11 << true;
    QTest::newRow("Paint") << "Paint" << 0 << 11 << true;
    // A program without a context of its own falls back to every program's actions, so the rolling
    // bar still clicks.
    QTest::newRow("a program without a context") << "Nowhere" << 0 << 11 << true;
}

void DeviceControllerTest::primaryClickExists()
{
    QFETCH(QString, program);
    QFETCH(int, button);
    QFETCH(int, actionType);
    QFETCH(bool, exists);

    ControllerFixture f;
    auto c = f.controllerOf(7);
    QCOMPARE(c->primaryClickExists(program, button, actionType), exists);
}

void DeviceControllerTest::commandsToTheExecutive_data()
{
    QTest::addColumn<int>("driverCode"); // of device "1001"; -1: no device
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("frame"); // "" nothing sent

    QTest::newRow("DPI 3") << 40 << "dpi" << 3 << QString::fromStdString(commandFrame("04 01 03 00 00 00 00 00 00 00"));
    // 255 is the highest level the single level byte holds (FF); 256 and -1 send nothing.
    QTest::newRow("DPI 255") << 40 << "dpi" << 255 << QString::fromStdString(commandFrame("04 01 FF 00 00 00 00 00 00 00"));
    QTest::newRow("DPI 256: no such level") << 40 << "dpi" << 256 << "";
    QTest::newRow("DPI -1") << 40 << "dpi" << -1 << "";
    // With no connected device of the model there is nothing to address, so no frame is sent.
    QTest::newRow("DPI without a device") << -1 << "dpi" << 3 << "";
    QTest::newRow("update mode, 2000: fixed") << 34 << "dfu" << 0 << QString::fromStdString(commandFrame("04 10 01 00 00 00 00 00 00 00"));
    // Driver codes 34 and 56 send the same fixed bytes; the other products send bytes of their
    // own.
    QTest::newRow("update mode, 2001: fixed") << 56 << "dfu" << 0 << QString::fromStdString(commandFrame("04 10 01 00 00 00 00 00 00 00"));
    QTest::newRow("update mode, 3021") << 40 << "dfu" << 0 << QString::fromStdString(commandFrame("04 44 46 55 00 00 00 00 00 00"));
    QTest::newRow("update mode, 1101") << 61 << "dfu" << 0 << QString::fromStdString(commandFrame("08 44 46 55 00 00 00 00 00 00"));
    QTest::newRow("update mode, 2107") << 57 << "dfu" << 0 << QString::fromStdString(commandFrame("04 7F 55 AA 00 00 00 00 00 00"));
    // A driver code with no product still sends a frame, with all ten command bytes zero.
    QTest::newRow("update mode, no product") << 99 << "dfu" << 0 << QString::fromStdString(commandFrame("00 00 00 00 00 00 00 00 00 00"));
    QTest::newRow("update mode without a device") << -1 << "dfu" << 0 << "";
}

void DeviceControllerTest::commandsToTheExecutive()
{
    QFETCH(int, driverCode);
    QFETCH(QString, command);
    QFETCH(int, level);
    QFETCH(QString, frame);

    ControllerFixture f;
    auto c = f.controllerOf(7);
    // Connected at DPI level 2. Rows with -1 leave the controller without a device.
    if (driverCode >= 0)
        f.connect(*c, {withLevels(reported("1001", 2, 7, driverCode, 0x0102), 50, 2)});

    if (command == "dpi")
        c->setDpiLevel(level);
    else
        c->putDeviceInDFUMode();

    const auto frames = f.framesSent();
    QCOMPARE(frames.size(), std::size_t(frame.isEmpty() ? 0 : 1));
    if (!frame.isEmpty())
        QCOMPARE(QString::fromStdString(frames[0]), frame);
    // The property keeps its value until the executive reports a new level.
    QCOMPARE(c->dpiLevel(), driverCode >= 0 ? 2 : -1);
}

void DeviceControllerTest::manualFirmwareCheck_data()
{
    QTest::addColumn<int>("driverCode");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("queries"); // of the check started; "" none

    // Firmware packs major and minor into bytes, with the minor read in decimal: 0x0102 reads 1.2,
    // and 0x004B reads 0.75.
    QTest::newRow("3021 at 1.2") << 40 << 0x0102 << "3021=1.2";
    // Product 3031 is checked only from 0.75: 0x0040 (0.64) and 0x004A (0.74) start nothing.
    QTest::newRow("3031 at 0.64: too old") << 42 << 0x0040 << "";
    QTest::newRow("3031 at 0.74: too old") << 42 << 0x004A << "";
    QTest::newRow("3031 at 0.75") << 42 << 0x004B << "3031=0.75";
    // Product 2000 is checked only from 0.5: 0x0004 (0.4) starts nothing, 0x0005 does.
    QTest::newRow("2000 at 0.4: too old") << 34 << 0x0004 << "";
    QTest::newRow("2000 at 0.5") << 34 << 0x0005 << "2000=0.5";
    // Driver code 99 has no product, and firmware 0 means no version was reported; neither starts
    // a check.
    QTest::newRow("no product") << 99 << 0x0102 << "";
    QTest::newRow("no firmware reported") << 40 << 0 << "";
}

void DeviceControllerTest::manualFirmwareCheck()
{
    QFETCH(int, driverCode);
    QFETCH(int, firmware);
    QFETCH(QString, queries);

    ControllerFixture f;
    auto c = f.controllerOf(7);
    f.connect(*c, {reported("1001", 2, 7, driverCode, firmware)});
    // Only the controller's own check counts.
    const std::size_t before = f.services.firmwareUpdates.checks().size();

    c->checkForFirmwareUpdate();

    const auto checks = f.services.firmwareUpdates.checks();
    QCOMPARE(checks.size() - before, std::size_t(queries.isEmpty() ? 0 : 1));
    if (!queries.isEmpty()) {
        // The check's line: manual, the application's version, the platform, the build and the
        // product=version queries.
        const std::string expected = "manual " + f.services.settings->versionString() + " Win "
            + f.services.settings->buildString() + " " + queries.toStdString();
        QCOMPARE(QString::fromStdString(checks.back().line()), QString::fromStdString(expected));
    }
}

// "Check for updates" always says what became of the check, once: why it can't check, or that it
// checks and then the answer of that check (not of an automatic one).
void DeviceControllerTest::aFirmwareCheckSaysWhatBecameOfIt_data()
{
    using CheckStart = FirmwareUpdatesFacade::CheckStart;
    QTest::addColumn<int>("firmware"); // of the one Kelvo; -1 no device
    QTest::addColumn<int>("start");    // what the check becomes
    QTest::addColumn<QList<int>>("reports"); // firmware procedure states, as (manual ? s : -s)
    QTest::addColumn<QList<int>>("messages");
    QTest::addColumn<QString>("argument"); // of the last message

    using DC = DeviceController;
    // Rows that never reach the facade (no device, no version yet) set it to Reported all the
    // same. Only Busy and Unavailable make the facade refuse.
    const int reported = static_cast<int>(CheckStart::Reported);
    QTest::newRow("no device") << -1 << reported << QList<int> {} << QList<int> {DC::CheckNoDevice} << "";
    QTest::newRow("no version yet") << 0 << reported << QList<int> {} << QList<int> {DC::CheckNoFirmwareVersion} << "";
    QTest::newRow("busy") << 0x0109 << static_cast<int>(CheckStart::Busy) << QList<int> {}
                          << QList<int> {DC::CheckBusy} << "";
    QTest::newRow("no update service") << 0x0109 << static_cast<int>(CheckStart::Unavailable) << QList<int> {}
                                       << QList<int> {DC::CheckUnavailable} << "";
    // States 1, 2 and 9 yield started, then up to date, with the device's version 1.9 as the
    // argument.
    QTest::newRow("up to date") << 0x0109 << reported << QList<int> {1, 2, 9}
                                << QList<int> {DC::CheckStarted, DC::CheckUpToDate} << "1.9";
    QTest::newRow("failed") << 0x0109 << reported << QList<int> {1, 2, 10}
                            << QList<int> {DC::CheckStarted, DC::CheckFailed} << "";
    QTest::newRow("found, asks") << 0x0109 << reported << QList<int> {1, 2, 3, 12}
                                 << QList<int> {DC::CheckStarted, DC::CheckFoundUpdate} << "";
    // State 4 repeats, yet the found update is announced only once.
    QTest::newRow("found, downloads") << 0x0109 << reported << QList<int> {1, 2, 4, 5, 4, 6}
                                      << QList<int> {DC::CheckStarted, DC::CheckFoundUpdate} << "";
    // The negative states belong to an automatic check and produce no message; only the manual 9
    // answers this check.
    QTest::newRow("an automatic check's answer is not this one's")
        << 0x0109 << reported << QList<int> {-13, -10, 9} << QList<int> {DC::CheckStarted, DC::CheckUpToDate} << "1.9";
}

void DeviceControllerTest::aFirmwareCheckSaysWhatBecameOfIt()
{
    QFETCH(int, firmware);
    QFETCH(int, start);
    QFETCH(QList<int>, reports);
    QFETCH(QList<int>, messages);
    QFETCH(QString, argument);

    ControllerFixture f;
    auto c = f.controllerOf(7);
    if (firmware >= 0)
        f.connect(*c, {reported("1001", 2, 7, 40, firmware)});
    QSignalSpy told(c.get(), &DeviceController::newFirmwareUpdateMessageTranslated);
    // Decides how the facade answers the check started below.
    f.services.firmwareUpdates.checkStart = static_cast<FirmwareUpdatesFacade::CheckStart>(start);

    c->checkForFirmwareUpdate();
    for (const int report : reports) {
        // Each state is tagged manual or automatic before the facade reports it.
        f.services.firmwareUpdates.manualReports = report > 0;
        f.services.firmwareUpdates.reportFirmwareState(std::abs(report));
    }
    // The controller hears of states through posted events, which are delivered here before the
    // spy is read.
    QCoreApplication::sendPostedEvents();
    QList<int> seen;
    for (const QList<QVariant>& message : told)
        seen << message.at(0).toInt();
    QCOMPARE(seen, messages);
    // told.last() needs at least one message, and every row expects one.
    QCOMPARE(told.last().at(1).toString(), argument);
}

void DeviceControllerTest::theAboutPagesUpdateReachesTheController()
{
    ControllerFixture f;
    auto c = f.controllerOf(7);
    // A single Kelvo at 1.9 with driver code 40. The offer of 1.10 for 3021 then makes an update
    // available.
    f.connect(*c, {reported("1001", 2, 7, 40, 0x0109)});
    f.offerFirmware3021();
    QTRY_VERIFY(c->firmwareUpdateAvailable());
    QCOMPARE(c->firmwareUpdateVersion(), QStringLiteral("1.10"));

    QSignalSpy triggered(c.get(), &DeviceController::firmwareUpgradeTriggered);
    // The upgrade is started from the devices manager, not the controller. It reaches the
    // controller as one firmwareUpgradeTriggered, and the controller does not mark an upgrade as
    // running by itself.
    f.devices().startFirmwareUpgradeFirstConnectedDevice();
    QVERIFY(triggered.wait());
    QCOMPARE(triggered.count(), 1);
    QVERIFY(!c->firmwareUpgradeInProgress());
}

void DeviceControllerTest::replacedButtonControllersAreDeleted()
{
    ControllerFixture f;
    auto c = f.controllerOf(7);
    // The starting children include the first set of button controllers. A rebuild that left its
    // old ones alive would make the count grow.
    const auto childrenAtStart = c->children().size();
    const qsizetype buttons = buttonCount(*c);
    QSignalSpy updated(c.get(), &DeviceController::listButtonsUpdated);

    for (int i = 0; i < 100; ++i) {
        // Each notification rebuilds the list and emits listButtonsUpdated.
        f.services.store->notifySubscribers();
        QVERIFY(updated.wait());
        // Replaced controllers are deleted only when scheduled deletions run. Running them each
        // pass keeps the final count comparable.
        deleteScheduledObjects();
    }

    QCOMPARE(c->children().size(), childrenAtStart);
    QCOMPARE(buttonCount(*c), buttons);
}

// A window editing a button holds its controller while the store changes (a macro added from the
// window itself): the controller stays, keeps the edit and announces the new stored action.
void DeviceControllerTest::aButtonKeepsItsControllerAndItsEditAcrossRebuilds()
{
    ControllerFixture f;
    auto c = f.controllerOf(7);
    auto buttonAt = [&](int button) {
        auto list = c->listButtons();
        return QPointer<DeviceButtonController>(list.at(&list, button));
    };
    // Button 15 holds the rolling bar's click in every program's actions.
    const QPointer<DeviceButtonController> edited = buttonAt(15);
    QVERIFY(edited != nullptr);
    // The edit state lives on this controller: action type 5 while the window is open.
    edited->prepareForButtonEdit();
    edited->setEditActionType(5);
    QSignalSpy updated(c.get(), &DeviceController::listButtonsUpdated);
    QSignalSpy announced(edited.data(), &DeviceButtonController::mainActionTypeChanged);

    // A store notification rebuilds the list. The edited controller must survive the scheduled
    // deletions and be reused at 15.
    f.services.store->notifySubscribers();
    QVERIFY(updated.wait());
    deleteScheduledObjects();
    QVERIFY(edited != nullptr);
    QCOMPARE(buttonAt(15), edited);
    QCOMPARE(edited->editActionType(), 5);

    // The Office context rebuilds again, with button 15's stored action now copy. The edit stays 5
    // while the new stored action is announced.
    c->setCurrentProgramContext("Office");
    deleteScheduledObjects();
    QCOMPARE(buttonAt(15), edited);
    QCOMPARE(edited->currentAction().getActionType(), 11); // copy
    // At least one announcement per rebuild.
    QVERIFY(announced.count() >= 2);
    QCOMPARE(edited->editActionType(), 5);
}

VELMORA_REGISTER_QT_TEST(DeviceControllerTest)
#include "DeviceControllerTest.moc"
