// The About page's update controller on the program's updates and devices managers: reports from
// workers reaching the views in order on the interface thread, the answers to the update's
// questions, a check with the settings' permissions against the web-service stand-in, the
// devices manager's alerts, and no report reaching a controller that is gone.

#include "ui/cloud/SoftwareUpdateController.h"

#include "cloud/updates/UpdateStates.h"
#include "common/util/Utilities.h"
#include "tools/cloudservice/UpdateRoutes.h"
#include "ui/devices/DevicesManager.h"

#include "AppControllerTestSupport.h"
#include "UiCloudTestSupport.h"
#include "UiTestRegistry.h"

#include <QtTest>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace uitest;

namespace {

using StateLog = QList<QPair<int, int>>;

// What a signal of two ints carried, and on which thread.
class Reports : public QObject {
public:
    template <typename Signal>
    Reports(SoftwareUpdateController& c, Signal signal)
    {
        connect(&c, signal, this, [this](int state, int progress) {
            seen << qMakePair(state, progress);
            threads << QThread::currentThread();
        });
    }
    StateLog seen;
    QList<QThread*> threads;
};

// Every firmware state the updates manager reports, as it reports them (any thread).
class FirmwareStates final : public UpdateManagerNotifyInterface {
public:
    void updateStateUpdate(int, int) override {}
    void firmwareUpgradeStateUpdate(int state, int) override
    {
        std::lock_guard lock(mutex_);
        states_.push_back(state);
    }
    int count(int state) const
    {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(states_.begin(), states_.end(), state));
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> states_;
};

// The firmware questions' surroundings: the program's devices manager started, the firmware
// states the updates manager reports recorded, and the About page's controller.
struct FirmwareQuestions {
    FirmwareQuestions()
    {
        devices.start();
        f.cloud.updates.subscribe(&states);
    }
    ~FirmwareQuestions() { f.cloud.updates.unsubscribe(&states); }

    CloudFixture f;
    DevicesManager& devices = *f.app.devicesManager();
    FirmwareStates states;
    SoftwareUpdateController c {&f.app};
};

// A firmware offer of the stand-in web service for a product.
cloudservice::FirmwareRelease firmwareRelease(int pid, const std::string& version)
{
    return {version, 1, "http://127.0.0.1:1/files/firmware.bin", "25-07-2023 10:00:00",
            "0123456789abcdef0123456789abcdef", pid};
}

// The offers a question names, "<model> <version>" each.
QStringList describe(const QVariantList& offers)
{
    QStringList out;
    for (const QVariant& offer : offers)
        out << QString("%1 %2").arg(offer.toMap().value("model").toInt()).arg(offer.toMap().value("version").toString());
    return out;
}

} // namespace

class SoftwareUpdateControllerTest : public QObject {
    Q_OBJECT

private slots:
    void reportsFromAWorkerReachTheViewsInOrder();
    void anAnswerGoesToTheQuestionAsked_data();
    void anAnswerGoesToTheQuestionAsked();
    void aCheckAfterTheDownloadPermissionWentOffAsksFirst();
    void theFirmwareQuestionIsAskedOncePerDeviceAndVersion();
    void theFirmwareQuestionsOverSeveralDevicesReports();
    void theSoftwareQuestionNamesTheVersion();
    void deviceAlerts_data();
    void deviceAlerts();
    void noReportReachesAControllerThatIsGone();
};

void SoftwareUpdateControllerTest::reportsFromAWorkerReachTheViewsInOrder()
{
    CloudFixture f;
    SoftwareUpdateController c(&f.app);
    QCOMPARE(c.qt_metacast("UpdateManagerNotifyInterface"),
             static_cast<void*>(static_cast<UpdateManagerNotifyInterface*>(&c)));
    Reports software(c, &SoftwareUpdateController::updateProcessStateUpdated);
    Reports firmware(c, &SoftwareUpdateController::firmUpgradeProcessStateUpdated);

    c.checkForSoftwareUpdates();
    const auto update = f.cloud.update(0);
    QVERIFY(update);
    std::thread worker([&] {
        update->moveTo(UpdateState_WaitResponseCheckOnlineUpdates);
        update->moveTo(UpdateState_StartDownloadUpdate);
        update->moveTo(UpdateState_DownloadUpdateProgress);
        update->reportProgress(400);
        update->reportProgress(1000);
        c.firmwareUpgradeStateUpdate(FirmUpdateState_CheckOnlineUpdates, 0);
        c.firmwareUpgradeStateUpdate(FirmUpdateState_DownloadUpdateProgress, 500);
    });
    worker.join();
    // A firmware report on the interface thread also waits for the event loop: the reporter holds
    // the procedure's and the manager's locks.
    c.firmwareUpgradeStateUpdate(FirmUpdateState_ReadyToFlash, 0);
    QVERIFY(software.seen.isEmpty());
    QVERIFY(firmware.seen.isEmpty());

    runPostedEvents();
    const StateLog expected {{1, 0}, {2, 0}, {4, 0}, {5, 0}, {5, 400}, {5, 1000}};
    QCOMPARE(software.seen, expected);
    QCOMPARE(firmware.seen, (StateLog {{1, 0}, {5, 500}, {14, 0}}));
    QCOMPARE(software.threads, QList<QThread*>(expected.size(), QThread::currentThread()));
    QCOMPARE(firmware.threads, QList<QThread*>(3, QThread::currentThread()));
}

