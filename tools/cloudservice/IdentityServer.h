#pragma once
// The identity server's realm "vlmservices" on a web-service stand-in, enough for the sign-in
// flow's tests: the test plays the browser, follows the authorization page's redirect to the
// program's loopback reply handler, and the program then fetches its tokens here.
//
//   GET  <prefix>/realms/vlmservices/protocol/openid-connect/auth           the sign-in page
//   GET  <prefix>/realms/vlmservices/protocol/openid-connect/registrations  the registration page
//        Both record their query and, for client "vlmauth", response type "code" and a loopback
//        http redirect URI, answer 302 to the redirect URI with a fresh code and the state, as
//        after a user who signed in (or registered). With a "code_challenge" the code remembers
//        it and its "code_challenge_method" ("S256" or "plain", plain when absent; another method
//        is refused). As the user's answer is set: the redirect carries "error=access_denied" and
//        the state instead of a code (the user cancelled), or a 200 page stays open (the user
//        never finishes). Anything else: 400.
//   POST <prefix>/realms/vlmservices/protocol/openid-connect/token
//        grant_type=authorization_code with a code issued here (once) and its redirect URI and,
//        when its authorization request had a challenge, a "code_verifier" that matches it
//        (S256: base64url of the verifier's SHA-256, without padding; plain: the verifier
//        itself); a request without a challenge needs no verifier. Or grant_type=refresh_token
//        with a refresh token issued here and not signed out. Client "vlmauth". Answers the
//        configured grant as unsigned tokens; anything else, or every request while refusing,
//        400 {"error":"invalid_grant"}.
//   POST <prefix>/realms/vlmservices/protocol/openid-connect/logout
//        records its form body and Authorization header, ends the refresh token's session; 204.
//   GET  <prefix>/realms/vlmservices/login-actions/reset-credentials        200, a page.
//
// Every request is also in the web service's own record. All members may be called from any thread.

#include "tools/cloudservice/WebService.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cloudservice {

// base64url without padding.
std::string base64UrlEncode(std::string_view bytes);
// An unsigned JSON Web Token (header {"alg":"none","typ":"JWT"}, empty signature) whose payload is
// `claims`, a JSON object text taken byte for byte.
std::string makeUnsignedToken(std::string_view claims);
// The names and values of a query or form text, percent-decoded ("+" is a blank); the first
// occurrence of a name wins.
std::map<std::string, std::string> decodeForm(std::string_view text);

class IdentityServer {
public:
    static constexpr const char* kClientId = "vlmauth";
    static constexpr const char* kAuthPath = "/realms/vlmservices/protocol/openid-connect/auth";
    static constexpr const char* kRegistrationPath = "/realms/vlmservices/protocol/openid-connect/registrations";
    static constexpr const char* kTokenPath = "/realms/vlmservices/protocol/openid-connect/token";
    static constexpr const char* kLogoutPath = "/realms/vlmservices/protocol/openid-connect/logout";
    static constexpr const char* kResetPath = "/realms/vlmservices/login-actions/reset-credentials";

    // What the token endpoint issues: the claims (JSON object texts) of the access token and of
    // the refresh token; no refresh token in the answer without refresh claims. Each issued token
    // also gets a "jti" of its own unless the claims hold one.
    struct Grant {
        std::string accessClaims = "{}";
        std::optional<std::string> refreshClaims;
    };
    // One visit of the sign-in or registration page.
    struct Visit {
        std::string path; // without the prefix
        std::map<std::string, std::string> query;
    };
    struct Logout {
        std::string body;
        std::string authorization; // the Authorization header as sent
        bool hadAuthorization = false;
    };
    // What the user does on the sign-in or registration page.
    enum class UserAnswer {
        SignIn, // redirect with a code
        Cancel, // redirect with error=access_denied
        Stay,   // no redirect: the page stays open
    };

    // Serves the realm on `service` below `prefix`; the server must outlive neither.
    explicit IdentityServer(WebService& service, std::string prefix = "/identity");
    IdentityServer(const IdentityServer&) = delete;
    IdentityServer& operator=(const IdentityServer&) = delete;

    void setGrant(Grant grant);
    void setRefusing(bool refusing);
    void setUserAnswer(UserAnswer answer);

    std::vector<Visit> visits() const;
    std::vector<Logout> logouts() const;
    // The decoded forms of the token requests, in order.
    std::vector<std::map<std::string, std::string>> tokenRequests() const;
    // The tokens issued so far, in order.
    std::vector<std::string> issuedAccessTokens() const;
    std::vector<std::string> issuedRefreshTokens() const;

private:
    Answer authorize(const std::string& path, const RecordedRequest& request);
    Answer token(const RecordedRequest& request);
    Answer logout(const RecordedRequest& request);
    // With the lock held.
    std::string issue(const std::string& claims);

    // An unused code: the redirect URI and the code challenge of its authorization request.
    struct IssuedCode {
        std::string redirectUri;
        std::string challenge; // "" without one
        std::string method;    // "S256" or "plain"
    };

    const std::string prefix_;
    mutable std::mutex mutex_;
    Grant grant_;
    bool refusing_ = false;
    UserAnswer userAnswer_ = UserAnswer::SignIn;
    unsigned serial_ = 0;
    std::map<std::string, IssuedCode> codes_;
    std::set<std::string> liveRefreshTokens_;
    std::vector<std::string> issuedAccessTokens_;
    std::vector<std::string> issuedRefreshTokens_;
    std::vector<Visit> visits_;
    std::vector<Logout> logouts_;
    std::vector<std::map<std::string, std::string>> tokenRequests_;
};

} // namespace cloudservice
