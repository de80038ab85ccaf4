#pragma once
// One HTTP transfer of the cloud services, carried out with libcurl's easy interface.
//
// A request is built (usually by HttpRequestManager::createRequest), completed by its caller
// (body, MIME parts, download file, listeners) and performed synchronously on one thread. Its
// listeners hear the state changes (1 running, 2 finished), a new HTTP status and the progress.
// The response (body, headers, result code, HTTP status) can be read only while the listeners
// are told of state 2: perform() clears it again before it returns, so a request can be
// performed again with the same URL, body, headers and parts.
//
// Locks: `transferMutex_` is held by perform() for the whole transfer (a perform() on another
// thread waits and then transfers again); `listenersMutex_` guards the listener list and is held
// while a listener is called, so once removeListener() returns that listener is never called
// again. It is recursive: a listener may add or remove listeners of this request while called.
// The plain getters and setters take no lock: use them before perform() or from inside its
// notifications. cancel() may be called from any thread at any time.

#include "cloud/http/HttpRequestSettings.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class HttpRequestStatusNotifyInterface;

class BaseHttpRequest {
public:
    enum Method : int { Get = 0, Post = 1, Put = 2, Delete = 3 };
    enum State : int { New = 0, Running = 1, Finished = 2 };
    // The result code of a request that was not (or not yet) transferred.
    static constexpr int kNotPerformed = 102;

    explicit BaseHttpRequest(std::string url = {}, int method = Get, HttpRequestSettings settings = {});
    virtual ~BaseHttpRequest();
    BaseHttpRequest(const BaseHttpRequest&) = delete;
    BaseHttpRequest& operator=(const BaseHttpRequest&) = delete;

    void setUrl(std::string url) { url_ = std::move(url); }
    std::string getUrl() const { return url_; }
    void setMethod(int method) { method_ = method; }
    int getMethod() const { return method_; }
    // The response body goes to this file (created or truncated) instead of memory; "" for memory.
    void setDownloadFile(std::string path) { downloadFile_ = std::move(path); }
    std::string getDownloadFile() const { return downloadFile_; }
    int getState() const { return state_.load(); }

    // Appends a header line ("Name: value"); an empty line is ignored.
    void addHeader(const std::string& line);
    std::vector<std::string> getHeaders() const { return headers_; }

    // Replaces the body: empty for a null `data` or a `length` below 1, else the bytes followed,
    // with `appendNul`, by one zero byte that is sent as part of the body. A POST sends the body;
    // a GET appends it to the URL after "?"; a PUT uploads it.
    void setBody(const char* data, int length, bool appendNul);
    void setBody(std::string_view text, bool appendNul);
    std::vector<char> getBody() const { return body_; }

    // Adds a part to the multipart/form-data body a POST sends when its body is empty.
    // A negative `length` takes `data` up to its terminating zero byte.
    void addMimeData(const std::string& name, const char* data, int length);
    // A part whose content is the file at `path`, named after the path's last component.
    void addMimeFile(const std::string& name, const std::string& path);

    // Adding a listener already present, or a null one, changes nothing; removing removes every
    // occurrence and waits while that listener is being called on another thread.
    void addListener(HttpRequestStatusNotifyInterface* listener);
    void removeListener(HttpRequestStatusNotifyInterface* listener);

    // Cancels the request for good (the flag is never cleared; `false` changes nothing). A
    // running transfer ends at once with libcurl's abort code, and a download file it was
    // writing is deleted; a later perform() transfers nothing.
    void cancel(bool cancelled = true);
    bool isCancelled() const { return cancelled_.load(); }

    std::vector<char> getResponseBody() const { return responseBody_; }
    std::string getResponseHeaders() const { return responseHeaders_; }
    // libcurl's result of the last transfer; kNotPerformed when none took place.
    int getResultCode() const { return resultCode_; }
    // The response's HTTP status; 0 when there is none.
    int getHttpStatus() const { return httpStatus_; }
    // The result code when it is not 0, else the HTTP status when it is not 200, else 0.
    int getErrorCode() const;
    int getDownloadProgress() const { return downloadPerMille_.load(); }
    int getUploadProgress() const { return uploadPerMille_.load(); }

    // Runs the transfer on the calling thread and tells the listeners; returns once the
    // listeners have heard state 2. Returns at once when a perform() of this request is under
    // way on this same thread.
    virtual void perform();
    // reset() under the transfer lock.
    virtual void resetLocked();

protected:
    // With the transfer lock held: clears the response, the result code (kNotPerformed) and the
    // HTTP status (the download file is closed when its transfer ends). URL, method, body,
    // headers, parts and listeners stay.
    virtual void reset();

private:
    struct MimePart {
        std::string name;
        std::string content; // the data, or the file's path
        bool isFile = false;
    };
    // One transfer's libcurl handles, file and callbacks (BaseHttpRequest.cpp).
    struct Transfer;
    friend struct Transfer;

    // With the transfer lock held: the transfer itself; leaves the result code and status.
    void transfer();
    template <typename Call>
    void notifyListeners(Call&& call);

    std::string url_;
    int method_ = Get;
    const HttpRequestSettings settings_;
    // Recursive so that a listener calling perform() from inside a notification returns at once.
    std::recursive_mutex transferMutex_;
    std::atomic<int> state_{New};

    std::string responseHeaders_;
    std::vector<char> responseBody_;
    std::vector<char> body_;
    std::vector<std::string> headers_;
    std::string downloadFile_;
    std::vector<MimePart> mimeParts_;
    std::size_t uploadOffset_ = 0; // PUT: bytes of the body handed to libcurl

    std::atomic<int> downloadPerMille_{0};
    std::atomic<int> uploadPerMille_{0};
    int resultCode_ = kNotPerformed;
    int httpStatus_ = 0;
    std::int64_t highestDownloaded_ = 0;
    std::int64_t highestUploaded_ = 0;
    std::chrono::steady_clock::time_point lastDownloadGrowth_;
    std::chrono::steady_clock::time_point lastUploadGrowth_;

    std::atomic<bool> cancelled_{false};
    // The transfer's open sockets, so that cancel() can shut them down and wake the transfer.
    // A socket is closed only under this lock, so its number is never reused while listed.
    std::mutex socketsMutex_;
    std::vector<int> sockets_;

    std::recursive_mutex listenersMutex_;
    std::vector<HttpRequestStatusNotifyInterface*> listeners_;
};
