#pragma once
// Signing the user in to the identity server with the OAuth 2.0 authorization-code flow: the
// default browser shows the server's pages, and a reply handler on the loopback address receives
// the browser's redirect. The object keeps the refresh token (also in the protected token file, so
// the next start signs in again without the browser) and the access token, signs out at the
// server, and opens registration, password reset and account deletion in the browser.
//
// The reply handler listens on 127.0.0.1:replyPort only while a browser flow (sign-in,
// registration, account deletion) waits for its redirect: from the start of the flow until the
// redirect of the latest flow has been answered (with a code or with an error), or until the flow
// has waited SignInSettings::browserFlowTimeout. The token request, its grant or its failure come
// after the redirect and need no listener; neither does the renewal with the stored refresh token.
// Several programs on one machine (several users) each sign in in turn on the one port the
// identity server knows; when another program holds the port, no browser opens, a warning is logged
// and replyPortBusy is emitted. The reply handler (LoopbackReplyHandler) hands the flow only the
// redirect it awaits, and shows the browser what came of it.
//
// The pages open through the desktop's URL handler (SignInSettings::urlOpener), a program that is
// watched until it ends. One that cannot start, or that ends with an error status (it found no
// browser) while its flow still waits, however late, means no browser: the listener stops at once,
// a warning is logged and browserNotOpened is emitted. One that ends well or keeps running opened
// the browser. An opener that ends after its flow was answered, abandoned or followed by another
// changes nothing. The password reset page opens the same way, with no listener; its failing
// opener emits browserNotOpened unless another page was opened since. replyPortBusy and
// browserNotOpened name the page that could not open (Page): the one that failed, whatever was
// opened after it.
//
// An account deletion signs out here once its page opened: its opener ended well, or still runs
// after SignInSettings::deletionPageGrace (or the deletion's redirect came first). A deletion whose
// page could not open (busy port, no browser) leaves the user signed in. Sign-out leaves a waiting
// listener alone, so the deletion's redirect is still answered with its page after the sign-out,
// and the replaced flow never exchanges its code.
//
// Each browser flow is bound to its token request with PKCE (S256): a fresh code verifier, whose
// SHA-256 goes with the authorization request as "code_challenge" and which goes itself with the
// token request for the code, so a program that catches the redirect cannot use the code.
//
// Each new access token, and an empty one at sign-out, leaves through authenticationChanged. When
// the token request for the code that a sign-in's or registration's redirect brought fails (the
// server refuses the code, cannot be reached, answers with an error or without an access token, or
// its certificate is not trusted), a warning is logged and tokenRequestFailed is emitted: the
// browser has shown "Authenticated", and the user stays signed out. That is said only for the
// latest browser flow's code, not for one that a new attempt or a sign-out has replaced meanwhile.
// No other failure of the flow is reported: a refused renewal with the stored refresh token or an
// abandoned browser flow ends with no grant, and the user stays signed out. Tokens, codes and code
// verifiers are never logged.
//
// Everything runs on the thread the object lives on (the interface thread), through its event
// loop; only the sign-out request runs on a thread of the request manager.

#include "cloud/auth/JWTToken.h"
#include "cloud/auth/SignInSettings.h"

#include <QAbstractOAuth>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <string>

class HttpRequestManager;
class QNetworkAccessManager;
namespace platform {
class AtomicFileWriter;
class DataProtector;
class UrlOpener;
} // namespace platform
class LoopbackReplyHandler;
class QNetworkReply;
class QOAuth2AuthorizationCodeFlow;
class QTimer;
class QUrl;

