/*
 * Reads JSON Web Tokens without checking their signature, keeps the payload's claims for the
 * expiry and subject checks, and keeps the token in a protected file. setToken and clear both end
 * in decode, which takes its claims from decodeClaims; that splits the text at its dots and passes
 * each part through decodeBase64Url, and the header and payload also through decodeObjectPart. The
 * file methods wrap the token's bytes with the protector, bound to the entropy made from the two
 * tables.
 */
#include "cloud/auth/JWTToken.h"

#include "common/util/Utilities.h"
#include "platform/files/AtomicFileWriter.h"
#include "platform/time/Clock.h"
#include "platform/files/DataProtector.h"

#include <openssl/evp.h>

#include <chrono>
#include <vector>

namespace {

// The entropy bound to the token file is the byte-wise exclusive or of these two tables. They are
// not a secret (the key file is); they must stay the same from one version to the next, or a
// stored token can no longer be read.
const std::vector<std::uint8_t> kEntropyA = {0x5b, 0x91, 0x2e, 0xc4, 0x07, 0x6d, 0xa8, 0x3f, 0xe2, 0x14, 0x99, 0x70};
const std::vector<std::uint8_t> kEntropyB = {0x36, 0xfa, 0x4c, 0x81, 0x7e, 0x29, 0xd3, 0x55, 0x0b, 0xc7, 0x6e, 0x1a};

std::string tokenFileEntropy()
{
    const std::vector<std::uint8_t> bytes = xorBytes(kEntropyA, kEntropyB);
    return std::string(bytes.begin(), bytes.end());
}

bool isBase64UrlCharacter(char c)
{
    // '=' is not in the set: padding is stripped before this check, so an '=' inside the text
    // fails.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Decodes base64url text, with or without its "=" padding; nullopt for anything else.
std::optional<std::string> decodeBase64Url(std::string_view text)
{
    std::size_t padding = 0;
    // At most two '=' are taken off; "YQ===" keeps one, which the character check then refuses.
    while (!text.empty() && text.back() == '=' && padding < 2) {
        text.remove_suffix(1);
        ++padding;
    }
    // A lone leftover character carries only 6 bits and ends no base64 text; when padding was
    // given, text plus padding must fill whole blocks of four, so "YQ=" fails.
    if (text.size() % 4 == 1 || (padding > 0 && (text.size() + padding) % 4 != 0))
        return std::nullopt;
    std::string standard;
    standard.reserve(text.size() + 3);
    for (const char c : text) {
        if (!isBase64UrlCharacter(c))
            return std::nullopt;
        standard.push_back(c == '-' ? '+' : c == '_' ? '/' : c);
    }
    const std::size_t missing = (4 - standard.size() % 4) % 4;
    standard.append(missing, '=');
    std::string out(standard.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(standard.data()),
                                       static_cast<int>(standard.size()));
    // EVP_DecodeBlock takes only whole blocks and writes three bytes per block, counting padding
    // as zero bytes, so the re-added padding is subtracted: "YQ" becomes "YQ==", decodes to 3
    // bytes, and 3 - 2 leaves the single byte "a".
    if (length < 0 || static_cast<std::size_t>(length) < missing)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length) - missing);
    return out;
}

// A base64url part that decodes to a JSON object.
std::optional<nlohmann::json> decodeObjectPart(std::string_view part)
{
    const std::optional<std::string> text = decodeBase64Url(part);
    if (!text || text->empty())
        return std::nullopt;
    // Parsing without exceptions yields a discarded value for malformed text instead of throwing.
    nlohmann::json object = nlohmann::json::parse(*text, nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return std::nullopt;
    return object;
}

} // namespace

JWTToken::JWTToken(platform::Clock* clock) : clock_(clock != nullptr ? clock : &platform::systemClock()) {}

void JWTToken::setToken(std::string token)
{
    token_ = std::move(token);
    decode();
}

