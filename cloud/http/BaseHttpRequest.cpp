/*
 * Runs one HTTP transfer with libcurl and reports its progress to listeners. perform() takes the
 * transfer lock, announces Running and clears the previous response. It runs transfer() only for a
 * URL that isUrl() accepts, then announces Finished and clears the response again, so listeners
 * read the response during the notifications. transfer() builds a Transfer that owns the easy
 * handle, MIME form, header list and download file for one run, points every callback at it, and
 * records the CURLcode and HTTP status. The callbacks fill the response buffers or the file, feed
 * the upload body, track stalls and keep the socket list that cancel() shuts down.
 */
#include "cloud/http/BaseHttpRequest.h"

#include "cloud/http/HttpRequestStatusNotifyInterface.h"
#include "cloud/http/ListenerList.h"
#include "common/system/LogManager.h"
#include "common/util/Utilities.h"
#include "platform/time/Clock.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr long kMaxRedirects = 10;
constexpr long kKeepAliveIdleSeconds = 20;
constexpr long kKeepAliveIntervalSeconds = 10;

int perMille(curl_off_t now, curl_off_t total)
{
    // Gives the share of total in thousandths, clamped to 0..1000; for example, 250 of 1000 bytes
    // gives 250. Callers pass only a positive total.
    return static_cast<int>(std::clamp<curl_off_t>(now * 1000 / total, 0, 1000));
}

} // namespace

