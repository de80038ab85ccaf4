// The application settings as the application controller's properties: what each write stores,
// sends the executive (the settings-update message, type 4) and hands the notification worker, the
// interval lists' texts, the read-only texts and the key texts of the key input field.

#include "ui/app/ApplicationController.h"

#include "AppControllerTestSupport.h"
#include "UiCloudTestSupport.h"
#include "UiTestRegistry.h"

#include <QtTest>

using namespace uitest;

// Each slot builds its own fixture, or none, so no state carries over from one test to the next.
class ApplicationSettingsPropertiesTest : public QObject {
    Q_OBJECT

private slots:
    void writes_data();
    void writes();
    void intervalTexts();
    void readOnlyTexts();
    void cloudEnvironment_data();
    void cloudEnvironment();
    void keyTexts_data();
    void keyTexts();
};

void ApplicationSettingsPropertiesTest::writes_data()
{
    QTest::addColumn<QByteArray>("property");
    // "written" and "reads" differ only where the write is refused: the property then still reads
    // the value it held before.
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("reads");
    QTest::addColumn<QString>("signal");  // the one signal emitted, "" for none
    QTest::addColumn<int>("settingsFrames"); // type-4 messages sent
    QTest::addColumn<int>("told");           // the interval the notification worker is woken with, -1 none

    // The settings start at their defaults: no download, install or update-check permission, sync
    // permitted, updates every 86400 s (index 1), notifications every 300 s (index 1), theme 0.
    const int none = -1;
    // A: stored, announced, nothing sent.
    QTest::newRow("A download on") << QByteArray("downloadPermission") << QVariant(true) << QVariant(true)
                                   << "downloadPermissionUpdated" << 0 << none;
    // Writing the value already stored emits no signal, and no row that leaves the value unchanged
    // sends a message.
    QTest::newRow("A download as stored") << QByteArray("downloadPermission") << QVariant(false) << QVariant(false)
                                          << "" << 0 << none;
    QTest::newRow("A install on") << QByteArray("installPermission") << QVariant(true) << QVariant(true)
                                  << "installPermissionUpdated" << 0 << none;
    QTest::newRow("A sync off") << QByteArray("configSyncPermission") << QVariant(false) << QVariant(false)
                                << "configSyncPermissionUpdated" << 0 << none;
    // B: as A, and the executive is told.
    QTest::newRow("B update checks on") << QByteArray("checkUpdatesPermission") << QVariant(true) << QVariant(true)
                                        << "checkUpdatesUpdated" << 1 << none;
    // Rewriting the stored false sends no type-4 message, while the row above, which changes the
    // value to true, sends one.
    QTest::newRow("B update checks as stored") << QByteArray("checkUpdatesPermission") << QVariant(false)
                                               << QVariant(false) << "" << 0 << none;
    // C: an index of the update intervals.
    QTest::newRow("C 12 h") << QByteArray("checkUpdatesInterval") << QVariant(0) << QVariant(0)
                            << "checkUpdatesIntervalUpdated" << 1 << none;
    // Index 1 is the default (86400 s, shown as "24 h"), so writing it changes nothing.
    QTest::newRow("C the current interval") << QByteArray("checkUpdatesInterval") << QVariant(1) << QVariant(1) << ""
                                            << 0 << none;
    // The update list has four entries, indexes 0 to 3; index 4 is refused and the stored index 1
    // still reads back.
    QTest::newRow("C past the list") << QByteArray("checkUpdatesInterval") << QVariant(4) << QVariant(1) << "" << 0
                                     << none;
    QTest::newRow("C negative") << QByteArray("checkUpdatesInterval") << QVariant(-1) << QVariant(1) << "" << 0 << none;
    // D: an index of the notification intervals; the worker takes it at once.
    QTest::newRow("D off") << QByteArray("checkForNotificationsIntervalIndex") << QVariant(0) << QVariant(0)
                           << "checkNotificationsIntervalIndexUpdated" << 1
                           << 0;
    // Index 4 of the notification list is "20 min", and the worker is given 1200, that interval in
    // seconds; index 0 ("OFF") gives it 0.
    QTest::newRow("D 20 min") << QByteArray("checkForNotificationsIntervalIndex") << QVariant(4) << QVariant(4)
                              << "checkNotificationsIntervalIndexUpdated" << 1
                              << 1200;
    QTest::newRow("D the current interval") << QByteArray("checkForNotificationsIntervalIndex") << QVariant(1)
                                            << QVariant(1) << "" << 0 << none;
    // The notification list has five entries, indexes 0 to 4; index 5 is refused without a signal
    // or a message.
    QTest::newRow("D past the list") << QByteArray("checkForNotificationsIntervalIndex") << QVariant(5) << QVariant(1)
                                     << "" << 0 << none;
    // E: the theme.
    QTest::newRow("E dark") << QByteArray("currentUiThemeIndex") << QVariant(1) << QVariant(1)
                            << "currentThemeIndexChanged" << 0 << none;
    // No theme row sends anything to the executive or to the notification worker.
    QTest::newRow("E the stored theme") << QByteArray("currentUiThemeIndex") << QVariant(0) << QVariant(0) << "" << 0
                                        << none;
    // The rows show themes 0 and 1 accepted, while 2 and -1 are refused and leave theme 0.
    QTest::newRow("E theme 2 refused") << QByteArray("currentUiThemeIndex") << QVariant(2) << QVariant(0) << "" << 0
                                       << none;
    QTest::newRow("E theme -1 refused") << QByteArray("currentUiThemeIndex") << QVariant(-1) << QVariant(0) << "" << 0
                                        << none;
}