void SoftwareUpdateControllerTest::anAnswerGoesToTheQuestionAsked_data()
{
    QTest::addColumn<int>("asking");
    QTest::addColumn<QString>("invokable");
    QTest::addColumn<int>("accept");
    QTest::addColumn<int>("then");

    QTest::newRow("install yes to the download question") << 3 << "userResponseOnInstall" << 1 << 4;
    QTest::newRow("download yes to the download question") << 3 << "userResponseOnDownload" << 1 << 4;
    QTest::newRow("download no to the install question") << 6 << "userResponseOnDownload" << 0 << 12;
    QTest::newRow("install yes to the install question") << 6 << "userResponseOnInstall" << 1 << 7;
    QTest::newRow("no question asked") << 5 << "userResponseOnInstall" << 1 << 5;
}

void SoftwareUpdateControllerTest::anAnswerGoesToTheQuestionAsked()
{
    QFETCH(int, asking);
    QFETCH(QString, invokable);
    QFETCH(int, accept);
    QFETCH(int, then);

    CloudFixture f;
    SoftwareUpdateController c(&f.app);
    c.checkForSoftwareUpdates();
    const auto update = f.cloud.update(0);
    update->moveTo(asking);
    // As the views call it.
    QVERIFY(QMetaObject::invokeMethod(&c, invokable.toLatin1().constData(), Q_ARG(int, accept)));
    QCOMPARE(update->getState(), then);

    c.abortSoftwareUpdate();
    QCOMPARE(update->getState(), int(UpdateState_Cancelled));
}

void SoftwareUpdateControllerTest::aCheckAfterTheDownloadPermissionWentOffAsksFirst()
{
    CloudFixture f;
    f.cloud.realUpdates = true;
    f.services.settings->setDownloadPermission(true);
    f.services.settings->setInstallPermission(true);
    QVERIFY(f.app.init()); // the updates manager takes the permissions of the settings
    const std::string url = cloudservice::serveRelease(f.cloud.service, "package.msi", "package");
    cloudservice::answerSoftwareCheck(f.cloud.service, {cloudservice::SoftwareRelease {
                                                           "9.0.0", url, "Win", "0123456789abcdef0123456789abcdef",
                                                           "", "25-07-2023 10:00:00"}});
    SoftwareUpdateController c(&f.app);
    Reports software(c, &SoftwareUpdateController::updateProcessStateUpdated);

    // The user switches the download permission off in the settings, then asks for a check.
    f.services.settings->setDownloadPermission(false);
    c.checkForSoftwareUpdates();
    QTRY_VERIFY_WITH_TIMEOUT(!software.seen.isEmpty() && software.seen.back().first >= 3, 20000);
    QCOMPARE(software.seen.back(), qMakePair(int(UpdateState_WaitForUserToAllowDownloadUpdate), 0));
    QCOMPARE(toQt(f.cloud.softwareChecks()),
             QStringList {QString::fromStdString(f.services.settings->versionString() + " Win "
                                                 + f.services.settings->buildString())});
    // Nothing was downloaded before the answer.
    for (const auto& request : f.cloud.service.requests())
        QVERIFY(request.path != "/files/package.msi");

    c.userResponseOnDownload(0);
    QTRY_COMPARE(software.seen.back(), qMakePair(int(UpdateState_Cancelled), 0));
}

