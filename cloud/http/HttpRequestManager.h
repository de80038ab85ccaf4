#pragma once
// The factory and runner of the cloud services' HTTP requests.
//
// createRequest builds a request of one of the ten types the cloud procedures use, addressed to
// the base URLs of the manager's cloud environment. addRequest queues a request; the manager
// performs each on a thread of its own, at most five at a time, first in first started. When a
// request's thread has performed it, that thread frees its slot and starts the next queued
// request itself, so the queue never waits for another addRequest. Every thread is joined: a
// finished thread is joined by the next one to finish, by the next addRequest, or by shutdown.
//
// shutdown() (called by the programs before static destruction, and by the destructor) drops
// the queued requests, cancels the running ones and waits for their threads, which end at once.
//
// Lock order: a request's listener lock, then a procedure's mutex, then this manager's lock;
// the manager never calls into a request or a listener while it holds its lock, apart from
// cancel(), which takes no lock but the request's socket list.

#include "cloud/http/BaseHttpRequest.h"
#include "cloud/http/HttpRequestSettings.h"
#include "cloud/http/ServiceEndpoints.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class AccessTokenProvider;

// The request types of the web service conversations.
enum class HttpRequestType : int {
    SoftwareVersionCheck = 1,      // POST base/api/software-version, JSON
    SoftwareDownload = 2,          // GET, URL and file set by the caller
    FirmwareVersionCheck = 3,      // POST base/api/firmware-versions, JSON
    FirmwareDownload = 4,          // GET, URL and file set by the caller
    SignOut = 5,                   // POST identity/realms/vlmservices/protocol/openid-connect/logout, form
    NotificationsCheck = 6,        // POST base/api/notifications-check, JSON
    NotificationImageDownload = 7, // GET base/files/notificationImage/ + the image's name
    CloudConfigInfo = 8,           // POST base/api/user/config-info, bearer token, JSON
    CloudConfigDownload = 9,       // GET, bearer token, URL and file set by the caller
    CloudConfigUpload = 10,        // POST base/api/user/sync-config, bearer token, multipart parts
};

class HttpRequestManager {
public:
    static constexpr std::size_t kMaxRunning = 5;
    static constexpr const char* kJsonHeader = "Content-Type: application/json";
    static constexpr const char* kFormHeader = "Content-Type: application/x-www-form-urlencoded";
    static constexpr const char* kBearerPrefix = "Authorization: Bearer ";

    // The process's manager, built on first use for the settings' cloud environment and the
    // built-in endpoints, and destroyed at process exit.
    static HttpRequestManager& instance();
    // libcurl's global initialisation, once per process; call it before other threads start.
    static void initCurl();

    // A manager for the settings' cloud environment, the built-in endpoints and default limits.
    HttpRequestManager();
    // A manager for `environment` with its own endpoints and limits. Redirects may lead to plain
    // http only in the local environment, whatever `settings` says.
    HttpRequestManager(CloudEnvironment environment, ServiceEndpoints endpoints, HttpRequestSettings settings = {});
    ~HttpRequestManager();
    HttpRequestManager(const HttpRequestManager&) = delete;
    HttpRequestManager& operator=(const HttpRequestManager&) = delete;

    // The signed-in user's token source for types 8 to 10; null (the default) for none. The
    // provider must stay alive while it is set.
    void setAccessTokenProvider(AccessTokenProvider* provider) { tokens_ = provider; }

    // A new request of `type` (never null). Types 8 to 10 are filled only while a user is signed
    // in; unfilled, they and every other type number give a GET with no URL and no headers.
    std::shared_ptr<BaseHttpRequest> createRequest(int type) const;
    std::shared_ptr<BaseHttpRequest> createRequest(HttpRequestType type) const
    {
        return createRequest(static_cast<int>(type));
    }

    // Queues `request` and starts queued requests while a slot is free; null only starts. After
    // shutdown() nothing is queued. A request must not be added again while it is performed.
    void addRequest(std::shared_ptr<BaseHttpRequest> request);

    // Drops the queue, cancels the running requests and waits for every thread of the manager
    // (called on one of them, it waits for the others). The manager takes no work afterwards.
    void shutdown();

    CloudEnvironment environment() const { return environment_; }
    const std::string& serviceBaseUrl() const { return serviceBase_; }
    const std::string& identityBaseUrl() const { return identityBase_; }
    const HttpRequestSettings& settings() const { return settings_; }

    // What runs and what waits, for diagnostics and tests.
    std::size_t runningCount() const;
    std::vector<std::shared_ptr<BaseHttpRequest>> pendingRequests() const;

private:
    struct Worker {
        std::uint64_t id;
        std::shared_ptr<BaseHttpRequest> request;
        std::thread thread;
    };

    // With the lock held: starts queued requests while fewer than kMaxRunning run.
    void startPendingLocked();
    // A worker thread: performs the request, then frees its slot and starts the next.
    void runWorker(std::uint64_t id, std::shared_ptr<BaseHttpRequest> request);

    const CloudEnvironment environment_;
    const std::string serviceBase_;
    const std::string identityBase_;
    const HttpRequestSettings settings_;
    std::atomic<AccessTokenProvider*> tokens_{nullptr};

    mutable std::mutex mutex_;
    std::deque<std::shared_ptr<BaseHttpRequest>> pending_;
    std::list<Worker> running_;
    // Threads that have performed their request and left the manager, not yet joined.
    std::vector<std::thread> finished_;
    std::uint64_t nextWorkerId_ = 1;
    bool accepting_ = true;
};