void ApplicationSettingsPropertiesTest::writes()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, written);
    QFETCH(QVariant, reads);
    QFETCH(QString, signal);
    QFETCH(int, settingsFrames);
    QFETCH(int, told);

    CloudFixture f;
    ApplicationController c(&f.app);
    // The connection is made before the write so that any settings message the write produces goes
    // out on a live socket and can be counted.
    QVERIFY(f.connectIpc());
    SignalLog log(&c);

    QVERIFY(c.setProperty(property, written));
    QCOMPARE(c.property(property), reads);
    QCOMPARE(log.emitted(), signal);
    // Two sends happen whether or not the write sends anything, and framesSent() does not count
    // them; waiting for 2 + settingsFrames lets a queued message arrive before the counts below
    // are checked.
    QVERIFY(f.services.sockets.waitUntil([&](const auto& r) { return r.sends.size() == 2u + settingsFrames; }));
    QCOMPARE(f.framesOfType(4), settingsFrames);
    QCOMPARE(f.framesSent().size(), std::size_t(settingsFrames)); // nothing else
    // The worker is given an interval, and woken once, only for a notification-interval write that
    // was accepted; otherwise its interval stays -1 and it has no wake.
    QCOMPARE(f.cloud.notifications.checkInterval(), told);
    QCOMPARE(f.cloud.notificationWait.wakes.load(), told == -1 ? 0 : 1);

    // Saved at once: the settings file read anew gives the value.
    ApplicationSettings reread(f.services.writer);
    // A second ApplicationSettings loads the file through the same writer; comparing all five
    // values, not only the one written, also shows that the others survived the save.
    reread.load();
    ApplicationSettings& live = *f.app.applicationSettings();
    QCOMPARE(reread.downloadPermission(), live.downloadPermission());
    QCOMPARE(reread.configSyncPermission(), live.configSyncPermission());
    QCOMPARE(reread.checkForUpdatesInterval(), live.checkForUpdatesInterval());
    QCOMPARE(reread.checkForNotificationsInterval(), live.checkForNotificationsInterval());
    QCOMPARE(reread.uiTheme(), live.uiTheme());
}

void ApplicationSettingsPropertiesTest::intervalTexts()
{
    AppControllerFixture f;
    // The positions in these lists are the indexes that the write rows use: update index 1 is "24
    // h", and notification index 4 is "20 min".
    QCOMPARE(f.c().checkUpdatesIntervals(), (QStringList {"12 h", "24 h", "48 h", "72 h"}));
    QCOMPARE(f.c().checkNotificationsIntervals(), (QStringList {"OFF", "5 min", "10 min", "15 min", "20 min"}));
}

void ApplicationSettingsPropertiesTest::readOnlyTexts()
{
    AppControllerFixture f;
    QCOMPARE(f.c().property("appVersion").toString(), QStringLiteral("3.3.0"));
    QCOMPARE(f.c().property("buildVersion").toString(), QStringLiteral("116"));
    QCOMPARE(f.c().property("cloudEnvironment").toString(), QStringLiteral("PROD"));
    // The environment text is read again on each access, so a settings line parsed after the
    // controller was built changes what the property returns.
    f.services.settings->parseLine("CloudEnv=LOCAL");
    QCOMPARE(f.c().property("cloudEnvironment").toString(), QStringLiteral("LOCAL"));
}

void ApplicationSettingsPropertiesTest::cloudEnvironment_data()
{
    QTest::addColumn<int>("environment");
    QTest::addColumn<QString>("text");

    QTest::newRow("production") << 0 << "PROD";
    QTest::newRow("test") << 1 << "TEST";
    QTest::newRow("local") << 2 << "LOCAL";
    // Values outside 0 to 2 fall back to "PROD", the same text as production.
    QTest::newRow("3") << 3 << "PROD";
    QTest::newRow("-1") << -1 << "PROD";
}

void ApplicationSettingsPropertiesTest::cloudEnvironment()
{
    QFETCH(int, environment);
    QFETCH(QString, text);
    // The int is cast to the enum without a check, so out-of-range values such as 3 and -1 reach
    // the method as they stand.
    QCOMPARE(ApplicationController::cloudEnvironmentText(static_cast<CloudEnvironment>(environment)), text);
}

void ApplicationSettingsPropertiesTest::keyTexts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");

    // A modifier key pressed on its own gives an empty text.
    QTest::newRow("Shift") << int(Qt::Key_Shift) << "";
    QTest::newRow("Control") << int(Qt::Key_Control) << "";
    QTest::newRow("Meta") << int(Qt::Key_Meta) << "";
    QTest::newRow("Alt") << int(Qt::Key_Alt) << "";
    QTest::newRow("F5") << int(Qt::Key_F5) << "F5";
    QTest::newRow("A") << int(Qt::Key_A) << "A";
    // toCombined() ORs the modifier into the key code, so one int carries both the modifier and
    // the key; Delete is written "Del".
    QTest::newRow("Ctrl+A") << (Qt::ControlModifier | Qt::Key_A).toCombined() << "Ctrl+A";
    QTest::newRow("Shift+Delete") << (Qt::ShiftModifier | Qt::Key_Delete).toCombined() << "Shift+Del";
}

void ApplicationSettingsPropertiesTest::keyTexts()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    AppControllerFixture f;
    QCOMPARE(f.c().getKeyStrFromQtKeyCode(key), text);
}

VELMORA_REGISTER_QT_TEST(ApplicationSettingsPropertiesTest)
#include "ApplicationSettingsPropertiesTest.moc"
