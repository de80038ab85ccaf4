#include "cloud/http/HttpRequestManager.h"

#include "cloud/http/AccessTokenProvider.h"
#include "common/system/LogManager.h"

#include <curl/curl.h>

#include <iterator>
#include <system_error>

namespace {

void joinAll(std::vector<std::thread>& threads)
{
    for (std::thread& thread : threads)
        if (thread.joinable())
            thread.join();
    threads.clear();
}

// How each request type is built, by type number from 1.
struct RequestRecipe {
    int method;
    const char* path; // after the base URL; null when the caller sets the whole URL
    bool identityServer;
    bool bearer; // carries the access token, and is built only while a user is signed in
    const char* contentType;
};
constexpr RequestRecipe kRecipes[] = {
    {BaseHttpRequest::Post, "/api/software-version", false, false, HttpRequestManager::kJsonHeader},
    {BaseHttpRequest::Get, nullptr, false, false, nullptr},
    {BaseHttpRequest::Post, "/api/firmware-versions", false, false, HttpRequestManager::kJsonHeader},
    {BaseHttpRequest::Get, nullptr, false, false, nullptr},
    {BaseHttpRequest::Post, "/realms/vlmservices/protocol/openid-connect/logout", true, false,
     HttpRequestManager::kFormHeader},
    {BaseHttpRequest::Post, "/api/notifications-check", false, false, HttpRequestManager::kJsonHeader},
    {BaseHttpRequest::Get, "/files/notificationImage/", false, false, nullptr},
    {BaseHttpRequest::Post, "/api/user/config-info", false, true, HttpRequestManager::kJsonHeader},
    {BaseHttpRequest::Get, nullptr, false, true, nullptr},
    {BaseHttpRequest::Post, "/api/user/sync-config", false, true, nullptr},
};

HttpRequestSettings withRedirectRule(HttpRequestSettings settings, CloudEnvironment environment)
{
    settings.plainHttpRedirects = environment == CloudEnvironment::Local;
    return settings;
}

} // namespace

HttpRequestManager& HttpRequestManager::instance()
{
    static HttpRequestManager manager;
    return manager;
}

void HttpRequestManager::initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

HttpRequestManager::HttpRequestManager()
    : HttpRequestManager(ApplicationSettings::instance().cloudEnvironment(), ServiceEndpoints::builtIn())
{
}

HttpRequestManager::HttpRequestManager(CloudEnvironment environment, ServiceEndpoints endpoints,
                                       HttpRequestSettings settings)
    : environment_(environment),
      serviceBase_(endpoints.forEnvironment(environment).serviceBaseUrl),
      identityBase_(endpoints.forEnvironment(environment).identityBaseUrl),
      settings_(withRedirectRule(std::move(settings), environment))
{
    // libcurl counts its initialisations; each manager holds one until it is destroyed.
    curl_global_init(CURL_GLOBAL_ALL);
}

HttpRequestManager::~HttpRequestManager()
{
    shutdown();
    {
        // Only when shut down from one of its own threads can a thread be left here; that
        // thread is this one, which cannot wait for itself.
        std::lock_guard lock(mutex_);
        for (std::thread& thread : finished_)
            if (thread.joinable())
                thread.detach();
    }
    curl_global_cleanup();
}

std::shared_ptr<BaseHttpRequest> HttpRequestManager::createRequest(int type) const
{
    auto request = std::make_shared<BaseHttpRequest>(std::string{}, BaseHttpRequest::Get, settings_);
    if (type < 1 || type > static_cast<int>(std::size(kRecipes)))
        return request;
    const RequestRecipe& recipe = kRecipes[type - 1];
    if (recipe.bearer) {
        AccessTokenProvider* const tokens = tokens_.load();
        if (tokens == nullptr || !tokens->isAuthenticated())
            return request; // signed out: left for the caller, unfilled
        request->addHeader(kBearerPrefix + tokens->getAccessToken());
    }
    if (recipe.contentType != nullptr)
        request->addHeader(recipe.contentType);
    request->setMethod(recipe.method);
    if (recipe.path != nullptr)
        request->setUrl((recipe.identityServer ? identityBase_ : serviceBase_) + recipe.path);
    return request;
}

void HttpRequestManager::addRequest(std::shared_ptr<BaseHttpRequest> request)
{
    std::vector<std::thread> done;
    {
        std::lock_guard lock(mutex_);
        if (!accepting_)
            return;
        if (request)
            pending_.push_back(std::move(request));
        startPendingLocked();
        done.swap(finished_);
    }
    // These threads have left the manager; joining waits at most for their last instructions.
    joinAll(done);
}

void HttpRequestManager::startPendingLocked()
{
    while (accepting_ && running_.size() < kMaxRunning && !pending_.empty()) {
        Worker& worker = running_.emplace_back(Worker{nextWorkerId_++, pending_.front(), {}});
        try {
            // The new thread needs the lock before it touches its entry, so it cannot run ahead.
            worker.thread = std::thread(&HttpRequestManager::runWorker, this, worker.id, worker.request);
        } catch (const std::system_error& error) {
            running_.pop_back();
            logMessage('E', "Unable to start a request thread: %s", error.what());
            return; // the request stays first in the queue for the next free slot
        }
        pending_.pop_front();
    }
}

void HttpRequestManager::runWorker(std::uint64_t id, std::shared_ptr<BaseHttpRequest> request)
{
    request->perform();
    std::vector<std::thread> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(finished_);
        for (auto it = running_.begin(); it != running_.end(); ++it) {
            if (it->id == id) {
                finished_.push_back(std::move(it->thread));
                running_.erase(it);
                break;
            }
        }
        startPendingLocked();
    }
    joinAll(done);
}

void HttpRequestManager::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        accepting_ = false;
        pending_.clear();
        for (Worker& worker : running_) {
            worker.request->cancel();
            threads.push_back(std::move(worker.thread));
        }
        running_.clear();
        for (std::thread& thread : finished_)
            threads.push_back(std::move(thread));
        finished_.clear();
    }
    const auto self = std::this_thread::get_id();
    for (std::thread& thread : threads) {
        if (thread.get_id() == self) {
            std::lock_guard lock(mutex_);
            finished_.push_back(std::move(thread)); // joined by a later shutdown on another thread
        } else if (thread.joinable()) {
            thread.join();
        }
    }
}

std::size_t HttpRequestManager::runningCount() const
{
    std::lock_guard lock(mutex_);
    return running_.size();
}

std::vector<std::shared_ptr<BaseHttpRequest>> HttpRequestManager::pendingRequests() const
{
    std::lock_guard lock(mutex_);
    return {pending_.begin(), pending_.end()};
}
