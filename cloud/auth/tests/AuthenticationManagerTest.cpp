// The authentication manager: the queued token delivery, the signed-in state and the request
// threads that read the token while it changes.
#include "cloud/auth/AuthenticationManager.h"
#include "cloud/auth/OAuth2Windows.h"

#include "SignInTestSupport.h"
#include "ui/tests/support/UiTestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace signintest;

class AuthenticationManagerTest : public QObject {
    Q_OBJECT

private slots:
    // Without setSignInSettings and createOAuth there is no sign-in object, so these calls must
    // neither open a page nor sign in, and the token stays empty.
    void callsBeforeTheSignInObjectExistDoNothing()
    {
        TestBrowser browser;
        AuthenticationManager manager;
        manager.autoLogin();
        manager.login(QStringLiteral("ada@example.org"), QStringLiteral("google"));
        manager.startRegister(QString(), QString());
        // Lets queued events run, so the checks also cover effects that would arrive through the
        // event loop.
        QCoreApplication::processEvents();
        QVERIFY(!manager.getOAuth());
        QVERIFY(browser.opened.isEmpty());
        QVERIFY(!manager.isAuthenticated());
        QCOMPARE(manager.getAccessToken(), "");
    }

    void signedInStateFollowsTheAccount()
    {
        StandIn standIn;
        AuthenticationManager manager;
        manager.setSignInSettings(standIn.settings());
        manager.createOAuth();
        AuthAccount* const account = manager.getAuthAccount();
        QSignalSpy authenticated(&manager, &AuthenticationManager::isAuthenticatedChanged);
        QSignalSpy validity(account, &AuthAccount::isValidChanged);

        const std::string full = cloudservice::makeUnsignedToken(accountClaims());
        emit manager.getOAuth()->authenticationChanged(QString::fromStdString(full));
        // The token is delivered by emitting the sign-in object's own signal, and the manager
        // takes it on a later event-loop turn; hence the immediate negative check before QTRY.
        QVERIFY(!manager.isAuthenticated()); // the token arrives through the event loop
        QTRY_VERIFY(manager.isAuthenticated());
        QCOMPARE(manager.getAccessToken(), full);
        QCOMPARE(account->username(), QStringLiteral("ada"));
        // Each change in the account's validity is mirrored by one isAuthenticatedChanged, so the
        // two spies' counts must match.
        QTRY_COMPARE(authenticated.size(), validity.size());

        // A token whose claims make no valid account: held, yet not signed in.
        const std::string noEmail = cloudservice::makeUnsignedToken(
            R"({"sub":"f3b1c2","given_name":"Ada","family_name":"Lovelace","preferred_username":"ada"})");
        emit manager.getOAuth()->authenticationChanged(QString::fromStdString(noEmail));
        // The token is held although the account rejected it: without an e-mail claim the fields
        // stay empty and the manager is not signed in.
        QTRY_COMPARE(manager.getAccessToken(), noEmail);
        QVERIFY(!manager.isAuthenticated());
        QCOMPARE(account->username(), QString());

        emit manager.getOAuth()->authenticationChanged(QString::fromStdString(full));
        QTRY_VERIFY(manager.isAuthenticated());
        // An empty token signs out: the held token becomes empty and the account invalid.
        emit manager.getOAuth()->authenticationChanged(QString());
        QTRY_COMPARE(manager.getAccessToken(), "");
        QVERIFY(!manager.isAuthenticated());
        QVERIFY(!account->isValid());

        // Drains queued deliveries before the exact count comparison, which QTRY alone could pass
        // too early.
        QCoreApplication::processEvents();
        QCOMPARE(authenticated.size(), validity.size()); // one per validity signal of the account
        // The same account object serves every token, both through the getter and through the
        // authAccount property the views read.
        QCOMPARE(manager.getAuthAccount(), account);
        QCOMPARE(manager.property("authAccount").value<AuthAccount*>(), account);
    }

    void signsInThroughTheSignInObjectAndFeedsTheRequests()
    {
        StandIn standIn;
        TestBrowser browser;
        MessageLog messages;
        AuthenticationManager manager;
        SignInSettings settings = standIn.settings();
        // A free port in place of the fixed one; the callback URL must then carry that port.
        settings.replyPort = freePort();
        manager.setSignInSettings(settings);
        manager.createOAuth();
        // A second sign-in object replaces the first; neither holds the port before a sign-in.
        manager.createOAuth();
        // An empty set of listening addresses shows that creating sign-in objects alone binds no
        // port.
        QCOMPARE(listeningAddresses(settings.replyPort), std::set<std::string>{});

        QSignalSpy authenticated(&manager, &AuthenticationManager::isAuthenticatedChanged);
        manager.login(QString(), QString());
        QCOMPARE(QUrl(manager.getOAuth()->callbackUrl()).port(), static_cast<int>(settings.replyPort));
        QTRY_VERIFY_WITH_TIMEOUT(manager.isAuthenticated(), 20000);
        QCOMPARE(standIn.windowRaised, 1);
        QCOMPARE(manager.getAuthAccount()->email(), QStringLiteral("ada@example.org"));
        QTRY_VERIFY(!authenticated.isEmpty());

        const std::string access = standIn.identity().issuedAccessTokens().front();
        QCOMPARE(manager.getAccessToken(), access);
        standIn.requests.setAccessTokenProvider(&manager);
        const auto request = standIn.requests.createRequest(HttpRequestType::CloudConfigInfo);
        QVERIFY(request->getHeaders().front() == "Authorization: Bearer " + access);
        standIn.requests.setAccessTokenProvider(nullptr);
        // No issued token may appear in the logged messages.
        QVERIFY(MessageLog::leaking(standIn.issuedTokens()).isEmpty());
    }

    // One thread keeps reading the token and building requests while the main thread cycles
    // through the first token, the second token and an empty one. Any value that is not one whole
    // token or empty is counted as torn.
    void requestThreadsReadWholeTokensWhileTheyChange()
    {
        StandIn standIn;
        AuthenticationManager manager;
        standIn.requests.setAccessTokenProvider(&manager);
        const std::string first = cloudservice::makeUnsignedToken(accountClaims());
        const std::string second = cloudservice::makeUnsignedToken(accountClaims(kNow + 7200, "grace@example.org"));

        std::atomic<bool> done{false};
        std::atomic<int> torn{0};
        std::atomic<int> reads{0};
        std::thread requestThread([&] {
            while (!done) {
                const std::string token = manager.getAccessToken();
                if (token != first && token != second && !token.empty())
                    ++torn;
                const auto request = standIn.requests.createRequest(HttpRequestType::CloudConfigInfo);
                // The request manager asks isAuthenticated and then getAccessToken: a sign-out between
                // the two gives an empty bearer value, never a part of a token.
                const auto headers = request->getHeaders();
                if (!headers.empty() && headers.front() != "Authorization: Bearer " + first
                    && headers.front() != "Authorization: Bearer " + second
                    && headers.front() != "Authorization: Bearer ")
                    ++torn;
                ++reads;
            }
        });
        // At least 300 changes, and more until the reader has done 300 reads, so both threads
        // overlap for a while.
        for (int i = 0; i < 300 || reads < 300; ++i)
            manager.onAuthenticationChanged(i % 3 == 0 ? first : i % 3 == 1 ? second : std::string());
        done = true;
        requestThread.join();
        // Detaches the manager as token provider before the manager goes out of scope.
        standIn.requests.setAccessTokenProvider(nullptr);
        QCOMPARE(torn.load(), 0);
    }
};

VELMORA_REGISTER_QT_TEST(AuthenticationManagerTest)

#include "AuthenticationManagerTest.moc"
