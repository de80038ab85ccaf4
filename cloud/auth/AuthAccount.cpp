/*
 * Keeps the signed-in account's six fields as std::string and turns each change into property
 * signals. Every setter, clear and setFromToken store through assign, which writes only a
 * differing text and emits that field's signal and, when asked, isValidChanged. setFromToken
 * passes false for that flag and emits isValidChanged once at the end, after the signals clear has
 * already emitted.
 */
#include "cloud/auth/AuthAccount.h"

#include "cloud/auth/JWTToken.h"

#include <optional>

namespace {

// A claim's value as text: a JSON string as it is, a number in decimal. Anything else (true,
// null, an array, an object) names no account field and reads as empty text.
std::string claimText(const nlohmann::json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number())
        return value.dump();
    return {};
}

} // namespace

AuthAccount::AuthAccount(QObject* parent) : QObject(parent) {}

bool AuthAccount::isValid() const
{
    // The first and last name and countryISO play no part: username "ann", email "a@x" and
    // accountId "" give false.
    return !username_.empty() && !email_.empty() && !accountId_.empty();
}

bool AuthAccount::assign(std::string& field, const std::string& text, void (AuthAccount::*changed)(),
                         bool notifyValid)
{
    // Comparing first keeps a repeated write silent, so a bound view does not refresh and
    // isValidChanged is not emitted for nothing.
    if (field == text)
        return false;
    field = text;
    // The store comes before the signal, so a slot that reads the getter already sees the new
    // text.
    emit(this->*changed)();
    if (notifyValid)
        emit isValidChanged();
    return true;
}

bool AuthAccount::setUsername(const QString& text)
{
    return assign(username_, text.toStdString(), &AuthAccount::usernameChanged, true);
}

bool AuthAccount::setEmail(const QString& text)
{
    return assign(email_, text.toStdString(), &AuthAccount::emailChanged, true);
}

bool AuthAccount::setCountryISO(const QString& text)
{
    return assign(countryISO_, text.toStdString(), &AuthAccount::countryISOChanged, true);
}

bool AuthAccount::setFirstName(const QString& text)
{
    return assign(firstName_, text.toStdString(), &AuthAccount::firstNameChanged, true);
}

bool AuthAccount::setLastName(const QString& text)
{
    return assign(lastName_, text.toStdString(), &AuthAccount::lastNameChanged, true);
}

bool AuthAccount::setAccountId(const QString& text)
{
    return assign(accountId_, text.toStdString(), &AuthAccount::accountIdChanged, true);
}

bool AuthAccount::setUsername(const std::string& text, bool notifyValid)
{
    return assign(username_, text, &AuthAccount::usernameChanged, notifyValid);
}

bool AuthAccount::setEmail(const std::string& text, bool notifyValid)
{
    return assign(email_, text, &AuthAccount::emailChanged, notifyValid);
}

bool AuthAccount::setFirstName(const std::string& text, bool notifyValid)
{
    return assign(firstName_, text, &AuthAccount::firstNameChanged, notifyValid);
}

bool AuthAccount::setLastName(const std::string& text, bool notifyValid)
{
    return assign(lastName_, text, &AuthAccount::lastNameChanged, notifyValid);
}

bool AuthAccount::setAccountId(const std::string& text, bool notifyValid)
{
    return assign(accountId_, text, &AuthAccount::accountIdChanged, notifyValid);
}

void AuthAccount::clear()
{
    bool emptied = false;
    // assign is called before the ||, so every field is emptied even after an earlier one changed;
    // with the operands swapped, short-circuiting would stop at the first change.
    for (auto [field, changed] : {std::pair{&username_, &AuthAccount::usernameChanged},
                                  std::pair{&email_, &AuthAccount::emailChanged},
                                  std::pair{&countryISO_, &AuthAccount::countryISOChanged},
                                  std::pair{&firstName_, &AuthAccount::firstNameChanged},
                                  std::pair{&lastName_, &AuthAccount::lastNameChanged},
                                  std::pair{&accountId_, &AuthAccount::accountIdChanged}})
        emptied = assign(*field, std::string(), changed, true) || emptied;
    if (emptied)
        emit isValidChanged();
}

bool AuthAccount::setFromToken(const std::string& accessToken)
{
    // Clearing first leaves the account empty on each failure below; a field equal to its old
    // value is still signalled twice, once emptied and once refilled.
    clear();
    if (accessToken.empty())
        return false;
    const std::optional<JWTToken::Claims> claims = JWTToken::decodeClaims(accessToken);
    if (!claims)
        return false;
    // texts follows names: index 0 "sub" becomes accountId, 3 "preferred_username" the user name,
    // 1 and 2 the first and last name, 4 the e-mail address.
    const char* const names[] = {"sub", "given_name", "family_name", "preferred_username", "email"};
    std::string texts[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const auto claim = claims->find(names[i]);
        // All five claims are read before any field is set, so a token missing even the last one
        // leaves the account as clear left it.
        if (claim == claims->end())
            return false;
        texts[i] = claimText(claim->second);
    }
    // Because clear emptied every field, any non-empty claim text counts as a change, while an
    // empty one (a boolean claim, say) sets nothing.
    bool changed = setAccountId(texts[0], false);
    changed = setUsername(texts[3], false) || changed;
    changed = setFirstName(texts[1], false) || changed;
    changed = setLastName(texts[2], false) || changed;
    changed = setEmail(texts[4], false) || changed;
    if (changed)
        emit isValidChanged();
    return true;
}
