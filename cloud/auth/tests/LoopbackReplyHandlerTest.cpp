// The sign-in's reply handler while a browser sign-in waits: what other local programs send to its
// port takes nothing from the sign-in, and the browser's page after the redirect says what came of
// it. The test plays the browser against the identity server's stand-in, and the other programs.
#include "cloud/auth/LoopbackReplyHandler.h"
#include "cloud/auth/OAuth2Windows.h"

#include "SignInTestSupport.h"
#include "ui/tests/support/UiTestRegistry.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator says what it has handed out (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace signintest;
using UserAnswer = cloudservice::IdentityServer::UserAnswer;

namespace {

constexpr int kRoundTripMs = 20000;

// Another local program's connection to the reply handler: what it sent, and what came back.
class OtherProgram : public QObject {
public:
    OtherProgram()
    {
        connect(&socket, &QTcpSocket::readyRead, this, [this] { received += socket.readAll(); });
        connect(&socket, &QTcpSocket::bytesWritten, this, [this](qint64 count) { sent += count; });
    }

    bool connectTo(quint16 port)
    {
        QSignalSpy connected(&socket, &QTcpSocket::connected);
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        return connected.wait(kRoundTripMs);
    }
    bool closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
    // The status code of the answer; 0 when none came.
    int status() const
    {
        return received.startsWith("HTTP/1.") && received.size() >= 12 ? received.mid(9, 3).toInt() : 0;
    }

    QTcpSocket socket;
    QByteArray received;
    qint64 sent = 0;
};

// A plain socket to 127.0.0.1, as any program has: it can end its sending half and still see the
// other side close, which Qt's sockets cannot, and it asks the event loop for nothing.
class PlainSocket {
public:
    explicit PlainSocket(quint16 port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~PlainSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PlainSocket(const PlainSocket&) = delete;
    PlainSocket& operator=(const PlainSocket&) = delete;

    // Connected, and all of `bytes` went out.
    bool send(const QByteArray& bytes)
    {
        return connected_
            && ::send(fd_, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    void endSending() { ::shutdown(fd_, SHUT_WR); }
    // Takes what has come, without waiting; true once the other side has closed the connection.
    bool closedByPeer()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (count > 0) {
                received.append(buffer, count);
                continue;
            }
            return count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        }
    }

    QByteArray received;

private:
    int fd_;
    bool connected_ = false;
};

// The descriptors this process has open.
std::size_t openDescriptors()
{
    std::error_code error;
    const std::filesystem::directory_iterator entries("/proc/self/fd", error);
    return error ? 0 : static_cast<std::size_t>(std::distance(entries, std::filesystem::directory_iterator()));
}

// The bytes of heap this process has in use (freed blocks that the sanitizer still holds back
// are not in use).
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Another local program that keeps opening connections to 127.0.0.1:`port` (a python3 child)
// until the port refuses it or it is stopped: each connection sends a part of a request head, or
// nothing, and stays open on its side (up to what its descriptors allow; then its oldest goes).
// It reports every tenth connection.
class Flooder {
public:
    explicit Flooder(quint16 port)
        : child_(QStringLiteral(
            "import collections, errno, resource, socket, sys\n"
            "soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)\n"
            "try:\n"
            "    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))\n"
            "except (ValueError, OSError):\n"
            "    pass\n"
            "heads = [b'', b'GET /?code=x&state=', b'GET / HTTP/1.1\\r\\nHost: 127.0.0.1\\r\\nX-A: ' + b'a' * 2000]\n"
            "held = collections.deque()\n"
            "opened = 0\n"
            "print('flooding', flush=True)\n"
            "while True:\n"
            "    try:\n"
            "        s = socket.create_connection(('127.0.0.1', int(sys.argv[1])), timeout=0.05)\n"
            "    except socket.timeout:\n"
            "        continue\n"
            "    except OSError as e:\n"
            "        if e.errno in (errno.EMFILE, errno.ENFILE, errno.EADDRNOTAVAIL) and held:\n"
            "            held.popleft().close()\n"
            "            continue\n"
            "        break\n"
            "    try:\n"
            "        s.send(heads[opened % len(heads)])\n"
            "    except OSError:\n"
            "        pass\n"
            "    held.append(s)\n"
            "    opened += 1\n"
            "    if opened % 10 == 0:\n"
            "        print(opened, flush=True)\n"
            "print('refused', flush=True)\n"
            "sys.stdin.read()\n"),
                 port, "flooding")
    {
    }

