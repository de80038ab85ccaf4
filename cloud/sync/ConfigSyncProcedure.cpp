#include "cloud/sync/ConfigSyncProcedure.h"

#include "cloud/sync/PreferencesSender.h"
#include "cloud/updates/UpdateSupport.h"
#include "common/preferences/PreferenceKey.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "common/util/Utilities.h"
#include "platform/files/AtomicFileWriter.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <new>
#include <optional>

namespace {

// As the store's own limit: far above any real preference document, so only a file that is not
// one at all is refused.
constexpr std::uint64_t kMaxConfigFileSize = 64ull << 20;

// Calls `check` with the members of every element of the array member `key` of `object`, until
// one fails; true when the member is missing or not an array, or every element passed.
template <typename Check>
bool everyElement(const PreferenceMembers& object, PreferenceKey key, Check check)
{
    const JsonTree::Index array = object.array(key);
    if (array == JsonTree::kNone)
        return true;
    const JsonTree& tree = object.tree();
    for (JsonTree::Index element = tree.firstChild(array); element != JsonTree::kNone; element = tree.next(element))
        if (!check(PreferenceMembers(tree, element)))
            return false;
    return true;
}

// The integer member `key` of the document; logs "Error finding <name>" when it is missing or not
// an integer.
std::optional<std::int32_t> versionMember(const PreferenceMembers& document, PreferenceKey key)
{
    std::int32_t value = 0;
    if (document.readInt(key, value))
        return value;
    logMessage('E', "Error finding %s", preferenceKeyNames().at(key).c_str());
    return std::nullopt;
}

// The scheme, host and port of a URL (the port filled in from the scheme when the URL has none),
// as libcurl reads the URL it would fetch; nullopt for a text it does not read as an absolute URL.
struct UrlOrigin {
    std::string scheme;
    std::string host;
    std::string port;
};
std::optional<UrlOrigin> originOf(const std::string& url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    const auto part = [&](CURLUPart which, unsigned int flags, std::string& out) {
        char* text = nullptr;
        if (curl_url_get(handle.get(), which, &text, flags) != CURLUE_OK || text == nullptr)
            return false;
        out = text;
        curl_free(text);
        return true;
    };
    UrlOrigin origin;
    if (!part(CURLUPART_SCHEME, 0, origin.scheme) || !part(CURLUPART_HOST, 0, origin.host)
        || !part(CURLUPART_PORT, CURLU_DEFAULT_PORT, origin.port))
        return std::nullopt;
    return origin;
}

// Whether nothing at all is at `path` (not even a link); false when that cannot be told.
bool nothingAt(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found;
}

} // namespace

ConfigSyncProcedure::ConfigSyncProcedure(HttpRequestManager& requests, PreferencesManager& preferences,
                                         platform::AtomicFileWriter& writer)
    : ProcedureBase(ProcedureType::ConfigSync, requests, false), preferences_(preferences), writer_(writer)
{
}

void ConfigSyncProcedure::setConfigVersion(int version)
{
    std::lock_guard lock(mutex_);
    configVersion_ = version;
}

void ConfigSyncProcedure::setPlatform(std::string platform)
{
    std::lock_guard lock(mutex_);
    platform_ = std::move(platform);
}

void ConfigSyncProcedure::setSoftwareVersion(std::string version)
{
    std::lock_guard lock(mutex_);
    softwareVersion_ = std::move(version);
}

void ConfigSyncProcedure::setManual(bool manual)
{
    std::lock_guard lock(mutex_);
    manual_ = manual;
}

void ConfigSyncProcedure::setPreferencesSender(PreferencesSender* sender)
{
    std::lock_guard lock(mutex_);
    sender_ = sender;
}

void ConfigSyncProcedure::userResponseOnSync(bool answer)
{
    this->answer(SyncUpdateState_WaitForUserToChooseSync,
                 answer ? SyncUpdateState_StartDownloadConfig : SyncUpdateState_WaitForUserToRespondUpload);
}

