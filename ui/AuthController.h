#pragma once
// The account views' controller: whether a user is signed in and which account it is, from the
// authentication manager. This is the part the application controller publishes; signing in and
// out, registration, password reset and account deletion, and the configuration sync that follows
// a sign-in, come with the account views.

#include "cloud/auth/AuthAccount.h"

#include <QObject>
#include <memory>

class ApplicationManager;
class AuthenticationManager;

class AuthController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY authenticationChanged)
    Q_PROPERTY(AuthAccount* authAccount READ authAccount NOTIFY authAccountChanged)

public:
    // With the authentication manager of the application manager (the process's one when null);
    // without one the user reads as signed out and there is no account.
    explicit AuthController(QObject* parent = nullptr);
    explicit AuthController(ApplicationManager* app, QObject* parent = nullptr);
    ~AuthController() override;

    bool authenticated() const;
    AuthAccount* authAccount() const;

signals:
    void authenticationChanged();
    void authAccountChanged();

private slots:
    // The manager's sign-in state changed: both signals, in this order.
    void onAuthenticationChanged();

private:
    std::shared_ptr<AuthenticationManager> manager_;
};
