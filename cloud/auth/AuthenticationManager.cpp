/*
 * Carries tokens from the sign-in object into the stored access token and the account, under one
 * lock shared with the readers on request threads, and relays the account's validity changes as
 * isAuthenticatedChanged.
 */
#include "cloud/auth/AuthenticationManager.h"

#include "cloud/auth/OAuth2Windows.h"

AuthenticationManager& AuthenticationManager::instance()
{
    static AuthenticationManager manager;
    return manager;
}

AuthenticationManager::AuthenticationManager()
{
    // Queued, so slots of isAuthenticatedChanged never run in the middle of filling the account,
    // between its field signals.
    connect(&account_, &AuthAccount::isValidChanged, this, &AuthenticationManager::isAuthenticatedChanged,
            Qt::QueuedConnection);
}

AuthenticationManager::~AuthenticationManager() = default;

void AuthenticationManager::setSignInSettings(SignInSettings settings)
{
    signInSettings_ = std::move(settings);
}

void AuthenticationManager::createOAuth()
{
    // Resetting before make_shared matters: assigning directly would build the new object while
    // the old one still holds the reply port.
    oauth_.reset();
    oauth_ = std::make_shared<OAuth2Windows>(signInSettings_);
    // Tokens reach onAuthenticationChanged on the event loop; the three failure signals below are
    // forwarded directly as the manager's own signals.
    connect(oauth_.get(), &OAuth2Windows::authenticationChanged, this,
            [this](const QString& accessToken) { onAuthenticationChanged(accessToken.toStdString()); },
            Qt::QueuedConnection);
    connect(oauth_.get(), &OAuth2Windows::replyPortBusy, this, &AuthenticationManager::signInPortBusy);
    connect(oauth_.get(), &OAuth2Windows::browserNotOpened, this, &AuthenticationManager::signInBrowserNotOpened);
    connect(oauth_.get(), &OAuth2Windows::tokenRequestFailed, this, &AuthenticationManager::signInTokenRequestFailed);
}

void AuthenticationManager::autoLogin()
{
    if (oauth_)
        oauth_->login(QString(), QString(), true);
}

void AuthenticationManager::login(const QString& loginHint, const QString& identityProviderHint)
{
    if (oauth_)
        oauth_->login(loginHint, identityProviderHint, false);
}

void AuthenticationManager::startRegister(const QString& loginHint, const QString& identityProviderHint)
{
    if (oauth_)
        oauth_->startRegister(loginHint, identityProviderHint);
}

bool AuthenticationManager::isAuthenticated()
{
    std::lock_guard lock(mutex_);
    // Both must hold: a token whose claims yield an empty e-mail address is stored, yet the user
    // counts as signed out.
    return !accessToken_.empty() && account_.isValid();
}

std::string AuthenticationManager::getAccessToken()
{
    std::lock_guard lock(mutex_);
    return accessToken_;
}

void AuthenticationManager::onAuthenticationChanged(const std::string& accessToken)
{
    std::lock_guard lock(mutex_);
    accessToken_ = accessToken;
    if (accessToken_.empty())
        account_.clear();
    else
        account_.setFromToken(accessToken_);
}