class OAuth2Windows : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kClientId = "vlmauth";
    static constexpr const char* kAuthPath = "/realms/vlmservices/protocol/openid-connect/auth";
    static constexpr const char* kTokenPath = "/realms/vlmservices/protocol/openid-connect/token";
    static constexpr const char* kRegistrationPath = "/realms/vlmservices/protocol/openid-connect/registrations";
    static constexpr const char* kResetPath = "/realms/vlmservices/login-actions/reset-credentials";
    // The pages the reply handler shows in the browser after a redirect with a code.
    static constexpr const char* kSignedInPage =
        "<span>Authenticated</span><br><span>Switch back to app. This page will close soon!</span>"
        "<script>setTimeout(function(){window.close();}, 5000);</script>";
    static constexpr const char* kAccountDeletedPage =
        "<span>Account deleted</span><br><span>Switch back to app. This page will close soon!</span>"
        "<script>setTimeout(function(){window.close();}, 5000);</script>";

    // The pages opened in the browser, as a failure to open one names it.
    enum class Page {
        SignIn,        // the sign-in page, also the registration's
        Deletion,      // the sign-in page asking for the account's deletion
        PasswordReset, // the password reset page
    };
    Q_ENUM(Page)

    // Makes the reply handler (not listening), loads the refresh token from the token file and
    // empties it in memory when it is not valid (the file is not rewritten here).
    explicit OAuth2Windows(QObject* parent = nullptr);
    explicit OAuth2Windows(SignInSettings settings, QObject* parent = nullptr);
    ~OAuth2Windows() override;

    // With `tryRefresh`: renews the access token with a valid stored refresh token, without the
    // browser; an invalid one is emptied and nothing else happens. Without: opens the sign-in
    // page in the browser with the hints ("login_hint", "kc_idp_hint") that are not empty. A
    // browser flow starts only once the reply handler listens (see replyPortBusy).
    void login(const QString& loginHint, const QString& identityProviderHint, bool tryRefresh);
    // Opens the registration page (scope "email") in the browser.
    void startRegister(const QString& loginHint, const QString& identityProviderHint);
    // Opens the sign-in page asking for the account's deletion ("kc_action=delete_account"), and
    // signs out here (logout) once that page opened; not when it could not open.
    void deleteAccount();
    // Opens the password reset page in the browser (browserNotOpened when no browser opens it).
    void resetPass();
    // Posts the sign-out to the identity server (its outcome is not awaited), replaces the flow,
    // stores the empty token in the token file and emits authenticationChanged("").
    void logout();
    // Replaces the flow by a new one; the old one is disconnected and deleted by the event loop.
    void createFlow();

    // The parameter hook handed to the flow: at the authorization request it adds the hints that
    // are not empty, for deletion "kc_action=delete_account", and with a code verifier its
    // "code_challenge" and "code_challenge_method" (S256); at the token request for the code it
    // adds the "code_verifier"; at other stages nothing.
    static QAbstractOAuth::ModifyParametersFunction
    buildModifyParametersFunction(const QString& loginHint, const QString& identityProviderHint, bool deleteAccount,
                                  const QByteArray& codeVerifier = {});
    // A fresh code verifier: 32 bytes of the system's cryptographic random source in base64url
    // without padding (43 characters); empty when the source fails.
    static QByteArray makeCodeVerifier();
    // The S256 code challenge of `codeVerifier`: base64url of its SHA-256, without padding.
    static QByteArray codeChallenge(const QByteArray& codeVerifier);

    const JWTToken& refreshToken() const { return refreshToken_; }
    const JWTToken& accessToken() const { return accessToken_; }
    // The address the browser's redirect comes back to while the reply handler listens; "" while
    // no browser flow waits.
    QString callbackUrl() const;

public slots:
    // The flow's grant: stores the refresh token (in the token file too, even when empty), takes
    // the access token, raises the main window and emits authenticationChanged.
    void onGranted();

signals:
    void authenticationChanged(const QString& accessToken);
    // The browser flow that opens `page` could not start because another program listens on
    // 127.0.0.1:`port`; no browser opened.
    void replyPortBusy(quint16 port, OAuth2Windows::Page page);
    // No browser could be opened for `page`: its browser flow could not start (the reply handler
    // no longer listens), or the password reset page did not open.
    void browserNotOpened(OAuth2Windows::Page page);
    // The token request for the code of the latest sign-in's or registration's redirect failed;
    // the user stays signed out.
    void tokenRequestFailed();

