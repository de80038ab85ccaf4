// The sign-in flow against the identity server's stand-in, with the test as the browser.
#include "cloud/auth/OAuth2Windows.h"

#include "cloud/auth/LoopbackReplyHandler.h"
#include "platform/desktop/UrlOpener.h"
#include "platform/desktop/fakes/FakeUrlOpener.h"
#include "platform/files/DataProtector.h"

#include "SignInTestSupport.h"
#include "ui/tests/support/UiTestRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>

using namespace signintest;
namespace fs = std::filesystem;

namespace {

constexpr int kRoundTripMs = 20000;

// The token request the flow's network access manager finished, for tests that expect no grant.
QNetworkAccessManager* tokenNetwork(OAuth2Windows& signIn)
{
    return signIn.findChild<QNetworkAccessManager*>(QString(), Qt::FindDirectChildrenOnly);
}

// base64url of the SHA-256 of `verifier`, without padding: the S256 code challenge.
QString s256(const std::string& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(verifier), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The value of `name` in a recorded query or form; "-" when absent.
std::string valueOf(const std::map<std::string, std::string>& fields, const std::string& name)
{
    const auto it = fields.find(name);
    return it == fields.end() ? "-" : it->second;
}

// A desktop URL handler of the test's own, in the test's folder: a script that reads what to do
// (then()), records its process id and arguments in a file of its own, written whole, and does it.
// While the object lives, kRunsOn keeps a handler running and kFailsOnceReleased holds one until
// release().
class UrlHandlerScript {
public:
    static constexpr const char* kRunsOn = R"(while [ -e "$dir/running" ]; do sleep 0.05; done)";
    static constexpr const char* kFailsOnceReleased = R"(while [ -e "$dir/held" ]; do sleep 0.05; done; exit 3)";

    struct Start {
        qint64 pid = 0;
        QStringList arguments;
    };

    explicit UrlHandlerScript(const fs::path& folder)
        : folder_(folder / "url-handler"), opener(platform::systemProcessLauncher(), (folder_ / "xdg-open").string())
    {
        fs::create_directories(folder_);
        std::ofstream(folder_ / "running") << "";
        std::ofstream(folder_ / "held") << "";
        std::ofstream(folder_ / "xdg-open") << "#!/bin/sh\n"
                                            << "dir='" << folder_.string() << "'\n"
                                            << "then=$(cat \"$dir/then\")\n"
                                            << "{ echo $$; printf '%s\\n' \"$@\"; } >\"$dir/start.$$.part\"\n"
                                            << "mv \"$dir/start.$$.part\" \"$dir/start.$$\"\n"
                                            << "eval \"$then\"\n";
        fs::permissions(folder_ / "xdg-open", fs::perms::owner_all);
    }
    // Every handler still running ends.
    ~UrlHandlerScript()
    {
        std::error_code ec;
        fs::remove(folder_ / "running", ec);
        fs::remove(folder_ / "held", ec);
    }
    UrlHandlerScript(const UrlHandlerScript&) = delete;
    UrlHandlerScript& operator=(const UrlHandlerScript&) = delete;

    // What the handlers started from now on do once they have recorded their start.
    void then(const QString& script) { std::ofstream(folder_ / "then") << script.toStdString(); }
    // The handlers held by kFailsOnceReleased end.
    void release() { fs::remove(folder_ / "held"); }

    // The next start not yet returned, once it has been recorded; none after 20 s.
    std::optional<Start> nextStart()
    {
        std::optional<Start> found;
        (void)QTest::qWaitFor(
            [&] {
                const QDir folder(QString::fromStdString(folder_.string()));
                for (const QString& name : folder.entryList({QStringLiteral("start.*")}, QDir::Files)) {
                    if (name.endsWith(QLatin1String(".part")) || !seen_.insert(name).second)
                        continue;
                    QStringList lines =
                        QString::fromStdString(testsupport::readFile(folder_ / name.toStdString())).split('\n');
                    lines.removeLast(); // after the last line's end
                    found = Start{lines.takeFirst().toLongLong(), lines};
                    return true;
                }
                return false;
            },
            kRoundTripMs);
        return found;
    }
    // The process has ended and been reaped.
    static bool ended(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

private:
    const fs::path folder_;
    std::set<QString> seen_;

public:
    platform::PosixUrlOpener opener;
};

// The page a failure report names: the last argument of replyPortBusy or browserNotOpened.
OAuth2Windows::Page pageOf(const QList<QVariant>& report)
{
    return report.last().value<OAuth2Windows::Page>();
}

// Waits for `reply` and gives its status code (0 when it never finished).
int statusOf(QNetworkReply* reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(kRoundTripMs))
        return 0;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

class OAuth2WindowsTest : public QObject, private BrowserSignInRig {
    Q_OBJECT

private:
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
    void init() { startRig(); }

    void cleanup()
    {
        const QString leak = finishRig();
        QVERIFY2(leak.isEmpty(), qPrintable("a token in a log message: " + leak));
    }

    void signsInThroughTheBrowserAndRenewsAtTheNextStart()
    {
        OAuth2Windows signIn(standIn_->settings());
        QCOMPARE(signIn.callbackUrl(), QString()); // nothing listens before a sign-in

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
        QCOMPARE(nextStart.callbackUrl(), QString()); // the renewal needs no listener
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
        if (action == "login") {
            signIn.login(loginHint, providerHint, false);
        } else if (action == "register") {
            signIn.startRegister(loginHint, providerHint);
        } else {
            // The deletion signs out here once its page opened, and its redirect is still answered
            // with its page.
            QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
            signIn.deleteAccount();
            QTRY_COMPARE(changed.size(), 1);
            QCOMPARE(changed.first().first().toString(), QString());
        }
        const QString callback = signIn.callbackUrl();
        QVERIFY(callback.startsWith(QStringLiteral("http://127.0.0.1:")));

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
        QCOMPARE(value("redirect_uri"), callback);
        QCOMPARE(value("login_hint"), expectedLoginHint);
        QCOMPARE(value("kc_idp_hint"), expectedProviderHint);
        QCOMPARE(value("kc_action"), expectedAction);
        QCOMPARE(value("code_challenge_method"), QStringLiteral("S256"));
    }

    // Each browser flow proves with its token request that it made the authorization request:
    // the verifier it sends is the one whose S256 went with the authorization request, fresh each
    // time, and never in a log message.
    void tokenRequestCarriesTheVerifierOfTheChallenge()
    {
        OAuth2Windows signIn(standIn_->settings());
        QVERIFY(signInWithBrowser(signIn) != "<no grant>");
        signIn.logout();
        QVERIFY(signInWithBrowser(signIn) != "<no grant>");

        const auto visits = standIn_->identity().visits();
        const auto tokenRequests = standIn_->identity().tokenRequests();
        QCOMPARE(visits.size(), 2u);
        QCOMPARE(tokenRequests.size(), 2u);
        std::vector<std::string> verifiers;
        for (std::size_t i = 0; i < visits.size(); ++i) {
            QCOMPARE(valueOf(visits[i].query, "code_challenge_method"), "S256");
            QCOMPARE(valueOf(tokenRequests[i], "grant_type"), "authorization_code");
            const std::string verifier = valueOf(tokenRequests[i], "code_verifier");
            QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{43}$"))
                         .match(QString::fromStdString(verifier))
                         .hasMatch(),
                     verifier.c_str());
            QCOMPARE(QString::fromStdString(valueOf(visits[i].query, "code_challenge")), s256(verifier));
            verifiers.push_back(verifier);
        }
        QVERIFY(verifiers[0] != verifiers[1]);
        const QString leak = MessageLog::leaking(verifiers);
        QVERIFY2(leak.isEmpty(), qPrintable("a code verifier in a log message: " + leak.left(80)));
    }

    // The identity stand-in binds a code to the challenge of its authorization request; a request
    // without a challenge is handled as by a server that knows no PKCE.
    void identityStandInChecksTheCodeVerifier_data()
    {
        const QString verifier = QStringLiteral("M25iVXpKU3puUjFaYWg3T1NDTDQtcW1ROUY5YXlwalNoc0hhakxifmZHag");
        QTest::addColumn<QString>("challenge"); // "-" for none
        QTest::addColumn<QString>("method");    // "-" for none
        QTest::addColumn<QString>("sent");      // the code_verifier sent; "-" for none
        QTest::addColumn<int>("status");
        QTest::newRow("no challenge") << "-" << "-" << "-" << 200;
        QTest::newRow("S256, its verifier") << s256(verifier.toStdString()) << "S256" << verifier << 200;
        QTest::newRow("S256, no verifier") << s256(verifier.toStdString()) << "S256" << "-" << 400;
        QTest::newRow("S256, another verifier") << s256(verifier.toStdString()) << "S256" << verifier.left(42) + "A"
                                                << 400;
        QTest::newRow("S256, the challenge as verifier") << s256(verifier.toStdString()) << "S256"
                                                         << s256(verifier.toStdString()) << 400;
        QTest::newRow("no method is plain") << verifier << "-" << verifier << 200;
        QTest::newRow("plain, another verifier") << verifier << "plain" << s256(verifier.toStdString()) << 400;
    }
    void identityStandInChecksTheCodeVerifier()
    {
        QFETCH(QString, challenge);
        QFETCH(QString, method);
        QFETCH(QString, sent);
        QFETCH(int, status);
        const QString base = QString::fromStdString(standIn_->requests.identityBaseUrl());
        const QString redirect = QStringLiteral("http://127.0.0.1:9/");
        QNetworkAccessManager network;

        QUrlQuery authorization{{"client_id", "vlmauth"}, {"response_type", "code"}, {"redirect_uri", redirect},
                                {"state", "s1"}};
        if (challenge != "-")
            authorization.addQueryItem(QStringLiteral("code_challenge"), challenge);
        if (method != "-")
            authorization.addQueryItem(QStringLiteral("code_challenge_method"), method);
        QUrl page(base + QLatin1String(OAuth2Windows::kAuthPath));
        page.setQuery(authorization);
        QNetworkRequest pageRequest(page);
        pageRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> pageReply(network.get(pageRequest));
        QCOMPARE(statusOf(pageReply.get()), 302);
        const QUrl back = pageReply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        const QString code = QUrlQuery(back).queryItemValue(QStringLiteral("code"));
        QVERIFY(!code.isEmpty());

        QUrlQuery form{{"grant_type", "authorization_code"}, {"code", code}, {"redirect_uri", redirect},
                       {"client_id", "vlmauth"}};
        if (sent != "-")
            form.addQueryItem(QStringLiteral("code_verifier"), sent);
        QNetworkRequest tokenRequest(QUrl(base + QLatin1String(OAuth2Windows::kTokenPath)));
        tokenRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        std::unique_ptr<QNetworkReply> tokenReply(
            network.post(tokenRequest, form.toString(QUrl::FullyEncoded).toUtf8()));
        QCOMPARE(statusOf(tokenReply.get()), status);
        QCOMPARE(standIn_->identity().issuedAccessTokens().size(), status == 200 ? 1u : 0u);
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
        QSignalSpy failed(&signIn, &OAuth2Windows::tokenRequestFailed);
        QSignalSpy finished(tokenNetwork(signIn), &QNetworkAccessManager::finished);
        signIn.login(QString(), QString(), true);
        QVERIFY(finished.wait(kRoundTripMs));
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(failed.size(), 0); // nobody asked for it: the start-up renewal fails silently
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
        QSignalSpy failed(&signIn, &OAuth2Windows::tokenRequestFailed);
        QSignalSpy finished(tokenNetwork(signIn), &QNetworkAccessManager::finished);
        signIn.login(QString(), QString(), false);

        QVERIFY(finished.wait(kRoundTripMs));
        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 1, kRoundTripMs); // back at the reply handler
        if (trusted) {
            QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kRoundTripMs);
            QCOMPARE(failed.size(), 0);
        } else {
            QCOMPARE(changed.size(), 0);
            QCOMPARE(failed.size(), 1); // the sign-in did not complete
            QVERIFY(standIn_->identity().tokenRequests().empty()); // nothing reached the untrusted server
            QCOMPARE(standIn_->windowRaised, 0);
        }
    }