// One transfer's handles. Everything here lives exactly as long as the transfer.
struct BaseHttpRequest::Transfer {
    explicit Transfer(BaseHttpRequest& owner) : request(owner) {}
    ~Transfer()
    {
        // The easy handle goes first because its cleanup closes sockets through onCloseSocket,
        // which still reaches the request. curl_mime_free and curl_slist_free_all accept null.
        if (easy)
            curl_easy_cleanup(easy); // closes the sockets through onCloseSocket
        curl_mime_free(mime);
        curl_slist_free_all(headerList);
        // Only a file still open is closed here; closeFile() nulls the pointer, so a file closed
        // in transfer() is not closed twice.
        if (file)
            std::fclose(file);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Closes the download file; false when its last bytes could not be written.
    bool closeFile()
    {
        const bool ok = std::fclose(file) == 0;
        file = nullptr;
        return ok;
    }

    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onRead(char* buffer, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                          curl_off_t uploadNow);
    static curl_socket_t onOpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int onCloseSocket(void* self, curl_socket_t socket);
    static CURLcode onSslContext(CURL* easy, void* sslContext, void* self);

    BaseHttpRequest& request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    std::FILE* file = nullptr;
    platform::Clock* clock = nullptr;
};

BaseHttpRequest::BaseHttpRequest(std::string url, int method, HttpRequestSettings settings)
    : url_(std::move(url)), method_(method), settings_(std::move(settings))
{
}

BaseHttpRequest::~BaseHttpRequest()
{
    // Taking the transfer lock makes the destructor wait for a perform() that holds it.
    resetLocked();
    std::lock_guard lock(listenersMutex_);
    listeners_.clear();
}

void BaseHttpRequest::addHeader(const std::string& line)
{
    if (!line.empty())
        headers_.push_back(line);
}

void BaseHttpRequest::setBody(const char* data, int length, bool appendNul)
{
    body_.clear();
    // A null pointer or a length below 1 leaves the body empty. With appendNul, 5 bytes are stored
    // as 6, the last being '\0'.
    if (data == nullptr || length < 1)
        return;
    body_.assign(data, data + length);
    if (appendNul)
        body_.push_back('\0');
}

void BaseHttpRequest::setBody(std::string_view text, bool appendNul)
{
    body_.clear();
    if (text.empty())
        return;
    body_.assign(text.begin(), text.end());
    if (appendNul)
        body_.push_back('\0');
}

void BaseHttpRequest::addMimeData(const std::string& name, const char* data, int length)
{
    std::string content;
    // A negative length means the data is NUL-terminated and strlen measures it; a null pointer
    // gives an empty part.
    if (data != nullptr)
        content.assign(data, length < 0 ? std::strlen(data) : static_cast<std::size_t>(length));
    mimeParts_.push_back(MimePart{name, std::move(content), false});
}

void BaseHttpRequest::addMimeFile(const std::string& name, const std::string& path)
{
    // For a file part, content holds the path, and libcurl reads the file during the transfer.
    mimeParts_.push_back(MimePart{name, path, true});
}

void BaseHttpRequest::addListener(HttpRequestStatusNotifyInterface* listener)
{
    std::lock_guard lock(listenersMutex_);
    addOnce(listeners_, listener);
}

void BaseHttpRequest::removeListener(HttpRequestStatusNotifyInterface* listener)
{
    std::lock_guard lock(listenersMutex_);
    removeEvery(listeners_, listener);
}

void BaseHttpRequest::cancel(bool cancelled)
{
    // Passing false does nothing: a cancelled request stays cancelled.
    if (!cancelled)
        return;
    cancelled_ = true;
    // Wakes a transfer that waits for the network; it then ends with the abort code.
    std::lock_guard lock(socketsMutex_);
    for (const int socket : sockets_)
        ::shutdown(socket, SHUT_RDWR);
}

int BaseHttpRequest::getErrorCode() const
{
    // A libcurl failure wins over the HTTP status. After a successful transfer, any status other
    // than 200 is returned as the error; for example, 404 gives 404 and 204 gives 204.
    if (resultCode_ != 0)
        return resultCode_;
    if (httpStatus_ != 200)
        return httpStatus_;
    return 0;
}

template <typename Call>
void BaseHttpRequest::notifyListeners(Call&& call)
{
    std::lock_guard lock(listenersMutex_);
    if (listeners_.empty())
        return;
    // A listener may change the list while it is called; each one still listed is called once.
    const std::vector<HttpRequestStatusNotifyInterface*> snapshot = listeners_;
    for (HttpRequestStatusNotifyInterface* listener : snapshot)
        if (isListed(listeners_, listener))
            call(*listener);
}

void BaseHttpRequest::perform()
{
    std::lock_guard lock(transferMutex_);
    if (state_ == Running)
        return; // called again from inside one of this request's own notifications
    // The state is set before the Running notification, so a listener that calls perform() again
    // returns at once.
    state_ = Running;
    notifyListeners([this](HttpRequestStatusNotifyInterface& l) { l.requestStateUpdate(this, Running); });
    // Clearing first means a repeated perform() never shows the previous run's response or result.
    reset();
    // A URL that isUrl() rejects skips the transfer, so the result keeps the kNotPerformed value
    // that reset() gave it.
    if (isUrl(url_))
        transfer();
    // Finished is announced once; listeners must read the response here, because the reset below
    // clears it.
    if (state_ != Finished) {
        state_ = Finished;
        notifyListeners([this](HttpRequestStatusNotifyInterface& l) { l.requestStateUpdate(this, Finished); });
    }
    reset();
}

void BaseHttpRequest::resetLocked()
{
    std::lock_guard lock(transferMutex_);
    reset();
}

void BaseHttpRequest::reset()
{
    responseHeaders_.clear();
    // shrink_to_fit also hands back the memory of a large response, not just its contents.
    responseHeaders_.shrink_to_fit();
    responseBody_.clear();
    responseBody_.shrink_to_fit();
    resultCode_ = kNotPerformed;
    httpStatus_ = 0;
}

void BaseHttpRequest::transfer()
{
    Transfer t(*this);
    // Stall timing follows whichever clock the settings supply, falling back to the system clock.
    t.clock = settings_.clock != nullptr ? settings_.clock : &platform::systemClock();

    if (!downloadFile_.empty()) {
        // The "e" mode flag of glibc opens the file close-on-exec, so child processes do not
        // inherit it.
        t.file = std::fopen(downloadFile_.c_str(), "wbe");
        if (t.file == nullptr) {
            logMessage('E', "Unable to open file for download!");
            // On failure libcurl never runs, and resultCode_ keeps its value from reset().
            return;
        }
    }
    t.easy = curl_easy_init();
    if (t.easy == nullptr)
        return;
    CURL* const easy = t.easy;

    std::string url = url_;
    // For GET the body becomes the query string; for example, body "a=1" is appended to the URL as
    // "?a=1".
    if (method_ == Get && !body_.empty())
        url.append("?").append(body_.begin(), body_.end());
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());