private:
    // Sets the flow up for a browser flow that opens `kind` starting at `authorizationPath` with a
    // fresh state and code verifier, has the reply handler listen and opens the browser.
    void startBrowserFlow(Page kind, const char* authorizationPath, const QString& scope, const char* page,
                          const QString& loginHint, const QString& identityProviderHint);
    // The reply handler listens on 127.0.0.1:replyPort (already listening counts); false when it
    // cannot.
    bool listen();
    // The reply handler stops listening and the time limit of the waiting flow ends.
    void stopListening();
    // The awaited redirect came back with `values`, before the flow handles it.
    void onRedirect(const QVariantMap& values);
    // The network access manager made `reply`: the token request for the code, when the flow is
    // handling a sign-in's redirect.
    void onTokenRequestMade(QNetworkReply* reply);
    // The flow has read the answer to its token request `reply` (a grant has come first).
    void onTokenReplyRead(QNetworkReply* reply);
    // Nothing is awaited any more of an earlier browser flow's code.
    void forgetCodeExchange();
    // The flow's authorization page for the default browser.
    void openBrowser(const QUrl& url);
    // Opens `url` as page number `page` and watches its opener; a failure to start is handled at
    // once, the opener's end through the event loop.
    void openPage(const QUrl& url, quint64 page);
    // The opener of `page` ended with `exitStatus` (-1: a signal ended it).
    void onOpenerEnded(quint64 page, int exitStatus);
    // `page` opened: a deletion waiting for it signs out.
    void onPageOpened(quint64 page);
    // No browser opened `page` (`reason` for the log): said when its flow still waits, or when it
    // is the latest reset.
    void onPageNotOpened(quint64 page, const std::string& reason);
    // Sets the URLs, client, scope, parameter hook and reply handler on the flow.
    void prepareFlow(const char* authorizationPath, const QString& scope,
                     QAbstractOAuth::ModifyParametersFunction modifyParameters);
    void saveRefreshToken();

    SignInSettings settings_;
    HttpRequestManager& requests_;
    std::string tokenPath_;
    std::unique_ptr<platform::DataProtector> ownProtector_; // the user's key file, unless one was given
    platform::DataProtector* protector_;
    platform::AtomicFileWriter* writer_;
    QNetworkAccessManager* network_;
    QOAuth2AuthorizationCodeFlow* flow_ = nullptr;
    LoopbackReplyHandler* replyHandler_;
    QTimer* browserFlowTimer_;
    std::unique_ptr<platform::UrlOpener> ownOpener_; // the desktop's URL handler, unless one was given
    platform::UrlOpener* opener_;
    // Where the openers' reports go from the threads that watch them; emptied at destruction.
    struct OpenerReports;
    std::shared_ptr<OpenerReports> openerReports_;
    // The pages opened so far (browser flows and password resets), numbering each opener's report.
    quint64 pages_ = 0;
    // The page of the browser flow that waits for its redirect; 0 when none waits (so a stop queued
    // after one flow's redirect leaves a later flow alone, and so does its opener's late end).
    quint64 waitingPage_ = 0;
    // What the latest browser flow opened: a sign-in (or registration) or a deletion.
    Page waitingKind_ = Page::SignIn;
    // The latest password reset's page, until another page opens; 0 when none.
    quint64 resetPage_ = 0;
    // The account deletion's page whose local sign-out waits for the page to open; 0 when none.
    quint64 pendingDeletion_ = 0;
    // While the flow handles a sign-in's redirect with a code: the token request it makes now is
    // the one for that code.
    bool codeExchangeComing_ = false;
    // The token request for the latest sign-in's code until its answer was read; null when none
    // is awaited.
    QPointer<QNetworkReply> codeExchange_;
    JWTToken refreshToken_;
    JWTToken accessToken_;
    QString identityBase_;
};
