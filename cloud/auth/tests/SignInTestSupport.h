#pragma once
// Shared by the sign-in tests: a browser that the program's "open in the default browser" reaches,
// the identity server's stand-in with a request manager pointing at it, a record of every Qt
// message (no token may ever appear in one), and the loopback ports the reply handler listens on.

#include "cloud/auth/SignInSettings.h"
#include "cloud/http/HttpRequestManager.h"
#include "platform/time/fakes/FakeClock.h"
#include "tools/cloudservice/IdentityServer.h"

#include "CloudTestSupport.h"
#include "DesktopServicesOpener.h"
#include "TempDir.h"

#include <QDesktopServices>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace signintest {

// The wall clock of the sign-in tests, and claims relative to it.
inline constexpr std::int64_t kNow = 1700000000;

inline std::string accountClaims(std::int64_t exp = kNow + 3600, const std::string& email = "ada@example.org")
{
    return nlohmann::json{{"sub", "f3b1c2"},       {"exp", exp},
                          {"given_name", "Ada"},   {"family_name", "Lovelace"},
                          {"preferred_username", "ada"}, {"email", email}}
        .dump();
}

inline std::string refreshClaims(std::int64_t exp = kNow + 86400)
{
    return nlohmann::json{{"sub", "f3b1c2"}, {"exp", exp}, {"typ", "Refresh"}}.dump();
}

// Plays the user's browser: every URL opened through QDesktopServices (http and https), as the
// sign-in opens its pages with DesktopServicesOpener, or handed to open() by a test, is recorded
// and fetched here, following redirects, and the page it ends on is kept. Certificate
// errors are accepted, as by a user who clicks through the warning; the program's own requests
// never do that.
class TestBrowser : public QObject {
    Q_OBJECT

public:
    struct Page {
        QUrl url;
        int status = 0;
        QByteArray body;
    };

    TestBrowser()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~TestBrowser() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    QList<QUrl> opened;
    QList<Page> pages;

public slots:
    void open(const QUrl& url)
    {
        opened.append(url);
        fetch(url, 0);
    }

private:
    void fetch(const QUrl& url, int hops)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = network_.get(request);
        connect(reply, &QNetworkReply::sslErrors, reply, [reply] { reply->ignoreSslErrors(); });
        connect(reply, &QNetworkReply::finished, this, [this, reply, url, hops] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (status >= 300 && status < 400 && location.isValid() && hops < 5) {
                fetch(url.resolved(location), hops + 1);
                return;
            }
            pages.append(Page{url, status, reply->readAll()});
        });
    }

    QNetworkAccessManager network_;
};

// Every Qt message while it lives (each still goes on to the handler before it).
class MessageLog {
public:
    MessageLog() { previous() = qInstallMessageHandler(&MessageLog::record); }
    ~MessageLog() { qInstallMessageHandler(previous()); }

    static QStringList messages()
    {
        QMutexLocker lock(&mutex());
        return store();
    }
    // The first message holding any of `secrets`; "" when none does.
    static QString leaking(const std::vector<std::string>& secrets)
    {
        for (const QString& message : messages())
            for (const std::string& secret : secrets)
                if (!secret.empty() && message.contains(QString::fromStdString(secret)))
                    return message;
        return {};
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            QMutexLocker lock(&mutex());
            store().append(message);
        }
        if (previous() != nullptr)
            previous()(type, context, message);
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& store()
    {
        static QStringList s;
        return s;
    }
};

// The identity server on both loopback stand-ins, and a request manager for one environment:
// local (plain HTTP), test (HTTPS by the name "localhost", its certificate trusted) or, with
// `trustCertificate` false, HTTPS with a certificate nobody trusts.
struct StandIn {
    explicit StandIn(CloudEnvironment environment = CloudEnvironment::Local, bool trustCertificate = true)
        : requests(environment, services.endpoints(), trustCertificate ? services.settings() : HttpRequestSettings{})
    {
        identityHttp.setGrant({accountClaims(), refreshClaims()});
        identityHttps.setGrant({accountClaims(), refreshClaims()});
    }

