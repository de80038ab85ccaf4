// The device descriptor: setting changes through the store to the executive, reloading, the
// executive's reports, firmware versions and offered updates, actions per program, same devices.

#include "cloud/updates/DeviceFirmware.h"
#include "platform/files/fakes/FakeAtomicFileWriter.h"
#include "ui/devices/DeviceDescriptor.h"

#include "DeviceTestSupport.h"
#include "UiTestRegistry.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>

using namespace uitest;

namespace {

// The family and model that every test here uses.
constexpr int kDrevano = 2;
constexpr int kDrevanoKelvo = 7;

// A catalogue descriptor of the Drevano Kelvo on the fixture's store, loaded once.
std::shared_ptr<DeviceDescriptor> catalogueKelvo(DeviceFixture& f)
{
    // subscribeToPreferences hooks the store's notifications. onPreferencesUpdated is called once
    // by hand, so the getters read the store before any notification has come.
    auto d = DeviceDescriptor::create(kDrevano, kDrevanoKelvo, true, "configuration_drevkelvo", false, &f.app);
    d->subscribeToPreferences();
    d->onPreferencesUpdated();
    return d;
}

std::shared_ptr<DeviceDescriptor> realDevice(DeviceFixture& f, int type = kDrevano, int model = kDrevanoKelvo)
{
    // As reports checks, this reads as wired and real, with uuid 1001. Tests give it versions and
    // levels through its setters or through reports.
    return DeviceDescriptor::create(type, model, true, "1001", true, &f.app);
}

DeviceFirmwareInfo offer(const std::string& version, const std::string& path = "/cache/FIRMWARE")
{
    // Only version and path are set. The default path is non-empty because a newer offer without a
    // file is stored but not available.
    DeviceFirmwareInfo info;
    info.version = version;
    info.localPath = path;
    return info;
}

// The descriptor's five settings by name, read and written.
struct Setting {
    std::function<int(const DeviceDescriptor&)> read;
    std::function<void(DeviceDescriptor&, int)> write;
};
const std::map<QString, Setting>& settings()
{
    static const std::map<QString, Setting> table {
        {"scrollSpeed", {[](auto& d) { return d.getScrollSpeed(); }, [](auto& d, int v) { d.setScrollSpeed(v); }}},
        {"sensitivity", {[](auto& d) { return d.getSensitivity(); }, [](auto& d, int v) { d.setSensitivity(v); }}},
        {"acceleration", {[](auto& d) { return d.getAcceleration(); }, [](auto& d, int v) { d.setAcceleration(v); }}},
        {"cursorDrift", {[](auto& d) { return d.getCursorDrift(); }, [](auto& d, int v) { d.setCursorDrift(v); }}},
        {"invertScroll", {[](auto& d) { return int(d.getInvertScroll()); }, [](auto& d, int v) { d.setInvertScroll(v != 0); }}},
    };
    return table;
}

} // namespace

class DeviceDescriptorTest : public QObject {
    Q_OBJECT

private slots:
    void settingChanges_data();
    void settingChanges();
    void aModelChangeOverAFamilySettingIsStoredForTheModel();
    void aChangeTheStoreCannotSaveIsNotSent();
    void reports();
    void firmwareOffers_data();
    void firmwareOffers();
    void anOfferThatIsNoLongerNewerIsCleared();
    void actionsForProgram();
    void isSameDevice_data();
    void isSameDevice();
};

void DeviceDescriptorTest::settingChanges_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("stored"); // then read back, and one type-3 frame sent

    // Rejected: 101 and -1 fall outside 0 to 100, cursor drift 4 is outside its range, and the
    // last two equal what is stored. None reloads, stores or sends.
    QTest::newRow("scroll speed 101") << "scrollSpeed" << 101 << false;
    QTest::newRow("sensitivity -1") << "sensitivity" << -1 << false;
    QTest::newRow("cursor drift 4") << "cursorDrift" << 4 << false;
    QTest::newRow("acceleration as stored (the default 50)") << "acceleration" << 50 << false;
    QTest::newRow("invert scroll as stored (off)") << "invertScroll" << 0 << false;
    // Accepted, including both ends of 0 to 100.
    QTest::newRow("scroll speed 0") << "scrollSpeed" << 0 << true;
    QTest::newRow("sensitivity 100") << "sensitivity" << 100 << true;
    QTest::newRow("acceleration 73") << "acceleration" << 73 << true;
    QTest::newRow("cursor drift 3") << "cursorDrift" << 3 << true;
    QTest::newRow("invert scroll on") << "invertScroll" << 1 << true;
}

