#pragma once
// Shared by the cloud services' tests: loopback stand-ins of the web service (HTTPS with a fresh
// certificate, and plain HTTP) with an endpoints record pointing at them, and a listener that
// records what a request tells it.

#include "cloud/http/BaseHttpRequest.h"
#include "cloud/http/HttpRequestSettings.h"
#include "cloud/http/HttpRequestStatusNotifyInterface.h"
#include "cloud/http/ServiceEndpoints.h"
#include "tools/cloudservice/TlsIdentity.h"
#include "tools/cloudservice/WebService.h"

#include "TempDir.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace cloudtest {

using cloudservice::Answer;
using cloudservice::RecordedRequest;
using cloudservice::WebService;

// A private folder, a fresh TLS identity in it, and two stand-ins: `https` serves with that
// identity, `http` serves plain HTTP.
struct LoopbackServices {
    testsupport::TempDir dir;
    cloudservice::TlsIdentity identity = cloudservice::makeSelfSignedIdentity(dir.str());
    WebService https{WebService::Options{true, identity.certificateFile, identity.privateKeyFile}};
    WebService http;

    // Production: the HTTPS stand-in by address; test: the HTTPS stand-in by name; local: the
    // HTTP stand-in. Each environment's identity server is its service under "/identity".
    ServiceEndpoints endpoints() const
    {
        return ServiceEndpoints({https.baseUrl(), https.baseUrl() + "/identity"},
                                {https.baseUrlByName(), https.baseUrlByName() + "/identity"},
                                {http.baseUrl(), http.baseUrl() + "/identity"});
    }
    // Requests that trust the stand-in's certificate.
    HttpRequestSettings settings() const
    {
        HttpRequestSettings settings;
        settings.extraCertificatesFile = identity.certificateFile;
        return settings;
    }
};

// The requests `service` received for `method` and `path`.
inline std::vector<RecordedRequest> requestsTo(const WebService& service, const std::string& method,
                                               const std::string& path)
{
    std::vector<RecordedRequest> found;
    for (const auto& r : service.requests())
        if (r.method == method && r.path == path)
            found.push_back(r);
    return found;
}

// The states of a procedure's reports in order, each run of one state once (progress reports
// repeat the current state).
template <typename Report>
std::vector<int> statesIn(const std::vector<Report>& reports)
{
    std::vector<int> states;
    for (const Report& r : reports)
        if (states.empty() || states.back() != r.state)
            states.push_back(r.state);
    return states;
}

// What a request told its listener, and the response as it stood at state 2.
class RecordingListener : public HttpRequestStatusNotifyInterface {
public:
    struct Finish {
        int errorCode = 0;
        int resultCode = 0;
        int httpStatus = 0;
        std::string body;
    };

    void requestStateUpdate(BaseHttpRequest* request, int state) override
    {
        std::lock_guard lock(mutex_);
        states_.push_back(state);
        if (state == BaseHttpRequest::Finished) {
            const std::vector<char> body = request->getResponseBody();
            finishes_.push_back(Finish{request->getErrorCode(), request->getResultCode(), request->getHttpStatus(),
                                       std::string(body.begin(), body.end())});
        }
        changed_.notify_all();
    }
    void requestStatusCodeUpdate(BaseHttpRequest*, int status) override
    {
        std::lock_guard lock(mutex_);
        statuses_.push_back(status);
    }
    void requestProgressUpdate(BaseHttpRequest*, int download, int) override
    {
        std::lock_guard lock(mutex_);
        lastDownloadProgress_ = download;
        changed_.notify_all();
    }

    // Waits until the request finished `count` times; false after 20 s.
    bool waitForFinishes(std::size_t count = 1)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return finishes_.size() >= count; });
    }
    // Waits until the download progress reached `perMille`; false after 20 s.
    bool waitForProgress(int perMille)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return lastDownloadProgress_ >= perMille; });
    }

    std::vector<int> states() const
    {
        std::lock_guard lock(mutex_);
        return states_;
    }
    std::vector<int> statuses() const
    {
        std::lock_guard lock(mutex_);
        return statuses_;
    }
    std::vector<Finish> finishes() const
    {
        std::lock_guard lock(mutex_);
        return finishes_;
    }
    Finish lastFinish() const
    {
        std::lock_guard lock(mutex_);
        return finishes_.empty() ? Finish{} : finishes_.back();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> states_;
    std::vector<int> statuses_;
    std::vector<Finish> finishes_;
    int lastDownloadProgress_ = -1;
};

} // namespace cloudtest