// Devices connecting and changing, and the hourly check, each start an automatic firmware check.
// The user is asked about a device and the version offered to it once while the program runs: a
// check that offers nothing new is declined without the views hearing of it; a newer version,
// another device (named alone), and a check the user starts (about its device) ask again. The
// question names each device (by its model) and its version.
void SoftwareUpdateControllerTest::theFirmwareQuestionIsAskedOncePerDeviceAndVersion()
{
    FirmwareQuestions q;
    CloudFixture& f = q.f;
    DevicesManager& devices = q.devices;
    const FirmwareStates& states = q.states;
    SoftwareUpdateController& c = q.c;
    QList<int> shown;       // the firmware states the views saw
    QList<QStringList> asked; // the offers of each question
    connect(&c, &SoftwareUpdateController::firmUpgradeProcessStateUpdated, this, [&](int state, int) {
        shown << state;
        if (state == FirmUpdateState_WaitForUserToAllowDownloadUpdate)
            asked << describe(c.firmwareOffers());
    });

    // A Drevano Kelvo (model 7) of product 0x3021 at firmware 1.9, and a Drevano VESKER (3) of
    // product 0x3022 at 1.0.
    const ConnectedDeviceInfo kelvo = reported("1001", 2, 7, 40, 0x0109);
    const ConnectedDeviceInfo vesker = reported("1002", 2, 3, 41, 0x0100);
    // The user answers no to each question.
    const auto expectQuestion = [&](const QStringList& offers) {
        const int before = states.count(FirmUpdateState_Cancelled);
        QTRY_COMPARE_WITH_TIMEOUT(asked.size() > 0 ? asked.back() : QStringList(), offers, 10000);
        c.userResponseOnDownload(0);
        QTRY_COMPARE(states.count(FirmUpdateState_Cancelled), before + 1);
        runPostedEvents();
        asked.clear();
        shown.clear();
    };
    const auto expectSilence = [&] {
        const int before = states.count(FirmUpdateState_Cancelled);
        QTRY_COMPARE_WITH_TIMEOUT(states.count(FirmUpdateState_Cancelled), before + 1, 10000);
        runPostedEvents();
        QCOMPARE(asked, QList<QStringList>());
        // The check's own states before its question may show (1, 2), nothing from the question on.
        QVERIFY2(std::all_of(shown.begin(), shown.end(), [](int state) { return state < 3; }),
                 qPrintable(QString("states shown: %1").arg(QVariant::fromValue(shown).toStringList().join(' '))));
        shown.clear();
    };
    // The next check may start: the updates manager keeps firmware checks 5 s apart.
    const auto later = [&] { f.services.clock.advance(std::chrono::seconds(6)); };

    cloudservice::answerFirmwareCheck(f.cloud.service, {firmwareRelease(0x3021, "1.10")});
    devices.updateConnectedDevices({kelvo});
    expectQuestion({"7 1.10"});

    // Unplugged and back, and again: the same device and version.
    for (int i = 0; i < 2; ++i) {
        devices.updateConnectedDevices({});
        later();
        devices.updateConnectedDevices({kelvo});
        expectSilence();
    }
    // The hourly check.
    f.services.clock.advance(std::chrono::seconds(DevicesManager::kRecheckAfter + 1));
    devices.onTimer();
    expectSilence();

    // A newer version for the same device.
    cloudservice::answerFirmwareCheck(f.cloud.service, {firmwareRelease(0x3021, "1.11")});
    devices.updateConnectedDevices({});
    later();
    devices.updateConnectedDevices({kelvo});
    expectQuestion({"7 1.11"});

    // Another device: only it is named (the other's offer was declined).
    cloudservice::answerFirmwareCheck(f.cloud.service,
                                      {firmwareRelease(0x3021, "1.11"), firmwareRelease(0x3022, "2.0")});
    later();
    devices.updateConnectedDevices({kelvo, vesker});
    expectQuestion({"3 2.0"});
    // One of them unplugged and back: nothing new.
    later();
    devices.updateConnectedDevices({kelvo});
    expectSilence();
    later();
    devices.updateConnectedDevices({kelvo, vesker});
    expectSilence();

    // The firmware window's "Check for updates" asks again, about the device it checks.
    later();
    DevicesManager::startFirmwareCheck(f.app, true, {{0x3021, "1.9", false}});
    expectQuestion({"7 1.11"});
}