    // The offset restarts at zero so that onRead sends the body from its first byte on every run.
    uploadOffset_ = 0;
    switch (method_) {
    case Post:
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // A raw body wins over MIME parts. With neither, an empty body of explicit size 0 is
        // posted.
        if (!body_.empty()) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body_.data());
        } else if (!mimeParts_.empty()) {
            t.mime = curl_mime_init(easy);
            for (const MimePart& part : mimeParts_) {
                curl_mimepart* p = curl_mime_addpart(t.mime);
                curl_mime_name(p, part.name.c_str());
                if (part.isFile)
                    curl_mime_filedata(p, part.content.c_str());
                else
                    curl_mime_data(p, part.content.data(), part.content.size());
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, t.mime);
        } else {
            // Without these empty POST fields, libcurl would take the body from its read callback,
            // which by default reads standard input.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
        }
        break;
    case Put:
        // The body is the data uploaded (never standard input, libcurl's default source).
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::onRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, &t);
        curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        break;
    case Delete:
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    default:
        break;
    }

    // NOSIGNAL keeps libcurl from using signals for its timeouts, which matters when transfers run
    // on several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only http and https are allowed for the first URL; redirects are limited separately below.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // An Authorization header is not sent on to another host (libcurl's default, kept).
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, settings_.plainHttpRedirects ? "http,https" : "https");
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPIDLE, kKeepAliveIdleSeconds);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPINTVL, kKeepAliveIntervalSeconds);
    curl_easy_setopt(easy, CURLOPT_HEADER, 0L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The SSL context callback is installed only when an extra certificates file is configured.
    if (!settings_.extraCertificatesFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Transfer::onSslContext);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &t);
    }
    for (const std::string& line : headers_)
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    if (t.headerList != nullptr)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    // A download to a file uses downloadTimeLimit, and any other transfer uses timeLimit; both are
    // given in milliseconds.
    const auto limit = t.file != nullptr ? settings_.downloadTimeLimit : settings_.timeLimit;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
    // Progress must be switched on for onProgress to run, and onProgress is also what enforces
    // cancellation and the stall window.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Transfer::onOpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &t);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Transfer::onCloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &t);

    const auto now = t.clock->steadyNow();
    // Both growth times start now, so the stall window counts from the start. For example, with a
    // window of W and no byte moving in either direction, onProgress aborts once W has passed.
    lastDownloadGrowth_ = now;
    lastUploadGrowth_ = now;
    highestDownloaded_ = 0;
    highestUploaded_ = 0;
    downloadPerMille_ = 0;
    uploadPerMille_ = 0;

    CURLcode result = curl_easy_perform(easy);
    // A cancelled transfer may also end through its shut-down socket: it counts as aborted.
    if (cancelled_ && result != CURLE_OK)
        result = CURLE_ABORTED_BY_CALLBACK;
    // Bytes still buffered must reach the file too: a download whose file cannot be completed
    // (a full disk) has failed.
    if (t.file != nullptr && !t.closeFile() && result == CURLE_OK)
        result = CURLE_WRITE_ERROR;
    resultCode_ = result;

    // The status is read only on success. Listeners hear it only when it differs from the stored
    // value, which reset() set to 0, so it is announced once per run.
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status != httpStatus_) {
            httpStatus_ = static_cast<int>(status);
            notifyListeners([this](HttpRequestStatusNotifyInterface& l) { l.requestStatusCodeUpdate(this, httpStatus_); });
        }
    }
    // A cancelled download's partial file is removed.
    if (cancelled_ && !downloadFile_.empty())
        removeIfExists(downloadFile_);
}

std::size_t BaseHttpRequest::Transfer::onWrite(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& t = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    // Fewer bytes than given (a write error, a full disk) make libcurl end with its write error.
    if (t.file != nullptr)
        return std::fwrite(data, 1, bytes, t.file);
    std::vector<char>& body = t.request.responseBody_;
    // The room left is the limit minus the bytes buffered, and min() keeps it from wrapping below
    // zero. For example, a limit of 1000 with 900 buffered leaves 100, so a 200-byte chunk returns
    // 0 and libcurl fails the transfer with its write error.
    if (bytes > t.request.settings_.responseMemoryLimit - std::min(body.size(), t.request.settings_.responseMemoryLimit))
        return 0;
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

std::size_t BaseHttpRequest::Transfer::onHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& t = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    std::string& headers = t.request.responseHeaders_;
    // Headers get the same room check against the same limit, counted separately from the body.
    if (bytes > t.request.settings_.responseMemoryLimit - std::min(headers.size(), t.request.settings_.responseMemoryLimit))
        return 0;
    headers.append(data, bytes);
    return bytes;
}