    void replyHandlerListensOnLoopbackOnlyWhileASignInWaits()
    {
        SignInSettings settings = standIn_->settings();
        settings.replyPort = freePort();
        OAuth2Windows signIn(settings);
        QCOMPARE(listeningAddresses(settings.replyPort), std::set<std::string>{});
        signIn.login(QString(), QString(), false);
        QCOMPARE(QUrl(signIn.callbackUrl()).port(), static_cast<int>(settings.replyPort));
        QCOMPARE(listeningAddresses(settings.replyPort), std::set<std::string>{"127.0.0.1"});
    }

    // Two users' programs on one machine know the one reply port: each signs in in turn, with its
    // own token file and key file.
    void twoUsersSignInOneAfterTheOther()
    {
        SignInSettings first = standIn_->settings();
        first.replyPort = freePort();
        SignInSettings second = first;
        second.tokenPath = (standIn_->folder / "second" / "authr").string();
        fs::create_directories(standIn_->folder / "second");
        OAuth2Windows firstUser(first);
        OAuth2Windows secondUser(second);

        const QString firstAccess = signInWithBrowser(firstUser);
        const QString secondAccess = signInWithBrowser(secondUser);
        const auto issued = standIn_->identity().issuedAccessTokens();
        QCOMPARE(issued.size(), 2u);
        QCOMPARE(firstAccess.toStdString(), issued[0]);
        QCOMPARE(secondAccess.toStdString(), issued[1]);
        JWTToken stored;
        QVERIFY(stored.loadFromFile(*second.tokenPath));
        QCOMPARE(stored.getToken(), secondUser.refreshToken().getToken());
        QVERIFY(firstUser.refreshToken().getToken() != secondUser.refreshToken().getToken());
        QTRY_COMPARE(listeningAddresses(first.replyPort), std::set<std::string>{});
    }