// Three devices report as the user meets them: a Drevano Kelvo that never reports its firmware
// version, then a Drevano VESKER and a Drevano Tarnel 3 with theirs; the service offers 2.5 for
// each product. A device without a version is in no check and no question; a declined offer is
// named in no later question; each question names the devices and versions it is about; a file
// in the cache is not offered for download again, only for installation.
void SoftwareUpdateControllerTest::theFirmwareQuestionsOverSeveralDevicesReports()
{
    FirmwareQuestions q;
    CloudFixture& f = q.f;
    DevicesManager& devices = q.devices;
    const FirmwareStates& states = q.states;
    SoftwareUpdateController& c = q.c;
    QStringList asked; // "<state>: <offers>" of each question the views were given
    connect(&c, &SoftwareUpdateController::firmUpgradeProcessStateUpdated, this, [&](int state, int) {
        if (state == FirmUpdateState_WaitForUserToAllowDownloadUpdate || state == FirmUpdateState_WaitForUserToStartInstall)
            asked << QString("%1: %2").arg(state).arg(describe(c.firmwareOffers()).join(", "));
    });

    // Products 0x3021 (driver code 40), 0x1004 (26) and 0x0404 (27).
    std::vector<cloudservice::FirmwareRelease> releases;
    for (const int pid : {0x3021, 0x1004, 0x0404}) {
        const std::string content = "firmware 2.5 of " + std::to_string(pid);
        const std::string name = std::to_string(pid) + ".bin";
        const std::string file = f.services.dir.write("served/" + name, content).string();
        releases.push_back({"2.5", 1, cloudservice::serveRelease(f.cloud.service, name, file), "25-07-2023 10:00:00",
                            md5OfString(content), pid});
    }
    cloudservice::answerFirmwareCheck(f.cloud.service, releases);
    ConnectedDeviceInfo kelvo = reported("1001", 2, 7, 40);
    ConnectedDeviceInfo vesker = reported("1002", 2, 3, 26, 0x0204);
    ConnectedDeviceInfo tarnel = reported("1003", 2, 4, 27);

    // Waits for the procedure's end, answering each question asked with `answers` in turn; then
    // `asked` holds what the views were asked.
    const auto ends = [&] {
        return states.count(FirmUpdateState_Cancelled) + states.count(FirmUpdateState_AlreadyUpdatedNoUi)
            + states.count(FirmUpdateState_ReadyToFlash);
    };
    const auto untilTheEnd = [&](QList<int> answers) {
        const int before = ends();
        asked.clear();
        int answered = 0;
        for (int i = 0; i < 4000 && ends() == before; ++i) {
            runPostedEvents();
            if (asked.size() > answered && !answers.isEmpty()) {
                ++answered;
                c.userResponseOnDownload(answers.takeFirst());
            }
            QTest::qWait(5);
        }
        runPostedEvents();
        return ends() == before + 1 && answers.isEmpty();
    };
    const auto later = [&] { f.services.clock.advance(std::chrono::seconds(6)); };
    // The devices the service was asked about in each check so far.
    const auto checkedVersions = [&] {
        QStringList checked;
        for (const auto& request : f.cloud.service.requests()) {
            if (request.path != "/api/firmware-versions")
                continue;
            const auto body = nlohmann::json::parse(request.body.c_str());
            QStringList devicesAsked;
            for (const auto& device : body["filterDevicesPid"])
                devicesAsked << QString("%1=%2").arg(device["pid"].get<int>(), 0, 16).arg(
                    QString::fromStdString(device["currentFirmwareVersion"].get<std::string>()));
            checked << devicesAsked.join(",");
        }
        return checked;
    };

    // The VESKER's offer, declined; the Kelvo is not named.
    devices.updateConnectedDevices({kelvo, vesker, tarnel});
    QVERIFY(untilTheEnd({0}));
    QCOMPARE(asked, QStringList {"3: 3 2.5"});
    // Battery and firmware reports of the VESKER start no check (none is in the list below).
    later();
    vesker.batteryLevel = 60;
    devices.updateConnectedDevices({kelvo, vesker, tarnel});
    devices.updateConnectedDevices({kelvo, vesker, tarnel});

    // The Tarnel 3 reports its firmware: its offer alone; yes, then no to the installation, which
    // names it too.
    tarnel.firmwareVersion = 0x0204;
    devices.updateConnectedDevices({kelvo, vesker, tarnel});
    QVERIFY(untilTheEnd({1, 0}));
    QCOMPARE(asked, (QStringList {"3: 4 2.5", "6: 4 2.5"}));

    // The hourly check: the Tarnel 3's file is in the cache, no question is left.
    f.services.clock.advance(std::chrono::seconds(DevicesManager::kRecheckAfter + 1));
    devices.onTimer();
    QVERIFY(untilTheEnd({}));
    QCOMPARE(asked, QStringList());

    // The Tarnel 3's firmware window checks: the file is downloaded, what is left is installing.
    later();
    QVERIFY(DevicesManager::startFirmwareCheck(f.app, true, {{0x0404, "2.4", false}})
            == FirmwareUpdatesFacade::CheckStart::Reported);
    QVERIFY(untilTheEnd({0}));
    QCOMPARE(asked, QStringList {"6: 4 2.5"});

    // No check ever asked about the Kelvo, which has no version.
    QCOMPARE(checkedVersions(), (QStringList {"1004=2.4", "1004=2.4,404=2.4", "1004=2.4,404=2.4", "404=2.4"}));
}

