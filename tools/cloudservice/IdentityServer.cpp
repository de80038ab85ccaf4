/*
 * The constructor registers the handlers on the web service. authorize hands out one-use codes
 * tied to a redirect URI and a challenge. token exchanges such a code, or a live refresh token,
 * for unsigned tokens built from the current grant, and logout retires a refresh token. One mutex
 * guards all state, and serial_ numbers both codes and jti values.
 */
#include "tools/cloudservice/IdentityServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace cloudservice {

namespace {

bool isLoopbackHttp(const std::string& uri)
{
    for (const char* start : {"http://127.0.0.1:", "http://localhost:", "http://[::1]:"})
        if (uri.rfind(start, 0) == 0)
            return true;
    return false;
}

Answer refusal()
{
    return Answer::json(R"({"error":"invalid_grant"})", 400);
}

Answer page(int status, std::string html)
{
    Answer answer = Answer::bytes(std::move(html), "text/html");
    answer.status = status;
    return answer;
}

// Gives the raw 32-byte digest, not hex. base64UrlEncode turns it into the 43-character S256 form.
std::string sha256(const std::string& text)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

} // namespace

std::string base64UrlEncode(std::string_view bytes)
{
    // Reserves 4 characters per started group of 3 bytes, plus the NUL that EVP_EncodeBlock
    // writes; 32 bytes give 45, the returned length 44, and 43 once the "=" is stripped.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(length));
    while (!out.empty() && out.back() == '=')
        out.pop_back();
    for (char& c : out)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    return out;
}

std::string makeUnsignedToken(std::string_view claims)
{
    return base64UrlEncode(R"({"alg":"none","typ":"JWT"})") + "." + base64UrlEncode(claims) + ".";
}

std::map<std::string, std::string> decodeForm(std::string_view text)
{
    httplib::Params pairs; // decoded, "+" read as a blank
    httplib::detail::parse_query_text(std::string(text), pairs);
    // httplib::Params is a multimap that keeps equal names in insertion order, and the map range
    // constructor skips a name already present.
    return {pairs.begin(), pairs.end()}; // the first of equal names wins
}

// The sign-in and registration pages share authorize. Each lambda captures the path without the
// prefix, which is what a Visit records.
IdentityServer::IdentityServer(WebService& service, std::string prefix) : prefix_(std::move(prefix))
{
    for (const char* path : {kAuthPath, kRegistrationPath})
        service.setHandler("GET", prefix_ + path,
                           [this, path](const RecordedRequest& request) { return authorize(path, request); });
    service.setHandler("POST", prefix_ + kTokenPath, [this](const RecordedRequest& request) { return token(request); });
    service.setHandler("POST", prefix_ + kLogoutPath,
                       [this](const RecordedRequest& request) { return logout(request); });
    service.setHandler("GET", prefix_ + kResetPath, [](const RecordedRequest&) {
        return page(200, "<html><body>Reset your password</body></html>");
    });
}

// The setters take the lock because the handlers read these fields under it, on the service's
// threads.
void IdentityServer::setGrant(Grant grant)
{
    std::lock_guard lock(mutex_);
    grant_ = std::move(grant);
}

void IdentityServer::setRefusing(bool refusing)
{
    std::lock_guard lock(mutex_);
    refusing_ = refusing;
}

void IdentityServer::setUserAnswer(UserAnswer answer)
{
    std::lock_guard lock(mutex_);
    userAnswer_ = answer;
}

// The getters return copies, so a caller may read them after the lock is released.
std::vector<IdentityServer::Visit> IdentityServer::visits() const
{
    std::lock_guard lock(mutex_);
    return visits_;
}

std::vector<IdentityServer::Logout> IdentityServer::logouts() const
{
    std::lock_guard lock(mutex_);
    return logouts_;
}

std::vector<std::map<std::string, std::string>> IdentityServer::tokenRequests() const
{
    std::lock_guard lock(mutex_);
    return tokenRequests_;
}

std::vector<std::string> IdentityServer::issuedAccessTokens() const
{
    std::lock_guard lock(mutex_);
    return issuedAccessTokens_;
}

std::vector<std::string> IdentityServer::issuedRefreshTokens() const
{
    std::lock_guard lock(mutex_);
    return issuedRefreshTokens_;
}