    // While another program listens on the reply port, no browser flow starts and each says so;
    // once the port is free, signing in works.
    void signInWhileAnotherProgramHoldsThePort()
    {
        SignInSettings settings = standIn_->settings();
        settings.replyPort = freePort();
        PortHolder other(settings.replyPort);
        QVERIFY2(other.holding(), "python3 could not listen on the port");
        OAuth2Windows signIn(settings);
        QSignalSpy busy(&signIn, &OAuth2Windows::replyPortBusy);

        signIn.login(QStringLiteral("ada@example.org"), QString(), false);
        signIn.startRegister(QString(), QString());
        signIn.deleteAccount();
        QCOMPARE(busy.size(), 3);
        for (const QList<QVariant>& report : busy)
            QCOMPARE(report.first().value<quint16>(), settings.replyPort);
        // A registration is a sign-in.
        QCOMPARE(pageOf(busy[0]), OAuth2Windows::Page::SignIn);
        QCOMPARE(pageOf(busy[1]), OAuth2Windows::Page::SignIn);
        QCOMPARE(pageOf(busy[2]), OAuth2Windows::Page::Deletion);
        QCoreApplication::processEvents();
        QVERIFY(browser_->opened.isEmpty());
        QVERIFY(standIn_->identity().visits().empty());

        other.release();
        QVERIFY(signInWithBrowser(signIn) != "<no grant>");
        QCOMPARE(busy.size(), 3);
        QTRY_COMPARE(listeningAddresses(settings.replyPort), std::set<std::string>{});
    }

