/*
 * Helpers the update procedures share: checking MD5 texts and download URLs, naming and verifying
 * cache files, building the check request body, reading integers and text out of JSON values, and
 * reading an HTTP response as JSON. readCheckResponse builds on readJsonResponse and adds the
 * service's result and list checks. Each failure is logged where a message is given and returns an
 * empty result.
 */
#include "cloud/updates/UpdateSupport.h"

#include "cloud/http/BaseHttpRequest.h"
#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "common/util/Utilities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

} // namespace

bool isMd5Text(std::string_view text)
{
    const auto isHexDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    // Either case of hex digit passes, and fileHasDigest compares case-insensitively, so both
    // cases match.
    return text.size() == 32 && std::all_of(text.begin(), text.end(), isHexDigit);
}

bool isPermittedDownloadUrl(std::string_view url, bool plainHttpAllowed)
{
    return startsWithIgnoringCase(url, "https://") || (plainHttpAllowed && startsWithIgnoringCase(url, "http://"));
}

std::string cachedFilePath(const std::string& digest)
{
    const std::string folder = cacheDir();
    // "" means no cache folder, which callers treat as a failure.
    if (folder.empty())
        return {};
    return folder + "/" + digest;
}

bool fileHasDigest(const std::string& path, const std::string& digest)
{
    // The file's existence is tested first, so md5OfFile only runs on a file that is there.
    return fileExists(path) && iequals(md5OfFile(path), digest);
}

std::string checkRequestBody(const std::string& version, const std::string& platform, const std::string& build,
                             const char* key, nlohmann::json value)
{
    // dump() with no indent gives compact text, and the default object type keeps its keys sorted,
    // so the body's key order is alphabetical.
    nlohmann::json document{{"currentVersion", version}, {"currentPlatform", platform}, {"currentBuildNo", build}};
    document[key] = std::move(value);
    return document.dump();
}

std::optional<std::int32_t> int32OfNumber(const nlohmann::json& value)
{
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // nlohmann also reports unsigned values as integers, so unsigned is tested first to read large
    // ones as uint64.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax))
            return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < kMin || number > kMax)
            return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The integer part fits exactly when the value lies strictly between these two.
        if (!std::isfinite(number) || number <= kMin - 1.0 || number >= kMax + 1.0)
            return std::nullopt;
        // The cast truncates toward zero: 3.9 gives 3 and -3.9 gives -3.
        return static_cast<std::int32_t>(number);
    }
    return std::nullopt;
}

std::string textMember(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    // A missing member and one that is not a string both give "".
    if (it == object.end() || !it->is_string())
        return {};
    return it->get<std::string>();
}

std::optional<nlohmann::json> readJsonResponse(const BaseHttpRequest& request, const ResponseErrors& errors)
{
    const auto fail = [](const char* text) -> std::optional<nlohmann::json> {
        // An empty message means the failure is not logged; readCheckResponse passes one for
        // transfer errors.
        if (*text != '\0')
            logMessage('E', "%s", text);
        return std::nullopt;
    };
    // A transfer error decides before the body is looked at.
    if (request.getErrorCode() != 0)
        return fail(errors.transfer);
    const std::vector<char> body = request.getResponseBody();
    if (body.empty())
        return fail(errors.emptyBody);
    nlohmann::json document;
    try {
        // With exceptions off, a syntax error gives a discarded value instead of throwing.
        document = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    } catch (...) {
        document = nlohmann::json::value_t::discarded; // out of memory, for one
    }
    if (document.is_discarded())
        return fail(errors.notJson);
    return document;
}

std::optional<nlohmann::json> readCheckResponse(const BaseHttpRequest& request, const char* listKey)
{
    std::optional<nlohmann::json> document = readJsonResponse(
        request, {"", "Response data - check version empty", "Error parsing response http request check version!"});
    if (!document)
        return std::nullopt;
    // The document must be an object whose "result" is exactly "success" and whose list is an
    // array; an empty array passes here.
    if (!document->is_object() || textMember(*document, "result") != "success" || !document->contains(listKey)
        || !(*document)[listKey].is_array()) {
        logMessage('E', "Response data error!");
        return std::nullopt;
    }
    // The list is moved out of the document, which is discarded afterwards.
    return std::move((*document)[listKey]);
}
