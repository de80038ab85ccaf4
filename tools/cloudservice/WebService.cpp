#include "tools/cloudservice/WebService.h"

#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <strings.h>

namespace cloudservice {

namespace {

// Entries the server adds to a request's headers itself; they are not part of what was sent.
bool isServerEntry(const std::string& name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

constexpr std::size_t kFileChunk = 256 * 1024;
// Enough workers that every answer a test keeps stalled at once still leaves some free.
constexpr std::size_t kWorkerThreads = 24;

} // namespace

Answer Answer::json(std::string body, int status)
{
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

Answer Answer::bytes(std::string body, std::string contentType)
{
    Answer answer;
    answer.body = std::move(body);
    answer.contentType = std::move(contentType);
    return answer;
}

Answer Answer::redirect(const std::string& location, int status)
{
    Answer answer;
    answer.status = status;
    answer.headers.emplace_back("Location", location);
    answer.contentType = "text/plain";
    return answer;
}

Answer Answer::stalled(std::string body, std::size_t after)
{
    // A bytes answer with stallAfter set: deliver sends that many bytes and then holds the
    // connection.
    Answer answer = bytes(std::move(body));
    answer.stallAfter = after;
    return answer;
}

std::string RecordedRequest::header(std::string_view name) const
{
    // Names compare case-insensitively and only at equal length, so "authorization" matches
    // "Authorization" but a prefix does not. The first match wins, and a missing header gives an
    // empty string, which only hasHeader tells apart from an empty value.
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0)
            return value;
    return {};
}

bool RecordedRequest::hasHeader(std::string_view name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& entry) {
        return entry.first.size() == name.size() && ::strncasecmp(entry.first.data(), name.data(), name.size()) == 0;
    });
}

WebService::WebService(Options options) : https_(options.https)
{
    if (https_) {
        server_ = std::make_unique<httplib::SSLServer>(options.certificateFile.c_str(),
                                                       options.privateKeyFile.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    if (!server_->is_valid())
        throw std::runtime_error("web service stand-in: the server could not be set up");

    // The library calls this factory for its worker pool and owns the pool it returns.
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    server_->set_keep_alive_timeout(1);
    // A client under a loaded machine (a TLS handshake in a sanitizer build) may take longer than
    // the library's 5 s to send its request; a test's stand-in waits for it.
    server_->set_read_timeout(60, 0);
    server_->set_write_timeout(60, 0);
    // Requests the server has read the content of (or that have none).
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        std::vector<RecordedPart> parts;
        for (const auto& [name, part] : request.files)
            parts.push_back(RecordedPart{part.name, part.filename, part.content_type, part.content});
        handle(request, request.body, std::move(parts), response);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);
    server_->Patch(".*", handler);
    // Requests with content read it here instead, so that multipart parts are seen in their order.
    const auto withContent = [this](const httplib::Request& request, httplib::Response& response,
                                    const httplib::ContentReader& read) {
        std::string body;
        std::vector<RecordedPart> parts;
        if (request.is_multipart_form_data()) {
            read(
                [&parts](const httplib::MultipartFormData& header) {
                    // Each part header starts a new entry, and the following data callbacks append
                    // to the last entry, so content lands in the part it belongs to.
                    parts.push_back(RecordedPart{header.name, header.filename, header.content_type, {}});
                    return true;
                },
                [&parts](const char* data, std::size_t length) {
                    if (!parts.empty())
                        parts.back().content.append(data, length);
                    return true;
                });
        } else {
            read([&body](const char* data, std::size_t length) {
                body.append(data, length);
                return true;
            });
        }
        handle(request, std::move(body), std::move(parts), response);
    };
    server_->Post(".*", withContent);
    server_->Put(".*", withContent);
    server_->Delete(".*", withContent);
    server_->Patch(".*", withContent);

    // A fixed port reports -1 when it cannot be bound. Port 0 or below asks for any free port,
    // which bind_to_any_port returns, or -1 on failure.
    if (options.port > 0)
        port_ = server_->bind_to_port("127.0.0.1", options.port) ? options.port : -1;
    else
        port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("web service stand-in: no port to listen on");
    // The socket listens from here on; connections wait in its backlog until the loop accepts them.
    listener_ = std::thread([this] {
        server_->listen_after_bind();
        listenerEnded_ = true;
    });
    // The server ignores stop() until its loop runs, so the loop must run before anyone may stop it.
    while (!server_->is_running() && !listenerEnded_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A loop that ended before running means listening failed. The thread is joined so the
    // std::thread is not destroyed while joinable, which would terminate the program.
    if (listenerEnded_) {
        listener_.join();
        throw std::runtime_error("web service stand-in: the server stopped at once");
    }
}

WebService::WebService() : WebService(Options{}) {}

WebService::~WebService()
{
    stop();
}

std::string WebService::baseUrl() const
{
    // baseUrl uses the IP address and baseUrlByName the host name; the certificate from
    // makeSelfSignedIdentity names both.
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string WebService::baseUrlByName() const
{
    return std::string(https_ ? "https" : "http") + "://localhost:" + std::to_string(port_);
}

void WebService::script(const std::string& method, const std::string& path, Answer answer)
{
    std::lock_guard lock(mutex_);
    scripted_[Key{method, path}].push_back(std::move(answer));
}

void WebService::setAnswer(const std::string& method, const std::string& path, Answer answer)
{
    std::lock_guard lock(mutex_);
    standing_[Key{method, path}] = std::move(answer);
}

void WebService::serveFile(const std::string& path, const std::string& file)
{
    std::lock_guard lock(mutex_);
    files_[path] = file;
}

void WebService::setHandler(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard lock(mutex_);
    handlers_[Key{method, path}] = std::move(handler);
}

std::vector<RecordedRequest> WebService::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t WebService::requestCount() const
{
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void WebService::clearRequests()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
}

bool WebService::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // record notifies changed_ after each new request, which wakes this wait. Returns false if the
    // count is not reached within timeout.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool WebService::waitForStalls(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return stalls_ >= count; });
}

void WebService::releaseStalls()
{
    std::lock_guard lock(mutex_);
    // Raising the epoch releases every stall waiting at this moment; a stall entered later waits
    // for the next release.
    ++releaseEpoch_;
    changed_.notify_all();
}

void WebService::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
        // Wakes stalled and pausing content providers so their worker threads can return.
        // Otherwise they would keep the listener thread, and so the join below, waiting.
        changed_.notify_all();
    }
    server_->stop();
    if (listener_.joinable())
        listener_.join();
}

