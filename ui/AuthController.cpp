/*
 * Publishes whether a user is signed in and the current account, read from the application
 * manager's authentication manager. It re-emits that manager's sign-in change as the controller's
 * own two signals. Without a manager, it reads as signed out with no account.
 */
#include "ui/AuthController.h"

#include "cloud/auth/AuthenticationManager.h"
#include "common/system/LogManager.h"
#include "ui/ApplicationManager.h"

#include <QJSEngine>

AuthController::AuthController(QObject* parent)
    : AuthController(nullptr, parent)
{
}

AuthController::AuthController(ApplicationManager* app, QObject* parent)
    : QObject(parent)
    , manager_((app != nullptr ? *app : ApplicationManager::instance()).authenticationManager())
{
    if (manager_) {
        // The account belongs to the manager; the views only read it.
        QJSEngine::setObjectOwnership(manager_->getAuthAccount(), QJSEngine::CppOwnership);
        // The connection is queued, so the signals are emitted from this controller's event loop,
        // not from inside the manager's emit.
        if (!connect(manager_.get(), &AuthenticationManager::isAuthenticatedChanged, this,
                     &AuthController::onAuthenticationChanged, Qt::QueuedConnection))
            logMessage('W', "Error connecting Authentication Manager");
    }
}

AuthController::~AuthController() = default;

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
}
