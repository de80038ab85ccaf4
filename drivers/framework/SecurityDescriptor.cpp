/*
 * Parses the text form of a DACL into an ordered list of allow and deny entries and checks an
 * access token against it. parse strips the "D:" prefix and the control flags, cuts each
 * parenthesised entry into six fields with splitEntry, decodes its rights with parseRights and
 * maps its group to a Trustee. grants walks the entries in their stored order and uses member to
 * decide which entries apply to the token.
 */
#include "drivers/framework/SecurityDescriptor.h"

namespace wdf {
namespace {

// GENERIC_ALL stands for every right a device object has.
constexpr std::uint32_t kAllRights = GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL;

// Reads the field as two-character codes, so "GRGW" gives GENERIC_READ | GENERIC_WRITE; an empty
// or odd-length field, or any unknown code, rejects the entry.
bool parseRights(std::u16string_view text, std::uint32_t& rights)
{
    rights = 0;
    if (text.empty() || text.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::u16string_view code = text.substr(i, 2);
        if (code == u"GA")
            rights |= kAllRights;
        else if (code == u"GR")
            rights |= GENERIC_READ;
        else if (code == u"GW")
            rights |= GENERIC_WRITE;
        else if (code == u"GX")
            rights |= GENERIC_EXECUTE;
        else
            return false;
    }
    return true;
}

// Splits "a;b;c;d;e;f" into its six fields.
bool splitEntry(std::u16string_view text, std::u16string_view (&fields)[6])
{
    std::size_t field = 0;
    std::size_t start = 0;
    // The loop runs one past the end so the last field is closed too: "A;;GA;;;WD" yields "A", "",
    // "GA", "", "", "WD". A seventh field, or fewer than six, makes the entry invalid.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u';') {
            if (field == 6)
                return false;
            fields[field++] = text.substr(start, i - start);
            start = i + 1;
        }
    }
    return field == 6;
}

} // namespace

bool SecurityDescriptor::parse(std::u16string_view text, SecurityDescriptor& out)
{
    if (text.substr(0, 2) != u"D:")
        return false;
    text.remove_prefix(2);
    // Control flags: P (protected), AI, AR.
    while (!text.empty() && text.front() != u'(') {
        if (text.substr(0, 2) == u"AI" || text.substr(0, 2) == u"AR")
            text.remove_prefix(2);
        else if (text.front() == u'P')
            text.remove_prefix(1);
        else
            return false;
    }
    // Entries collect in a local descriptor so `out` is left untouched when any later entry is
    // invalid; "D:" followed by nothing parses to an empty DACL.
    SecurityDescriptor parsed;
    while (!text.empty()) {
        if (text.front() != u'(')
            return false;
        const std::size_t close = text.find(u')');
        if (close == std::u16string_view::npos)
            return false;
        std::u16string_view fields[6];
        // The fields are the text between the '(' and the first ')' after it.
        if (!splitEntry(text.substr(1, close - 1), fields))
            return false;
        Entry entry{};
        if (fields[0] == u"A")
            entry.allow = true;
        else if (fields[0] == u"D")
            entry.allow = false;
        else
            return false;
        if (!fields[1].empty() || !fields[3].empty() || !fields[4].empty())
            return false; // inheritance flags and object types do not apply to device objects
        if (!parseRights(fields[2], entry.rights))
            return false;
        const std::u16string_view sid = fields[5];
        if (sid == u"WD")
            entry.trustee = Trustee::Everyone;
        else if (sid == u"AU")
            entry.trustee = Trustee::AuthenticatedUsers;
        else if (sid == u"SY")
            entry.trustee = Trustee::System;
        else if (sid == u"BA")
            entry.trustee = Trustee::Administrators;
        else if (sid == u"IU")
            entry.trustee = Trustee::Interactive;
        else
            return false;
        parsed.entries_.push_back(entry);
        text.remove_prefix(close + 1);
    }
    out = std::move(parsed);
    return true;
}

bool SecurityDescriptor::member(const AccessToken& token, Trustee trustee)
{
    switch (trustee) {
    case Trustee::Everyone:
    case Trustee::AuthenticatedUsers:
        return true;
    case Trustee::System:
        return token.system;
    case Trustee::Administrators:
        return token.administrator;
    case Trustee::Interactive:
        return token.interactive;
    }
    return false;
}

bool SecurityDescriptor::grants(const AccessToken& token, std::uint32_t desiredAccess) const
{
    // Asking for nothing succeeds even against an empty DACL; asking for any right when no
    // matching allow entry exists ends in false.
    if (desiredAccess == 0)
        return true;
    std::uint32_t granted = 0;
    for (const Entry& entry : entries_) {
        if (!member(token, entry.trustee))
            continue;
        // A deny entry counts only against rights not yet granted: asking GR|GW with
        // (A;;GR;;;WD)(D;;GR;;;WD)(A;;GW;;;WD), the deny overlaps nothing still missing, so the
        // third entry completes the grant.
        const std::uint32_t missing = desiredAccess & ~granted;
        if (!entry.allow && (entry.rights & missing))
            return false;
        if (entry.allow)
            granted |= entry.rights;
        if ((desiredAccess & ~granted) == 0)
            return true;
    }
    return false;
}

} // namespace wdf
