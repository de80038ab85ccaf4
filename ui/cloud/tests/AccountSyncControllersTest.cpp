// The account and sync controllers on the program's cloud managers: signing in and out (also in
// the browser against the identity server's stand-in), the sync that follows a sign-in, the sync's
// reports reaching the views, the answers to its questions, and the cloud copy's version and date.

#include "ui/cloud/AuthController.h"
#include "ui/cloud/ConfigSyncController.h"

#include "cloud/auth/OAuth2Windows.h"
#include "cloud/auth/tests/SignInTestSupport.h"
#include "platform/desktop/fakes/FakeUrlOpener.h"
#include "tools/cloudservice/IdentityServer.h"
#include "tools/cloudservice/SyncRoutes.h"
#include "ui/qml/PlatformInfo.h"

#include "AppControllerTestSupport.h"
#include "UiCloudTestSupport.h"
#include "UiTestRegistry.h"

#include <QGuiApplication>
#include <QUrlQuery>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <optional>
#include <thread>

using namespace uitest;

namespace {

// A token whose claims make a valid account (ada@example.org).
std::string accountToken()
{
    return cloudservice::makeUnsignedToken(signintest::accountClaims());
}

// The signals of the controllers, in the order they came: "<name>:<signal>".
class Emissions : public QObject {
public:
    void watch(AuthController& controller, const QString& name)
    {
        connect(&controller, &AuthController::authenticationChanged, this,
                [this, name] { log << name + ":authenticationChanged"; });
        connect(&controller, &AuthController::authAccountChanged, this,
                [this, name] { log << name + ":authAccountChanged"; });
    }
    QStringList log;
};

// The sync states a controller passed to the views, with the thread they came on.
class SyncStates : public QObject {
public:
    explicit SyncStates(ConfigSyncController& controller)
    {
        connect(&controller, &ConfigSyncController::syncProcessStateUpdate, this, [this](int state, int progress) {
            seen << qMakePair(state, progress);
            threads << QThread::currentThread();
        });
    }
    QList<int> states() const
    {
        QList<int> out;
        for (const auto& [state, progress] : seen)
            if (out.isEmpty() || out.back() != state)
                out << state;
        return out;
    }
    QList<QPair<int, int>> seen;
    QList<QThread*> threads;
};

// A preference document of version 1.2 with its comment and one global setting.
std::string document(const std::string& comment, int sensitivity)
{
    return R"({"MajorVersion":1,"MinorVersion":2,"Comment":")" + comment
           + R"(","GlobalPreferences":{"Settings":[{"Sensitivity":)" + std::to_string(sensitivity) + "}]}}";
}

// The sign-in of the fixture's program on a free loopback port, with its token file in the
// fixture's folder and the tests' browser opening its pages.
SignInSettings browserSignIn(CloudFixture& f)
{
    SignInSettings settings;
    settings.replyPort = signintest::freePort();
    settings.tokenPath = (f.services.dir / "authr").string();
    settings.clock = &f.services.clock;
    settings.requests = &f.cloud.requests;
    settings.urlOpener = &f.cloud.browserOpener;
    return settings;
}

// The program's cloud managers with a browser and the identity server, which grants the test
// account. The service stops first at the end: the browser's late page requests must not reach the
// identity server once it is gone.
struct BrowserFixture {
    BrowserFixture() { identity.setGrant({signintest::accountClaims(), signintest::refreshClaims()}); }
    ~BrowserFixture() { cloud.cloud.service.stop(); }
    CloudFixture cloud;
    signintest::TestBrowser browser;
    cloudservice::IdentityServer identity {cloud.cloud.service};
};

} // namespace

