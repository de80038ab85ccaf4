/*
 * Simulates one account's stored configuration copy behind token-checked routes. CloudConfigRoutes
 * and the handlers it installs share one Account through shared_ptr, so the handlers keep the
 * account alive and keep answering after the routes object is destroyed. Every read or change of
 * the account's record, content and path happens under Account::mutex, whether it comes from a
 * test call or from a request on a service thread. An upload or storeCopy computes an MD5
 * checksum, derives a download path from the user id and checksum, and installs a GET handler for
 * that path.
 */
#include "tools/cloudservice/SyncRoutes.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace cloudservice {

std::string userConfigJson(const CloudConfigRecord& record)
{
    return nlohmann::json{{"id", record.id},
                          {"fileName", record.fileName},
                          {"checksum", record.checksum},
                          {"creationDate", record.creationDate},
                          {"lastUpdateDate", record.lastUpdateDate},
                          {"subDirName", record.subDirName},
                          {"configVersion", record.configVersion},
                          {"userId", record.userId}}
        .dump();
}

std::string configInfoDocument(const CloudConfigRecord& record)
{
    return R"({"result":"success","userConfig":)" + userConfigJson(record) + "}";
}

// Returns an empty string if the digest fails. Otherwise each byte of the 16-byte MD5 digest
// becomes two lower-case hex digits, 32 characters in all.
std::string md5Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    std::string text;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

// Must be owned by a shared_ptr, as the constructor's make_shared ensures, because store calls
// shared_from_this.
struct CloudConfigRoutes::Account : std::enable_shared_from_this<Account> {
    Account(WebService& service, std::string token) : service(service), token(std::move(token)) {}

    bool authorized(const RecordedRequest& request) const
    {
        // The token comparison is exact and case-sensitive; a missing header gives an empty value
        // and fails.
        return request.header("Authorization") == "Bearer " + token;
    }

    // With the lock held: the copy's record and download route for `content`.
    CloudConfigRecord store(const std::string& content, int configVersion)
    {
        CloudConfigRecord next = record.value_or(CloudConfigRecord{});
        next.checksum = md5Hex(content);
        next.configVersion = configVersion;
        // Only uploads through syncConfig raise uploads, so storeCopy before any upload keeps the
        // record's existing update date. After the 12th upload the seconds digit is 2.
        if (uploads > 0)
            next.lastUpdateDate = "2024-05-18T10:00:0" + std::to_string(uploads % 10) + ".000Z";
        contentPath = std::string(kUserConfigFilesPath) + next.userId + "/" + next.checksum + ".json";
        next.fileName = service.baseUrl() + contentPath;
        this->content = content;
        record = next;
        // A new handler is installed for each checksum. Handlers for earlier paths stay installed
        // but answer 404 once contentPath has moved on, because download compares the request path
        // with the current one.
        service.setHandler("GET", contentPath, [self = shared_from_this()](const RecordedRequest& r) {
            return self->download(r);
        });
        return next;
    }

    Answer configInfo(const RecordedRequest& request)
    {
        if (!authorized(request))
            return Answer::json(R"({"error":"unauthorized"})", 401);
        std::lock_guard lock(mutex);
        if (!record)
            return Answer::json(R"({"result":"success","userConfig":null})");
        return Answer::json(configInfoDocument(*record));
    }

    Answer syncConfig(const RecordedRequest& request)
    {
        if (!authorized(request))
            return Answer::json(R"({"error":"unauthorized"})", 401);
        const RecordedPart* file = nullptr;
        int version = -1;
        for (const RecordedPart& part : request.partsInOrder) {
            // Only the first file part counts. A later configVersion part overrides an earlier
            // one, a missing one leaves -1, and a non-numeric one gives 0.
            if (part.name == "file" && file == nullptr)
                file = &part;
            else if (part.name == "configVersion")
                version = std::atoi(part.content.c_str());
        }
        if (file == nullptr)
            return Answer::json(R"({"result":"failure"})");
        std::lock_guard lock(mutex);
        ++uploads;
        store(file->content, version);
        return Answer::json(R"({"result":"success"})");
    }

    Answer download(const RecordedRequest& request)
    {
        if (!authorized(request))
            return Answer::json(R"({"error":"unauthorized"})", 401);
        std::lock_guard lock(mutex);
        if (contentPath.empty() || request.path != contentPath)
            return Answer::json("", 404);
        return Answer::bytes(content);
    }

    WebService& service;
    const std::string token;
    std::mutex mutex;
    std::optional<CloudConfigRecord> record;
    std::string content;
    std::string contentPath; // the path the stored bytes are served at
    int uploads = 0;
};

CloudConfigRoutes::CloudConfigRoutes(WebService& service, std::string accessToken)
    : account_(std::make_shared<Account>(service, std::move(accessToken)))
{
    service.setHandler("POST", kConfigInfoPath, [a = account_](const RecordedRequest& r) { return a->configInfo(r); });
    service.setHandler("POST", kSyncConfigPath, [a = account_](const RecordedRequest& r) { return a->syncConfig(r); });
}

CloudConfigRecord CloudConfigRoutes::storeCopy(const std::string& content, int configVersion)
{
    // Takes the lock that store expects, since store itself does not lock.
    std::lock_guard lock(account_->mutex);
    return account_->store(content, configVersion);
}

void CloudConfigRoutes::removeCopy()
{
    std::lock_guard lock(account_->mutex);
    // Clearing contentPath makes every earlier download path answer 404.
    account_->record.reset();
    account_->content.clear();
    account_->contentPath.clear();
}

void CloudConfigRoutes::setRecord(const CloudConfigRecord& record)
{
    std::lock_guard lock(account_->mutex);
    account_->record = record;
}

std::optional<CloudConfigRecord> CloudConfigRoutes::record() const
{
    std::lock_guard lock(account_->mutex);
    return account_->record;
}

std::string CloudConfigRoutes::copyContent() const
{
    std::lock_guard lock(account_->mutex);
    return account_->content;
}

} // namespace cloudservice
