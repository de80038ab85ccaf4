#pragma once
// Whether the user is signed in, and as whom: the one place the rest of the configuration program
// asks. The manager owns the sign-in object (created by createOAuth), keeps the current access
// token and the account built from it, and passes sign-in, registration and the start-up renewal on
// to the sign-in object. It is the request manager's AccessTokenProvider.
//
// The manager lives on the interface thread: tokens arrive there through a queued connection, and
// the views read its properties there. isAuthenticated() and getAccessToken() are also called on
// request threads; they and onAuthenticationChanged() take the manager's lock, so a request never
// sees a half-written token or account. The lock is recursive because filling the account emits
// its signals while the lock is held, and a slot of the interface thread may ask again.
//
// The signed-in state changes only through the account's validity signal: every isValidChanged of
// the account becomes one isAuthenticatedChanged on the next turn of the event loop. A browser
// flow that could not start because another program holds the reply port leaves as
// signInPortBusy, one for which no browser could be opened (also the password reset page) as
// signInBrowserNotOpened, each naming the page that failed, and a sign-in whose code the identity
// server did not exchange for tokens as signInTokenRequestFailed, as soon as the sign-in object
// knows.

#include "cloud/auth/AuthAccount.h"
#include "cloud/auth/OAuth2Windows.h"
#include "cloud/auth/SignInSettings.h"
#include "cloud/http/AccessTokenProvider.h"

#include <QObject>
#include <QString>

#include <memory>
#include <mutex>
#include <string>

class AuthenticationManager : public QObject, public AccessTokenProvider {
    Q_OBJECT
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY isAuthenticatedChanged)
    Q_PROPERTY(AuthAccount* authAccount READ getAuthAccount NOTIFY authAccountChanged)

public:
    // The process's manager: built on first use (safely when first used from several threads at
    // once), destroyed at process exit.
    static AuthenticationManager& instance();

    AuthenticationManager();
    ~AuthenticationManager() override;

    // What the next createOAuth builds the sign-in object with (the program sets the window
    // callback here; tests point it at a stand-in).
    void setSignInSettings(SignInSettings settings);
    // Creates the sign-in object, replacing an earlier one (which is destroyed first, so its reply
    // handler frees the port for the new one), and takes its tokens through a queued connection.
    void createOAuth();
    // The sign-in object; null before createOAuth. The account view reaches sign-out, password
    // reset and account deletion through it.
    std::shared_ptr<OAuth2Windows> getOAuth() const { return oauth_; }

    // Each does nothing before createOAuth.
    // Renews the sign-in with the stored refresh token, without the browser.
    void autoLogin();
    // Signs in in the browser with the hints that are not empty.
    void login(const QString& loginHint, const QString& identityProviderHint);
    // Opens the registration in the browser.
    void startRegister(const QString& loginHint, const QString& identityProviderHint);

    // An access token is held and the account made from it is valid.
    bool isAuthenticated() override;
    // The embedded account; the same address for the manager's whole life.
    AuthAccount* getAuthAccount() { return &account_; }
    // A copy of the access token; "" when signed out.
    std::string getAccessToken() override;

    // A new access token ("" at sign-out): stored, and the account filled from it or emptied.
    void onAuthenticationChanged(const std::string& accessToken);

signals:
    void isAuthenticatedChanged();
    // Never emitted: the account object never changes.
    void authAccountChanged();
    // The sign-in object's replyPortBusy: a sign-in, registration or deletion (`page`) in the
    // browser could not start because another program listens on 127.0.0.1:`port`.
    void signInPortBusy(quint16 port, OAuth2Windows::Page page);
    // The sign-in object's browserNotOpened: a sign-in, registration or deletion in the browser
    // could not start, or the password reset page could not open (`page`), because no browser
    // could be opened.
    void signInBrowserNotOpened(OAuth2Windows::Page page);
    // The sign-in object's tokenRequestFailed: the identity server gave no tokens for the code of a
    // sign-in or registration in the browser; the user stays signed out.
    void signInTokenRequestFailed();

private:
    AuthAccount account_;
    std::shared_ptr<OAuth2Windows> oauth_;
    std::string accessToken_;
    std::recursive_mutex mutex_;
    SignInSettings signInSettings_;
};
