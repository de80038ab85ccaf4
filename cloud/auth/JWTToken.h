#pragma once
// One token issued by the identity server, with the claims of its payload, and the protected
// token file that keeps the refresh token across program starts.
//
// The client only reads tokens: it never checks a signature, the identity server stays the judge
// of whether a token is accepted. A token is a JSON Web Token: three base64url parts joined by
// ".", the first two JSON objects (header and claims), the third the signature (possibly empty).
// A header or payload that nests arrays and objects more than kMaxNesting deep is no token: such
// claims could only be used by code that walks them recursively (copying, writing them out).
//
// Token file: one blob of the user's DataProtector holding the token's bytes (an empty token gives
// a blob of empty data), bound to 12 bytes of entropy the program builds from two constant tables.
// It is written whole through an AtomicFileWriter (mode 0600). A file is read when it holds from
// 1 byte to kMaxFileBytes; an empty or larger one is ignored.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class AtomicFileWriter;
class Clock;
class DataProtector;
} // namespace platform

class JWTToken {
public:
    using Claims = std::map<std::string, nlohmann::json>;

    // The largest token file that is read (a refresh token is about 1 KiB with its blob).
    static constexpr std::uint64_t kMaxFileBytes = 64 * 1024;
    // The deepest nesting of arrays and objects a token's header and payload may have (the
    // payload object itself is the first level).
    static constexpr std::size_t kMaxNesting = 64;
    // The name of the key file the programs keep beside the token file.
    static constexpr const char* kKeyFileName = "authr.key";

    // Expiry is judged by `clock` (the system clock when null), which must outlive the token.
    explicit JWTToken(platform::Clock* clock = nullptr);
    virtual ~JWTToken() = default;
    JWTToken(const JWTToken&) = default;
    JWTToken& operator=(const JWTToken&) = default;

    // Stores the text as the token and decodes it.
    void setToken(std::string token);
    // Replaces the claims by those of the token's payload. A token that is not a JSON Web Token
    // leaves no claims, so it is never valid; an empty token changes nothing.
    void decode();
    // Empties the token.
    void clear();

    const std::string& getToken() const { return token_; }
    const Claims& claims() const { return claims_; }

    // The token is not empty, holds "exp" as a JSON integer, and the current second is before it.
    bool isNotExpired() const;
    // isNotExpired() and the claims hold "sub".
    bool isValid() const;

    // Replaces the token by the one stored in the file, when there is one that unprotects to at
    // least one byte; true when it did. Otherwise the token stays as it was.
    bool loadFromFile(const std::string& path, platform::DataProtector& protector);
    // Stores the token (possibly empty) in the file; true when it was written. When protecting
    // or writing fails the file stays as it was.
    bool saveToFile(const std::string& path, platform::DataProtector& protector, platform::AtomicFileWriter& writer);
    // The same with the user's key file beside the token file and the system's writer.
    bool loadFromFile(const std::string& path);
    bool saveToFile(const std::string& path);

    // The claims of a JSON Web Token; nullopt when the text is not one (or nests too deep).
    static std::optional<Claims> decodeClaims(std::string_view token);
    // The key file that protects the token file at `tokenPath`: kKeyFileName in the same folder.
    static std::string keyFileFor(const std::string& tokenPath);

private:
    platform::Clock* clock_;
    std::string token_;
    Claims claims_;
};