    // When no browser can be opened (the offscreen platform opens none), no browser flow waits: the
    // reply port is free at once, each attempt says so, and once a browser opens, signing in works.
    void signInWithoutABrowserFreesThePortAtOnce()
    {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("needs a platform that opens no browser");
        browser_.reset();
        SignInSettings settings = standIn_->settings();
        settings.replyPort = freePort();
        OAuth2Windows signIn(settings);
        QSignalSpy notOpened(&signIn, &OAuth2Windows::browserNotOpened);
        QSignalSpy busy(&signIn, &OAuth2Windows::replyPortBusy);

        signIn.login(QStringLiteral("ada@example.org"), QString(), false);
        QCOMPARE(notOpened.size(), 1);
        QCOMPARE(listeningAddresses(settings.replyPort), std::set<std::string>{});
        QCOMPARE(signIn.callbackUrl(), QString());
        signIn.startRegister(QString(), QString());
        signIn.deleteAccount();
        QCOMPARE(notOpened.size(), 3);
        QCOMPARE(listeningAddresses(settings.replyPort), std::set<std::string>{});
        QVERIFY(busy.isEmpty());

        browser_ = std::make_unique<TestBrowser>();
        QVERIFY(signInWithBrowser(signIn) != "<no grant>");
        QCOMPARE(notOpened.size(), 3);
    }

