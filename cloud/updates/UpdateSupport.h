#pragma once
// What the software update and the firmware upgrade procedure share: the rules a downloadable
// entry's digest and URL must meet, the cache file a download goes to, and reading the response
// of a version check.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class BaseHttpRequest;

// Exactly 32 hexadecimal digits, in either case. The digest text names the downloaded file in
// the cache (and so reaches the installer), so no other text is accepted.
bool isMd5Text(std::string_view text);

// Whether a file may be downloaded from `url`: an https URL, or an http URL when
// `plainHttpAllowed` (only the local environment's service on this machine). The scheme's
// letters may be in either case.
bool isPermittedDownloadUrl(std::string_view url, bool plainHttpAllowed);

// The cache file of a download whose digest text is `digest`: the cache folder, "/" and the text
// as the service sent it. "" while the cache folder is unset.
std::string cachedFilePath(const std::string& digest);

// `path` names an existing regular file whose MD5 equals `digest`, ignoring letter case.
bool fileHasDigest(const std::string& path, const std::string& digest);

// The body of a version check, compact JSON with the members in key order: the running program's
// texts as "currentVersion", "currentPlatform" and "currentBuildNo", and `value` as `key`.
std::string checkRequestBody(const std::string& version, const std::string& platform, const std::string& build,
                             const char* key, nlohmann::json value);

// A JSON number as a signed 32-bit value: an integer within 32 bits as it is, a finite
// floating-point number whose integer part fits cut to that part; nullopt for anything else (not
// a number, an integer outside 32 bits, a floating-point number that is not finite or too large).
std::optional<std::int32_t> int32OfNumber(const nlohmann::json& value);

// The text member `key` of a JSON object; "" when it is missing or not text.
std::string textMember(const nlohmann::json& object, const char* key);

// What readJsonResponse logs ('E') for each way a response cannot be read; "" logs nothing.
struct ResponseErrors {
    const char* transfer;  // a transfer error, or an HTTP status other than 200
    const char* emptyBody;
    const char* notJson;   // the body is not one JSON value
};
// The body of a finished request as one JSON value; nullopt, after logging, for a response that
// cannot be read.
std::optional<nlohmann::json> readJsonResponse(const BaseHttpRequest& request, const ResponseErrors& errors);

// The array under `listKey` of a finished version check. nullopt, after logging an error, for a
// response that cannot be used: a transfer error or an HTTP status other than 200 (not logged),
// an empty body ("Response data - check version empty"), a body that is not JSON ("Error parsing
// response http request check version!"), or a document that is not an object whose "result"
// is the text "success" and whose `listKey` is an array ("Response data error!").
std::optional<nlohmann::json> readCheckResponse(const BaseHttpRequest& request, const char* listKey);
