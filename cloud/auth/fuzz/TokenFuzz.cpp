// Fuzz target: tokens from the identity server, decoded as the sign-in keeps them and as the
// account reads them. No token may crash, hang or leak; a token whose claims decode keeps them.

#include "cloud/auth/AuthAccount.h"
#include "cloud/auth/JWTToken.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<JWTToken::Claims> claims = JWTToken::decodeClaims(text);

    JWTToken token;
    token.setToken(text);
    const JWTToken copy = token; // the sign-in copies its tokens
    if (copy.isValid() != token.isValid() || (claims && token.claims().size() != claims->size())) {
        std::fprintf(stderr, "the token's claims differ from the decoded ones\n");
        std::abort();
    }

    AuthAccount account;
    if (account.setFromToken(text) != (claims && claims->count("sub") && claims->count("given_name") &&
                                       claims->count("family_name") && claims->count("preferred_username") &&
                                       claims->count("email"))) {
        std::fprintf(stderr, "the account was filled from a token without its claims, or not from one with them\n");
        std::abort();
    }
    return 0;
}