void DeviceDescriptorTest::settingChanges()
{
    QFETCH(QString, setting);
    QFETCH(int, value);
    QFETCH(bool, stored);

    DeviceFixture f;
    QVERIFY(f.connectIpc());
    auto d = catalogueKelvo(f);
    const Setting& s = settings().at(setting);
    const int before = s.read(*d);
    // prefsUpdate shows that the descriptor reloaded from the store after saving.
    QSignalSpy reloaded(d.get(), &DeviceDescriptor::prefsUpdate);

    s.write(*d, value);

    QCOMPARE(s.read(*d), stored ? value : before);
    QCOMPARE(reloaded.count(), stored ? 1 : 0);
    const auto frames = f.framesSent();
    QCOMPARE(frames.size(), std::size_t(stored ? 1 : 0));
    if (stored) {
        // One frame of type 3, whatever its body.
        QVERIFY(frames[0].rfind("23 5F 03 00 00 00", 0) == 0);
        // The model's own record, saved.
        PreferencesManager reread(f.services.storeServices());
        QVERIFY(reread.loadDirectory(f.services.userFolder.string()));
        const auto records = reread.getSettings(kDrevano, kDrevanoKelvo);
        QVERIFY(std::any_of(records.begin(), records.end(), [&](const SettingPreference& r) {
            return r.getDeviceModel() == kDrevanoKelvo && !r.isBuiltInDefault();
        }));
    }
}

void DeviceDescriptorTest::aModelChangeOverAFamilySettingIsStoredForTheModel()
{
    DeviceFixture f;
    QVERIFY(f.connectIpc());
    f.loadPreferences("devices/office.json");
    auto kelvo = catalogueKelvo(f);
    QCOMPARE(kelvo->getScrollSpeed(), 20); // the family's record
    QCOMPARE(kelvo->getCursorDrift(), 2);

    // The model had no record of its own, so the change makes one for model 7 from the family's
    // values.
    kelvo->setScrollSpeed(30);

    QCOMPARE(kelvo->getScrollSpeed(), 30);
    QCOMPARE(kelvo->getCursorDrift(), 2); // the rest of the record carried over
    QCOMPARE(f.framesSent().size(), std::size_t(1));
    // The family's record stays for the family's other models.
    QCOMPARE(f.services.store->getSettingsFor(kDrevano, 3).getScrollSpeed(), 20);
    // The Kelvo's stored record is now the model's own.
    QCOMPARE(f.services.store->getSettingsFor(kDrevano, kDrevanoKelvo).getDeviceModel(), kDrevanoKelvo);
}

void DeviceDescriptorTest::aChangeTheStoreCannotSaveIsNotSent()
{
    DeviceFixture f;
    // Every save through this writer fails with no space left.
    platform::FakeAtomicFileWriter failing;
    failing.failure = std::make_error_code(std::errc::no_space_on_device);
    auto storeServices = f.services.storeServices();
    storeServices.fileWriter = &failing;
    PreferencesManager store(storeServices);
    auto services = f.services.managerServices();
    services.preferences = &store;
    ApplicationManager app(services);
    app.ipcManager()->start();
    // Waits for the two sends the IPC start makes, so the connection is up before the write.
    QVERIFY(f.services.sockets.waitUntil([](const auto& r) { return r.sends.size() == 2; }));
    auto d = DeviceDescriptor::create(kDrevano, kDrevanoKelvo, true, "configuration_drevkelvo", false, &app);
    d->subscribeToPreferences();

    d->setScrollSpeed(40);

    QCOMPARE(failing.calls.size(), std::size_t(1)); // a save was tried
    QVERIFY(f.framesSent().empty());                // the executive would read the old file
    // The local manager is cleaned up before it leaves scope.
    app.cleanup();
}