// The software question names the version found.
void SoftwareUpdateControllerTest::theSoftwareQuestionNamesTheVersion()
{
    CloudFixture f;
    f.cloud.realUpdates = true;
    const std::string url = cloudservice::serveRelease(f.cloud.service, "package.msi", "package");
    cloudservice::answerSoftwareCheck(f.cloud.service, {cloudservice::SoftwareRelease {
                                                           "9.1.2", url, "Win", "0123456789abcdef0123456789abcdef",
                                                           "", "25-07-2023 10:00:00"}});
    SoftwareUpdateController c(&f.app);
    QStringList seen; // the version offered when each state reached the views
    connect(&c, &SoftwareUpdateController::updateProcessStateUpdated, this,
            [&](int state, int) { seen << QString("%1 %2").arg(state).arg(c.offeredSoftwareVersion()); });
    c.checkForSoftwareUpdates();
    QTRY_VERIFY_WITH_TIMEOUT(seen.contains("3 9.1.2"), 20000);
    c.userResponseOnDownload(0);
}

void SoftwareUpdateControllerTest::deviceAlerts_data()
{
    QTest::addColumn<QStringList>("devices"); // "<id> <wired>"
    QTest::addColumn<uint>("alert");

    QTest::newRow("none connected") << QStringList {} << 1u;
    QTest::newRow("two connected") << QStringList {"1001 1", "1002 1"} << 2u;
    QTest::newRow("one over Bluetooth") << QStringList {"1001 0"} << 3u;
    QTest::newRow("one by wire, nothing to flash") << QStringList {"1001 1"} << 1u;
}

void SoftwareUpdateControllerTest::deviceAlerts()
{
    QFETCH(QStringList, devices);
    QFETCH(uint, alert);

    CloudFixture f;
    f.app.devicesManager()->start();
    std::vector<ConnectedDeviceInfo> connected;
    for (const QString& device : devices) {
        connected.push_back(reported(device.section(' ', 0, 0).toStdString(), 2, 7, 40, 0,
                                     device.section(' ', 1, 1) == "1"));
    }
    f.app.devicesManager()->updateConnectedDevices(connected);
    SoftwareUpdateController c(&f.app);
    QSignalSpy alerts(&c, &SoftwareUpdateController::deviceManagerAlert);

    c.startFirmwareUpgradeFirstConnectedDevice();
    QVERIFY(alerts.isEmpty()); // from the event loop
    runPostedEvents();
    QCOMPARE(alerts.count(), 1);
    QCOMPARE(alerts.at(0).at(0).toUInt(), alert);
}

void SoftwareUpdateControllerTest::noReportReachesAControllerThatIsGone()
{
    CloudFixture f;
    auto c = std::make_unique<SoftwareUpdateController>(&f.app);
    c->checkForSoftwareUpdates();
    const auto update = f.cloud.update(0);
    std::atomic<bool> stop {false};
    std::thread worker([&] {
        for (int i = 0; !stop; ++i)
            update->reportProgress(i % 1001);
    });
    QTest::qWait(5);
    c.reset(); // leaves the updates manager while reports keep coming
    runPostedEvents();
    stop = true;
    worker.join();
    update->moveTo(UpdateState_Cancelled);
    runPostedEvents();

    // Controllers made and destroyed in a row leave no observer behind.
    for (int i = 0; i < 3; ++i)
        SoftwareUpdateController passing(&f.app);
    SoftwareUpdateController last(&f.app);
    Reports software(last, &SoftwareUpdateController::updateProcessStateUpdated);
    last.checkForSoftwareUpdates();
    runPostedEvents();
    QCOMPARE(software.seen.size(), 1);
}

VELMORA_REGISTER_QT_TEST(SoftwareUpdateControllerTest)
#include "SoftwareUpdateControllerTest.moc"
