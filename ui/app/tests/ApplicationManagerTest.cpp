// The application manager: construction and the wiring of the cloud managers, the start of the
// services, the moment the interface is ready, and cleanup.

#include "cloud/auth/JWTToken.h"
#include "cloud/auth/OAuth2Windows.h"
#include "common/ipc/IPCManager.h"
#include "tools/cloudservice/IdentityServer.h"
#include "tools/cloudservice/NotificationCatalogue.h"
#include "ui/devices/DevicesManager.h"
#include "ui/app/LocalizationManager.h"

#include "UiCloudTestSupport.h"
#include "UiTestRegistry.h"
#include "UiTestSupport.h"

#include <QScopeGuard>
#include <QtTest>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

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
    int tab_ = -1;
};

std::string commentOf(PreferencesManager& store)
{
    return store.toJson().value("Comment", std::string());
}

// The notification checks the stand-in received, as "platforms types" ("1 1,2,3").
QStringList notificationChecks(const cloudservice::WebService& service)
{
    QStringList checks;
    for (const auto& request : service.requests()) {
        if (request.path != cloudservice::NotificationCatalogue::kCheckPath)
            continue;
        std::string body = request.body;
        if (!body.empty() && body.back() == '\0')
            body.pop_back();
        const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
        QStringList types;
        for (const auto& t : json.value("notificationTypesFilter", nlohmann::json::array()))
            types << QString::number(t.get<int>());
        checks << QStringLiteral("%1 %2").arg(json.value("platformsFilter", -1)).arg(types.join(','));
    }
    return checks;
}

} // namespace

class ApplicationManagerTest : public QObject {
    Q_OBJECT

private slots:
    void constructionSetsUpTheProgramsFolders();
    void initLoadsThePreferences_data();
    void initLoadsThePreferences();
    void constructionWiresTheCloudManagers();
    void initStartsTheServices();
    void onUiReady_data();
    void onUiReady();
    void cleanupStopsTheIpcReader();
    void cleanupStopsTheNotificationsAndEndsTheRequests();
};

void ApplicationManagerTest::constructionSetsUpTheProgramsFolders()
{
    Services services;
    fs::remove_all(services.userFolder);
    {
        ApplicationManager first(services.managerServices());
        QVERIFY(fs::is_directory(services.userFolder));
        QVERIFY(fs::is_directory(services.userFolder / kCacheFolderName));
    }
    // The settings file is read at construction.
    services.settings->setUiTheme(1);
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
    // No cloud services were given.
    QVERIFY(!manager.authenticationManager());
    QVERIFY(manager.updatesManager() == nullptr);
    QVERIFY(manager.notificationManager() == nullptr);
    QVERIFY(manager.configSyncManager() == nullptr);
    QCOMPARE(manager.commandLineManager()->deviceModel(), 19);

    QCOMPARE(manager.uptime(), std::int64_t(0));
    services.clock.advance(std::chrono::milliseconds(6999));
    QCOMPARE(manager.uptime(), std::int64_t(6));
    services.clock.advance(std::chrono::milliseconds(1));
    QCOMPARE(manager.uptime(), std::int64_t(7));
    // Nothing is started before init.
    QVERIFY(services.sockets.record().calls.empty());
}

void ApplicationManagerTest::initLoadsThePreferences_data()
{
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
    QTest::newRow("unreadable user file, kept once already")
        << "init/unreadable.json" << "init/shared.json" << true << "shared by all users" << "init/shared.json"
        << "velmora_default.json.unreadable.2";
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
        QVERIFY(reread.loadFiles({userDefault.string()}));
        QCOMPARE(QString::fromStdString(commentOf(reread)), comment);
    }
    if (!keptAs.isEmpty()) {
        QCOMPARE(testsupport::readFile(services.userFolder / keptAs.toStdString()),
                 testsupport::readFile(fixture(userFile.toStdString())));
    }
    if (keptAlready)
        QCOMPARE(testsupport::readFile(services.userFolder / "velmora_default.json.unreadable"), earlier);
    manager.cleanup();
}

void ApplicationManagerTest::constructionWiresTheCloudManagers()
{
    CloudFixture f;
    QCOMPARE(f.app.authenticationManager().get(), &f.cloud.authentication);
    QCOMPARE(f.app.updatesManager(), &f.cloud.updates);
    QCOMPARE(f.app.notificationManager(), &f.cloud.notifications);
    QCOMPARE(f.app.configSyncManager(), &f.cloud.configSync);
    QVERIFY(!f.cloud.authentication.getOAuth()); // made by init
    QVERIFY(!fs::exists(cacheDbPath()));         // opened by init

    // The signed-in user's token reaches the requests that carry one.
    const std::string token = cloudservice::makeUnsignedToken(
        R"({"sub":"f3b1c2","given_name":"Ada","family_name":"Lovelace","preferred_username":"ada",)"
        R"("email":"ada@example.org","exp":1700003600})");
    QVERIFY(f.cloud.requests.createRequest(HttpRequestType::CloudConfigInfo)->getHeaders().empty());
    f.cloud.authentication.onAuthenticationChanged(token);
    QCOMPARE(f.cloud.requests.createRequest(HttpRequestType::CloudConfigInfo)->getHeaders().front(),
             "Authorization: Bearer " + token);
    // The sync manager knows the user is signed in.
    f.services.settings->setConfigSyncPermission(true);
    f.cloud.configSync.startSync(true);
    QCOMPARE(f.cloud.syncsMade(), std::size_t(1));

    // The firmware checks of the devices go to the updates manager, which asks the service.
    f.app.firmwareUpdates().checkForFirmwareUpdates("3.3.0", "Win", "116", false, {{0x3021, "1.2", false}});
    QTRY_COMPARE(f.cloud.service.requests().size(), std::size_t(1));
    QCOMPARE(f.cloud.service.requests()[0].path, std::string("/api/firmware-versions"));
}