void ConfigSyncProcedure::userResponseOnRepairConfig(bool answer)
{
    std::lock_guard lock(mutex_);
    switch (getState()) {
    case SyncUpdateState_WaitForUserToResponseInvalidDownloadedConfig:
        moveOn(answer ? SyncUpdateState_StartUploadConfig : SyncUpdateState_Cancelled);
        break;
    case SyncUpdateState_WaitForUserToResponseInvalidLocalConfig:
        moveOn(answer ? SyncUpdateState_StartDownloadConfig : SyncUpdateState_Cancelled);
        break;
    default:
        break;
    }
}

void ConfigSyncProcedure::userResponseOnUpload(bool answer)
{
    this->answer(SyncUpdateState_WaitForUserToRespondUpload,
                 answer ? SyncUpdateState_StartUploadConfig : SyncUpdateState_Cancelled);
}

void ConfigSyncProcedure::userResponseOnResetConfig(bool answer)
{
    this->answer(SyncUpdateState_WaitForUserToResponseAllConfigInvalid,
                 answer ? SyncUpdateState_ResetConfig : SyncUpdateState_Cancelled);
}

void ConfigSyncProcedure::answer(int question, int next)
{
    std::lock_guard lock(mutex_);
    if (getState() == question)
        moveOn(next);
}

void ConfigSyncProcedure::moveOn(int next)
{
    setState(next);
    step();
}

bool ConfigSyncProcedure::abort()
{
    if (!isRunning())
        return false;
    abandonRequest(true);
    std::lock_guard lock(mutex_);
    // The transfer may have ended between the check and the drop: its outcome stands.
    if (!isRunning())
        return false;
    setState(SyncUpdateState_Cancelled);
    step();
    return true;
}

std::shared_ptr<UserConfigModel> ConfigSyncProcedure::getCloudConfig(bool lock) const
{
    std::unique_lock guard(mutex_, std::defer_lock);
    if (lock)
        guard.lock();
    return cloudConfig_ && cloudConfig_->isValid() ? cloudConfig_ : nullptr;
}

bool ConfigSyncProcedure::isRunning() const
{
    const int state = getState();
    return state >= SyncUpdateState_CheckSyncUpdate && state <= SyncUpdateState_ResetConfig;
}

void ConfigSyncProcedure::notifyListener(ConfigSyncProcedureNotifyInterface& listener, int state, int progress)
{
    listener.configSyncProcedureStateUpdate(this, state, progress);
}

// --- The steps ---------------------------------------------------------------------------------

void ConfigSyncProcedure::step()
{
    for (;;) {
        const int state = getState();
        switch (state) {
        case SyncUpdateState_CheckSyncUpdate:
            sendConfigInfo();
            break;
        case SyncUpdateState_WaitResponseCheckSyncUpdate:
            evaluateConfigInfo();
            break;
        case SyncUpdateState_StartDownloadConfig:
            takeCloudCopy();
            break;
        case SyncUpdateState_DownloadConfigProgress:
            verifyAndApplyCopy();
            break;
        case SyncUpdateState_StartUploadConfig:
            uploadLocalCopy();
            break;
        case SyncUpdateState_UploadConfigProgress:
            evaluateUpload();
            break;
        case SyncUpdateState_ResetConfig:
            resetPreferences();
            break;
        default:
            return; // a question, a final state, or idle: nothing to do
        }
        // The next state's action runs at once unless the procedure now waits for a request, or
        // nothing moved on (a response that is not there yet).
        if (getState() == state || currentRequest())
            return;
    }
}

void ConfigSyncProcedure::sendConfigInfo()
{
    auto request = newRequest(HttpRequestType::CloudConfigInfo);
    // Without a signed-in user the manager leaves the request unfilled (no URL, no token).
    if (!request || request->getUrl().empty()) {
        logMessage('E', "Error creating request");
        setState(SyncUpdateState_CheckUpdateFail);
        return;
    }
    writeMissingLocalFile();
    const nlohmann::json body{{"configVersion", std::to_string(configVersion_)},
                              {"platform", platform_},
                              {"softwareVersion", softwareVersion_}};
    request->setBody(body.dump(), true);
    sendRequest(std::move(request));
    setState(SyncUpdateState_WaitResponseCheckSyncUpdate);
}

