#pragma once
// The web-service stand-in's configuration sync routes: the account's copy of the user's
// preference file, its record, the upload that replaces it, and the copy's download.
//
//   POST "/api/user/config-info"   {"result":"success","userConfig": the record, or null without
//                                  a copy}; the request body is recorded as sent.
//   POST "/api/user/sync-config"   multipart: the file part "file" becomes the account's copy (its
//                                  record gets a new checksum, file name and dates, and the
//                                  "configVersion" part as its version); {"result":"success"},
//                                  or {"result":"failure"} without a file part.
//   GET  "/files/userconfig/<user>/<checksum>.json"   the copy's bytes.
// Each answers 401 unless the request's Authorization header is exactly "Bearer <token>".
// Scripted and standing answers of the web service take precedence, as for every route.

#include "tools/cloudservice/WebService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace cloudservice {

inline constexpr const char* kConfigInfoPath = "/api/user/config-info";
inline constexpr const char* kSyncConfigPath = "/api/user/sync-config";
inline constexpr const char* kUserConfigFilesPath = "/files/userconfig/";

// The description of the account's copy, as "userConfig" carries it.
struct CloudConfigRecord {
    std::int64_t id = 7;
    std::string fileName; // the download URL
    std::string checksum; // MD5 of the copy, lower-case hexadecimal
    std::string creationDate = "2024-05-17T09:31:02.123Z";
    std::string lastUpdateDate = "2024-05-17T09:31:02.123Z";
    std::string subDirName = "configs";
    int configVersion = 102;
    std::string userId = "user-1";
};

// The record as a JSON object text (its members in name order).
std::string userConfigJson(const CloudConfigRecord& record);
// {"result":"success","userConfig":<record>}.
std::string configInfoDocument(const CloudConfigRecord& record);
// MD5 of `bytes` as 32 lower-case hexadecimal digits.
std::string md5Hex(const std::string& bytes);

class CloudConfigRoutes {
public:
    // Installs the routes on `service`; they accept requests carrying `accessToken`. The routes
    // stay installed (and answer from the account's last state) after this object is gone.
    CloudConfigRoutes(WebService& service, std::string accessToken);
    CloudConfigRoutes(const CloudConfigRoutes&) = delete;
    CloudConfigRoutes& operator=(const CloudConfigRoutes&) = delete;

    // The account holds `content` as its copy, of version `configVersion`, served by this
    // service; returns its record.
    CloudConfigRecord storeCopy(const std::string& content, int configVersion = 102);
    // The account holds no copy.
    void removeCopy();
    // What config-info answers from now on (for a copy elsewhere, or a record with faults); the
    // stored bytes stay served.
    void setRecord(const CloudConfigRecord& record);

    // The record config-info answers with; nullopt without a copy.
    std::optional<CloudConfigRecord> record() const;
    // The bytes of the account's copy; "" without one.
    std::string copyContent() const;

private:
    // The account, shared with the handlers installed on the service.
    struct Account;
    std::shared_ptr<Account> account_;
};

} // namespace cloudservice
