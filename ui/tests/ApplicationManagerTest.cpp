// The application manager: construction, the start of the services, the moment the interface is
// ready, and cleanup.

#include "common/ipc/IPCManager.h"
#include "ui/DevicesManager.h"
#include "ui/LocalizationManager.h"

#include "UiTestRegistry.h"
#include "UiTestSupport.h"

#include <QtTest>
#include <algorithm>
#include <fstream>

using namespace uitest;

namespace {

// Stands in for the application controller: the manager sets its first tab.
class TabHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab)

public:
    int selectedTab() const { return tab_; }
    void setSelectedTab(int tab) { tab_ = tab; }

private:
    // It starts at -1, which no row expects, so a tab the manager never set shows as a failure.
    int tab_ = -1;
};

// Returns the store document's "Comment" field, or "" when it is absent. This lets the rows tell
// which fixture was loaded, and lets the "neither" row expect "".
std::string commentOf(PreferencesManager& store)
{
    return store.toJson().value("Comment", std::string());
}

} // namespace

class ApplicationManagerTest : public QObject {
    Q_OBJECT

private slots:
    void constructionSetsUpTheProgramsFolders();
    void initLoadsThePreferences_data();
    void initLoadsThePreferences();
    void initStartsTheServicesInOrder();
    void onUiReady_data();
    void onUiReady();
    void cleanupStopsTheIpcReader();
};

void ApplicationManagerTest::constructionSetsUpTheProgramsFolders()
{
    Services services;
    // Removing the folder first shows that the constructor creates it and its cache subfolder.
    fs::remove_all(services.userFolder);
    {
        // This manager is destroyed at the end of the block, before the theme is changed.
        ApplicationManager first(services.managerServices());
        QVERIFY(fs::is_directory(services.userFolder));
        QVERIFY(fs::is_directory(services.userFolder / kCacheFolderName));
    }
    // The settings file is read at construction.
    services.settings->setUiTheme(1);
    // `fresh` replaces the services' settings object. Its theme of 1 after construction can only
    // have come from the file written just above, so the constructor read it.
    ApplicationSettings fresh(services.writer);
    auto s = services.managerServices();
    s.settings = &fresh;
    ApplicationManager manager(s);
    QCOMPARE(fresh.uiTheme(), 1);

    QVERIFY(manager.ipcManager());
    QVERIFY(manager.commandLineManager());
    QVERIFY(manager.localizationManager());
    QCOMPARE(manager.preferencesManager(), services.store.get());
    QCOMPARE(manager.applicationSettings(), &fresh);
    QVERIFY(manager.devicesManager());
    QVERIFY(manager.devicesManager()->configurationDevices().empty()); // built by init
    QVERIFY(!manager.authenticationManager());
    // The value 19 is checked before any command line is parsed.
    QCOMPARE(manager.commandLineManager()->deviceModel(), 19);

    // Uptime is in whole seconds, rounded down: 6999 ms gives 6, and one more millisecond gives 7.
    QCOMPARE(manager.uptime(), std::int64_t(0));
    services.clock.advance(std::chrono::milliseconds(6999));
    QCOMPARE(manager.uptime(), std::int64_t(6));
    services.clock.advance(std::chrono::milliseconds(1));
    QCOMPARE(manager.uptime(), std::int64_t(7));
    // Nothing is started before init.
    QVERIFY(services.sockets.record().calls.empty());
    QVERIFY(services.cloud.calls.empty());
}