    // The identity servers answer on the stand-ins' threads: those stop before the servers go.
    ~StandIn()
    {
        requests.shutdown();
        services.http.stop();
        services.https.stop();
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    cloudservice::IdentityServer& identity()
    {
        return requests.environment() == CloudEnvironment::Local ? identityHttp : identityHttps;
    }

    // Sign-in settings on this stand-in: any free port, the pages opened in the TestBrowser, the
    // token file in a private folder, the fake clock, and a window callback that counts.
    SignInSettings settings()
    {
        SignInSettings s;
        s.replyPort = 0;
        s.urlOpener = &browserOpener;
        s.tokenPath = tokenPath();
        s.clock = &clock;
        s.requests = &requests;
        s.showAppWindow = [this] { ++windowRaised; };
        return s;
    }
    std::string tokenPath() const { return (folder / "authr").string(); }

    // Every token the stand-ins issued.
    std::vector<std::string> issuedTokens() const
    {
        std::vector<std::string> all;
        for (const cloudservice::IdentityServer* server : {&identityHttp, &identityHttps}) {
            for (const std::string& token : server->issuedAccessTokens())
                all.push_back(token);
            for (const std::string& token : server->issuedRefreshTokens())
                all.push_back(token);
        }
        return all;
    }

    cloudtest::LoopbackServices services;
    cloudservice::IdentityServer identityHttp{services.http};
    cloudservice::IdentityServer identityHttps{services.https};
    HttpRequestManager requests;
    testsupport::TempDir folder;
    platform::FakeClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(kNow))};
    DesktopServicesOpener browserOpener;
    int windowRaised = 0;
};

// What each browser sign-in test runs on, made anew for it: the message log, the stand-ins and
// the browser. At its end no token the stand-ins issued may stand in a message.
class BrowserSignInRig {
protected:
    void startRig()
    {
        messages_ = std::make_unique<MessageLog>();
        standIn_ = std::make_unique<StandIn>();
        browser_ = std::make_unique<TestBrowser>();
    }
    // The browser goes first, then the stand-ins; the start of a token that was logged, or "".
    QString finishRig()
    {
        browser_.reset();
        const QString leak = MessageLog::leaking(standIn_->issuedTokens());
        standIn_.reset();
        messages_.reset();
        return leak.left(80);
    }

    std::unique_ptr<StandIn> standIn_;
    std::unique_ptr<TestBrowser> browser_;
    std::unique_ptr<MessageLog> messages_;
};

// The local addresses on which something listens on TCP `port`, as the kernel lists them
// ("127.0.0.1", "0.0.0.0", "::" ...).
inline std::set<std::string> listeningAddresses(quint16 port)
{
    std::set<std::string> addresses;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // header
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            const auto colon = local.find(':');
            if (state != "0A" || colon == std::string::npos || std::stoul(local.substr(colon + 1), nullptr, 16) != port)
                continue;
            const std::string hex = local.substr(0, colon);
            if (hex == "0100007F")
                addresses.insert("127.0.0.1");
            else if (hex == "00000000")
                addresses.insert("0.0.0.0");
            else if (hex == std::string(32, '0'))
                addresses.insert("::");
            else
                addresses.insert(hex);
        }
    }
    return addresses;
}

// A loopback port that was free a moment ago, for sign-in objects with a fixed port as the
// program has.
inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Another local program: a python3 child running `script` with 127.0.0.1's `port` as its argument,
// started once it printed a first line beginning with `startedLine`, until stopped or destroyed.
class PythonChild {
public:
    PythonChild(const QString& script, quint16 port, const QByteArray& startedLine)
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            return;
        process_.start(python, {QStringLiteral("-c"), script, QString::number(port)});
        started_ = process_.waitForReadyRead(10000) && process_.readLine().startsWith(startedLine);
    }
    ~PythonChild() { stop(); }
    PythonChild(const PythonChild&) = delete;
    PythonChild& operator=(const PythonChild&) = delete;

    // python3 found and running past its first line.
    bool started() const { return started_; }
    // What it prints, line by line.
    QProcess& output() { return process_; }
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    bool started_ = false;
};

// Another program listening on 127.0.0.1:`port` (a python3 child that only listens) until it is
// released or destroyed.
class PortHolder {
public:
    explicit PortHolder(quint16 port)
        : child_(QStringLiteral("import socket, sys\n"
                                "s = socket.socket()\n"
                                "s.bind(('127.0.0.1', int(sys.argv[1])))\n"
                                "s.listen()\n"
                                "print('listening', flush=True)\n"
                                "sys.stdin.read()\n"),
                 port, "listening")
    {
    }

    // The child listens (python3 found, the port was free).
    bool holding() const { return child_.started(); }
    void release() { child_.stop(); }

private:
    PythonChild child_;
};

} // namespace signintest