class AccountSyncControllersTest : public QObject {
    Q_OBJECT

private slots:
    void aSignInReachesEveryAccountControllerAndStartsOneSyncEach();
    void theAccountViewsSignInAndOutThroughTheBrowser();
    void aSignInThatCannotStartSaysSoUntilTheNextAttempt_data();
    void aSignInThatCannotStartSaysSoUntilTheNextAttempt();
    void anAccountDeletionSignsOutOnlyOnceItsPageOpened_data();
    void anAccountDeletionSignsOutOnlyOnceItsPageOpened();
    void aFailureBelongsToTheAttemptThatFailed_data();
    void aFailureBelongsToTheAttemptThatFailed();
    void aSignInWhoseCodeIsRefusedSaysItDidNotComplete();
    void withoutCloudServicesNothingHappens();
    void syncReportsFromAWorkerReachEveryControllerInOrder();
    void theAnswerGoesToTheQuestionTheSyncAsks();
    void readableDate_data();
    void readableDate();
};

void AccountSyncControllersTest::aSignInReachesEveryAccountControllerAndStartsOneSyncEach()
{
    CloudFixture f;
    f.services.settings->setConfigSyncPermission(true);
    AuthController first(&f.app);
    AuthController second(&f.app);
    Emissions emissions;
    emissions.watch(first, "first");
    emissions.watch(second, "second");

    // The token arrives on the interface thread's event loop, and so do the controllers' signals.
    f.cloud.authentication.onAuthenticationChanged(accountToken());
    QVERIFY(emissions.log.isEmpty());
    QTRY_COMPARE(emissions.log.size(), 4);
    runPostedEvents();
    QCOMPARE(emissions.log, (QStringList {"first:authenticationChanged", "first:authAccountChanged",
                                          "second:authenticationChanged", "second:authAccountChanged"}));
    QVERIFY(first.authenticated());
    QCOMPARE(first.authAccount(), f.cloud.authentication.getAuthAccount());
    QCOMPARE(second.authAccount()->email(), QStringLiteral("ada@example.org"));
    // One automatic sync per controller: the first runs, the second waits.
    QCOMPARE(f.cloud.syncsMade(), std::size_t(2));
    QCOMPARE(f.cloud.sync(0)->getState(), 1);
    QCOMPARE(f.cloud.configSync.queuedCount(), std::size_t(1));

    // Signing out empties the account field by field: the controllers follow every step, and the
    // state they report at the end is signed out, with no further sync.
    emissions.log.clear();
    f.cloud.authentication.onAuthenticationChanged("");
    QTRY_VERIFY(!emissions.log.isEmpty());
    runPostedEvents();
    runPostedEvents();
    QCOMPARE(emissions.log.count("first:authenticationChanged"), emissions.log.count("first:authAccountChanged"));
    QCOMPARE(emissions.log.count("second:authenticationChanged"), emissions.log.count("first:authenticationChanged"));
    QVERIFY(!first.authenticated());
    QVERIFY(!second.authAccount()->isValid());
    QCOMPARE(f.cloud.syncsMade(), std::size_t(2));
}