void ApplicationManagerTest::initLoadsThePreferences_data()
{
    // Rows cover loading the user's file, falling back to the shared one, having neither, moving
    // an unreadable user file aside, numbering that aside copy when a name is taken, and keeping
    // the unreadable file when nothing can replace it.
    QTest::addColumn<QString>("userFile");     // fixture copied as the user's default file, "" none
    QTest::addColumn<QString>("sharedFile");   // fixture copied into the shared folder, "" none
    QTest::addColumn<bool>("keptAlready");     // a ".unreadable" copy from an earlier run exists
    QTest::addColumn<QString>("comment");      // of the document in the store afterwards
    QTest::addColumn<QString>("defaultFile");  // the user's default file afterwards: fixture, "" none
    QTest::addColumn<QString>("keptAs");       // where the unreadable file went, "" nowhere

    QTest::newRow("user") << "init/user.json" << "init/shared.json" << false << "the user's own"
                          << "init/user.json" << "";
    QTest::newRow("shared") << "" << "init/shared.json" << false << "shared by all users" << "init/shared.json" << "";
    QTest::newRow("neither") << "" << "" << false << "" << "" << "";
    QTest::newRow("unreadable user file") << "init/unreadable.json" << "init/shared.json" << false
                                          << "shared by all users" << "init/shared.json"
                                          << "velmora_default.json.unreadable";
    // An existing ".unreadable" copy is left untouched, so the new copy takes the ".2" suffix.
    // Both files are checked below.
    QTest::newRow("unreadable user file, kept once already")
        << "init/unreadable.json" << "init/shared.json" << true << "shared by all users" << "init/shared.json"
        << "velmora_default.json.unreadable.2";
    // With no shared document, the unreadable file stays as the default file, is not moved aside,
    // and the store has no comment.
    QTest::newRow("unreadable user file, nothing shared")
        << "init/unreadable.json" << "" << false << "" << "init/unreadable.json" << "";
}

void ApplicationManagerTest::initLoadsThePreferences()
{
    QFETCH(QString, userFile);
    QFETCH(QString, sharedFile);
    QFETCH(bool, keptAlready);
    QFETCH(QString, comment);
    QFETCH(QString, defaultFile);
    QFETCH(QString, keptAs);

    Services services;
    if (!userFile.isEmpty())
        services.addUserFile(userFile.toStdString());
    if (!sharedFile.isEmpty())
        services.addSharedFile(sharedFile.toStdString());
    const std::string earlier = "kept by an earlier run";
    if (keptAlready)
        std::ofstream(services.userFolder / "velmora_default.json.unreadable") << earlier;
    ApplicationManager manager(services.managerServices());
    QVERIFY(manager.init());

    QCOMPARE(QString::fromStdString(commentOf(*services.store)), comment);
    const fs::path userDefault = services.userFolder / kDefaultPreferencesFileName;
    if (defaultFile.isEmpty()) {
        QVERIFY(!fs::exists(userDefault));
    } else if (defaultFile == userFile) {
        // Left as it was.
        QCOMPARE(testsupport::readFile(userDefault), testsupport::readFile(fixture(defaultFile.toStdString())));
    } else {
        // A copy of the shared document, saved by the store.
        PreferencesManager reread(services.storeServices());
        // The store writes the document itself, so it is compared through a second store's parsed
        // "Comment" rather than byte for byte.
        QVERIFY(reread.loadFiles({userDefault.string()}));
        QCOMPARE(QString::fromStdString(commentOf(reread)), comment);
    }
    if (!keptAs.isEmpty()) {
        QCOMPARE(testsupport::readFile(services.userFolder / keptAs.toStdString()),
                 testsupport::readFile(fixture(userFile.toStdString())));
    }
    if (keptAlready)
        QCOMPARE(testsupport::readFile(services.userFolder / "velmora_default.json.unreadable"), earlier);
    // Cleanup runs before `services` goes out of scope, since the manager still uses them.
    manager.cleanup();
}

void ApplicationManagerTest::initStartsTheServicesInOrder()
{
    Services services;
    // Download permitted and install not gives the "setUpdatePermissions 1 0" line below.
    services.settings->setDownloadPermission(true);
    ApplicationManager manager(services.managerServices());
    QVERIFY(manager.init());

    // The cloud steps must come in exactly this order.
    const QStringList expected = {"initialiseCache", "initHttp", "createSignIn", "setUpdatePermissions 1 0"};
    QCOMPARE(toQt(services.cloud.calls), expected);
    // The IPC reader connects to the executive's socket.
    QVERIFY(services.sockets.waitUntil([&](const auto& r) {
        // The connect call to the executive's socket path must appear exactly once.
        return std::count(r.calls.begin(), r.calls.end(), "connect 3 " + (services.dir / "vlmlisten").string()) == 1;
    }));
    // The start language (English from the settings) is applied and stored.
    QCOMPARE(manager.localizationManager()->currentLanguage(), 0);
    QVERIFY(testsupport::readFile(services.userFolder / ApplicationSettings::kFileName).find("Language=en") != std::string::npos);
    // The devices: the catalogue, and the firmware results come to the devices manager.
    QCOMPARE(manager.devicesManager()->configurationDevices().size(), std::size_t(15));
    // Init registers exactly one observer with the firmware updates facade.
    QCOMPARE(services.firmwareUpdates.observers().size(), std::size_t(1));
    manager.cleanup();
}