    // python3 found and running.
    bool started() const { return child_.started(); }
    // The connections it reported so far.
    int opened()
    {
        QProcess& output = child_.output();
        while (output.canReadLine()) {
            const QByteArray line = output.readLine().trimmed();
            if (line == "refused")
                refused_ = true;
            else
                opened_ = std::max(opened_, line.toInt());
        }
        return opened_;
    }
    // The port refused a connection: nobody listens any more.
    bool refused()
    {
        opened();
        return refused_;
    }
    void stop() { child_.stop(); }

private:
    signintest::PythonChild child_;
    int opened_ = 0;
    bool refused_ = false;
};

// Runs the event loop, waiting in it as the program does, until `done` holds or `timeoutMs` have
// passed; whether `done` holds. (QTRY_ sleeps between turns of the loop, and nothing is accepted
// while it sleeps.)
template <typename Done>
bool runUntil(Done done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(10);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

} // namespace

class LoopbackReplyHandlerTest : public QObject, private BrowserSignInRig {
    Q_OBJECT

private slots:
    void init() { startRig(); }

    void cleanup()
    {
        const QString leak = finishRig();
        QVERIFY2(leak.isEmpty(), qPrintable("a token in a log message: " + leak));
    }

    // While the user is still on the identity server's page, another program sends partial
    // request lines (the start of a redirect, no line end) on a few connections and closes each.
    // The handler lets each go with its bytes, so the browser's redirect, on a connection made
    // just after those went, is taken whole: a token request is made and the user is signed in.
    void closedConnectionsBytesDoNotJoinTheNextOne()
    {
        cloudservice::IdentityServer& identity = standIn_->identity();
        identity.setUserAnswer(UserAnswer::Stay);
        OAuth2Windows signIn(standIn_->settings());
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        signIn.login(QString(), QString(), false);
        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 1, kRoundTripMs); // the server's page stays open
        const quint16 port = static_cast<quint16>(QUrl(signIn.callbackUrl()).port());

        // The user signs in on the server's page, which sends the browser back to the handler.
        identity.setUserAnswer(UserAnswer::SignIn);
        QNetworkAccessManager network;
        QNetworkRequest pageRequest(browser_->opened.front());
        pageRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> page(network.get(pageRequest));
        QSignalSpy pageFinished(page.get(), &QNetworkReply::finished);
        QVERIFY(pageFinished.wait(kRoundTripMs));
        const QUrl redirect = page->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        QCOMPARE(redirect.port(), static_cast<int>(port));

        std::vector<std::unique_ptr<PlainSocket>> others;
        for (int i = 0; i < 8; ++i) {
            others.push_back(std::make_unique<PlainSocket>(port));
            QVERIFY(others.back()->send("GET /?code=x&state=y"));
            others.back()->endSending();
        }
        for (const auto& other : others)
            QTRY_VERIFY_WITH_TIMEOUT(other->closedByPeer(), kRoundTripMs); // the handler saw the end
        others.clear();
        // The handler's side of those connections goes now, right before the browser connects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlainSocket browser(port);
        QVERIFY(browser.send("GET " + redirect.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)
                             + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));

        QVERIFY(changed.wait(kRoundTripMs));
        QCOMPARE(changed.first().first().toString().toStdString(), identity.issuedAccessTokens().front());
        QCOMPARE(identity.tokenRequests().size(), 1u);
        QTRY_VERIFY_WITH_TIMEOUT(browser.closedByPeer(), kRoundTripMs);
        QVERIFY2(browser.received.contains(OAuth2Windows::kSignedInPage), browser.received.constData());
    }