void AccountSyncControllersTest::theAccountViewsSignInAndOutThroughTheBrowser()
{
    BrowserFixture fixture;
    CloudFixture& f = fixture.cloud;
    signintest::TestBrowser& browser = fixture.browser;
    cloudservice::IdentityServer& identity = fixture.identity;
    QWindow window;
    window.setTitle(QString::fromLatin1(PlatformInfo::kMainWindowTitle));
    window.showMinimized();
    QVERIFY(f.app.init());
    AuthController account(&f.app);
    QSignalSpy changed(&account, &AuthController::authenticationChanged);
    signintest::MessageLog messages;

    account.login(QStringLiteral("ada@example.org"), QStringLiteral("google"));
    QTRY_VERIFY_WITH_TIMEOUT(account.authenticated(), 20000);
    QCOMPARE(identity.visits().front().query.at("login_hint"), "ada@example.org");
    QCOMPARE(identity.visits().front().query.at("kc_idp_hint"), "google");
    // The identity server granted access: the main window comes to the front.
    QVERIFY(!window.windowStates().testFlag(Qt::WindowMinimized));
    QTRY_VERIFY(!changed.isEmpty());
    QCOMPARE(account.authAccount()->username(), QStringLiteral("ada"));

    changed.clear();
    account.logout();
    QTRY_VERIFY(!account.authenticated());
    QTRY_VERIFY(!changed.isEmpty());
    QTRY_COMPARE(identity.logouts().size(), std::size_t(1));

    // The other pages of the identity server open in the browser (which the server, refusing
    // every token now, leaves without a sign-in).
    identity.setRefusing(true);
    account.resetPass();
    account.startRegister(QStringLiteral("grace@example.org"), QString());
    account.deleteAccount();
    QCOMPARE(browser.opened.size(), 4);
    QVERIFY(browser.opened[1].path().endsWith(QLatin1String(OAuth2Windows::kResetPath)));
    QVERIFY(browser.opened[2].path().endsWith(QLatin1String(OAuth2Windows::kRegistrationPath)));
    QVERIFY(QUrlQuery(browser.opened[3]).queryItemValue(QStringLiteral("kc_action")) == "delete_account");
    QTRY_COMPARE_WITH_TIMEOUT(identity.visits().size(), std::size_t(3), 20000);
    // The browser fetches the pages at once, so they may arrive in any order.
    const auto visits = identity.visits();
    const auto registration = std::find_if(visits.begin(), visits.end(), [](const auto& visit) {
        return visit.path.find(OAuth2Windows::kRegistrationPath) != std::string::npos;
    });
    QVERIFY(registration != visits.end());
    QCOMPARE(registration->query.count("login_hint"), std::size_t(1));
    QCOMPARE(registration->query.at("login_hint"), "grace@example.org");
    QVERIFY(!account.authenticated());
    QVERIFY(signintest::MessageLog::leaking(identity.issuedAccessTokens()).isEmpty());
}

// A sign-in in the browser cannot start: another program holds the reply port, or no browser can
// be opened (the offscreen platform opens none), also for the password reset page. The account
// view learns it from the controller, and the next attempt, once the port is free or a browser
// opens, takes the message away and signs in.
void AccountSyncControllersTest::aSignInThatCannotStartSaysSoUntilTheNextAttempt_data()
{
    QTest::addColumn<bool>("portBusy"); // false: no browser
    QTest::addColumn<bool>("reset");    // the first attempt is the password reset, else a sign-in
    QTest::newRow("another program holds the reply port") << true << false;
    QTest::newRow("no browser") << false << false;
    QTest::newRow("no browser for the password reset") << false << true;
}

void AccountSyncControllersTest::aSignInThatCannotStartSaysSoUntilTheNextAttempt()
{
    QFETCH(bool, portBusy);
    QFETCH(bool, reset);
    if (!portBusy && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("needs a platform that opens no browser");
    CloudFixture f;
    std::optional<signintest::TestBrowser> browser;
    if (portBusy)
        browser.emplace();
    cloudservice::IdentityServer identity(f.cloud.service);
    const auto stopServiceFirst = qScopeGuard([&f] { f.cloud.service.stop(); });
    identity.setGrant({signintest::accountClaims(), signintest::refreshClaims()});
    SignInSettings settings = browserSignIn(f);
    std::optional<signintest::PortHolder> other;
    if (portBusy) {
        other.emplace(settings.replyPort);
        QVERIFY2(other->holding(), "python3 could not listen on the port");
    }
    f.cloud.authentication.setSignInSettings(settings);
    f.cloud.authentication.createOAuth();
    AuthController account(&f.app);
    QSignalSpy portChanged(&account, &AuthController::busyReplyPortChanged);
    QSignalSpy browserChanged(&account, &AuthController::browserNotOpenedChanged);
    QCOMPARE(account.busyReplyPort(), 0);
    QCOMPARE(account.browserNotOpened(), false);

    if (reset)
        account.resetPass();
    else
        account.login(QStringLiteral("ada@example.org"), QString());
    const int busyPort = portBusy ? static_cast<int>(settings.replyPort) : 0;
    QCOMPARE(account.busyReplyPort(), busyPort);
    QCOMPARE(account.property("busyReplyPort").toInt(), busyPort);
    QCOMPARE(account.browserNotOpened(), !portBusy);
    QCOMPARE(account.property("browserNotOpened").toBool(), !portBusy);
    QCOMPARE(portChanged.size(), portBusy ? 1 : 0);
    QCOMPARE(browserChanged.size(), portBusy ? 0 : 1);
    if (portBusy) {
        QVERIFY(browser->opened.isEmpty());
        other->release();
    } else {
        // Nobody comes back to the port: it is free at once.
        QCOMPARE(signintest::listeningAddresses(settings.replyPort), std::set<std::string>{});
        browser.emplace();
    }

    account.login(QStringLiteral("ada@example.org"), QString());
    QCOMPARE(account.busyReplyPort(), 0);
    QCOMPARE(account.browserNotOpened(), false);
    QCOMPARE(portChanged.size(), portBusy ? 2 : 0);
    QCOMPARE(browserChanged.size(), portBusy ? 0 : 2);
    QTRY_VERIFY_WITH_TIMEOUT(account.authenticated(), 20000);
    QCOMPARE(browser->opened.size(), 1);
}

// A signed-in user deletes the account. Once the deletion's page opened the user is signed out
// here, and the browser still gets the account-deleted page; when it could not open, because
// another program holds the reply port or no browser can be opened, the user stays signed in and
// the controller says why.
void AccountSyncControllersTest::anAccountDeletionSignsOutOnlyOnceItsPageOpened_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("opens") << "opens";
    QTest::newRow("another program holds the reply port") << "port busy";
    QTest::newRow("no browser") << "no browser";
}

