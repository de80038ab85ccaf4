#pragma once
// The sign-in flow's reply handler: a small HTTP listener on 127.0.0.1 that takes the browser's
// redirect back from the identity server, and (from QOAuthOobReplyHandler) reads the token
// endpoint's answers for the flow.
//
// Any local program can connect to the port while it listens, so each connection is held to a
// little: its bytes are its own (a buffer per connection, dropped with it); a request head (the
// request line and headers) longer than kMaxRequestHead is answered 431 and the connection closed
// without reading more; a connection that has not sent a whole head within the request timeout is
// closed; only a GET of the redirect path "/" is taken, anything else is answered 400, 404 or 405
// and closed. Every answer ends its connection.
//
// At most kMaxWaitingConnections (64) connections wait for their head at once; when another comes,
// the one that has waited longest is closed first (its socket, buffer and deadline go with it). A
// program that keeps opening connections thus holds no more than 64 of the program's descriptors
// (of 1,024 under a usual desktop limit) and 64 heads (about 2 MiB with Qt's buffers), however long
// it goes on. A browser opens at most a few connections to one host, far under 64, and sends its
// request as soon as it is connected; the handler reads it on the next turn of its event loop, so
// the redirect gets through while such a program floods the port.
//
// A redirect is judged by the state the waiting browser flow awaits (awaitRedirect): with that state
// and a code the browser shows the flow's page and callbackReceived carries the redirect's values to
// the flow; with that state and no code (the user cancelled, or the server answered an error) the
// browser shows kNotSignedInPage and callbackReceived carries the error; either ends the wait. A
// redirect with any other state, or while no flow waits, is not handed on: the browser shows
// kNoLongerCurrentPage and the waiting flow keeps waiting. So is a redirect whose query names a key
// more than once: the flow is handed one value per key, and the handler judges exactly the values it
// hands on, so a redirect is never taken on a value the flow does not see. No page holds anything
// of the request.
//
// The flow hands the handler the answers of its token requests (networkReplyFinished), which it
// reads as QOAuthOobReplyHandler does; once the flow has taken what an answer brought (a grant, or
// nothing when the request failed), tokenReplyRead names the request.
//
// Everything runs on the thread the handler lives on, through its event loop; nothing blocks.

#include <QByteArray>
#include <QOAuthOobReplyHandler>
#include <QString>

#include <chrono>
#include <vector>

class QNetworkReply;
class QTcpServer;
class QTcpSocket;
class QUrl;

class LoopbackReplyHandler : public QOAuthOobReplyHandler {
    Q_OBJECT

public:
    // The most a request's head, up to and with its blank line, may take.
    static constexpr qsizetype kMaxRequestHead = 8 * 1024;
    // The most connections that may wait for their head at once (see above).
    static constexpr qsizetype kMaxWaitingConnections = 64;
    static constexpr const char* kNotSignedInPage =
        "<span>Not signed in</span><br><span>Switch back to app to try again. This page will close soon!</span>"
        "<script>setTimeout(function(){window.close();}, 5000);</script>";
    static constexpr const char* kNoLongerCurrentPage =
        "<span>This page is no longer current</span><br><span>Switch back to app and sign in again.</span>";

    // `requestTimeout`: how long a connection may take to send its request head.
    explicit LoopbackReplyHandler(std::chrono::milliseconds requestTimeout, QObject* parent = nullptr);
    ~LoopbackReplyHandler() override;

    // The redirect URI "http://127.0.0.1:<port>/" of the latest listen; the flow names it in its
    // authorization request and again in its token request, which follows the redirect.
    QString callback() const override;

    // Listens on 127.0.0.1:`port` (0: a port of the system's choosing); false when it cannot.
    bool listen(quint16 port);
    bool isListening() const;
    // Stops listening, forgets the awaited redirect and closes every connection that has not been
    // answered yet (an answer being sent is let go out).
    void close();

    // The redirect a browser flow now awaits: its `state`, and `grantedPage` for the browser when
    // it brings a code.
    void awaitRedirect(const QString& state, const QString& grantedPage);

signals:
    // The flow has taken the answer to its token request `reply`: a grant it brought has come
    // before this; without one, the request failed.
    void tokenReplyRead(QNetworkReply* reply);

protected:
    void networkReplyFinished(QNetworkReply* reply) override;

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    // The whole head has come: answer the request it holds.
    void onRequest(QTcpSocket* socket, const QByteArray& head);
    // A GET of "/": the page for it, and the flow's callback when it is the awaited redirect.
    void onRedirect(QTcpSocket* socket, const QUrl& url);
    // Sends the answer and closes the connection once it is out; nothing more is read from it.
    void answer(QTcpSocket* socket, int status, const QByteArray& body, const QByteArray& extraHeaders = {});
    // The connection ended, timed out or made room: its buffer goes, and so does the socket.
    void drop(QTcpSocket* socket);

    // A connection that has not sent its whole head yet, and what it sent so far.
    struct Waiting {
        QTcpSocket* socket;
        QByteArray head;
    };
    std::vector<Waiting>::iterator findWaiting(const QTcpSocket* socket);

    const std::chrono::milliseconds requestTimeout_;
    QTcpServer* server_;
    quint16 port_ = 0;
    // The connections that have not been answered, oldest first; never more than
    // kMaxWaitingConnections.
    std::vector<Waiting> waiting_;
    QString awaitedState_;
    QString grantedPage_;
};