void ConfigSyncProcedure::writeMissingLocalFile()
{
    // A user who has changed nothing has no preference file yet, though the store holds a
    // readable configuration (its defaults, or the shared preferences). It is written now, as the
    // next edit would write it, so that it is compared with the cloud copy and uploaded as any
    // user's file is. Something at the path that cannot be read is left to the questions.
    const std::string local = defaultPreferencesPath();
    if (local.empty() || !nothingAt(local) || !preferences_.saveToFile(local))
        return;
    // The document that goes up is the one just written, of the store's own version.
    configVersion_ = PreferencesManager::currentVersion();
}

void ConfigSyncProcedure::evaluateConfigInfo()
{
    if (!currentRequest())
        return; // already evaluated
    const std::optional<nlohmann::json> document = readJsonResponse(
        *currentRequest(), {"Request response status code error", "Request response empty", "Json parse error"});
    releaseRequest();
    if (!document) {
        setState(SyncUpdateState_CheckUpdateFail);
        return;
    }
    if (!document->is_object() || textMember(*document, "result") != "success" || !document->contains("userConfig")) {
        logMessage('E', "Request response error");
        setState(SyncUpdateState_CheckUpdateFail);
        return;
    }
    auto record = std::make_shared<UserConfigModel>();
    if (!record->fromJson(document->at("userConfig")) || !record->isValid()) {
        // No usable cloud copy: the local one goes up without a question.
        setState(SyncUpdateState_StartUploadConfig);
        return;
    }
    if (iequals(md5OfFile(defaultPreferencesPath()), record->getChecksum())) {
        cloudConfig_.reset();
        setState(manual_ ? SyncUpdateState_AlreadyUpdated : SyncUpdateState_AlreadyUpdatedNoUi);
        return;
    }
    cloudConfig_ = std::move(record);
    setState(SyncUpdateState_WaitForUserToChooseSync);
}

std::string ConfigSyncProcedure::cloudFilePath() const
{
    return cloudConfig_ ? cachedFilePath(cloudConfig_->getChecksum()) : std::string();
}

bool ConfigSyncProcedure::isServiceUrl(const std::string& url) const
{
    const std::optional<UrlOrigin> target = originOf(url);
    const std::optional<UrlOrigin> service = originOf(requestManager().serviceBaseUrl());
    if (!target || !service)
        return false;
    const bool plainHttpAllowed = requestManager().environment() == CloudEnvironment::Local;
    const bool schemeAllowed = target->scheme == "https" || (plainHttpAllowed && target->scheme == "http");
    return schemeAllowed && target->scheme == service->scheme && iequals(target->host, service->host)
           && target->port == service->port;
}

void ConfigSyncProcedure::takeCloudCopy()
{
    if (!cloudConfig_) {
        logMessage('E', "No cloud config");
        setState(SyncUpdateState_CheckUpdateFail);
        return;
    }
    createCacheDirs();
    const std::string path = cloudFilePath();
    if (path.empty()) {
        logMessage('E', "No cache folder for the cloud config");
        setState(SyncUpdateState_DownloadConfigFail);
        return;
    }
    if (fileHasDigest(path, cloudConfig_->getChecksum())) {
        setState(SyncUpdateState_DownloadConfigProgress);
        return;
    }
    removeIfExists(path);

    const std::string& url = cloudConfig_->getFileName();
    const bool withToken = isServiceUrl(url);
    // The access token goes only to the web service itself; any other address gets the request
    // manager's plain download (the recipe of the package downloads), which carries no token.
    auto request = newRequest(withToken ? HttpRequestType::CloudConfigDownload : HttpRequestType::SoftwareDownload);
    const auto carriesToken = [&request] {
        for (const std::string& header : request->getHeaders())
            if (header.rfind(HttpRequestManager::kBearerPrefix, 0) == 0)
                return true;
        return false;
    };
    if (!request || (withToken && !carriesToken())) {
        logMessage('E', "Request is null");
        setState(SyncUpdateState_DownloadConfigFail);
        return;
    }
    request->setUrl(url);
    request->setDownloadFile(path);
    sendRequest(std::move(request));
    setState(SyncUpdateState_DownloadConfigProgress);
}