void AccountSyncControllersTest::anAccountDeletionSignsOutOnlyOnceItsPageOpened()
{
    QFETCH(QString, page);
    if (page == "no browser" && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("needs a platform that opens no browser");
    CloudFixture f;
    std::optional<signintest::TestBrowser> browser;
    if (page == "opens")
        browser.emplace();
    cloudservice::IdentityServer identity(f.cloud.service);
    const auto stopServiceFirst = qScopeGuard([&f] { f.cloud.service.stop(); });
    // A code of the deletion's redirect, were it exchanged, would sign the user in again.
    identity.setGrant({signintest::accountClaims(), signintest::refreshClaims()});
    SignInSettings settings = browserSignIn(f);
    // A page that opens here does so at once, and one that cannot fails at once.
    settings.deletionPageGrace = std::chrono::milliseconds(200);
    std::optional<signintest::PortHolder> other;
    if (page == "port busy") {
        other.emplace(settings.replyPort);
        QVERIFY2(other->holding(), "python3 could not listen on the port");
    }
    f.cloud.authentication.setSignInSettings(settings);
    f.cloud.authentication.createOAuth();
    AuthController account(&f.app);
    QSignalSpy changed(&account, &AuthController::authenticationChanged);
    f.cloud.authentication.onAuthenticationChanged(accountToken());
    QTRY_VERIFY(!changed.isEmpty());
    runPostedEvents();
    QVERIFY(account.authenticated());

    account.deleteAccount();
    if (page == "opens") {
        QTRY_VERIFY_WITH_TIMEOUT(!account.authenticated(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(identity.logouts().size(), std::size_t(1), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(browser->pages.size(), 1, 20000);
        QVERIFY(browser->pages.front().body.contains(OAuth2Windows::kAccountDeletedPage));
        QVERIFY(identity.tokenRequests().empty());
        QCOMPARE(account.busyReplyPort(), 0);
        QCOMPARE(account.browserNotOpened(), false);
        return;
    }
    QCOMPARE(account.busyReplyPort(), page == "port busy" ? static_cast<int>(settings.replyPort) : 0);
    QCOMPARE(account.browserNotOpened(), page == "no browser");
    // Not even once a page that opened would have counted as open.
    QTest::qWait(static_cast<int>(settings.deletionPageGrace.count()) + 500);
    QVERIFY(account.authenticated());
    QVERIFY(identity.logouts().empty());
    QCOMPARE(account.browserNotOpened(), page == "no browser");
}

// The pages open through handlers that the test ends, each when it likes: the failure the
// controller reports is the attempt's whose page failed, whatever was clicked after it, and it
// lasts until the next attempt, a sign-out or a sign-in that came after it. Each step of a row:
//   "signed in"       a token arrives as from the start-up renewal (the user is signed in)
//   "sign in", "register", "recover password", "delete", "sign out"   the account view's calls
//   "page N opens", "page N fails"   the handler of the N-th page opened ends well, or finds no browser
//   "grace passes"    the deletion's page counted as open: the deletion signed out
//   "page N fails as the grace signs out"   the handler ends as the deletion signs out, before the
//                     controller has heard of the sign-out
void AccountSyncControllersTest::aFailureBelongsToTheAttemptThatFailed_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("attempt"); // AuthController::Attempt at the end
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("a deletion fails, then Sign out")
        << QStringList {"signed in", "delete", "page 0 fails", "sign out"} << int(AuthController::NoAttempt) << false;
    QTest::newRow("a deletion fails after it signed out")
        << QStringList {"signed in", "delete", "grace passes", "page 0 fails"} << int(AuthController::DeletionAttempt)
        << false;
    QTest::newRow("a deletion fails as it signs out")
        << QStringList {"signed in", "delete", "page 0 fails as the grace signs out"}
        << int(AuthController::DeletionAttempt) << false;
    QTest::newRow("a deletion that failed after it signed out, then a sign-in")
        << QStringList {"signed in", "delete", "grace passes", "page 0 fails", "signed in"}
        << int(AuthController::NoAttempt) << true;
    QTest::newRow("a sign-in fails after the password page opened")
        << QStringList {"sign in", "recover password", "page 1 opens", "page 0 fails"}
        << int(AuthController::SignInAttempt) << false;
    QTest::newRow("a registration fails after the password page opened")
        << QStringList {"register", "recover password", "page 1 opens", "page 0 fails"}
        << int(AuthController::SignInAttempt) << false;
    QTest::newRow("the password page fails while a sign-in waits")
        << QStringList {"sign in", "recover password", "page 1 fails"} << int(AuthController::PasswordPageAttempt)
        << false;
    QTest::newRow("a sign-in fails, then the user is signed in")
        << QStringList {"sign in", "page 0 fails", "signed in"} << int(AuthController::NoAttempt) << true;
}

void AccountSyncControllersTest::aFailureBelongsToTheAttemptThatFailed()
{
    QFETCH(QStringList, steps);
    QFETCH(int, attempt);
    QFETCH(bool, signedIn);
    CloudFixture f;
    platform::FakeUrlOpener pages;
    SignInSettings settings = browserSignIn(f);
    settings.urlOpener = &pages;
    settings.deletionPageGrace = std::chrono::milliseconds(100);
    f.cloud.authentication.setSignInSettings(settings);
    f.cloud.authentication.createOAuth();
    AuthController account(&f.app);
    const auto settle = [] {
        for (int turn = 0; turn < 4; ++turn)
            runPostedEvents();
    };

    for (const QString& step : steps) {
        const QStringList words = step.split(' ');
        if (step == "signed in") {
            f.cloud.authentication.onAuthenticationChanged(accountToken());
            QTRY_VERIFY(account.authenticated());
        } else if (step == "sign in") {
            account.login(QStringLiteral("ada@example.org"), QString());
        } else if (step == "register") {
            account.startRegister(QString(), QString());
        } else if (step == "recover password") {
            account.resetPass();
        } else if (step == "delete") {
            account.deleteAccount();
        } else if (step == "sign out") {
            account.logout();
            // At once: the message goes with the click.
            QCOMPARE(int(account.failedAttempt()), int(AuthController::NoAttempt));
            QCOMPARE(account.browserNotOpened(), false);
            QTRY_VERIFY(!account.authenticated());
        } else if (step == "grace passes") {
            QTRY_VERIFY(!account.authenticated());
        } else if (step.endsWith(QLatin1String("as the grace signs out"))) {
            const int page = words[1].toInt();
            connect(f.cloud.authentication.getOAuth().get(), &OAuth2Windows::authenticationChanged, &account,
                    [&pages, page] { QVERIFY(pages.end(page, 3)); });
            QTRY_VERIFY(!account.authenticated());
        } else if (words.size() == 3 && words[0] == "page") {
            QVERIFY2(pages.end(words[1].toInt(), words[2] == "opens" ? 0 : 3), qPrintable(step));
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
        settle();
    }
    QTest::qWait(static_cast<int>(settings.deletionPageGrace.count()) + 100);
    settle();
    QCOMPARE(int(account.failedAttempt()), attempt);
    QCOMPARE(account.property("failedAttempt").toInt(), attempt);
    QCOMPARE(account.browserNotOpened(), attempt != AuthController::NoAttempt);
    QCOMPARE(account.busyReplyPort(), 0);
    QCOMPARE(account.signInIncomplete(), false);
    QCOMPARE(account.authenticated(), signedIn);
}

// The browser comes back with a code and says "Authenticated", but the identity server refuses the
// code: the controller says the sign-in did not complete, the user stays signed out, and the next
// attempt takes the message away and signs in.
void AccountSyncControllersTest::aSignInWhoseCodeIsRefusedSaysItDidNotComplete()
{
    BrowserFixture fixture;
    CloudFixture& f = fixture.cloud;
    signintest::TestBrowser& browser = fixture.browser;
    cloudservice::IdentityServer& identity = fixture.identity;
    identity.setRefusing(true);
    f.cloud.authentication.setSignInSettings(browserSignIn(f));
    f.cloud.authentication.createOAuth();
    AuthController account(&f.app);
    QSignalSpy incompleteChanged(&account, &AuthController::signInIncompleteChanged);

    account.login(QStringLiteral("ada@example.org"), QString());
    QTRY_VERIFY_WITH_TIMEOUT(account.signInIncomplete(), 20000);
    QCOMPARE(account.property("signInIncomplete").toBool(), true);
    QCOMPARE(int(account.failedAttempt()), int(AuthController::SignInAttempt));
    QCOMPARE(account.busyReplyPort(), 0);
    QCOMPARE(account.browserNotOpened(), false);
    QTRY_COMPARE(browser.pages.size(), 1);
    QVERIFY(browser.pages.front().body.contains(OAuth2Windows::kSignedInPage));
    runPostedEvents();
    QVERIFY(!account.authenticated());
    QCOMPARE(identity.tokenRequests().size(), std::size_t(1));

    identity.setRefusing(false);
    account.login(QStringLiteral("ada@example.org"), QString());
    QCOMPARE(account.signInIncomplete(), false);
    QCOMPARE(int(account.failedAttempt()), int(AuthController::NoAttempt));
    QCOMPARE(incompleteChanged.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(account.authenticated(), 20000);
    QCOMPARE(account.signInIncomplete(), false);
}

void AccountSyncControllersTest::withoutCloudServicesNothingHappens()
{
    Services services;
    ApplicationManager app(services.managerServices());
    AuthController account(&app);
    ConfigSyncController sync(&app);
    QSignalSpy states(&sync, &ConfigSyncController::syncProcessStateUpdate);
    account.login(QStringLiteral("ada@example.org"), QString());
    account.startRegister(QString(), QString());
    account.logout();
    account.resetPass();
    account.deleteAccount();
    sync.startSync();
    sync.userResponseOnSync(1);
    sync.abortSynchronization();
    runPostedEvents();
    QVERIFY(!account.authenticated());
    QCOMPARE(account.authAccount(), nullptr);
    QCOMPARE(sync.configVersion(), QStringLiteral("-1"));
    QCOMPARE(sync.lastUpdateDate(), QString());
    QVERIFY(states.isEmpty());
}

void AccountSyncControllersTest::syncReportsFromAWorkerReachEveryControllerInOrder()
{
    CloudFixture f;
    f.services.settings->setConfigSyncPermission(true);
    f.cloud.authentication.onAuthenticationChanged(accountToken());
    ConfigSyncController first(&f.app);
    ConfigSyncController second(&f.app);
    QCOMPARE(first.qt_metacast("ConfigSyncManagerNotifyInterface"),
             static_cast<void*>(static_cast<ConfigSyncManagerNotifyInterface*>(&first)));
    SyncStates a(first);
    SyncStates b(second);
    // Without a current sync the cloud copy reads as none.
    QCOMPARE(first.configVersion(), QStringLiteral("-1"));
    QCOMPARE(first.lastUpdateDate(), QString());

    first.startSync(true);
    const auto sync = f.cloud.sync(0);
    QVERIFY(sync);
    // A web request's thread reports the steps that follow the service's answer.
    std::thread worker([&] {
        sync->moveTo(4);
        sync->moveTo(5);
        sync->reportProgress(250);
        sync->reportProgress(1000);
        sync->moveTo(13);
    });
    worker.join();
    QVERIFY(a.seen.isEmpty()); // queued: nothing reaches the views before the event loop turns
    runPostedEvents();
    const QList<QPair<int, int>> expected {{1, 0}, {4, 0}, {5, 0}, {5, 250}, {5, 1000}, {13, 0}};
    QCOMPARE(a.seen, expected);
    QCOMPARE(b.seen, expected);
    QCOMPARE(a.threads, QList<QThread*>(expected.size(), QThread::currentThread()));
}

void AccountSyncControllersTest::theAnswerGoesToTheQuestionTheSyncAsks()
{
    CloudFixture f;
    f.cloud.realSyncs = true;
    f.services.settings->setConfigSyncPermission(true);
    const std::string token = accountToken();
    cloudservice::CloudConfigRoutes routes(f.cloud.service, token);
    routes.storeCopy(document("from the cloud", 40), 102);
    std::ofstream(f.services.userFolder / kDefaultPreferencesFileName) << document("on this computer", 20);
    QVERIFY(f.services.store->loadDirectory(userDataDir()));
    QVERIFY(f.connectIpc());
    f.cloud.authentication.onAuthenticationChanged(token);
    ConfigSyncController sync(&f.app);
    SyncStates reported(sync);

    // Started without an argument: an automatic sync. The copies differ, so it asks which to keep.
    sync.startSync();
    QTRY_VERIFY_WITH_TIMEOUT(reported.states().contains(3), 20000);
    QCOMPARE(sync.configVersion(), QStringLiteral("102"));
    QCOMPARE(sync.lastUpdateDate(), QStringLiteral("2024-05-17 09:31:02"));

    // The upload answer given to the download question takes the cloud copy all the same.
    sync.userResponseOnUpload(1);
    QTRY_VERIFY_WITH_TIMEOUT(reported.states().contains(13), 20000);
    QCOMPARE(reported.states(), (QList<int> {1, 2, 3, 4, 5, 13}));
    QCOMPARE(f.services.store->toJson().value("Comment", std::string()), "from the cloud");
    // The executive was sent the preferences the sync applied.
    QVERIFY(f.services.sockets.waitUntil([](const auto& r) { return r.sends.size() == 3; }));
    QCOMPARE(f.framesOfType(3), 1);
}

void AccountSyncControllersTest::readableDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("reads");
    QTest::newRow("the service's form") << "2024-05-17T09:31:02.123Z" << "2024-05-17 09:31:02";
    QTest::newRow("no fraction") << "2023-01-02T03:04:05" << "2023-01-02 03:04:05";
    QTest::newRow("a blank and a fraction") << "2023-01-02 03:04:05.7" << "2023-01-02 03:04:05";
    QTest::newRow("only the first T") << "2023-01-02T03:04:05T" << "2023-01-02 03:04:05T";
    QTest::newRow("a date alone") << "2023-01-02" << "2023-01-02";
    QTest::newRow("empty") << "" << "";
}

void AccountSyncControllersTest::readableDate()
{
    QFETCH(QString, date);
    QFETCH(QString, reads);
    QCOMPARE(ConfigSyncController::readableDate(date), reads);
}

VELMORA_REGISTER_QT_TEST(AccountSyncControllersTest)
#include "AccountSyncControllersTest.moc"
