// The account's fields and, above all, the signals the views bind to.
#include "cloud/auth/AuthAccount.h"

#include "tools/cloudservice/IdentityServer.h"
#include "ui/tests/support/UiTestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The account's signals by name, in the order they were emitted.
class SignalRecord {
public:
    // Connects each of the account's seven change signals to a lambda that appends the signal's
    // short name. A test can then compare the exact order and the number of emissions, not just
    // whether a signal fired.
    explicit SignalRecord(AuthAccount& account)
    {
        const std::pair<void (AuthAccount::*)(), const char*> signalNames[] = {
            {&AuthAccount::usernameChanged, "username"},   {&AuthAccount::emailChanged, "email"},
            {&AuthAccount::countryISOChanged, "country"},  {&AuthAccount::firstNameChanged, "firstName"},
            {&AuthAccount::lastNameChanged, "lastName"},   {&AuthAccount::accountIdChanged, "accountId"},
            {&AuthAccount::isValidChanged, "valid"},
        };
        for (const auto& [signal, name] : signalNames)
            QObject::connect(&account, signal, &account, [this, name = QString::fromLatin1(name)] { names.append(name); });
    }
    // Counts one name's emissions, for checks where only how many matters and not the order.
    int count(const QString& name) const { return static_cast<int>(names.count(name)); }

    QStringList names;
};

// Wraps the given JSON as the claims of an unsigned token, so the account's decoding is tested
// without an identity server.
std::string token(const std::string& claims)
{
    return cloudservice::makeUnsignedToken(claims);
}

// Exactly the five claims setFromToken needs; the "no family name" row shows that missing any one
// of them makes it return false.
const std::string kFullClaims =
    R"({"sub":"f3b1c2","given_name":"Ada","family_name":"Lovelace","preferred_username":"ada","email":"ada@example.org"})";

} // namespace

class AuthAccountTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the claims, whether setFromToken reports the account filled, whether it then
    // counts as valid, and the expected id and e-mail. An empty e-mail still fills the account but
    // leaves it invalid, and a numeric subject 4711 becomes the text "4711".
    void fillsFromTheAccessToken_data()
    {
        QTest::addColumn<QString>("claims"); // a JSON object, or a text that is not a token
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("accountId");
        QTest::addColumn<QString>("email");

        QTest::newRow("five claims") << QString::fromStdString(kFullClaims) << true << true << "f3b1c2"
                                     << "ada@example.org";
        QTest::newRow("empty e-mail: filled, not valid")
            << R"({"sub":"f3b1c2","given_name":"Ada","family_name":"Lovelace","preferred_username":"ada","email":""})"
            << true << false << "f3b1c2" << "";
        QTest::newRow("numeric subject")
            << R"({"sub":4711,"given_name":"Ada","family_name":"Lovelace","preferred_username":"ada","email":"a@b.c"})"
            << true << true << "4711" << "a@b.c";
        QTest::newRow("no family name")
            << R"({"sub":"f3b1c2","given_name":"Ada","preferred_username":"ada","email":"ada@example.org"})" << false
            << false << "" << "";
        QTest::newRow("empty token") << "" << false << false << "" << "";
        QTest::newRow("not a token") << "!" << false << false << "" << "";
    }
    void fillsFromTheAccessToken()
    {
        QFETCH(QString, claims);
        QFETCH(bool, filled);
        QFETCH(bool, valid);
        QFETCH(QString, accountId);
        QFETCH(QString, email);

        AuthAccount account;
        account.setCountryISO(QStringLiteral("DE"));
        // An empty claims string stands for no token at all, and "!" for a three-part text whose
        // parts do not decode; every other row is wrapped into an unsigned token.
        const std::string text = claims.isEmpty() ? std::string() : claims == "!" ? "a.b.c" : token(claims.toStdString());
        QCOMPARE(account.setFromToken(text), filled);
        QCOMPARE(account.isValid(), valid);
        QCOMPARE(account.accountId(), accountId);
        QCOMPARE(account.email(), email);
        // The country was set before the call, so this shows that setFromToken empties it even
        // when the token fails to fill the account.
        QCOMPARE(account.countryISO(), QString()); // emptied first, never taken from the token
        if (filled) {
            QCOMPARE(account.username(), QStringLiteral("ada"));
            QCOMPARE(account.firstName(), QStringLiteral("Ada"));
            QCOMPARE(account.lastName(), QStringLiteral("Lovelace"));
        }
    }

    // On a fresh account, the fields are signalled in the order the token fills them, then
    // validity is signalled once.
    void fillingEmitsEachFieldThenValidityOnce()
    {
        AuthAccount account;
        SignalRecord record(account);
        QVERIFY(account.setFromToken(token(kFullClaims)));
        QCOMPARE(record.names, (QStringList{"accountId", "username", "firstName", "lastName", "email", "valid"}));

        // The same token again: five fields emptied (each with its validity signal, and one more),
        // then filled again with one validity signal.
        record.names.clear();
        QVERIFY(account.setFromToken(token(kFullClaims)));
        // Refilling with identical values still emits. Emptying signals five fields, each followed
        // by validity, plus one more validity signal (11 in all). Filling then signals the five
        // fields and validity once (6), giving 17 signals, 7 of them validity.
        QCOMPARE(record.count("valid"), 5 + 1 + 1);
        QCOMPARE(record.count("username"), 2);
        QCOMPARE(record.names.size(), 5 * 2 + 5 + 1 + 1);
        QVERIFY(account.isValid());
    }

    // clear on an empty account emits nothing. With three fields set, each emptied field is
    // followed by a validity signal, then one closing validity signal, giving 7.
    void clearEmitsPerEmptiedField()
    {
        AuthAccount account;
        SignalRecord record(account);
        account.clear();
        QVERIFY(record.names.isEmpty());

        account.setUsername(QStringLiteral("ada"));
        account.setEmail(QStringLiteral("ada@example.org"));
        account.setCountryISO(QStringLiteral("GB"));
        record.names.clear();
        account.clear();
        QCOMPARE(record.names, (QStringList{"username", "valid", "email", "valid", "country", "valid", "valid"}));
        QCOMPARE(account.username(), QString());
        QVERIFY(!account.isValid());
    }

    // Setters return whether the value changed, and an unchanged value emits nothing.
    void writersEmitOnlyOnChange()
    {
        AuthAccount account;
        SignalRecord record(account);
        QVERIFY(account.setUsername(QStringLiteral("ada")));
        QCOMPARE(record.names, (QStringList{"username", "valid"}));
        record.names.clear();
        QVERIFY(!account.setUsername(QStringLiteral("ada")));
        QVERIFY(record.names.isEmpty());

        // Through the meta-object, as QML writes it.
        QVERIFY(account.setProperty("username", QStringLiteral("grace")));
        QCOMPARE(record.names, (QStringList{"username", "valid"}));
        QCOMPARE(account.property("username").toString(), QStringLiteral("grace"));

        // The token setters leave the validity signal to their caller.
        record.names.clear();
        QVERIFY(account.setEmail(std::string("g@example.org"), false));
        QCOMPARE(record.names, QStringList{"email"});
        // Whatever the flag, an unchanged e-mail returns false and emits nothing; with false, the
        // changed value emitted only its own signal.
        QVERIFY(!account.setEmail(std::string("g@example.org"), true));
        QCOMPARE(record.names, QStringList{"email"});
    }
};

VELMORA_REGISTER_QT_TEST(AuthAccountTest)

#include "AuthAccountTest.moc"