void ConfigSyncProcedure::verifyAndApplyCopy()
{
    // The file decides, not the transfer's result: a failed transfer leaves no file or a wrong one.
    releaseRequest();
    if (!cloudConfig_) {
        logMessage('E', "No cloud config");
        setState(SyncUpdateState_DownloadConfigFail);
        return;
    }
    const std::string path = cloudFilePath();
    std::string content;
    if (readRegularFile(path, kMaxConfigFileSize, content) != FileReadResult::Ok) {
        logMessage('E', "Downloaded file does not exits");
        removeIfExists(path);
        setState(SyncUpdateState_DownloadConfigFail);
        return;
    }
    if (!iequals(md5OfString(content), cloudConfig_->getChecksum())) {
        logMessage('E', "Checksum check invalid downloaded file");
        removeIfExists(path);
        setState(SyncUpdateState_DownloadConfigFail);
        return;
    }
    if (!validateConfigText(content, path)) {
        cloudInvalid_ = true;
        setState(localInvalid_ ? SyncUpdateState_WaitForUserToResponseAllConfigInvalid
                               : SyncUpdateState_WaitForUserToResponseInvalidDownloadedConfig);
        return;
    }
    applyCopy(content);
}

void ConfigSyncProcedure::applyCopy(const std::string& content)
{
    const std::string local = defaultPreferencesPath();
    const std::string folder = userDataDir();
    const std::string cached = cloudFilePath();
    const auto fail = [&] {
        removeIfExists(cached);
        setState(SyncUpdateState_DownloadConfigFail);
    };
    if (local.empty() || folder.empty()) {
        logMessage('E', "No preference file to replace");
        fail();
        return;
    }
    // The user's file is kept in memory, so that it can be put back when the copy does not apply.
    // A file that is there but cannot be read, or a path that cannot be told, is not replaced: it
    // could not be put back.
    std::string previous;
    const bool hadFile = readRegularFile(local, kMaxConfigFileSize, previous) == FileReadResult::Ok;
    if (!hadFile && !nothingAt(local)) {
        logMessage('E', "Error loading file: %s", local.c_str());
        fail();
        return;
    }
    if (const std::error_code error = writer_.replace(local, content)) {
        // The writer leaves the old file as it was; the store was not touched.
        logMessage('E', "Unable to replace the preference file: %s", error.message().c_str());
        fail();
        return;
    }
    // One change for the store: no query sees it empty, and files deleted meanwhile stay deleted.
    const bool applied = preferences_.reloadDirectory(folder) && fileHasDigest(local, cloudConfig_->getChecksum());
    if (!applied) {
        logMessage('E', "The cloud config could not be applied; the previous preferences are restored");
        std::error_code restoreError;
        if (hadFile)
            restoreError = writer_.replace(local, previous);
        else
            std::filesystem::remove(local, restoreError);
        if (restoreError)
            logMessage('E', "Unable to restore the preference file: %s", restoreError.message().c_str());
        preferences_.reloadDirectory(folder);
        fail();
        return;
    }
    if (sender_ != nullptr)
        sender_->sendPreferences();
    removeIfExists(cached);
    setState(SyncUpdateState_AlreadyUpdated);
}

void ConfigSyncProcedure::uploadLocalCopy()
{
    const std::string local = defaultPreferencesPath();
    if (!validateConfigFile(local)) {
        localInvalid_ = true;
        setState(cloudInvalid_ ? SyncUpdateState_WaitForUserToResponseAllConfigInvalid
                               : SyncUpdateState_WaitForUserToResponseInvalidLocalConfig);
        return;
    }
    auto request = newRequest(HttpRequestType::CloudConfigUpload);
    if (!request || request->getUrl().empty()) {
        logMessage('E', "Error creating request");
        setState(SyncUpdateState_UploadConfigFail);
        return;
    }
    const std::string version = std::to_string(configVersion_);
    request->addMimeFile("file", local);
    request->addMimeData("configVersion", version.data(), static_cast<int>(version.size()));
    request->addMimeData("platform", platform_.data(), static_cast<int>(platform_.size()));
    request->addMimeData("softwareVersion", softwareVersion_.data(), static_cast<int>(softwareVersion_.size()));
    sendRequest(std::move(request));
    setState(SyncUpdateState_UploadConfigProgress);
}