void ApplicationManagerTest::onUiReady_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("permitted");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("checkedNow");

    // Rows: interval 0 skips the immediate notifications check, "-updateComplete" or no permission
    // skips the software update check, and "-updateDriver" selects tab 4 instead of 1.
    QTest::newRow("defaults, updates permitted") << QStringList {} << true << 300 << 1 << true << true;
    QTest::newRow("interval 0: no immediate check") << QStringList {} << true << 0 << 1 << true << false;
    QTest::newRow("-updateComplete: no update check") << QStringList {"-updateComplete"} << true << 600 << 1 << false << true;
    QTest::newRow("updates not permitted") << QStringList {} << false << 300 << 1 << false << true;
    QTest::newRow("-updateDriver: about tab") << QStringList {"-updateDriver"} << true << 300 << 4 << true << true;
}

void ApplicationManagerTest::onUiReady()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, permitted);
    QFETCH(int, interval);
    QFETCH(int, tab);
    QFETCH(bool, checked);
    QFETCH(bool, checkedNow);

    Services services;
    services.settings->setCheckForUpdatesPermission(permitted);
    services.settings->setCheckForNotificationsInterval(interval);
    ApplicationManager manager(services.managerServices());
    Arguments args(arguments);
    // The command line is parsed before `onUiReady`, whose behaviour depends on its flags.
    manager.commandLineManager()->parse(args.argc(), args.argv());
    TabHolder controller;
    manager.onUiReady(&controller);

    QStringList expected;
    if (checked) {
        // The trailing 0 is the fake's rendering of `manual` = false.
        expected << QString::fromStdString("checkForSoftwareUpdates " + services.settings->versionString() + " Win "
                                           + services.settings->buildString() + " 0");
    }
    expected << "autoLogin" << "setNotificationPlatformsFilter 1" << "setNotificationTypesFilter 1,2,3";
    if (checkedNow)
        expected << "checkNotificationsNow";
    // No " wake" suffix is expected after the interval.
    expected << QStringLiteral("setNotificationCheckInterval %1").arg(interval) << "startNotifications";
    QCOMPARE(toQt(services.cloud.calls), expected);
    QCOMPARE(controller.selectedTab(), tab);

    // Without a controller the services start all the same.
    services.cloud.calls.clear();
    // A null controller yields the same calls in the same order. Only the tab setting is skipped.
    manager.onUiReady(nullptr);
    QCOMPARE(toQt(services.cloud.calls), expected);
}

void ApplicationManagerTest::cleanupStopsTheIpcReader()
{
    Services services;
    ApplicationManager manager(services.managerServices());
    manager.init();
    // Waiting for at least two socket calls makes cleanup stop a reader that has already used its
    // socket.
    QVERIFY(services.sockets.waitUntil([](const auto& r) { return r.calls.size() >= 2; }));
    manager.cleanup();
    // The reader has ended: its socket is closed and nothing more happens on it.
    const auto calls = services.sockets.record().calls;
    QVERIFY(!calls.empty());
    QCOMPARE(QString::fromStdString(calls.back()), QStringLiteral("close 3"));
    // A settings update sent after cleanup adds no socket call, because the call count is
    // unchanged.
    manager.ipcManager()->sendSettingsUpdate();
    QCOMPARE(services.sockets.record().calls.size(), calls.size());
}

VELMORA_REGISTER_QT_TEST(ApplicationManagerTest)
#include "ApplicationManagerTest.moc"