void WebService::handle(const httplib::Request& request, std::string body, std::vector<RecordedPart> parts,
                        httplib::Response& response)
{
    // Recording comes first, so every request appears in the log whatever answers it, even a 404.
    const RecordedRequest recorded = record(request, std::move(body), std::move(parts));
    bool found = false;
    Answer answer = answerFor(request.method, request.path, found);
    if (found) {
        deliver(std::move(answer), response);
        return;
    }
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // The handler is copied out under the lock and called without it. Handlers such as the
        // sync upload call setHandler, which takes mutex_ and would deadlock if the lock were
        // still held.
        if (const auto it = handlers_.find(Key{request.method, request.path}); it != handlers_.end())
            handler = it->second;
    }
    if (handler) {
        deliver(handler(recorded), response);
        return;
    }
    if (request.method == "GET" && serveFileAt(request.path, response))
        return;
    response.status = 404;
}

RecordedRequest WebService::record(const httplib::Request& request, std::string body, std::vector<RecordedPart> parts)
{
    RecordedRequest entry;
    entry.method = request.method;
    entry.path = request.path;
    entry.target = request.target;
    if (const auto mark = request.target.find('?'); mark != std::string::npos)
        entry.query = request.target.substr(mark + 1);
    for (const auto& [name, value] : request.headers)
        if (!isServerEntry(name))
            entry.headers.emplace_back(name, value);
    entry.body = std::move(body);
    entry.partsInOrder = std::move(parts);
    // parts is sorted by name with a stable sort, so parts sharing a name keep their received
    // order, while partsInOrder keeps the order as read.
    entry.parts = entry.partsInOrder;
    std::stable_sort(entry.parts.begin(), entry.parts.end(),
                     [](const RecordedPart& a, const RecordedPart& b) { return a.name < b.name; });

    std::lock_guard lock(mutex_);
    requests_.push_back(entry);
    changed_.notify_all();
    return entry;
}

