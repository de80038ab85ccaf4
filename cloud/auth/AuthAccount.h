#pragma once
// The signed-in account as the views show it: user name, e-mail address, names and account
// identifier read from the access token's claims. An account is valid when the user name, the
// e-mail address and the account identifier are all non-empty.
//
// Used on the interface thread only. Every change of a field emits that field's signal; the
// validity signal follows as described at each operation, so a view may see the account empty for
// a moment between a clear and the filling that follows.

#include <QObject>
#include <QString>

#include <string>

class AuthAccount : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString countryISO READ countryISO WRITE setCountryISO NOTIFY countryISOChanged)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY firstNameChanged)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY lastNameChanged)
    Q_PROPERTY(QString accountId READ accountId WRITE setAccountId NOTIFY accountIdChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY isValidChanged)

public:
    explicit AuthAccount(QObject* parent = nullptr);

    QString username() const { return QString::fromStdString(username_); }
    QString email() const { return QString::fromStdString(email_); }
    QString countryISO() const { return QString::fromStdString(countryISO_); }
    QString firstName() const { return QString::fromStdString(firstName_); }
    QString lastName() const { return QString::fromStdString(lastName_); }
    QString accountId() const { return QString::fromStdString(accountId_); }
    bool isValid() const;

    // The property writers: a text that differs is stored, its signal and then isValidChanged are
    // emitted, and the result is true; the same text changes and emits nothing.
    bool setUsername(const QString& text);
    bool setEmail(const QString& text);
    bool setCountryISO(const QString& text);
    bool setFirstName(const QString& text);
    bool setLastName(const QString& text);
    bool setAccountId(const QString& text);

    // The setters used when filling from a token: as the writers, but isValidChanged only with
    // `notifyValid`.
    bool setUsername(const std::string& text, bool notifyValid);
    bool setEmail(const std::string& text, bool notifyValid);
    bool setFirstName(const std::string& text, bool notifyValid);
    bool setLastName(const std::string& text, bool notifyValid);
    bool setAccountId(const std::string& text, bool notifyValid);

    // Empties every field in property order; each emptied field emits its signal and then
    // isValidChanged, and when any was emptied isValidChanged follows once more.
    void clear();

    // Empties the account, then fills it from the access token's claims "sub", "given_name",
    // "family_name", "preferred_username" and "email" (strings as they are, other JSON values as
    // their JSON text). False, with the account left empty, for an empty token, one that does not
    // decode, or one missing any of the five claims. isValidChanged follows the field signals
    // once when anything changed. countryISO is never taken from the token.
    bool setFromToken(const std::string& accessToken);

signals:
    void usernameChanged();
    void emailChanged();
    void countryISOChanged();
    void firstNameChanged();
    void lastNameChanged();
    void accountIdChanged();
    void isValidChanged();

private:
    // Stores `text` in `field` when it differs and emits `changed`, then isValidChanged when
    // `notifyValid`; whether it changed.
    bool assign(std::string& field, const std::string& text, void (AuthAccount::*changed)(), bool notifyValid);

    std::string username_;
    std::string email_;
    std::string countryISO_;
    std::string firstName_;
    std::string lastName_;
    std::string accountId_;
};
