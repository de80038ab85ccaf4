#include "cloud/auth/OAuth2Windows.h"

#include "cloud/auth/LoopbackReplyHandler.h"
#include "cloud/http/HttpRequestManager.h"
#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "platform/desktop/UrlOpener.h"
#include "platform/files/AtomicFileWriter.h"
#include "platform/files/DataProtector.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <openssl/rand.h>

#include <functional>
#include <mutex>
#include <string>

namespace {

// The flow's network access manager: its requests trust the certificates the request manager's
// settings add to the system's (a service on this machine with a certificate of its own), and
// nothing else. Certificate errors are never ignored, so an untrusted token endpoint gives no grant.
// Each request it makes goes to `made` as well.
class TokenNetworkAccessManager final : public QNetworkAccessManager {
public:
    TokenNetworkAccessManager(const std::string& extraCertificatesFile, std::function<void(QNetworkReply*)> made,
                              QObject* parent)
        : QNetworkAccessManager(parent), made_(std::move(made))
    {
        if (!extraCertificatesFile.empty())
            extraCertificates_ = QSslCertificate::fromPath(QString::fromStdString(extraCertificatesFile), QSsl::Pem,
                                                           QSslCertificate::PatternSyntax::FixedString);
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& original, QIODevice* data) override
    {
        QNetworkRequest request(original);
        if (!extraCertificates_.isEmpty()) {
            QSslConfiguration tls = request.sslConfiguration();
            tls.addCaCertificates(extraCertificates_);
            request.setSslConfiguration(tls);
        }
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, data);
        if (made_)
            made_(reply);
        return reply;
    }

private:
    QList<QSslCertificate> extraCertificates_;
    std::function<void(QNetworkReply*)> made_;
};

// A hint as the flow's query must hold it. The flow puts values into the authorization URL's query
// as they are, where a "+" reads as a blank and "%" starts an escape: an address such as
// "ada+news@example.org" would reach the server changed. Both are escaped here; the flow escapes
// the rest.
QString queryValue(QString value)
{
    return value.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('+'), QLatin1String("%2B"));
}

HttpRequestManager& requestsOf(const SignInSettings& settings)
{
    return settings.requests != nullptr ? *settings.requests : HttpRequestManager::instance();
}

constexpr QByteArray::Base64Options kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// `count` bytes of the system's cryptographic random source in base64url without padding; empty
// when the source fails.
QByteArray randomText(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        return {};
    return bytes.toBase64(kBase64Url);
}

} // namespace

// An opener's end is reported on the thread that watched it; it reaches the sign-in object through
// its event loop while the object lives, and nowhere once it is gone.
struct OAuth2Windows::OpenerReports {
    explicit OpenerReports(OAuth2Windows* object) : receiver(object) {}
    std::mutex mutex;
    OAuth2Windows* receiver;
};

OAuth2Windows::OAuth2Windows(QObject* parent) : OAuth2Windows(SignInSettings{}, parent) {}

