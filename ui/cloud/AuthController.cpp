#include "ui/cloud/AuthController.h"

#include "cloud/auth/AuthenticationManager.h"
#include "cloud/auth/OAuth2Windows.h"
#include "cloud/sync/ConfigSyncManager.h"
#include "common/system/LogManager.h"
#include "ui/app/ApplicationManager.h"

#include <QJSEngine>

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
                [this](quint16 port) { setBusyReplyPort(port); });
        connect(manager_.get(), &AuthenticationManager::signInBrowserNotOpened, this,
                [this] { setBrowserNotOpened(true); });
    }
}

AuthController::~AuthController() = default;

void AuthController::login(QString hint, QString authProvider)
{
    if (manager_) {
        clearStartFailures();
        manager_->login(hint, authProvider);
    }
}

void AuthController::logout()
{
    if (const auto oauth = signIn())
        oauth->logout();
}

void AuthController::startRegister(QString hint, QString authProvider)
{
    if (manager_) {
        clearStartFailures();
        manager_->startRegister(hint, authProvider);
    }
}

void AuthController::resetPass()
{
    if (const auto oauth = signIn()) {
        clearStartFailures();
        oauth->resetPass();
    }
}

void AuthController::deleteAccount()
{
    if (const auto oauth = signIn()) {
        clearStartFailures();
        oauth->deleteAccount();
    }
}

void AuthController::setBusyReplyPort(int port)
{
    if (busyReplyPort_ == port)
        return;
    busyReplyPort_ = port;
    emit busyReplyPortChanged();
}

void AuthController::setBrowserNotOpened(bool notOpened)
{
    if (browserNotOpened_ == notOpened)
        return;
    browserNotOpened_ = notOpened;
    emit browserNotOpenedChanged();
}

void AuthController::clearStartFailures()
{
    setBusyReplyPort(0);
    setBrowserNotOpened(false);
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
    // The sync manager refuses it, with its own log line, when syncing is not permitted.
    if (manager_ && manager_->isAuthenticated()) {
        clearStartFailures();
        if (ConfigSyncManager* sync = app_.configSyncManager())
            sync->startSync(false);
    }
}
