// The About page's update controller on the program's updates and devices managers: reports from
// workers reaching the views in order on the interface thread, the answers to the update's
// questions, a check with the settings' permissions against the web-service stand-in, the
// devices manager's alerts, and no report reaching a controller that is gone.

#include "ui/cloud/SoftwareUpdateController.h"

#include "cloud/updates/UpdateStates.h"
#include "tools/cloudservice/UpdateRoutes.h"
#include "ui/devices/DevicesManager.h"

#include "AppControllerTestSupport.h"
#include "UiCloudTestSupport.h"
#include "UiTestRegistry.h"

#include <QtTest>
#include <atomic>
#include <thread>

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

} // namespace

class SoftwareUpdateControllerTest : public QObject {
    Q_OBJECT

private slots:
    void reportsFromAWorkerReachTheViewsInOrder();
    void anAnswerGoesToTheQuestionAsked_data();
    void anAnswerGoesToTheQuestionAsked();
    void aCheckAfterTheDownloadPermissionWentOffAsksFirst();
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
