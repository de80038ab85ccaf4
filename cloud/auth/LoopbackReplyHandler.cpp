#include "cloud/auth/LoopbackReplyHandler.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

#include <algorithm>

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

// A whole page around `text`, titled with the program's name.
QByteArray pageOf(const QString& text)
{
    return "<html><head><title>" + QCoreApplication::applicationName().toHtmlEscaped().toUtf8()
        + "</title></head><body>" + text.toUtf8() + "</body></html>";
}

} // namespace

LoopbackReplyHandler::LoopbackReplyHandler(std::chrono::milliseconds requestTimeout, QObject* parent)
    : QOAuthOobReplyHandler(parent), requestTimeout_(requestTimeout), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &LoopbackReplyHandler::onNewConnection);
}

LoopbackReplyHandler::~LoopbackReplyHandler()
{
    // The connections end with the server, after this handler's members: their last signals must
    // not reach it.
    for (QTcpSocket* socket : server_->findChildren<QTcpSocket*>())
        socket->disconnect(this);
}

QString LoopbackReplyHandler::callback() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port_);
}

bool LoopbackReplyHandler::listen(quint16 port)
{
    // Loopback only: the redirect carries the authorization code, which no other machine may hand in.
    if (!server_->listen(QHostAddress(QHostAddress::LocalHost), port))
        return false;
    port_ = server_->serverPort();
    return true;
}

bool LoopbackReplyHandler::isListening() const
{
    return server_->isListening();
}

void LoopbackReplyHandler::close()
{
    server_->close();
    awaitedState_.clear();
    grantedPage_.clear();
    std::vector<Waiting> unanswered;
    unanswered.swap(waiting_);
    for (const Waiting& connection : unanswered) {
        connection.socket->abort();
        connection.socket->deleteLater();
    }
}

void LoopbackReplyHandler::awaitRedirect(const QString& state, const QString& grantedPage)
{
    awaitedState_ = state;
    grantedPage_ = grantedPage;
}

void LoopbackReplyHandler::networkReplyFinished(QNetworkReply* reply)
{
    // The flow takes the tokens, and grants, before this returns.
    QOAuthOobReplyHandler::networkReplyFinished(reply);
    emit tokenReplyRead(reply);
}

void LoopbackReplyHandler::onNewConnection()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // At the bound, the connection that has waited longest for its head makes room (its socket,
        // head and deadline go with it).
        if (waiting_.size() >= static_cast<std::size_t>(kMaxWaitingConnections)) {
            QTcpSocket* oldest = waiting_.front().socket;
            oldest->abort();
            drop(oldest);
        }
        // Qt keeps no more of the connection's bytes than a head may take; the rest stays with
        // the system, and the sender waits.
        socket->setReadBufferSize(kMaxRequestHead);
        waiting_.push_back(Waiting{socket, QByteArray()});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this, socket] {
            socket->abort();
            drop(socket);
        });
        deadline->start(requestTimeout_);
    }
}

void LoopbackReplyHandler::onReadyRead(QTcpSocket* socket)
{
    const auto it = findWaiting(socket);
    if (it == waiting_.end())
        return; // answered: nothing more is read
    it->head += socket->read(kMaxRequestHead - it->head.size());
    const qsizetype end = it->head.indexOf("\r\n\r\n");
    if (end < 0 && it->head.size() < kMaxRequestHead)
        return;
    const QByteArray head = it->head.left(end);
    waiting_.erase(it);
    if (end < 0)
        answer(socket, 431, "<html><body>Request header fields too large</body></html>");
    else
        onRequest(socket, head);
}

void LoopbackReplyHandler::onRequest(QTcpSocket* socket, const QByteArray& head)
{
    const qsizetype lineEnd = head.indexOf("\r\n");
    const QList<QByteArray> parts = head.left(lineEnd < 0 ? head.size() : lineEnd).split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.")) {
        answer(socket, 400, "<html><body>Bad request</body></html>");
        return;
    }
    if (parts[0] != "GET") {
        answer(socket, 405, "<html><body>Method not allowed</body></html>", "Allow: GET\r\n");
        return;
    }
    const QByteArray& target = parts[1];
    const QUrl url = QUrl::fromEncoded(target, QUrl::StrictMode);
    if (!target.startsWith('/') || !url.isValid() || !url.scheme().isEmpty() || !url.host().isEmpty()) {
        answer(socket, 400, "<html><body>Bad request</body></html>");
        return;
    }
    if (url.path(QUrl::FullyEncoded) != QLatin1String("/")) {
        answer(socket, 404, "<html><body>Not found</body></html>");
        return;
    }
    onRedirect(socket, url);
}

void LoopbackReplyHandler::onRedirect(QTcpSocket* socket, const QUrl& url)
{
    // The values as the flow gets them, one per key, and judged here by the same. A query that names
    // a key twice is refused: one of its values would be judged and another handed on.
    const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems();
    QVariantMap values;
    for (const auto& [name, value] : items)
        values.insert(name, value);
    if (awaitedState_.isEmpty() || values.size() != items.size()
        || values.value(QStringLiteral("state")).toString() != awaitedState_) {
        answer(socket, 200, pageOf(QString::fromLatin1(kNoLongerCurrentPage)));
        return;
    }
    const bool granted = !values.value(QStringLiteral("code")).toString().isEmpty()
        && !values.contains(QStringLiteral("error"));
    const QByteArray page = pageOf(granted ? grantedPage_ : QString::fromLatin1(kNotSignedInPage));
    awaitedState_.clear();
    grantedPage_.clear();
    // The flow sends its token request for the code, or takes the error.
    const QPointer<QTcpSocket> alive(socket);
    emit callbackReceived(values);
    if (alive)
        answer(socket, 200, page);
}

void LoopbackReplyHandler::answer(QTcpSocket* socket, int status, const QByteArray& body,
                                  const QByteArray& extraHeaders)
{
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status)
                  + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

void LoopbackReplyHandler::drop(QTcpSocket* socket)
{
    if (const auto it = findWaiting(socket); it != waiting_.end())
        waiting_.erase(it);
    socket->deleteLater();
}

std::vector<LoopbackReplyHandler::Waiting>::iterator LoopbackReplyHandler::findWaiting(const QTcpSocket* socket)
{
    return std::find_if(waiting_.begin(), waiting_.end(),
                        [socket](const Waiting& connection) { return connection.socket == socket; });
}