Answer WebService::answerFor(const std::string& method, const std::string& path, bool& found)
{
    std::lock_guard lock(mutex_);
    const Key key{method, path};
    // An emptied queue falls through to the standing answer, so scripted answers take precedence
    // only until they are used up.
    if (auto queue = scripted_.find(key); queue != scripted_.end() && !queue->second.empty()) {
        Answer answer = std::move(queue->second.front());
        queue->second.pop_front();
        found = true;
        return answer;
    }
    if (auto standing = standing_.find(key); standing != standing_.end()) {
        found = true;
        return standing->second;
    }
    found = false;
    return {};
}

void WebService::deliver(Answer answer, httplib::Response& response)
{
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        response.set_header(name, value);

    if (answer.stallAfter == Answer::kNoStall && answer.trickleBytes == 0) {
        response.set_content(answer.body, answer.contentType);
        return;
    }

    auto body = std::make_shared<const std::string>(std::move(answer.body));
    // stallAt is capped at the body size plus one, which offset never reaches, so without a stall
    // every byte is sent. With a 10-byte body and stallAfter 4, the first call writes bytes 0 to
    // 3, and the next call, at offset 4, stalls. stallAfter 0 sends nothing.
    const std::size_t stallAt = std::min(answer.stallAfter, body->size() + 1);
    // Without trickling, a piece larger than the body sends everything in one write. With
    // trickleBytes 3 and a 10-byte body, the pieces are 3, 3, 3 and 1 bytes, with a pause after
    // each but the last.
    const std::size_t piece = answer.trickleBytes > 0 ? answer.trickleBytes : body->size() + 1;
    const bool trickles = answer.trickleBytes > 0;
    const auto interval = answer.trickleInterval;
    response.set_content_provider(
        body->size(), answer.contentType,
        [this, body, stallAt, piece, trickles, interval](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset >= stallAt) {
                waitWhileStalled();
                return false; // closes the connection
            }
            const std::size_t end = std::min({body->size(), offset + piece, stallAt});
            if (!sink.write(body->data() + offset, end - offset))
                return false;
            // pause returns false once stop is requested, which aborts the answer instead of
            // waiting out the interval.
            if (trickles && end < body->size() && !pause(interval))
                return false;
            return true;
        });
}

bool WebService::serveFileAt(const std::string& path, httplib::Response& response)
{
    std::string file;
    {
        std::lock_guard lock(mutex_);
        const auto it = files_.find(path);
        // An unknown path returns false so that handle answers 404. A registered path whose file
        // cannot be opened answers 404 here and returns true.
        if (it == files_.end())
            return false;
        file = it->second;
    }
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (!*in) {
        response.status = 404;
        return true;
    }
    in->seekg(0, std::ios::end);
    const auto size = static_cast<std::size_t>(in->tellg());
    in->seekg(0);
    response.status = 200;
    response.set_content_provider(
        size, "application/octet-stream",
        [in, buffer = std::make_shared<std::vector<char>>(kFileChunk)](std::size_t, std::size_t length,
                                                                          httplib::DataSink& sink) {
            in->read(buffer->data(), static_cast<std::streamsize>(std::min(length, buffer->size())));
            const auto got = static_cast<std::size_t>(in->gcount());
            // A read of zero bytes, at end of file or on error, returns false and ends the
            // transfer.
            return got > 0 && sink.write(buffer->data(), got);
        });
    return true;
}

void WebService::waitWhileStalled()
{
    std::unique_lock lock(mutex_);
    ++stalls_;
    changed_.notify_all();
    // The epoch is captured after the stall is counted, under the same lock, so only a release
    // after this point ends the wait.
    const std::uint64_t epoch = releaseEpoch_;
    changed_.wait(lock, [&] { return stopping_ || releaseEpoch_ != epoch; });
}

bool WebService::pause(std::chrono::milliseconds interval)
{
    std::unique_lock lock(mutex_);
    // wait_for returns true when stopping_ is set, so pause gives false on stop and true after a
    // full interval.
    return !changed_.wait_for(lock, interval, [&] { return stopping_; });
}

} // namespace cloudservice
