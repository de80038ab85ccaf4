#pragma once
// The account views' controller: whether a user is signed in and which account it is, signing in
// and out, registration, password reset and account deletion, all through the authentication
// manager and its sign-in object. After every change of the sign-in state that leaves a user
// signed in it starts an automatic configuration sync. When a sign-in, registration or account
// deletion in the browser could not start because another program holds the reply port,
// busyReplyPort names the port until the next attempt or a sign-in; when it, or the password reset
// page, could not open because no browser could be opened, browserNotOpened is true until then.

#include "cloud/auth/AuthAccount.h"

#include <QObject>
#include <QString>
#include <memory>

class ApplicationManager;
class AuthenticationManager;
class OAuth2Windows;

class AuthController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY authenticationChanged)
    Q_PROPERTY(AuthAccount* authAccount READ authAccount NOTIFY authAccountChanged)
    Q_PROPERTY(int busyReplyPort READ busyReplyPort NOTIFY busyReplyPortChanged)
    Q_PROPERTY(bool browserNotOpened READ browserNotOpened NOTIFY browserNotOpenedChanged)

public:
    // With the authentication manager of the application manager (the process's one when null);
    // without one the user reads as signed out, there is no account and the invokables do nothing.
    explicit AuthController(QObject* parent = nullptr);
    explicit AuthController(ApplicationManager* app, QObject* parent = nullptr);
    ~AuthController() override;

    // Signs in in the browser: `hint` is the e-mail address typed, `authProvider` the identity
    // provider chosen ("" for an account of the identity server itself, "microsoft", "google").
    Q_INVOKABLE void login(QString hint, QString authProvider);
    // Signs out at the identity server and here.
    Q_INVOKABLE void logout();
    Q_INVOKABLE void startRegister(QString hint, QString authProvider);
    // Opens the identity server's password-reset page.
    Q_INVOKABLE void resetPass();
    // Opens the identity server's page that deletes the account; the user is signed out here once
    // it opened, and stays signed in when it could not open (busyReplyPort, browserNotOpened).
    Q_INVOKABLE void deleteAccount();

    bool authenticated() const;
    AuthAccount* authAccount() const;
    // The port another program held when the latest sign-in, registration or deletion in the
    // browser tried to start (no browser opened); 0 when it started, before any, and once signed in.
    int busyReplyPort() const { return busyReplyPort_; }
    // No browser could be opened for the latest sign-in, registration, deletion or password reset
    // in the browser; false when one opened, before any, and once signed in.
    bool browserNotOpened() const { return browserNotOpened_; }

signals:
    void authenticationChanged();
    void authAccountChanged();
    void busyReplyPortChanged();
    void browserNotOpenedChanged();

private slots:
    // The manager's sign-in state changed (on this object's thread): both signals, in this order,
    // then a sync when a user is signed in.
    void onAuthenticationChanged();

private:
    // The manager's sign-in flow; null without a manager or before it was made.
    std::shared_ptr<OAuth2Windows> signIn() const;
    void setBusyReplyPort(int port);
    void setBrowserNotOpened(bool notOpened);
    // A new attempt in the browser: what kept the last one from starting no longer holds.
    void clearStartFailures();

    ApplicationManager& app_;
    std::shared_ptr<AuthenticationManager> manager_;
    int busyReplyPort_ = 0;
    bool browserNotOpened_ = false;
};