Answer IdentityServer::authorize(const std::string& path, const RecordedRequest& request)
{
    std::map<std::string, std::string> query = decodeForm(request.query);
    std::lock_guard lock(mutex_);
    // The query is recorded before the operator[] lookups below add empty entries for missing
    // names.
    visits_.push_back(Visit{path, query});
    const std::string& redirect = query["redirect_uri"];
    // A challenge without a method is a plain one.
    const auto method = query.find("code_challenge_method");
    IssuedCode issued{redirect, query["code_challenge"], method != query.end() ? method->second : "plain"};
    // An unknown method matters only with a challenge: method "S512" without a code_challenge
    // passes.
    if (query["client_id"] != kClientId || query["response_type"] != "code" || !isLoopbackHttp(redirect)
        || (!issued.challenge.empty() && issued.method != "S256" && issued.method != "plain"))
        return page(400, "<html><body>Invalid request</body></html>");
    // Stay returns before a code is made, so serial_ and codes_ stay as they were.
    if (userAnswer_ == UserAnswer::Stay)
        return page(200, "<html><body>Sign in</body></html>");
    std::string location = redirect + (redirect.find('?') == std::string::npos ? "?" : "&");
    if (userAnswer_ == UserAnswer::Cancel) {
        location += "error=access_denied";
    } else {
        // serial_ also numbers jti values, so codes need not be consecutive.
        const std::string code = "code-" + std::to_string(++serial_);
        codes_[code] = std::move(issued);
        location += "code=" + httplib::detail::encode_query_param(code);
    }
    // The state goes back encoded, after the code or the error, and only when the request had one.
    if (const auto state = query.find("state"); state != query.end())
        location += "&state=" + httplib::detail::encode_query_param(state->second);
    return Answer::redirect(location);
}

Answer IdentityServer::token(const RecordedRequest& request)
{
    std::map<std::string, std::string> form = decodeForm(request.body);
    std::lock_guard lock(mutex_);
    // Every request is recorded, including those refused below.
    tokenRequests_.push_back(form);
    if (refusing_ || form["client_id"] != kClientId)
        return refusal();
    if (form["grant_type"] == "authorization_code") {
        const auto code = codes_.find(form["code"]);
        if (code == codes_.end() || code->second.redirectUri != form["redirect_uri"])
            return refusal();
        const IssuedCode& issued = code->second;
        if (!issued.challenge.empty()) {
            const auto verifier = form.find("code_verifier");
            // For S256 the verifier's SHA-256 in base64url must equal the challenge; for plain,
            // the verifier itself must. A missing verifier is refused.
            if (verifier == form.end()
                || (issued.method == "S256" ? base64UrlEncode(sha256(verifier->second)) : verifier->second)
                       != issued.challenge)
                return refusal();
        }
        // The code is removed only after every check passes, so a refused attempt leaves it
        // usable.
        codes_.erase(code); // a code serves once
    } else if (form["grant_type"] == "refresh_token") {
        // Using a refresh token does not retire it: it stays live next to the newly issued one.
        if (liveRefreshTokens_.count(form["refresh_token"]) == 0)
            return refusal();
    } else {
        return refusal();
    }

    // Claims come from grant_ at the time of the request, so a setGrant between requests changes
    // only later tokens.
    const std::string access = issue(grant_.accessClaims);
    issuedAccessTokens_.push_back(access);
    nlohmann::json answer = {{"access_token", access},
                             {"token_type", "Bearer"},
                             {"expires_in", 300},
                             {"scope", "openid email profile"}};
    if (grant_.refreshClaims) {
        const std::string refresh = issue(*grant_.refreshClaims);
        liveRefreshTokens_.insert(refresh);
        issuedRefreshTokens_.push_back(refresh);
        answer["refresh_token"] = refresh;
        answer["refresh_expires_in"] = 1800;
    }
    return Answer::json(answer.dump());
}

Answer IdentityServer::logout(const RecordedRequest& request)
{
    std::map<std::string, std::string> form = decodeForm(request.body);
    std::lock_guard lock(mutex_);
    // hadAuthorization is kept next to the header text so an absent header can be told apart from
    // an empty one.
    logouts_.push_back(Logout{request.body, request.header("Authorization"), request.hasHeader("Authorization")});
    // Erasing a token that is not live changes nothing, and the answer is 204 all the same.
    liveRefreshTokens_.erase(form["refresh_token"]);
    Answer answer;
    answer.status = 204;
    answer.contentType = "text/plain";
    return answer;
}

std::string IdentityServer::issue(const std::string& claims)
{
    // With exceptions turned off, text that is not valid JSON becomes a discarded value instead of
    // throwing.
    nlohmann::json payload = nlohmann::json::parse(claims, nullptr, false);
    // Claims that already hold a jti keep it. Otherwise "{}" issued while serial_ is 1 becomes
    // {"jti":"token-2"}.
    if (payload.is_object() && !payload.contains("jti"))
        payload["jti"] = "token-" + std::to_string(++serial_);
    // Claims that are not an object go out as given: tests of a malformed token use them.
    return makeUnsignedToken(payload.is_object() ? payload.dump() : claims);
}

} // namespace cloudservice