    // Each page opens through the desktop's URL handler, which gets it as its one argument and ends
    // as it may: having handed the page on, finding no browser (at once or after a while), or
    // running on. One that fails means no browser: a waiting flow's port is free at once and
    // browserNotOpened comes, and a deletion leaves the user signed in. One that ends well or runs
    // on leaves the flow waiting for the page it was given, a deletion then signs out here, and no
    // message comes.
    void aUrlHandlerThatFailsMeansNoBrowser_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("handler"); // what the handler does once started
        QTest::addColumn<bool>("opened");
        const struct {
            const char* name;
            const char* then;
            bool opened;
            bool everyAction; // else sign-in only
        } handlers[] = {
            {"ends well", "exit 0", true, true},
            {"exits 1", "exit 1", false, false},
            {"exits 3", "exit 3", false, true},
            {"runs on", UrlHandlerScript::kRunsOn, true, true},
            {"exits 3 after a second", "sleep 1; exit 3", false, true},
        };
        for (const QString action : {"sign-in", "registration", "deletion", "password reset"})
            for (const auto& handler : handlers)
                if (handler.everyAction || action == "sign-in")
                    QTest::addRow("%s, handler %s", qPrintable(action), handler.name)
                        << action << QString::fromLatin1(handler.then) << handler.opened;
    }
    void aUrlHandlerThatFailsMeansNoBrowser()
    {
        QFETCH(QString, action);
        QFETCH(QString, handler);
        QFETCH(bool, opened);
        UrlHandlerScript script(standIn_->folder.path());
        script.then(handler);
        SignInSettings settings = standIn_->settings();
        settings.replyPort = freePort();
        settings.urlOpener = &script.opener;
        OAuth2Windows signIn(settings);
        QSignalSpy notOpened(&signIn, &OAuth2Windows::browserNotOpened);
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        QElapsedTimer sinceStart;
        sinceStart.start();
        const bool flow = action != "password reset";
        QString path = OAuth2Windows::kAuthPath;
        if (action == "sign-in") {
            signIn.login(QStringLiteral("ada@example.org"), QString(), false);
        } else if (action == "registration") {
            signIn.startRegister(QString(), QString());
            path = OAuth2Windows::kRegistrationPath;
        } else if (action == "deletion") {
            signIn.deleteAccount();
        } else {
            signIn.resetPass();
            path = OAuth2Windows::kResetPath;
        }
        const std::set<std::string> waiting = flow ? std::set<std::string>{"127.0.0.1"} : std::set<std::string>{};
        QCOMPARE(listeningAddresses(settings.replyPort), waiting);

        const std::optional<UrlHandlerScript::Start> start = script.nextStart();
        QVERIFY2(start, "the URL handler did not start");
        QCOMPARE(start->arguments.size(), 1);
        const QUrl page = QUrl::fromEncoded(start->arguments.front().toLatin1(), QUrl::StrictMode);
        QCOMPARE(page.adjusted(QUrl::RemoveQuery).toString(),
                 QString::fromStdString(standIn_->requests.identityBaseUrl()) + path);

        if (!opened) {
            QTRY_COMPARE_WITH_TIMEOUT(notOpened.size(), 1, kRoundTripMs);
            const OAuth2Windows::Page failed = action == "deletion"         ? OAuth2Windows::Page::Deletion
                                               : action == "password reset" ? OAuth2Windows::Page::PasswordReset
                                                                            : OAuth2Windows::Page::SignIn;
            QCOMPARE(pageOf(notOpened.first()), failed);
            QCOMPARE(listeningAddresses(settings.replyPort), std::set<std::string>{});
            QCOMPARE(signIn.callbackUrl(), QString());
            // Not even once a page that runs on would have counted as open.
            if (action == "deletion")
                QTRY_VERIFY_WITH_TIMEOUT(sinceStart.hasExpired(settings.deletionPageGrace.count() + 500),
                                         2 * settings.deletionPageGrace.count() + kRoundTripMs);
            QCOMPARE(changed.size(), 0);
            return;
        }
        if (handler == "exit 0")
            QTRY_VERIFY_WITH_TIMEOUT(UrlHandlerScript::ended(start->pid), kRoundTripMs);
        if (action == "deletion") {
            QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, settings.deletionPageGrace.count() + kRoundTripMs);
            QCOMPARE(changed.first().first().toString(), QString());
        }
        QCOMPARE(listeningAddresses(settings.replyPort), waiting);

        // The page the handler was given leads the browser through the waiting flow.
        browser_->open(page);
        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 1, kRoundTripMs);
        QCOMPARE(browser_->pages.front().status, 200);
        if (action == "sign-in" || action == "registration") {
            QVERIFY(browser_->pages.front().body.contains(OAuth2Windows::kSignedInPage));
            QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kRoundTripMs);
            QVERIFY(!changed.first().first().toString().isEmpty());
        } else if (action == "deletion") {
            QVERIFY(browser_->pages.front().body.contains(OAuth2Windows::kAccountDeletedPage));
            QCOMPARE(changed.size(), 1); // the signed-out flow exchanges no code
            QVERIFY(standIn_->identity().tokenRequests().empty());
        }
        QCOMPARE(notOpened.size(), 0);
    }

    // A handler that fails after its flow was answered, or after another flow started, leaves the
    // flow that waits now alone: it keeps its port and signs in, and no message comes.
    void aLateHandlerLeavesTheNextFlowAlone_data()
    {
        QTest::addColumn<bool>("answered"); // the first flow was granted before the second started
        QTest::newRow("first sign-in granted") << true;
        QTest::newRow("first sign-in still waiting") << false;
    }
    void aLateHandlerLeavesTheNextFlowAlone()
    {
        QFETCH(bool, answered);
        UrlHandlerScript script(standIn_->folder.path());
        SignInSettings settings = standIn_->settings();
        settings.replyPort = freePort();
        settings.urlOpener = &script.opener;
        OAuth2Windows signIn(settings);
        QSignalSpy notOpened(&signIn, &OAuth2Windows::browserNotOpened);
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);

        script.then(UrlHandlerScript::kFailsOnceReleased);
        signIn.login(QString(), QString(), false);
        const auto first = script.nextStart();
        QVERIFY(first);
        if (answered) {
            browser_->open(QUrl::fromEncoded(first->arguments.front().toLatin1()));
            QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kRoundTripMs);
            QTRY_COMPARE(listeningAddresses(settings.replyPort), std::set<std::string>{});
        }
        script.then(UrlHandlerScript::kRunsOn);
        signIn.login(QString(), QString(), false);
        const auto second = script.nextStart();
        QVERIFY(second);

        script.release();
        QTRY_VERIFY_WITH_TIMEOUT(UrlHandlerScript::ended(first->pid), kRoundTripMs);
        browser_->open(QUrl::fromEncoded(second->arguments.front().toLatin1()));
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), answered ? 2 : 1, kRoundTripMs);
        QCOMPARE(notOpened.size(), 0);
        QVERIFY(!UrlHandlerScript::ended(second->pid));
    }

    // A handler that fails late names its own page, whatever opened after it: a sign-in's (or
    // registration's) after the password reset page opened, a deletion's after the deletion had
    // signed out once its handler ran past the grace time.
    void aLateFailureNamesItsOwnPage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page"); // OAuth2Windows::Page
        QTest::newRow("sign-in, then the password page opened") << "sign-in" << int(OAuth2Windows::Page::SignIn);
        QTest::newRow("registration, then the password page opened")
            << "registration" << int(OAuth2Windows::Page::SignIn);
        QTest::newRow("deletion, after it signed out") << "deletion" << int(OAuth2Windows::Page::Deletion);
    }
    void aLateFailureNamesItsOwnPage()
    {
        QFETCH(QString, action);
        QFETCH(int, page);
        UrlHandlerScript script(standIn_->folder.path());
        SignInSettings settings = standIn_->settings();
        settings.replyPort = freePort();
        settings.urlOpener = &script.opener;
        settings.deletionPageGrace = std::chrono::milliseconds(200);
        OAuth2Windows signIn(settings);
        QSignalSpy notOpened(&signIn, &OAuth2Windows::browserNotOpened);
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);

        script.then(UrlHandlerScript::kFailsOnceReleased);
        if (action == "sign-in")
            signIn.login(QString(), QString(), false);
        else if (action == "registration")
            signIn.startRegister(QString(), QString());
        else
            signIn.deleteAccount();
        const auto first = script.nextStart();
        QVERIFY(first);
        if (action == "deletion") {
            QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kRoundTripMs);
            QCOMPARE(changed.first().first().toString(), QString());
        } else {
            script.then(QStringLiteral("exit 0"));
            signIn.resetPass();
            const auto reset = script.nextStart();
            QVERIFY(reset);
            QTRY_VERIFY_WITH_TIMEOUT(UrlHandlerScript::ended(reset->pid), kRoundTripMs);
        }
        QCoreApplication::processEvents();
        QCOMPARE(notOpened.size(), 0);

        script.release();
        QTRY_COMPARE_WITH_TIMEOUT(notOpened.size(), 1, kRoundTripMs);
        QCOMPARE(int(pageOf(notOpened.first())), page);
        QCOMPARE(listeningAddresses(settings.replyPort), std::set<std::string>{});
        QCOMPARE(changed.size(), action == "deletion" ? 1 : 0);
    }

    // A deletion's redirect that comes before its running handler counted as open: the page did
    // open. It signs out first, so its code is never exchanged, and the browser sees its page.
    void aDeletionsRedirectBeforeTheGraceTimeSignsOutFirst()
    {
        UrlHandlerScript script(standIn_->folder.path());
        script.then(UrlHandlerScript::kRunsOn);
        SignInSettings settings = standIn_->settings();
        settings.urlOpener = &script.opener;
        settings.deletionPageGrace = std::chrono::minutes(10);
        OAuth2Windows signIn(settings);
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        signIn.deleteAccount();
        const auto start = script.nextStart();
        QVERIFY(start);
        QCOMPARE(changed.size(), 0);

        browser_->open(QUrl::fromEncoded(start->arguments.front().toLatin1()));
        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 1, kRoundTripMs);
        QVERIFY(browser_->pages.front().body.contains(OAuth2Windows::kAccountDeletedPage));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(standIn_->identity().logouts().size(), 1u, kRoundTripMs);
        QVERIFY(standIn_->identity().tokenRequests().empty());
    }

    // The browser comes back with a code and shows "Authenticated", but the token request for the
    // code fails: the identity server refuses the code, or cannot be reached at that moment. The
    // sign-in says it did not complete, and the user stays signed out. The token request of a flow
    // that a new sign-in or a sign-out replaced meanwhile concerns nobody.
    void aFailedTokenRequestSaysTheSignInDidNotComplete_data()
    {
        QTest::addColumn<QString>("action");    // "sign-in" or "registration"
        QTest::addColumn<QString>("failure");   // "refused" or "unreachable"
        QTest::addColumn<QString>("meanwhile"); // done as the flow sends its token request, or ""
        QTest::addColumn<bool>("reported");
        QTest::newRow("sign-in, code refused") << "sign-in" << "refused" << "" << true;
        QTest::newRow("registration, code refused") << "registration" << "refused" << "" << true;
        QTest::newRow("sign-in, service unreachable") << "sign-in" << "unreachable" << "" << true;
        QTest::newRow("a new sign-in started meanwhile") << "sign-in" << "refused" << "new sign-in" << false;
        QTest::newRow("signed out meanwhile") << "sign-in" << "refused" << "sign-out" << false;
    }
    void aFailedTokenRequestSaysTheSignInDidNotComplete()
    {
        QFETCH(QString, action);
        QFETCH(QString, failure);
        QFETCH(QString, meanwhile);
        QFETCH(bool, reported);
        // The test is the browser: the opener only takes the page.
        platform::FakeUrlOpener pages;
        SignInSettings settings = standIn_->settings();
        settings.urlOpener = &pages;
        OAuth2Windows signIn(settings);
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        QSignalSpy failed(&signIn, &OAuth2Windows::tokenRequestFailed);
        QSignalSpy tokenReplies(tokenNetwork(signIn), &QNetworkAccessManager::finished);
        if (action == "sign-in")
            signIn.login(QString(), QString(), false);
        else
            signIn.startRegister(QString(), QString());
        QCOMPARE(pages.opened().size(), 1u);

        // The server's page sends the browser back with a code.
        QNetworkAccessManager browser;
        QNetworkRequest pageRequest(QUrl::fromEncoded(QByteArray::fromStdString(pages.opened().front())));
        pageRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> page(browser.get(pageRequest));
        QCOMPARE(statusOf(page.get()), 302);
        const QUrl back = page->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        QVERIFY(!QUrlQuery(back).queryItemValue(QStringLiteral("code")).isEmpty());
        if (failure == "refused")
            standIn_->identity().setRefusing(true);
        else
            standIn_->services.http.stop();
        if (!meanwhile.isEmpty()) {
            // After the flow, which sends its token request as it takes the redirect.
            connect(signIn.findChild<LoopbackReplyHandler*>(), &QAbstractOAuthReplyHandler::callbackReceived, &signIn,
                    [&] {
                        if (meanwhile == "new sign-in")
                            signIn.login(QString(), QString(), false);
                        else
                            signIn.logout();
                    });
        }
        std::unique_ptr<QNetworkReply> redirect(browser.get(QNetworkRequest(back)));
        QCOMPARE(statusOf(redirect.get()), 200);
        QVERIFY(redirect->readAll().contains(OAuth2Windows::kSignedInPage));

        QTRY_COMPARE_WITH_TIMEOUT(tokenReplies.size(), 1, kRoundTripMs);
        QCoreApplication::processEvents();
        QCOMPARE(failed.size(), reported ? 1 : 0);
        QCOMPARE(changed.size(), meanwhile == "sign-out" ? 1 : 0); // the sign-out's own
        QCOMPARE(signIn.accessToken().getToken(), "");
        if (failure == "refused") {
            QCOMPARE(standIn_->identity().tokenRequests().size(), 1u);
            QCOMPARE(standIn_->identity().tokenRequests().front().at("grant_type"), "authorization_code");
        }
        if (meanwhile == "new sign-in")
            QVERIFY(!signIn.callbackUrl().isEmpty()); // still waiting for its redirect
    }

    // However a browser flow ends, the reply port is free afterwards, and a new sign-in works.
    void replyPortIsFreeOnceTheFlowIsOver_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("granted") << "granted";
        QTest::newRow("cancelled on the server's page") << "cancelled";
        QTest::newRow("token request refused") << "refused";
        QTest::newRow("abandoned") << "abandoned";
    }
    void replyPortIsFreeOnceTheFlowIsOver()
    {
        QFETCH(QString, ending);
        cloudservice::IdentityServer& identity = standIn_->identity();
        SignInSettings settings = standIn_->settings();
        settings.replyPort = freePort();
        if (ending == "abandoned") {
            settings.browserFlowTimeout = std::chrono::milliseconds(300);
            identity.setUserAnswer(cloudservice::IdentityServer::UserAnswer::Stay);
        }
        identity.setRefusing(ending == "refused");
        if (ending == "cancelled")
            identity.setUserAnswer(cloudservice::IdentityServer::UserAnswer::Cancel);
        OAuth2Windows signIn(settings);
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        QSignalSpy tokenReplies(tokenNetwork(signIn), &QNetworkAccessManager::finished);

        signIn.login(QString(), QString(), false);
        QCOMPARE(listeningAddresses(settings.replyPort), std::set<std::string>{"127.0.0.1"});
        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 1, kRoundTripMs);
        QTRY_COMPARE_WITH_TIMEOUT(listeningAddresses(settings.replyPort), std::set<std::string>{}, kRoundTripMs);
        QTRY_COMPARE_WITH_TIMEOUT(tokenReplies.size(), ending == "granted" || ending == "refused" ? 1 : 0,
                                  kRoundTripMs);
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), ending == "granted" ? 1 : 0);

        identity.setRefusing(false);
        identity.setUserAnswer(cloudservice::IdentityServer::UserAnswer::SignIn);
        QVERIFY(signInWithBrowser(signIn) != "<no grant>");
    }
};

VELMORA_REGISTER_QT_TEST(OAuth2WindowsTest)

#include "OAuth2WindowsTest.moc"