OAuth2Windows::OAuth2Windows(SignInSettings settings, QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      requests_(requestsOf(settings_)),
      tokenPath_(settings_.tokenPath ? *settings_.tokenPath : authTokenPath()),
      protector_(settings_.protector),
      writer_(settings_.writer != nullptr ? settings_.writer : &platform::systemFileWriter()),
      network_(new TokenNetworkAccessManager(requests_.settings().extraCertificatesFile,
                                             [this](QNetworkReply* reply) { onTokenRequestMade(reply); }, this)),
      // Not listening until a browser flow needs it.
      replyHandler_(new LoopbackReplyHandler(settings_.replyRequestTimeout, this)),
      browserFlowTimer_(new QTimer(this)),
      opener_(settings_.urlOpener),
      openerReports_(std::make_shared<OpenerReports>(this)),
      refreshToken_(settings_.clock),
      accessToken_(settings_.clock),
      identityBase_(QString::fromStdString(requests_.identityBaseUrl()))
{
    if (protector_ == nullptr) {
        ownProtector_ = std::make_unique<platform::PosixDataProtector>(JWTToken::keyFileFor(tokenPath_));
        protector_ = ownProtector_.get();
    }
    if (opener_ == nullptr) {
        ownOpener_ = std::make_unique<platform::PosixUrlOpener>();
        opener_ = ownOpener_.get();
    }
    // Ahead of the flow's own connection, so the redirect is seen before the flow handles it.
    connect(replyHandler_, &QAbstractOAuthReplyHandler::callbackReceived, this, &OAuth2Windows::onRedirect);
    connect(replyHandler_, &LoopbackReplyHandler::tokenReplyRead, this, &OAuth2Windows::onTokenReplyRead);
    browserFlowTimer_->setSingleShot(true);
    connect(browserFlowTimer_, &QTimer::timeout, this, &OAuth2Windows::stopListening);
    refreshToken_.loadFromFile(tokenPath_, *protector_);
    // Nothing more is done with a reply; certificate errors fail the token request.
    connect(network_, &QNetworkAccessManager::finished, this, [](QNetworkReply*) {});
    connect(network_, &QNetworkAccessManager::sslErrors, this, [](QNetworkReply*, const QList<QSslError>&) {});
    createFlow();
    if (!refreshToken_.isValid())
        refreshToken_.clear();
}

OAuth2Windows::~OAuth2Windows()
{
    std::lock_guard lock(openerReports_->mutex);
    openerReports_->receiver = nullptr;
}

QString OAuth2Windows::callbackUrl() const
{
    return replyHandler_->isListening() ? replyHandler_->callback() : QString();
}

void OAuth2Windows::createFlow()
{
    // What the replaced flow's token request brings back concerns nobody.
    forgetCodeExchange();
    if (flow_ != nullptr) {
        flow_->disconnect();
        replyHandler_->disconnect(flow_);
        network_->disconnect(flow_);
        flow_->deleteLater();
    }
    flow_ = new QOAuth2AuthorizationCodeFlow(network_, this);
    connect(flow_, &QAbstractOAuth::authorizeWithBrowser, this, &OAuth2Windows::openBrowser);
    connect(flow_, &QAbstractOAuth::granted, this, &OAuth2Windows::onGranted);
}

void OAuth2Windows::prepareFlow(const char* authorizationPath, const QString& scope,
                                QAbstractOAuth::ModifyParametersFunction modifyParameters)
{
    flow_->setAuthorizationUrl(QUrl(identityBase_ + QLatin1String(authorizationPath)));
    flow_->setAccessTokenUrl(QUrl(identityBase_ + QLatin1String(kTokenPath)));
    flow_->setClientIdentifier(QString::fromLatin1(kClientId));
    flow_->setScope(scope);
    flow_->setModifyParametersFunction(std::move(modifyParameters));
    flow_->setReplyHandler(replyHandler_);
}

void OAuth2Windows::startBrowserFlow(Page kind, const char* authorizationPath, const QString& scope,
                                     const char* page, const QString& loginHint, const QString& identityProviderHint)
{
    // A new attempt: what an earlier reset, deletion or sign-in waited for no longer concerns the
    // user.
    resetPage_ = 0;
    pendingDeletion_ = 0;
    forgetCodeExchange();
    const bool deleteAccount = kind == Page::Deletion;
    const QByteArray verifier = makeCodeVerifier();
    const QByteArray state = randomText(16);
    if (verifier.isEmpty() || state.isEmpty()) {
        logMessage('E', "Sign-in could not start: no random numbers for the sign-in request");
        return;
    }
    if (!listen()) {
        logMessage('W', "%s could not start: another program is using port %u on 127.0.0.1",
                   deleteAccount ? "Account deletion" : "Sign-in", static_cast<unsigned>(settings_.replyPort));
        emit replyPortBusy(settings_.replyPort, kind);
        return;
    }
    prepareFlow(authorizationPath, scope,
                buildModifyParametersFunction(loginHint, identityProviderHint, deleteAccount, verifier));
    // A state of its own for each browser flow: a page of an earlier one that comes back late is
    // not taken for this one's.
    flow_->setState(QString::fromLatin1(state));
    replyHandler_->awaitRedirect(QString::fromLatin1(state), QString::fromLatin1(page));
    waitingPage_ = ++pages_;
    waitingKind_ = kind;
    if (deleteAccount)
        pendingDeletion_ = waitingPage_;
    browserFlowTimer_->start(settings_.browserFlowTimeout);
    // Opens the browser (openBrowser), or stops the listener when none opens.
    flow_->grant();
}

bool OAuth2Windows::listen()
{
    // Loopback only: the redirect carries the authorization code, which no other machine may hand
    // in. A flow that waits already keeps its listener for the next one.
    return replyHandler_->isListening() || replyHandler_->listen(settings_.replyPort);
}

void OAuth2Windows::stopListening()
{
    waitingPage_ = 0;
    browserFlowTimer_->stop();
    replyHandler_->close();
}

void OAuth2Windows::openBrowser(const QUrl& url)
{
    openPage(url, waitingPage_);
}

void OAuth2Windows::openPage(const QUrl& url, quint64 page)
{
    const int error = opener_->openWatched(url.toEncoded().toStdString(), [reports = openerReports_, page](int status) {
        std::lock_guard lock(reports->mutex);
        if (reports->receiver != nullptr)
            QMetaObject::invokeMethod(
                reports->receiver, [receiver = reports->receiver, page, status] { receiver->onOpenerEnded(page, status); },
                Qt::QueuedConnection);
    });
    if (error != 0) {
        onPageNotOpened(page, "the URL handler could not start: error " + std::to_string(error));
        return;
    }
    // A handler that is still running after the grace time counts as one that opened the page.
    if (page == pendingDeletion_)
        QTimer::singleShot(settings_.deletionPageGrace, this, [this, page] { onPageOpened(page); });
}

void OAuth2Windows::onOpenerEnded(quint64 page, int exitStatus)
{
    if (exitStatus == 0)
        onPageOpened(page);
    else if (exitStatus > 0)
        onPageNotOpened(page, "the URL handler ended with status " + std::to_string(exitStatus));
    // Ended by a signal, it had run: as with one still running, the grace time decides a deletion.
}

void OAuth2Windows::onPageOpened(quint64 page)
{
    if (page == 0 || page != pendingDeletion_)
        return;
    pendingDeletion_ = 0;
    logout();
}

void OAuth2Windows::onPageNotOpened(quint64 page, const std::string& reason)
{
    if (page == 0)
        return;
    if (page == pendingDeletion_)
        pendingDeletion_ = 0;
    if (page == waitingPage_) {
        // Nobody will come back to the listener: it stops now, not after the time limit.
        logMessage('W', "%s could not start: no web browser could be opened (%s)",
                   waitingKind_ == Page::Deletion ? "Account deletion" : "Sign-in", reason.c_str());
        stopListening();
        emit browserNotOpened(waitingKind_);
    } else if (page == resetPage_) {
        resetPage_ = 0;
        logMessage('W', "The password reset page could not open: no web browser could be opened (%s)",
                   reason.c_str());
        emit browserNotOpened(Page::PasswordReset);
    }
}

void OAuth2Windows::onRedirect(const QVariantMap& values)
{
    // The handler takes only the redirect the latest browser flow awaits, once: that flow no longer
    // waits. The flow now sends its token request, and the handler then answers the browser; the
    // listener stops after both, unless another browser flow started meanwhile.
    waitingPage_ = 0;
    // A sign-in's code: the token request the flow makes for it right after this is watched.
    codeExchangeComing_ = waitingKind_ == Page::SignIn
        && !values.value(QStringLiteral("code")).toString().isEmpty() && !values.contains(QStringLiteral("error"));
    QMetaObject::invokeMethod(
        this,
        [this] {
            codeExchangeComing_ = false;
            if (waitingPage_ == 0)
                stopListening();
        },
        Qt::QueuedConnection);
    // A deletion's redirect before its opener was judged: the page did open. The sign-out replaces
    // the flow before it sees the redirect, so the deleted account's code is never exchanged.
    if (pendingDeletion_ != 0) {
        pendingDeletion_ = 0;
        logout();
    }
}

void OAuth2Windows::onTokenRequestMade(QNetworkReply* reply)
{
    if (!codeExchangeComing_)
        return;
    codeExchangeComing_ = false;
    codeExchange_ = reply;
}

void OAuth2Windows::onTokenReplyRead(QNetworkReply* reply)
{
    // A grant for the code has emptied codeExchange_ before this.
    if (reply == nullptr || reply != codeExchange_)
        return;
    codeExchange_.clear();
    logMessage('W', "Sign-in did not complete: the token request for its code failed (network error %d, HTTP %d)",
               static_cast<int>(reply->error()), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    emit tokenRequestFailed();
}

void OAuth2Windows::forgetCodeExchange()
{
    codeExchangeComing_ = false;
    codeExchange_.clear();
}

void OAuth2Windows::login(const QString& loginHint, const QString& identityProviderHint, bool tryRefresh)
{
    if (!tryRefresh) {
        startBrowserFlow(Page::SignIn, kAuthPath, QStringLiteral("openid"), kSignedInPage, loginHint,
                         identityProviderHint);
        return;
    }
    prepareFlow(kAuthPath, QStringLiteral("openid"),
                buildModifyParametersFunction(loginHint, identityProviderHint, false));
    if (!refreshToken_.isValid()) {
        refreshToken_.clear();
        return;
    }
    flow_->setRefreshToken(QString::fromStdString(refreshToken_.getToken()));
    flow_->refreshAccessToken();
}

void OAuth2Windows::startRegister(const QString& loginHint, const QString& identityProviderHint)
{
    startBrowserFlow(Page::SignIn, kRegistrationPath, QStringLiteral("email"), kSignedInPage, loginHint,
                     identityProviderHint);
}

void OAuth2Windows::deleteAccount()
{
    startBrowserFlow(Page::Deletion, kAuthPath, QStringLiteral("openid"), kAccountDeletedPage, QString(), QString());
}

void OAuth2Windows::resetPass()
{
    resetPage_ = ++pages_;
    openPage(QUrl(identityBase_ + QLatin1String(kResetPath)), resetPage_);
}

void OAuth2Windows::onGranted()
{
    codeExchange_.clear();
    refreshToken_.setToken(flow_->refreshToken().toStdString());
    if (!refreshToken_.isValid())
        refreshToken_.clear();
    saveRefreshToken();
    accessToken_.setToken(flow_->token().toStdString());
    if (settings_.showAppWindow)
        settings_.showAppWindow();
    emit authenticationChanged(QString::fromStdString(accessToken_.getToken()));
}

void OAuth2Windows::logout()
{
    std::shared_ptr<BaseHttpRequest> request = requests_.createRequest(HttpRequestType::SignOut);
    // A form body, each value percent-encoded; a token's base64url text passes unchanged.
    const QByteArray body = "client_id=" + QUrl::toPercentEncoding(QString::fromLatin1(kClientId))
        + "&refresh_token=" + QUrl::toPercentEncoding(QString::fromStdString(refreshToken_.getToken()));
    request->setBody(std::string_view(body.constData(), static_cast<std::size_t>(body.size())), false);
    request->addHeader(HttpRequestManager::kBearerPrefix + accessToken_.getToken());
    requests_.addRequest(request);

    pendingDeletion_ = 0;
    createFlow();
    refreshToken_.clear();
    saveRefreshToken();
    accessToken_.clear();
    emit authenticationChanged(QString());
}

void OAuth2Windows::saveRefreshToken()
{
    refreshToken_.saveToFile(tokenPath_, *protector_, *writer_);
}

QAbstractOAuth::ModifyParametersFunction
OAuth2Windows::buildModifyParametersFunction(const QString& loginHint, const QString& identityProviderHint,
                                             bool deleteAccount, const QByteArray& codeVerifier)
{
    return [loginHint, identityProviderHint, deleteAccount, codeVerifier](QAbstractOAuth::Stage stage,
                                                                          QMultiMap<QString, QVariant>* parameters) {
        if (parameters == nullptr)
            return;
        if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
            if (!codeVerifier.isEmpty())
                parameters->insert(QStringLiteral("code_verifier"), QString::fromLatin1(codeVerifier));
            return;
        }
        if (stage != QAbstractOAuth::Stage::RequestingAuthorization)
            return;
        if (!loginHint.isEmpty())
            parameters->insert(QStringLiteral("login_hint"), queryValue(loginHint));
        if (!identityProviderHint.isEmpty())
            parameters->insert(QStringLiteral("kc_idp_hint"), queryValue(identityProviderHint));
        if (deleteAccount)
            parameters->insert(QStringLiteral("kc_action"), QStringLiteral("delete_account"));
        if (!codeVerifier.isEmpty()) {
            parameters->insert(QStringLiteral("code_challenge"), QString::fromLatin1(codeChallenge(codeVerifier)));
            parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        }
    };
}

QByteArray OAuth2Windows::makeCodeVerifier()
{
    return randomText(32);
}

QByteArray OAuth2Windows::codeChallenge(const QByteArray& codeVerifier)
{
    return QCryptographicHash::hash(codeVerifier, QCryptographicHash::Sha256).toBase64(kBase64Url);
}