void DeviceDescriptorTest::reports()
{
    DeviceFixture f;
    auto d = realDevice(f);
    QSignalSpy changed(d.get(), &DeviceDescriptor::deviceInfoUpdated);
    // A new real device reads DPI -1 but battery 0.
    QCOMPARE(d->dpiLevel(), -1);
    QCOMPARE(d->batteryLevel(), 0);

    struct Step {
        const char* what;
        int dpi, battery, firmware, driverCode;
        bool changes;
        int productId;
        std::int64_t firmwareSetAt; // seconds after the start
    };
    // Each step comes 10 seconds after the last, so the firmware change at the fourth step is
    // stamped 40. Firmware 0 clears the version but keeps that stamp. Driver code 40 gives product
    // 0x3021, and 99 gives none.
    const Step steps[] = {
        {"first report", 2, 80, 0x0102, 40, true, 0x3021, 10},
        {"the same again", 2, 80, 0x0102, 40, false, 0x3021, 10},
        {"battery only", 2, 79, 0x0102, 40, true, 0x3021, 10},
        {"new firmware, stamped", 2, 79, 0x0103, 40, true, 0x3021, 40},
        {"firmware gone: no stamp", 2, 79, 0, 40, true, 0x3021, 40},
        {"driver code not in the table", 2, 79, 0, 99, true, 0, 40},
        {"DPI only", 3, 79, 0, 99, true, 0, 40},
    };
    const auto start = f.services.clock.now();
    for (const Step& step : steps) {
        f.services.clock.advance(std::chrono::seconds(10));
        changed.clear();
        ConnectedDeviceInfo info = reported("1001", kDrevano, kDrevanoKelvo, step.driverCode, step.firmware);
        info.dpiLevel = step.dpi;
        info.batteryLevel = step.battery;
        // updateFromConnectedDevice returns whether anything changed, and emits deviceInfoUpdated
        // exactly then.
        QVERIFY2(d->updateFromConnectedDevice(info) == step.changes, step.what);
        QVERIFY2(changed.count() == (step.changes ? 1 : 0), step.what);
        QVERIFY2(d->dpiLevel() == step.dpi && d->batteryLevel() == step.battery, step.what);
        QVERIFY2(d->firmwareVersion() == step.firmware && d->productId() == step.productId, step.what);
        // The expected stamp is the start plus the step's seconds, as a time_t.
        const auto stamped = std::chrono::system_clock::to_time_t(start + std::chrono::seconds(step.firmwareSetAt));
        QVERIFY2(d->firmwareSetTime() == stamped, step.what);
    }
    // What the device was made as stays.
    QCOMPARE(d->uuid(), std::string("1001"));
    QVERIFY(d->isWired() && d->isRealDevice());
}

void DeviceDescriptorTest::firmwareOffers_data()
{
    QTest::addColumn<int>("firmware");      // reported
    QTest::addColumn<bool>("unknown");      // flagged by the periodic check
    QTest::addColumn<QString>("offered");   // version of the found firmware
    QTest::addColumn<QString>("path");      // its file
    QTest::addColumn<QString>("text");      // the device's version text
    QTest::addColumn<bool>("newer");       // stored by applyFirmwareInfo
    QTest::addColumn<bool>("available");

    // Versions compare part by part as numbers: 1.10 is newer than 1.9, 1.99 is older than 2.0,
    // 1.9.0 equals 1.9, and 1.9a counts as newer.
    QTest::newRow("0x0105 reads 1.5") << 0x0105 << false << "1.6" << "/f" << "1.5" << true << true;
    QTest::newRow("1.9 offered 1.10: newer") << 0x0109 << false << "1.10" << "/f" << "1.9" << true << true;
    QTest::newRow("1.10 offered 1.9: a downgrade") << 0x010A << false << "1.9" << "/f" << "1.10" << false << false;
    QTest::newRow("2.0 offered 1.99") << 0x0200 << false << "1.99" << "/f" << "2.0" << false << false;
    QTest::newRow("1.9 offered 1.9") << 0x0109 << false << "1.9" << "/f" << "1.9" << false << false;
    QTest::newRow("1.9 offered 1.9.0") << 0x0109 << false << "1.9.0" << "/f" << "1.9" << false << false;
    QTest::newRow("1.9 offered 1.9a") << 0x0109 << false << "1.9a" << "/f" << "1.9" << true << true;
    QTest::newRow("no version reported") << 0 << false << "1.0" << "/f" << "" << false << false;
    // The periodic check's unknown flag makes any offer newer, even 1.0 for a device at 2.0.
    QTest::newRow("no version, flagged unknown") << 0 << true << "1.0" << "/f" << "" << true << true;
    QTest::newRow("unknown beats the comparison") << 0x0200 << true << "1.0" << "/f" << "2.0" << true << true;
    // A newer offer without a file is stored but not available.
    QTest::newRow("newer, without a file") << 0x0109 << false << "1.10" << "" << "1.9" << true << false;
}

void DeviceDescriptorTest::firmwareOffers()
{
    QFETCH(int, firmware);
    QFETCH(bool, unknown);
    QFETCH(QString, offered);
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(bool, newer);
    QFETCH(bool, available);

    DeviceFixture f;
    auto d = realDevice(f);
    d->setFirmwareVersion(firmware);
    d->setFirmwareUnknown(unknown);
    // Whatever the offer, the device reads as flashable in every row.
    d->setProductId(0x3021);
    QCOMPARE(QString::fromStdString(d->firmwareVersionText()), text);
    QSignalSpy changed(d.get(), &DeviceDescriptor::deviceInfoUpdated);

    const bool stored = d->applyFirmwareInfo(offer(offered.toStdString(), path.toStdString()));

    QCOMPARE(d->isFirmwareUpdateAvailable(), available);
    QCOMPARE(d->firmwareUpdateVersion(), available ? offered : QString());
    QCOMPARE(d->firmwareUpdateFilePath(), available ? path : QString());
    // Nothing was stored before: only a newer offer changes that.
    QCOMPARE(stored, newer);
    // deviceInfoUpdated comes exactly when the offer was stored.
    QCOMPARE(changed.count(), newer ? 1 : 0);
    QVERIFY(d->isFlashable());
}

