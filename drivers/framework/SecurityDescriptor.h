#pragma once
// Security descriptors in their text form, as far as device objects use them: a protected or
// unprotected DACL of allow and deny entries for well-known groups, with generic rights. An
// access check answers whether a caller may open the device with the rights it asks for.

#include <cstdint>
#include <string_view>
#include <vector>

namespace wdf {

constexpr std::uint32_t GENERIC_READ = 0x80000000;
constexpr std::uint32_t GENERIC_WRITE = 0x40000000;
constexpr std::uint32_t GENERIC_EXECUTE = 0x20000000;
constexpr std::uint32_t GENERIC_ALL = 0x10000000;

// Who is asking. Every caller is in Everyone ("WD") and Authenticated Users ("AU").
struct AccessToken {
    bool system = false;        // "SY"
    bool administrator = false; // "BA"
    bool interactive = false;   // "IU": signed in at the console or remotely
};

class SecurityDescriptor {
public:
    // Parses "D:" [flags] followed by entries "(A|D;;rights;;;sid)"; rights are GA, GR, GW and GX
    // and the groups SY, BA, IU, AU and WD. Anything else makes the text invalid (false).
    static bool parse(std::u16string_view text, SecurityDescriptor& out);

    // Entries are checked in order: a deny entry that matches one of the rights still missing
    // refuses access, allow entries add rights; access is granted once every asked right is.
    bool grants(const AccessToken& token, std::uint32_t desiredAccess) const;

private:
    enum class Trustee { Everyone, AuthenticatedUsers, System, Administrators, Interactive };
    struct Entry {
        bool allow;
        std::uint32_t rights;
        Trustee trustee;
    };

    static bool member(const AccessToken& token, Trustee trustee);

    std::vector<Entry> entries_;
};

} // namespace wdf