std::size_t BaseHttpRequest::Transfer::onRead(char* buffer, std::size_t size, std::size_t count, void* self)
{
    auto& request = static_cast<Transfer*>(self)->request;
    // left is the part of the body not yet sent. Once it reaches 0, returning 0 tells libcurl the
    // upload is complete.
    const std::size_t left = request.body_.size() - request.uploadOffset_;
    const std::size_t bytes = std::min(size * count, left);
    std::memcpy(buffer, request.body_.data() + request.uploadOffset_, bytes);
    request.uploadOffset_ += bytes;
    return bytes;
}

int BaseHttpRequest::Transfer::onProgress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow,
                                          curl_off_t uploadTotal, curl_off_t uploadNow)
{
    auto& t = *static_cast<Transfer*>(self);
    BaseHttpRequest& r = t.request;
    const auto now = t.clock->steadyNow();
    // libcurl reports a total of 0 while the total is unknown. The last share is then kept, which
    // also avoids dividing by zero.
    if (downloadTotal > 0)
        r.downloadPerMille_ = perMille(downloadNow, downloadTotal);
    if (uploadTotal > 0)
        r.uploadPerMille_ = perMille(uploadNow, uploadTotal);
    if (downloadNow > r.highestDownloaded_) {
        r.highestDownloaded_ = downloadNow;
        r.lastDownloadGrowth_ = now;
    }
    if (uploadNow > r.highestUploaded_) {
        r.highestUploaded_ = uploadNow;
        r.lastUploadGrowth_ = now;
    }
    const auto window = r.settings_.stallWindow;
    // A stall needs both directions idle for longer than the window; growth in either direction
    // keeps the transfer going. A non-zero return makes libcurl end the transfer with
    // CURLE_ABORTED_BY_CALLBACK.
    const bool abort = r.cancelled_ || (now - r.lastDownloadGrowth_ > window && now - r.lastUploadGrowth_ > window);
    const int download = r.downloadPerMille_;
    const int upload = r.uploadPerMille_;
    r.notifyListeners([&](HttpRequestStatusNotifyInterface& l) { l.requestProgressUpdate(&r, download, upload); });
    return abort ? 1 : 0;
}

curl_socket_t BaseHttpRequest::Transfer::onOpenSocket(void* self, curlsocktype, curl_sockaddr* address)
{
    BaseHttpRequest& r = static_cast<Transfer*>(self)->request;
    std::lock_guard lock(r.socketsMutex_);
    // No socket opens once the request is cancelled. cancel() sets the flag before taking this
    // lock, so a connect racing a cancel either sees the flag or gets its socket shut down.
    if (r.cancelled_)
        return CURL_SOCKET_BAD;
    // SOCK_CLOEXEC keeps the socket from leaking into child processes.
    const int socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket < 0)
        return CURL_SOCKET_BAD;
    // Each socket is recorded so that cancel() can shut it down.
    r.sockets_.push_back(socket);
    return socket;
}

int BaseHttpRequest::Transfer::onCloseSocket(void* self, curl_socket_t socket)
{
    BaseHttpRequest& r = static_cast<Transfer*>(self)->request;
    std::lock_guard lock(r.socketsMutex_);
    // The socket leaves the list under the same lock before it is closed, so cancel() never shuts
    // down a descriptor that is already closed and may have been reused.
    r.sockets_.erase(std::remove(r.sockets_.begin(), r.sockets_.end(), socket), r.sockets_.end());
    return ::close(socket);
}

CURLcode BaseHttpRequest::Transfer::onSslContext(CURL*, void* sslContext, void* self)
{
    const BaseHttpRequest& r = static_cast<Transfer*>(self)->request;
    // Adds the extra certificates to the system's, which libcurl has already loaded.
    if (SSL_CTX_load_verify_locations(static_cast<SSL_CTX*>(sslContext), r.settings_.extraCertificatesFile.c_str(),
                                      nullptr) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}