void DeviceDescriptorTest::anOfferThatIsNoLongerNewerIsCleared()
{
    DeviceFixture f;
    auto d = realDevice(f);
    d->setFirmwareVersion(0x0109);
    QSignalSpy changed(d.get(), &DeviceDescriptor::deviceInfoUpdated);
    // The device is at 1.9, so the offer of 1.10 is stored and announced.
    QVERIFY(d->applyFirmwareInfo(offer("1.10")));
    QCOMPARE(d->firmwareUpdateVersion(), QStringLiteral("1.10"));
    // Once the device runs the offered version, the stored offer is no update.
    d->setFirmwareVersion(0x010A);
    QVERIFY(!d->isFirmwareUpdateAvailable());
    d->setFirmwareVersion(0x0109);
    QVERIFY(d->isFirmwareUpdateAvailable());

    // An older offer replaces the stored one and clears it, returning true with one more
    // announcement. The same offer again changes nothing.
    QVERIFY(d->applyFirmwareInfo(offer("1.8")));
    QCOMPARE(d->firmwareUpdateVersion(), QString());
    QVERIFY(!d->isFirmwareUpdateAvailable());
    QVERIFY(!d->applyFirmwareInfo(offer("1.8")));
    // One announcement for storing 1.10 and one for clearing it; the version changes in between
    // emit none.
    QCOMPARE(changed.count(), 2);
}

void DeviceDescriptorTest::actionsForProgram()
{
    DeviceFixture f;
    f.loadPreferences("devices/office.json");
    auto d = catalogueKelvo(f);
    auto typeOf = [](const DeviceDescriptor::ButtonActions& actions, int button) {
        const auto it = actions.find(button);
        return it != actions.end() ? it->second.getActionType() : -1;
    };

    // A full path finds the Office context. Buttons it does not set keep the defaults, such as
    // button 0's click.
    const auto office = d->actionsForProgram("C:\\Office\\office.exe");
    QCOMPARE(typeOf(office, 1), 12); // paste
    QCOMPARE(typeOf(office, 0), 1);  // the default click
    // A program without actions of its own gets those for every program.
    const auto other = d->actionsForProgram("C:\\Other\\other.exe");
    // Same size as the every-program result: a program with no context gets exactly those actions.
    QCOMPARE(other.size(), d->actionsForProgram("").size());
    QCOMPARE(typeOf(other, 1), 2); // right click
    QCOMPARE(typeOf(other, 15), 1);
    // Not loaded yet: nothing.
    QVERIFY(realDevice(f)->actionsForProgram("").empty());
}

void DeviceDescriptorTest::isSameDevice_data()
{
    QTest::addColumn<int>("typeA");
    QTest::addColumn<int>("modelA");
    QTest::addColumn<int>("typeB");
    QTest::addColumn<int>("modelB");
    QTest::addColumn<bool>("same");

    // Handed families count both hands as one device. Other families compare their models, and
    // different families never match.
    QTest::newRow("Ferrando left and right") << 1 << 1 << 1 << 2 << true;
    QTest::newRow("Velmora mouse left and right") << 4 << 11 << 4 << 12 << true;
    QTest::newRow("two Drevano models") << 2 << 3 << 2 << 4 << false;
    QTest::newRow("one Drevano model") << 2 << 7 << 2 << 7 << true;
    QTest::newRow("two keyboard layouts") << 5 << 16 << 5 << 17 << false;
    QTest::newRow("two handed families") << 1 << 2 << 4 << 12 << false;
}

void DeviceDescriptorTest::isSameDevice()
{
    QFETCH(int, typeA);
    QFETCH(int, modelA);
    QFETCH(int, typeB);
    QFETCH(int, modelB);
    QFETCH(bool, same);

    DeviceFixture f;
    // Checked both ways, so the comparison must be symmetric.
    QCOMPARE(realDevice(f, typeA, modelA)->isSameDevice(*realDevice(f, typeB, modelB)), same);
    QCOMPARE(realDevice(f, typeB, modelB)->isSameDevice(*realDevice(f, typeA, modelA)), same);
}

VELMORA_REGISTER_QT_TEST(DeviceDescriptorTest)
#include "DeviceDescriptorTest.moc"