void JWTToken::decode()
{
    // An empty token leaves the old claims in place; isNotExpired returns false for an empty token
    // before it reads them, so they cannot make it valid.
    if (token_.empty())
        return;
    std::optional<Claims> claims = decodeClaims(token_);
    if (claims)
        claims_ = std::move(*claims);
    else
        claims_.clear();
}

void JWTToken::clear()
{
    token_.clear();
    decode();
}

bool JWTToken::isNotExpired() const
{
    if (token_.empty())
        return false;
    const auto exp = claims_.find("exp");
    if (exp == claims_.end() || !exp->second.is_number_integer())
        return false;
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(clock_->now().time_since_epoch()).count();
    // An unsigned exp is compared as unsigned, so a value above the largest signed one is never
    // converted; a clock before the epoch is earlier than any of them. With exp 100, now 99 is not
    // expired and now 100 is.
    if (exp->second.is_number_unsigned())
        return now < 0 || static_cast<std::uint64_t>(now) < exp->second.get<std::uint64_t>();
    return now < exp->second.get<std::int64_t>();
}

bool JWTToken::isValid() const
{
    return isNotExpired() && claims_.count("sub") != 0;
}

bool JWTToken::loadFromFile(const std::string& path, platform::DataProtector& protector)
{
    if (path.empty())
        return false;
    std::string blob;
    if (readRegularFile(path, kMaxFileBytes, blob) != FileReadResult::Ok || blob.empty())
        return false;
    std::string token;
    // A blob that unprotects to nothing is refused, so a file saved from an empty token never
    // replaces the current token.
    if (!protector.unprotect(blob, tokenFileEntropy(), token) || token.empty())
        return false;
    setToken(std::move(token));
    return true;
}

bool JWTToken::saveToFile(const std::string& path, platform::DataProtector& protector,
                          platform::AtomicFileWriter& writer)
{
    if (path.empty())
        return false;
    std::string blob;
    if (!protector.protect(token_, tokenFileEntropy(), blob))
        return false;
    return !writer.replace(path, blob);
}

bool JWTToken::loadFromFile(const std::string& path)
{
    platform::PosixDataProtector protector(keyFileFor(path));
    return loadFromFile(path, protector);
}

bool JWTToken::saveToFile(const std::string& path)
{
    platform::PosixDataProtector protector(keyFileFor(path));
    return saveToFile(path, protector, platform::systemFileWriter());
}

std::optional<JWTToken::Claims> JWTToken::decodeClaims(std::string_view token)
{
    const std::size_t firstDot = token.find('.');
    if (firstDot == std::string_view::npos)
        return std::nullopt;
    const std::size_t secondDot = token.find('.', firstDot + 1);
    // Exactly two dots: "a.b" and "a.b.c.d" both fail before anything is decoded.
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view signature = token.substr(secondDot + 1);
    // The header and signature only have to decode; neither is kept.
    if (!decodeObjectPart(token.substr(0, firstDot)) || !decodeBase64Url(signature))
        return std::nullopt;
    std::optional<nlohmann::json> payload = decodeObjectPart(token.substr(firstDot + 1, secondDot - firstDot - 1));
    if (!payload)
        return std::nullopt;
    Claims claims;
    // Values are moved out of the parsed payload, which is dropped on return.
    for (auto it = payload->begin(); it != payload->end(); ++it)
        claims.emplace(it.key(), std::move(it.value()));
    return claims;
}

std::string JWTToken::keyFileFor(const std::string& tokenPath)
{
    if (tokenPath.empty())
        return {};
    const auto slash = tokenPath.find_last_of('/');
    // Everything up to the last '/' is kept: "/data/tok.bin" gives "/data/authr.key", a bare
    // "tok.bin" gives just "authr.key".
    return (slash == std::string::npos ? std::string() : tokenPath.substr(0, slash + 1)) + kKeyFileName;
}
