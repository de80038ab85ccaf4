#include "ui/cloud/AuthController.h"

#include "cloud/auth/AuthenticationManager.h"
#include "cloud/auth/OAuth2Windows.h"
#include "cloud/sync/ConfigSyncManager.h"
#include "common/system/LogManager.h"
#include "ui/app/ApplicationManager.h"

#include <QJSEngine>

#include <utility>

namespace {

AuthController::Attempt attemptOf(OAuth2Windows::Page page)
{
    switch (page) {
    case OAuth2Windows::Page::SignIn:
        return AuthController::SignInAttempt;
    case OAuth2Windows::Page::Deletion:
        return AuthController::DeletionAttempt;
    case OAuth2Windows::Page::PasswordReset:
        return AuthController::PasswordPageAttempt;
    }
    return AuthController::SignInAttempt;
}

} // namespace

AuthController::AuthController(QObject* parent)
    : AuthController(nullptr, parent)
{
}

AuthController::AuthController(ApplicationManager* app, QObject* parent)
    : QObject(parent)
    , app_(app != nullptr ? *app : ApplicationManager::instance())
    , manager_(app_.authenticationManager())
{
    if (manager_) {
        // The account belongs to the manager; the views only read it.
        QJSEngine::setObjectOwnership(manager_->getAuthAccount(), QJSEngine::CppOwnership);
        if (!connect(manager_.get(), &AuthenticationManager::isAuthenticatedChanged, this,
                     &AuthController::onAuthenticationChanged, Qt::QueuedConnection))
            logMessage('W', "Error connecting Authentication Manager");
        // Reported while the attempt runs, on this thread.
        connect(manager_.get(), &AuthenticationManager::signInPortBusy, this,
                [this](quint16 port, OAuth2Windows::Page page) { reportFailure(attemptOf(page), port, false, false); });
        connect(manager_.get(), &AuthenticationManager::signInBrowserNotOpened, this,
                [this](OAuth2Windows::Page page) { reportFailure(attemptOf(page), 0, true, false); });
        connect(manager_.get(), &AuthenticationManager::signInTokenRequestFailed, this,
                [this] { reportFailure(SignInAttempt, 0, false, true); });
    }
}

AuthController::~AuthController() = default;

void AuthController::login(QString hint, QString authProvider)
{
    if (manager_) {
        clearFailure();
        manager_->login(hint, authProvider);
    }
}

void AuthController::logout()
{
    if (const auto oauth = signIn()) {
        clearFailure();
        oauth->logout();
    }
}

void AuthController::startRegister(QString hint, QString authProvider)
{
    if (manager_) {
        clearFailure();
        manager_->startRegister(hint, authProvider);
    }
}

void AuthController::resetPass()
{
    if (const auto oauth = signIn()) {
        clearFailure();
        oauth->resetPass();
    }
}

void AuthController::deleteAccount()
{
    if (const auto oauth = signIn()) {
        clearFailure();
        oauth->deleteAccount();
    }
}

void AuthController::reportFailure(Attempt attempt, int busyPort, bool noBrowser, bool incomplete)
{
    // The manager takes each new sign-in state on the first turn of the event loop after the
    // sign-in object's report of it, a turn or two before this controller hears of the change: a
    // failure reported after that turn (a deletion's page that fails after the deletion signed out)
    // already sees the new state, and the change does not end it.
    failedWhileSignedIn_ = authenticated();
    setFailure(attempt, busyPort, noBrowser, incomplete);
}

void AuthController::setFailure(Attempt attempt, int busyPort, bool noBrowser, bool incomplete)
{
    // All first, so that a view that reads them on any of the signals reads one failure.
    const bool attemptChanged = std::exchange(failedAttempt_, attempt) != attempt;
    const bool portChanged = std::exchange(busyReplyPort_, busyPort) != busyPort;
    const bool browserChanged = std::exchange(browserNotOpened_, noBrowser) != noBrowser;
    const bool incompleteChanged = std::exchange(signInIncomplete_, incomplete) != incomplete;
    if (attemptChanged)
        emit failedAttemptChanged();
    if (portChanged)
        emit busyReplyPortChanged();
    if (browserChanged)
        emit browserNotOpenedChanged();
    if (incompleteChanged)
        emit signInIncompleteChanged();
}

void AuthController::clearFailure()
{
    setFailure(NoAttempt, 0, false, false);
}

std::shared_ptr<OAuth2Windows> AuthController::signIn() const
{
    return manager_ ? manager_->getOAuth() : nullptr;
}

bool AuthController::authenticated() const
{
    return manager_ && manager_->isAuthenticated();
}

AuthAccount* AuthController::authAccount() const
{
    return manager_ ? manager_->getAuthAccount() : nullptr;
}

void AuthController::onAuthenticationChanged()
{
    emit authenticationChanged();
    emit authAccountChanged();
    const bool signedIn = manager_ && manager_->isAuthenticated();
    // Signing in or out ends a failure reported before it.
    if (failedAttempt_ != NoAttempt && signedIn != failedWhileSignedIn_)
        clearFailure();
    // The sync manager refuses it, with its own log line, when syncing is not permitted.
    if (signedIn) {
        if (ConfigSyncManager* sync = app_.configSyncManager())
            sync->startSync(false);
    }
}