void ConfigSyncProcedure::evaluateUpload()
{
    if (!currentRequest()) {
        logMessage('E', "Request is null");
        setState(SyncUpdateState_CheckUpdateFail);
        return;
    }
    const std::optional<nlohmann::json> document = readJsonResponse(
        *currentRequest(), {"Request response status code error", "Request response is empty", "Request json parse error"});
    releaseRequest();
    if (!document) {
        setState(SyncUpdateState_CheckUpdateFail);
        return;
    }
    if (!document->is_object() || textMember(*document, "result") != "success") {
        logMessage('E', "Request failed");
        setState(SyncUpdateState_UploadConfigFail);
        return;
    }
    setState(SyncUpdateState_AlreadyUpdated);
}

void ConfigSyncProcedure::resetPreferences()
{
    // A reset that could not be saved failed as a cloud copy that could not be written does: the
    // file (and so the executive) keeps the old preferences, and the executive is told nothing.
    if (!preferences_.clear(true)) {
        logMessage('E', "Unable to save the reset preferences");
        setState(SyncUpdateState_DownloadConfigFail);
        return;
    }
    // The executive reads the preference file again only when told, as after every save.
    if (sender_ != nullptr)
        sender_->sendPreferences();
    setState(SyncUpdateState_ResetFinished);
}

// --- Validation --------------------------------------------------------------------------------

bool ConfigSyncProcedure::validateConfigFile(const std::string& path)
{
    if (path.empty()) {
        logMessage('E', "Unable to load JSON from an empty path!");
        return false;
    }
    std::string content;
    if (readRegularFile(path, kMaxConfigFileSize, content) != FileReadResult::Ok) {
        logMessage('E', "Error loading file: %s", path.c_str());
        return false;
    }
    return validateConfigText(content, path);
}

bool ConfigSyncProcedure::validateConfigText(std::string_view content, const std::string& path)
{
    std::optional<JsonTree> tree;
    try {
        tree = JsonTree::parse(content);
    } catch (const std::bad_alloc&) {
        tree.reset(); // a document too large for the memory left
    }
    if (!tree) {
        logMessage('E', "Error parse file: %s", path.c_str());
        return false;
    }
    return validateDocument(*tree, tree->root());
}

bool ConfigSyncProcedure::validateDocument(const nlohmann::json& document)
{
    const JsonTree tree = JsonTree::fromJson(document);
    return validateDocument(tree, tree.root());
}

bool ConfigSyncProcedure::validateDocument(const JsonTree& tree, JsonTree::Index root)
{
    if (root == JsonTree::kNone)
        return false;
    const PreferenceMembers document(tree, root);
    if (!document.isObject())
        return false;
    const std::optional<std::int32_t> major = versionMember(document, PreferenceKey::MajorVersion);
    if (!major)
        return false;
    const std::optional<std::int32_t> minor = versionMember(document, PreferenceKey::MinorVersion);
    if (!minor)
        return false;
    bool result = *major > 0 && *minor >= 0 && validateContexts(document);
    if (const JsonTree::Index global = document.object(PreferenceKey::GlobalPreferences); global != JsonTree::kNone)
        result = result && validateSettings(PreferenceMembers(tree, global), true);
    if (const JsonTree::Index custom = document.object(PreferenceKey::CustomPreferences); custom != JsonTree::kNone) {
        const PreferenceMembers section(tree, custom);
        return result && validateSettings(section, false) && validateActions(section, false);
    }
    return result;
}

bool ConfigSyncProcedure::validateContexts(const PreferenceMembers& document)
{
    return everyElement(document, PreferenceKey::AppContextConfigurations, [](const PreferenceMembers& element) {
        ApplicationContextConfiguration context;
        return context.readFrom(element, false) && !context.getConfigName().empty();
    });
}

bool ConfigSyncProcedure::validateSettings(const PreferenceMembers& section, bool global)
{
    return everyElement(section, PreferenceKey::Settings, [global](const PreferenceMembers& element) {
        SettingPreference setting;
        setting.setGlobal(global);
        return setting.readJson(element) && setting.isValid();
    });
}

bool ConfigSyncProcedure::validateActions(const PreferenceMembers& section, bool global)
{
    return everyElement(section, PreferenceKey::Actions, [global](const PreferenceMembers& element) {
        ActionPreference action;
        action.setGlobal(global);
        return action.readFrom(element, false) && action.isValid();
    });
}