    // While the user is still on the identity server's page, another program connects to the
    // reply port and sends what is no redirect; the handler ends the connection (with its answer,
    // when it gives one), nothing reaches the sign-in, and the browser's redirect then signs the
    // user in.
    void anotherProgramsRequestLeavesTheSignInWaiting_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status"); // the handler's answer; 0: none is read

        // A request line that never ends: far more than the handler takes in and than the system
        // holds for the connection, so all of it can go out only if the handler reads on.
        const QByteArray endless = "GET /?code=x&state=y" + QByteArray(32 * 1024 * 1024, 'a');
        QTest::newRow("a request line that never ends") << endless << 0;
        QTest::newRow("silent") << QByteArray() << 0;
        QTest::newRow("a POST of the redirect") << QByteArray("POST /?code=x&state=y HTTP/1.1\r\nHost: a\r\n\r\n")
                                                << 405;
        QTest::newRow("another path") << QByteArray("GET /favicon.ico HTTP/1.1\r\nHost: a\r\n\r\n") << 404;
        QTest::newRow("an absolute address") << QByteArray("GET http://a/?code=x&state=y HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("no request line") << QByteArray("code=x&state=y\r\n\r\n") << 400;
    }
    void anotherProgramsRequestLeavesTheSignInWaiting()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        cloudservice::IdentityServer& identity = standIn_->identity();
        identity.setUserAnswer(UserAnswer::Stay);
        SignInSettings settings = standIn_->settings();
        if (bytes.isEmpty())
            settings.replyRequestTimeout = std::chrono::seconds(1);
        OAuth2Windows signIn(settings);
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        signIn.login(QString(), QString(), false);
        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 1, kRoundTripMs); // the server's page stays open
        const quint16 port = static_cast<quint16>(QUrl(signIn.callbackUrl()).port());

        OtherProgram other;
        QVERIFY(other.connectTo(port));
        other.socket.write(bytes);
        QTRY_VERIFY2_WITH_TIMEOUT(other.closed(), "the connection stays open", kRoundTripMs);
        if (bytes.size() > LoopbackReplyHandler::kMaxRequestHead)
            QVERIFY2(other.sent < bytes.size(), "the handler read on past the limit of a request head");
        if (status != 0)
            QCOMPARE(other.status(), status);
        QCoreApplication::processEvents();
        QVERIFY(identity.tokenRequests().empty());
        QVERIFY(!signIn.callbackUrl().isEmpty()); // the sign-in still waits

        // The user signs in on the server's page.
        identity.setUserAnswer(UserAnswer::SignIn);
        browser_->open(browser_->opened.front());
        QVERIFY(changed.wait(kRoundTripMs));
        QCOMPARE(changed.first().first().toString().toStdString(), identity.issuedAccessTokens().front());
        QCOMPARE(identity.tokenRequests().size(), 1u);
        QTRY_COMPARE(browser_->pages.size(), 2);
        QVERIFY(browser_->pages.back().body.contains(OAuth2Windows::kSignedInPage));
    }

    // The page the browser shows after a redirect that brings no sign-in: the user cancelled on the
    // server's page (the sign-in ends), or a page of an earlier sign-in came back (`query`; the
    // waiting one goes on). Nothing of the request is in the page. A redirect that names a key twice
    // is no redirect of the waiting sign-in either, even with its state ("{state}" in `query`): the
    // handler would judge one of the values and the flow read another.
    void redirectPageSaysWhatCameOfIt_data()
    {
        QTest::addColumn<QString>("query"); // "": the identity server's redirect
        QTest::addColumn<QByteArray>("page");
        const QByteArray notSignedIn = LoopbackReplyHandler::kNotSignedInPage;
        const QByteArray noLongerCurrent = LoopbackReplyHandler::kNoLongerCurrentPage;
        QTest::newRow("cancelled on the server's page") << "" << notSignedIn;
        QTest::newRow("an earlier sign-in's page") << "code=zq7code&state=zq7state" << noLongerCurrent;
        QTest::newRow("an earlier page with markup") << "code=%3Cb%3Ezq7&state=%3Cscript%3Ezq7%3C/script%3E"
                                                     << noLongerCurrent;
        QTest::newRow("an error without the state") << "error=access_denied&error_description=zq7" << noLongerCurrent;
        QTest::newRow("the state twice, the awaited one first") << "code=zq7code&state={state}&state=zq7other"
                                                                << noLongerCurrent;
        QTest::newRow("the state twice, the awaited one last") << "code=zq7code&state=zq7other&state={state}"
                                                               << noLongerCurrent;
        QTest::newRow("the awaited state twice") << "code=zq7code&state={state}&state={state}" << noLongerCurrent;
        QTest::newRow("the code twice") << "code=zq7one&state={state}&code=zq7two" << noLongerCurrent;
        QTest::newRow("an error twice") << "error=access_denied&state={state}&error=zq7" << noLongerCurrent;
        QTest::newRow("another key twice") << "code=zq7code&state={state}&session_state=zq7a&session_state=zq7b"
                                           << noLongerCurrent;
    }
    void redirectPageSaysWhatCameOfIt()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, page);
        cloudservice::IdentityServer& identity = standIn_->identity();
        identity.setUserAnswer(query.isEmpty() ? UserAnswer::Cancel : UserAnswer::Stay);
        OAuth2Windows signIn(standIn_->settings());
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        signIn.login(QString(), QString(), false);
        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 1, kRoundTripMs);
        const std::string state = identity.visits().front().query.at("state");

        QByteArray shown = browser_->pages.front().body;
        if (!query.isEmpty()) {
            QNetworkAccessManager network;
            query.replace(QLatin1String("{state}"), QString::fromStdString(state));
            const QUrl redirect(signIn.callbackUrl() + QLatin1Char('?') + query);
            std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(redirect)));
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            QVERIFY(finished.wait(kRoundTripMs));
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            shown = reply->readAll();
        }
        QVERIFY2(shown.contains(page), shown.constData());
        QVERIFY2(!shown.contains("zq7") && !shown.contains(QByteArray::fromStdString(state)), shown.constData());
        QCoreApplication::processEvents();
        QVERIFY(identity.tokenRequests().empty());
        QCOMPARE(changed.size(), 0);

        if (query.isEmpty()) {
            QTRY_COMPARE(signIn.callbackUrl(), QString()); // the sign-in is over
            return;
        }
        // The waiting sign-in goes on.
        identity.setUserAnswer(UserAnswer::SignIn);
        browser_->open(browser_->opened.front());
        QVERIFY(changed.wait(kRoundTripMs));
        QTRY_COMPARE(browser_->pages.size(), 2);
        QVERIFY(browser_->pages.back().body.contains(OAuth2Windows::kSignedInPage));
    }

    // While the user is still on the identity server's page, another program keeps opening
    // connections to the reply port, thousands of them, each sending part of a request head or
    // nothing and staying open. The handler keeps no more of them than its bound, so its
    // descriptors and connections stay few and its heap does not grow with the flood's length, and
    // the browser's redirect, sent in the midst of the flood (which goes on until the handler stops
    // listening after the sign-in), signs the user in.
    void aFloodOfConnectionsLeavesRoomForTheRedirect()
    {
        constexpr int kFloodMs = 120000;
        constexpr int kEarly = 1000; // connections opened when the program is first looked at
        constexpr int kLate = 3000;  // ... and when it is looked at again, before the redirect
        cloudservice::IdentityServer& identity = standIn_->identity();
        identity.setUserAnswer(UserAnswer::Stay);
        OAuth2Windows signIn(standIn_->settings());
        QSignalSpy changed(&signIn, &OAuth2Windows::authenticationChanged);
        signIn.login(QString(), QString(), false);
        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 1, kRoundTripMs); // the server's page stays open
        const quint16 port = static_cast<quint16>(QUrl(signIn.callbackUrl()).port());
        const auto* handler = signIn.findChild<LoopbackReplyHandler*>();
        QVERIFY(handler != nullptr);

        // The most descriptors the program had open while the flood went on.
        const std::size_t descriptorsBefore = openDescriptors();
        std::size_t descriptors = descriptorsBefore;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] { descriptors = std::max(descriptors, openDescriptors()); });
        sampler.start(5);
        // The handler's connections and the heap once the sockets it let go are deleted.
        const auto look = [handler](qsizetype& connections, std::size_t& heap) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            connections = handler->findChildren<QTcpSocket*>().size();
            heap = heapInUse();
        };

        Flooder flood(port);
        QVERIFY2(flood.started(), "python3 could not start");
        QVERIFY2(runUntil([&] { return flood.opened() >= kEarly; }, kFloodMs), "the flood did not get far");
        qsizetype connectionsEarly = 0, connectionsLate = 0;
        std::size_t heapEarly = 0, heapLate = 0;
        look(connectionsEarly, heapEarly);
        QVERIFY2(runUntil([&] { return flood.opened() >= kLate; }, kFloodMs), "the flood did not get far");
        look(connectionsLate, heapLate);
        QVERIFY2(!flood.refused(), "the handler stopped listening during the flood");

        // The user signs in on the server's page while the flood goes on.
        identity.setUserAnswer(UserAnswer::SignIn);
        browser_->open(browser_->opened.front());
        QVERIFY2(runUntil([&] { return !changed.isEmpty(); }, kRoundTripMs), "no sign-in during the flood");
        QCOMPARE(changed.first().first().toString().toStdString(), identity.issuedAccessTokens().front());
        QTRY_COMPARE_WITH_TIMEOUT(browser_->pages.size(), 2, kRoundTripMs);
        QVERIFY(browser_->pages.back().body.contains(OAuth2Windows::kSignedInPage));
        sampler.stop();
        const int opened = flood.opened();
        flood.stop();

        const QByteArray seen = "descriptors: " + QByteArray::number(descriptorsBefore) + " before, at most "
            + QByteArray::number(descriptors) + " during a flood of " + QByteArray::number(opened)
            + " connections; the handler's connections: " + QByteArray::number(connectionsEarly) + " after "
            + QByteArray::number(kEarly) + ", " + QByteArray::number(connectionsLate) + " after "
            + QByteArray::number(kLate) + "; heap: " + QByteArray::number(heapEarly / 1024) + " KiB after "
            + QByteArray::number(kEarly) + ", " + QByteArray::number(heapLate / 1024) + " KiB after "
            + QByteArray::number(kLate);
        qInfo("%s", seen.constData());
        constexpr qsizetype kBound = LoopbackReplyHandler::kMaxWaitingConnections;
        QVERIFY2(connectionsEarly <= kBound && connectionsLate <= kBound, seen.constData());
        // A few besides the waiting connections: the browser's, the identity server's, the flood's pipes.
        constexpr std::size_t kOthers = 32;
        QVERIFY2(descriptors <= descriptorsBefore + kBound + kOthers, seen.constData());
        // The flood's later 2,000 connections leave the heap as it was, give or take what the waiting
        // connections hold at the moment: each its socket and deadline, and the head so far, which
        // may keep a whole 16 KiB chunk of the socket's read buffer.
        constexpr std::size_t kMostPerConnection = 32 * 1024;
        QVERIFY2(heapLate <= heapEarly + kBound * kMostPerConnection, seen.constData());
    }
};

VELMORA_REGISTER_QT_TEST(LoopbackReplyHandlerTest)

#include "LoopbackReplyHandlerTest.moc"
