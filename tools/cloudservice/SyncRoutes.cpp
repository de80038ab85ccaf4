#include "tools/cloudservice/SyncRoutes.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>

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

CloudConfigRoutes::CloudConfigRoutes(WebService& service, std::string accessToken)
    : service_(service), token_(std::move(accessToken))
{
    service_.setHandler("POST", kConfigInfoPath, [this](const RecordedRequest& r) { return configInfo(r); });
    service_.setHandler("POST", kSyncConfigPath, [this](const RecordedRequest& r) { return syncConfig(r); });
}

CloudConfigRecord CloudConfigRoutes::storeCopy(const std::string& content, int configVersion)
{
    std::lock_guard lock(mutex_);
    return storeLocked(content, configVersion);
}

CloudConfigRecord CloudConfigRoutes::storeLocked(const std::string& content, int configVersion)
{
    CloudConfigRecord record = record_.value_or(CloudConfigRecord{});
    record.checksum = md5Hex(content);
    record.configVersion = configVersion;
    if (uploads_ > 0)
        record.lastUpdateDate = "2024-05-18T10:00:0" + std::to_string(uploads_ % 10) + ".000Z";
    contentPath_ = std::string(kUserConfigFilesPath) + record.userId + "/" + record.checksum + ".json";
    record.fileName = service_.baseUrl() + contentPath_;
    content_ = content;
    record_ = record;
    service_.setHandler("GET", contentPath_, [this](const RecordedRequest& r) { return download(r); });
    return record;
}

void CloudConfigRoutes::removeCopy()
{
    std::lock_guard lock(mutex_);
    record_.reset();
    content_.clear();
    contentPath_.clear();
}

void CloudConfigRoutes::setRecord(const CloudConfigRecord& record)
{
    std::lock_guard lock(mutex_);
    record_ = record;
}

std::optional<CloudConfigRecord> CloudConfigRoutes::record() const
{
    std::lock_guard lock(mutex_);
    return record_;
}

std::string CloudConfigRoutes::copyContent() const
{
    std::lock_guard lock(mutex_);
    return content_;
}

bool CloudConfigRoutes::authorized(const RecordedRequest& request) const
{
    return request.header("Authorization") == "Bearer " + token_;
}

Answer CloudConfigRoutes::configInfo(const RecordedRequest& request)
{
    if (!authorized(request))
        return Answer::json(R"({"error":"unauthorized"})", 401);
    std::lock_guard lock(mutex_);
    if (!record_)
        return Answer::json(R"({"result":"success","userConfig":null})");
    return Answer::json(configInfoDocument(*record_));
}

Answer CloudConfigRoutes::syncConfig(const RecordedRequest& request)
{
    if (!authorized(request))
        return Answer::json(R"({"error":"unauthorized"})", 401);
    const RecordedPart* file = nullptr;
    int version = -1;
    for (const RecordedPart& part : request.partsInOrder) {
        if (part.name == "file" && file == nullptr)
            file = &part;
        else if (part.name == "configVersion")
            version = std::atoi(part.content.c_str());
    }
    if (file == nullptr)
        return Answer::json(R"({"result":"failure"})");
    std::lock_guard lock(mutex_);
    ++uploads_;
    storeLocked(file->content, version);
    return Answer::json(R"({"result":"success"})");
}

Answer CloudConfigRoutes::download(const RecordedRequest& request)
{
    if (!authorized(request))
        return Answer::json(R"({"error":"unauthorized"})", 401);
    std::lock_guard lock(mutex_);
    if (contentPath_.empty() || request.path != contentPath_)
        return Answer::json("", 404);
    return Answer::bytes(content_);
}

} // namespace cloudservice