void ApplicationManagerTest::initStartsTheServices()
{
    CloudFixture f;
    f.services.settings->setDownloadPermission(true);
    QVERIFY(f.app.init());

    // The cache database is open, and the sign-in object is made; it listens for the browser's
    // redirect only once a sign-in starts.
    QVERIFY(fs::exists(cacheDbPath()));
    QVERIFY(f.cloud.authentication.getOAuth());
    QVERIFY(f.cloud.authentication.getOAuth()->callbackUrl().isEmpty());
    // The update procedures start with the stored permissions.
    f.cloud.updates.checkForSoftwareUpdates("3.3.0", "Win", "116", true);
    QCOMPARE(f.cloud.update(0)->flags(), std::make_tuple(true, false, true));
    // The IPC reader connects to the executive's socket.
    QVERIFY(f.services.sockets.waitUntil([&](const auto& r) {
        return std::count(r.calls.begin(), r.calls.end(), "connect 3 " + (f.services.dir / "vlmlisten").string()) == 1;
    }));
    // The start language (English from the settings) is applied and stored.
    QCOMPARE(f.app.localizationManager()->currentLanguage(), 0);
    QVERIFY(testsupport::readFile(f.services.userFolder / ApplicationSettings::kFileName).find("Language=en")
            != std::string::npos);
    // The devices: the catalogue, and the firmware results come to the devices manager.
    QCOMPARE(f.app.devicesManager()->configurationDevices().size(), std::size_t(15));

    // Without cloud services the same start skips their steps.
    Services plain;
    ApplicationManager manager(plain.managerServices());
    QVERIFY(manager.init());
    QCOMPARE(plain.firmwareUpdates.observers().size(), std::size_t(1));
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

    CloudFixture f;
    cloudservice::IdentityServer identity(f.cloud.service);
    // A late request must not reach the identity server once it is gone: the service stops first.
    const auto stopServiceFirst = qScopeGuard([&f] { f.cloud.service.stop(); });
    f.services.settings->setCheckForUpdatesPermission(permitted);
    f.services.settings->setCheckForNotificationsInterval(interval);
    // A refresh token kept by an earlier run.
    JWTToken kept(&f.services.clock);
    kept.setToken(cloudservice::makeUnsignedToken(R"({"sub":"f3b1c2","exp":1700086400,"typ":"Refresh"})"));
    QVERIFY(kept.saveToFile((f.services.dir / "authr").string()));
    Arguments args(arguments);
    f.app.commandLineManager()->parse(args.argc(), args.argv());
    QVERIFY(f.app.init());
    TabHolder controller;
    f.app.onUiReady(&controller);
    QCOMPARE(controller.selectedTab(), tab);

    // The software check of the running program, not asked for by the user.
    const QString program = QString::fromStdString(f.services.settings->versionString() + " Win "
                                                   + f.services.settings->buildString());
    QCOMPARE(toQt(f.cloud.softwareChecks()), checked ? QStringList {program} : QStringList {});
    if (checked)
        QCOMPARE(std::get<2>(f.cloud.update(0)->flags()), false);
    // The sign-in is renewed with the stored refresh token.
    QTRY_COMPARE(identity.tokenRequests().size(), std::size_t(1));
    QCOMPARE(identity.tokenRequests()[0].at("grant_type"), "refresh_token");
    QCOMPARE(identity.tokenRequests()[0].at("refresh_token"), kept.getToken());
    // The notification worker runs with the interval of the settings, for this platform and the
    // three types of the program: it checks at once when the interval is above 0, and otherwise
    // when asked.
    QCOMPARE(f.cloud.notifications.checkInterval(), interval);
    if (!checkedNow) {
        QTest::qWait(50);
        QVERIFY(notificationChecks(f.cloud.service).isEmpty());
        f.cloud.notifications.updateNow();
    }
    QTRY_COMPARE(notificationChecks(f.cloud.service), QStringList {"1 1,2,3"});
}

void ApplicationManagerTest::cleanupStopsTheIpcReader()
{
    Services services;
    ApplicationManager manager(services.managerServices());
    manager.init();
    QVERIFY(services.sockets.waitUntil([](const auto& r) { return r.calls.size() >= 2; }));
    manager.cleanup();
    // The reader has ended: its socket is closed and nothing more happens on it.
    const auto calls = services.sockets.record().calls;
    QVERIFY(!calls.empty());
    QCOMPARE(QString::fromStdString(calls.back()), QStringLiteral("close 3"));
    manager.ipcManager()->sendSettingsUpdate();
    QCOMPARE(services.sockets.record().calls.size(), calls.size());
}

void ApplicationManagerTest::cleanupStopsTheNotificationsAndEndsTheRequests()
{
    CloudFixture f;
    f.services.settings->setCheckForNotificationsInterval(0);
    QVERIFY(f.app.init());
    f.app.onUiReady(nullptr);
    f.app.cleanup();
    // The worker is gone: a check asked for now is never made; and the request manager takes no
    // more work.
    f.cloud.notifications.updateNow();
    QCOMPARE(f.cloud.notifications.queuedCount(), std::size_t(1));
    f.cloud.requests.addRequest(f.cloud.requests.createRequest(HttpRequestType::NotificationsCheck));
    QCOMPARE(f.cloud.requests.runningCount(), std::size_t(0));
    QVERIFY(f.cloud.requests.pendingRequests().empty());
    QTest::qWait(50);
    QVERIFY(f.cloud.service.requests().empty());
}

VELMORA_REGISTER_QT_TEST(ApplicationManagerTest)
#include "ApplicationManagerTest.moc"
