#pragma once
// The account views' controller: whether a user is signed in and which account it is, signing in
// and out, registration, password reset and account deletion, all through the authentication
// manager and its sign-in object. After every change of the sign-in state that leaves a user
// signed in it starts an automatic configuration sync.
//
// What came of the latest attempt in the browser, for the account window's message: failedAttempt
// names the attempt that failed (a sign-in or registration, an account deletion, the password
// reset page), and the reason is one of: busyReplyPort, the port another program holds (the
// attempt could not start); browserNotOpened, no browser could be opened for it; signInIncomplete,
// the identity server gave no tokens for a sign-in's code (the browser said "Authenticated", the
// user stays signed out). The attempt is the one the sign-in object names, not the one clicked
// last. A failure lasts until the next attempt, a sign-out (logout) or a change of the sign-in
// state that came after it: a deletion whose page fails after it signed out still says so.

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
    Q_PROPERTY(Attempt failedAttempt READ failedAttempt NOTIFY failedAttemptChanged)
    Q_PROPERTY(bool signInIncomplete READ signInIncomplete NOTIFY signInIncompleteChanged)

public:
    // The attempts in the browser, as failedAttempt names the one that failed.
    enum Attempt {
        NoAttempt,           // none failed
        SignInAttempt,       // a sign-in or registration
        DeletionAttempt,     // an account deletion
        PasswordPageAttempt, // the password reset page
    };
    Q_ENUM(Attempt)

    // With the authentication manager of the application manager (the process's one when null);
    // without one the user reads as signed out, there is no account and the invokables do nothing.
    explicit AuthController(QObject* parent = nullptr);
    explicit AuthController(ApplicationManager* app, QObject* parent = nullptr);
    ~AuthController() override;

    // Signs in in the browser: `hint` is the e-mail address typed, `authProvider` the identity
    // provider chosen ("" for an account of the identity server itself, "microsoft", "google").
    Q_INVOKABLE void login(QString hint, QString authProvider);
    // Signs out at the identity server and here; what an earlier attempt reported goes.
    Q_INVOKABLE void logout();
    Q_INVOKABLE void startRegister(QString hint, QString authProvider);
    // Opens the identity server's password-reset page.
    Q_INVOKABLE void resetPass();
    // Opens the identity server's page that deletes the account; the user is signed out here once
    // it opened, and stays signed in when it could not open (busyReplyPort, browserNotOpened).
    Q_INVOKABLE void deleteAccount();

    bool authenticated() const;
    AuthAccount* authAccount() const;
    // The port another program held when failedAttempt tried to start (no browser opened); else 0.
    int busyReplyPort() const { return busyReplyPort_; }
    // No browser could be opened for failedAttempt.
    bool browserNotOpened() const { return browserNotOpened_; }
    // The attempt whose failure stands; NoAttempt while none does.
    Attempt failedAttempt() const { return failedAttempt_; }
    // The identity server gave no tokens for the code of the sign-in failedAttempt.
    bool signInIncomplete() const { return signInIncomplete_; }

signals:
    void authenticationChanged();
    void authAccountChanged();
    void busyReplyPortChanged();
    void browserNotOpenedChanged();
    void failedAttemptChanged();
    void signInIncompleteChanged();

private slots:
    // The manager's sign-in state changed (on this object's thread): both signals, in this order,
    // then a sync when a user is signed in.
    void onAuthenticationChanged();

private:
    // The manager's sign-in flow; null without a manager or before it was made.
    std::shared_ptr<OAuth2Windows> signIn() const;
    // The sign-in object reported that `attempt` failed, for the reason given (one of the three).
    void reportFailure(Attempt attempt, int busyPort, bool noBrowser, bool incomplete);
    // Sets the failure's properties, then emits the signals of those that changed.
    void setFailure(Attempt attempt, int busyPort, bool noBrowser, bool incomplete);
    // A new attempt in the browser, or a sign-out: what came of the last one no longer holds.
    void clearFailure();

    ApplicationManager& app_;
    std::shared_ptr<AuthenticationManager> manager_;
    int busyReplyPort_ = 0;
    bool browserNotOpened_ = false;
    Attempt failedAttempt_ = NoAttempt;
    bool signInIncomplete_ = false;
    // Whether the user was signed in when the failure was reported: a change of the sign-in state
    // seen after that ends the failure, one the report came after does not.
    bool failedWhileSignedIn_ = false;
};
