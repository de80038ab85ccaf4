// The sign-in flow against the identity server's stand-in, with the test as the browser.
#include "cloud/auth/OAuth2Windows.h"

#include "platform/files/DataProtector.h"

#include "SignInTestSupport.h"
#include "ui/tests/support/UiTestRegistry.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <optional>

using namespace signintest;
namespace fs = std::filesystem;

namespace {

constexpr int kRoundTripMs = 20000;

// The token request the flow's network access manager finished, for tests that expect no grant.
QNetworkAccessManager* tokenNetwork(OAuth2Windows& signIn)
{
    return signIn.findChild<QNetworkAccessManager*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

class OAuth2WindowsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StandIn> standIn_;
    std::unique_ptr<TestBrowser> browser_;
    std::unique_ptr<MessageLog> messages_;

    // Signs in through the browser on `signIn`; the access token it reports.
    QString signInWithBrowser(OAuth2Windows& signIn)
    {
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        signIn.login(QString(), QString(), false);
        if (!changed.wait(kRoundTripMs))
            return QStringLiteral("<no grant>");
        return changed.first().first().toString();
    }

private slots:
    void init()
    {
        messages_ = std::make_unique<MessageLog>();
        standIn_ = std::make_unique<StandIn>();
        browser_ = std::make_unique<TestBrowser>();
    }

    void cleanup()
    {
        browser_.reset();
        const QString leak = MessageLog::leaking(standIn_->issuedTokens());
        QVERIFY2(leak.isEmpty(), qPrintable("a token in a log message: " + leak.left(80)));
        standIn_.reset();
        messages_.reset();
    }

    void signsInThroughTheBrowserAndRenewsAtTheNextStart()
    {
        OAuth2Windows signIn(standIn_->settings());
        QVERIFY(signIn.callbackUrl().startsWith(QStringLiteral("http://127.0.0.1:")));

        const QString access = signInWithBrowser(signIn);
        cloudservice::IdentityServer& identity = standIn_->identity();
        QCOMPARE(identity.issuedAccessTokens().size(), 1u);
        QCOMPARE(access.toStdString(), identity.issuedAccessTokens().front());
        QCOMPARE(standIn_->windowRaised, 1);
        QTRY_COMPARE(browser_->pages.size(), 1);
        QVERIFY(browser_->pages.front().body.contains(OAuth2Windows::kSignedInPage));
        QCOMPARE(identity.tokenRequests().front().at("grant_type"), "authorization_code");

        // The refresh token is kept, and stored protected in the token file.
        const std::string refresh = identity.issuedRefreshTokens().front();
        QCOMPARE(signIn.refreshToken().getToken(), refresh);
        QCOMPARE(signIn.accessToken().getToken(), access.toStdString());
        JWTToken stored;
        QVERIFY(stored.loadFromFile(standIn_->tokenPath()));
        QCOMPARE(stored.getToken(), refresh);

        // The next start renews without the browser.
        OAuth2Windows nextStart(standIn_->settings());
        QCOMPARE(nextStart.refreshToken().getToken(), refresh);
        QSignalSpy renewed(&nextStart, &OAuth2Windows::authenticationChanged);
        nextStart.login(QString(), QString(), true);
        QVERIFY(renewed.wait(kRoundTripMs));
        QCOMPARE(renewed.first().first().toString().toStdString(), identity.issuedAccessTokens().back());
        QCOMPARE(browser_->opened.size(), 1);
        const auto renewal = identity.tokenRequests().back();
        QCOMPARE(renewal.at("grant_type"), "refresh_token");
        QCOMPARE(renewal.at("refresh_token"), refresh);
        QVERIFY(stored.loadFromFile(standIn_->tokenPath()));
        QCOMPARE(stored.getToken(), identity.issuedRefreshTokens().back());
    }

    void storedTokenThatCannotRenewIsDroppedAtStart_data()
    {
        QTest::addColumn<QString>("stored"); // "" for no file
        QTest::newRow("no token file") << QString();
        QTest::newRow("expired") << QString::fromStdString(refreshClaims(kNow));
        QTest::newRow("no subject") << QStringLiteral(R"({"exp":1800000000})");
    }
    void storedTokenThatCannotRenewIsDroppedAtStart()
    {
        QFETCH(QString, stored);
        std::string file;
        if (!stored.isEmpty()) {
            JWTToken token;
            token.setToken(cloudservice::makeUnsignedToken(stored.toStdString()));
            QVERIFY(token.saveToFile(standIn_->tokenPath()));
            file = testsupport::readFile(standIn_->tokenPath());
        }
        OAuth2Windows signIn(standIn_->settings());
        QCOMPARE(signIn.refreshToken().getToken(), "");
        QCOMPARE(testsupport::readFile(standIn_->tokenPath()), file); // not rewritten at start

        // The renewal at start sends nothing: the only token request is the browser sign-in's.
        signIn.login(QString(), QString(), true);
        QVERIFY(browser_->opened.isEmpty());
        QVERIFY(signInWithBrowser(signIn) != "<no grant>");
        QCOMPARE(standIn_->identity().tokenRequests().size(), 1u);
        QCOMPARE(standIn_->identity().tokenRequests().front().at("grant_type"), "authorization_code");
    }

    void browserPagesCarryTheHints_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("loginHint");
        QTest::addColumn<QString>("providerHint");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("expectedLoginHint");    // "-" when absent
        QTest::addColumn<QString>("expectedProviderHint"); // "-" when absent
        QTest::addColumn<QString>("expectedAction");       // "-" when absent
        QTest::addColumn<QByteArray>("page");

        const QString auth = OAuth2Windows::kAuthPath;
        const QString registration = OAuth2Windows::kRegistrationPath;
        const QByteArray signedIn = OAuth2Windows::kSignedInPage;
        QTest::newRow("sign-in, provider only") << "login" << "" << "google" << auth << "openid" << "-" << "google"
                                                << "-" << signedIn;
        QTest::newRow("sign-in, e-mail only") << "login" << "ada@example.org" << "" << auth << "openid"
                                              << "ada@example.org" << "-" << "-" << signedIn;
        // Characters of an e-mail address that a query gives its own meaning reach the server as typed.
        QTest::newRow("sign-in, both") << "login" << "a+b%41&c=d#e f@example.org" << "microsoft" << auth << "openid"
                                       << "a+b%41&c=d#e f@example.org" << "microsoft" << "-" << signedIn;
        QTest::newRow("registration") << "register" << "" << "" << registration << "email" << "-" << "-" << "-"
                                      << signedIn;
        QTest::newRow("registration with hints") << "register" << "ada@example.org" << "google" << registration
                                                 << "email" << "ada@example.org" << "google" << "-" << signedIn;
        QTest::newRow("account deletion") << "delete" << "" << "" << auth << "openid" << "-" << "-"
                                          << "delete_account" << QByteArray(OAuth2Windows::kAccountDeletedPage);
    }
    void browserPagesCarryTheHints()
    {
        QFETCH(QString, action);
        QFETCH(QString, loginHint);
        QFETCH(QString, providerHint);
        QFETCH(QString, path);
        QFETCH(QString, scope);
        QFETCH(QString, expectedLoginHint);
        QFETCH(QString, expectedProviderHint);
        QFETCH(QString, expectedAction);
        QFETCH(QByteArray, page);

        OAuth2Windows signIn(standIn_->settings());
        if (action == "login")
            signIn.login(loginHint, providerHint, false);
        else if (action == "register")
            signIn.startRegister(loginHint, providerHint);
        else
            signIn.deleteAccount();

        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 1, kRoundTripMs);
        QVERIFY(browser_->pages.front().body.contains(page));
        const auto visits = standIn_->identity().visits();
        QCOMPARE(visits.size(), 1u);
        QCOMPARE(QString::fromStdString(visits.front().path), path);
        const auto& query = visits.front().query;
        const auto value = [&](const char* name) {
            const auto it = query.find(name);
            return it == query.end() ? QStringLiteral("-") : QString::fromStdString(it->second);
        };
        QCOMPARE(value("client_id"), QStringLiteral("vlmauth"));
        QCOMPARE(value("scope"), scope);
        QCOMPARE(value("response_type"), QStringLiteral("code"));
        QCOMPARE(value("redirect_uri"), signIn.callbackUrl());
        QCOMPARE(value("login_hint"), expectedLoginHint);
        QCOMPARE(value("kc_idp_hint"), expectedProviderHint);
        QCOMPARE(value("kc_action"), expectedAction);
    }

    void passwordResetOpensItsPage()
    {
        OAuth2Windows signIn(standIn_->settings());
        signIn.resetPass();
        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 1, kRoundTripMs);
        QCOMPARE(browser_->opened.front().toString().toStdString(),
                 standIn_->requests.identityBaseUrl() + OAuth2Windows::kResetPath);
        QCOMPARE(browser_->pages.front().status, 200);
        QVERIFY(standIn_->identity().tokenRequests().empty());
    }

    void signOutWhileSignedOutStillPostsAndStoresTheEmptyToken()
    {
        OAuth2Windows signIn(standIn_->settings());
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        signIn.logout();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toString(), QString());

        QTRY_COMPARE_WITH_TIMEOUT(standIn_->identity().logouts().size(), 1u, kRoundTripMs);
        const auto logout = standIn_->identity().logouts().front();
        QCOMPARE(logout.body, "client_id=vlmauth&refresh_token=");
        QVERIFY(logout.hadAuthorization);
        QCOMPARE(QString::fromStdString(logout.authorization).trimmed(), QStringLiteral("Bearer"));

        // The file holds the protected empty token.
        QCOMPARE(fs::file_size(standIn_->tokenPath()), platform::PosixDataProtector::kOverhead);
        JWTToken stored;
        QVERIFY(!stored.loadFromFile(standIn_->tokenPath()));
    }

    void signOutSendsTheTokensAsTheyAre()
    {
        OAuth2Windows signIn(standIn_->settings());
        const QString access = signInWithBrowser(signIn);
        const std::string refresh = signIn.refreshToken().getToken();
        QVERIFY(!refresh.empty());

        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        signIn.logout();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toString(), QString());
        QCOMPARE(signIn.refreshToken().getToken(), "");
        QCOMPARE(signIn.accessToken().getToken(), "");

        QTRY_COMPARE_WITH_TIMEOUT(standIn_->identity().logouts().size(), 1u, kRoundTripMs);
        const auto logout = standIn_->identity().logouts().front();
        QCOMPARE(logout.body, "client_id=vlmauth&refresh_token=" + refresh);
        QCOMPARE(logout.authorization, "Bearer " + access.toStdString());

        OAuth2Windows nextStart(standIn_->settings());
        QCOMPARE(nextStart.refreshToken().getToken(), "");
    }

    void grantWithoutARefreshTokenStoresTheEmptyToken()
    {
        standIn_->identity().setGrant({accountClaims(), std::nullopt});
        OAuth2Windows signIn(standIn_->settings());
        const QString access = signInWithBrowser(signIn);
        QCOMPARE(access.toStdString(), standIn_->identity().issuedAccessTokens().front());
        QCOMPARE(signIn.refreshToken().getToken(), "");
        QCOMPARE(fs::file_size(standIn_->tokenPath()), platform::PosixDataProtector::kOverhead);

        OAuth2Windows nextStart(standIn_->settings());
        QCOMPARE(nextStart.refreshToken().getToken(), "");
    }

    void refusedRenewalEndsWithoutAGrant()
    {
        // A stored token the server no longer accepts (its session ended elsewhere).
        JWTToken stale;
        stale.setToken(cloudservice::makeUnsignedToken(refreshClaims()));
        QVERIFY(stale.saveToFile(standIn_->tokenPath()));

        OAuth2Windows signIn(standIn_->settings());
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        QSignalSpy finished(tokenNetwork(signIn), &QNetworkAccessManager::finished);
        signIn.login(QString(), QString(), true);
        QVERIFY(finished.wait(kRoundTripMs));
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(standIn_->identity().tokenRequests().front().at("grant_type"), "refresh_token");

        // The user signs in in the browser instead.
        const QString access = signInWithBrowser(signIn);
        QCOMPARE(access.toStdString(), standIn_->identity().issuedAccessTokens().front());
    }

    void tokenEndpointMustBeTrusted_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("certificate trusted") << true;
        QTest::newRow("certificate nobody trusts") << false;
    }
    void tokenEndpointMustBeTrusted()
    {
        QFETCH(bool, trusted);
        standIn_ = std::make_unique<StandIn>(CloudEnvironment::Test, trusted);
        OAuth2Windows signIn(standIn_->settings());
        QVERIFY(QUrl(QString::fromStdString(standIn_->requests.identityBaseUrl())).scheme() == "https");
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        QSignalSpy finished(tokenNetwork(signIn), &QNetworkAccessManager::finished);
        signIn.login(QString(), QString(), false);

        QVERIFY(finished.wait(kRoundTripMs));
        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 1, kRoundTripMs); // back at the reply handler
        if (trusted) {
            QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kRoundTripMs);
        } else {
            QCOMPARE(changed.size(), 0);
            QVERIFY(standIn_->identity().tokenRequests().empty()); // nothing reached the untrusted server
            QCOMPARE(standIn_->windowRaised, 0);
        }
    }

    void replyHandlerListensOnLoopbackOnly()
    {
        OAuth2Windows signIn(standIn_->settings());
        const QUrl callback(signIn.callbackUrl());
        QVERIFY(callback.port() > 0);
        QCOMPARE(listeningAddresses(static_cast<quint16>(callback.port())), std::set<std::string>{"127.0.0.1"});
    }
};

VELMORA_REGISTER_QT_TEST(OAuth2WindowsTest)

#include "OAuth2WindowsTest.moc"
