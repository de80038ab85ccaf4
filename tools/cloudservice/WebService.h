#pragma once
// A stand-in of the maker's web service for tests: an HTTP or HTTPS server on 127.0.0.1 that a
// test starts in its own process, scripts, and inspects afterwards.
//
// What it answers, for a request's method and path (the path without its query):
//   1. the front answer of the queue scripted for that method and path (each answer is used once);
//   2. else the standing answer set for that method and path (used for every request);
//   3. else the answer the handler set for that method and path makes from the request;
//   4. else, for GET, the file served at that path;
//   5. else 404 with an empty body.
// An answer can deliver its body at once, stall after a number of bytes (the connection then
// stays open, silent, until releaseStalls() or stop()), or trickle it in pieces with a pause
// between them; a redirect is an answer with a "Location" header.
//
// Every request is recorded before it is answered: method, path, query, headers, body bytes and
// multipart parts (by name, and in the order sent). All members may be called from any thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace cloudservice {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct Answer {
    static constexpr std::size_t kNoStall = static_cast<std::size_t>(-1);

    int status = 200;
    HeaderList headers;
    std::string contentType = "application/json";
    std::string body;
    // Bytes of the body sent before the answer falls silent; kNoStall sends it all.
    std::size_t stallAfter = kNoStall;
    // When above 0: the body goes out in pieces of this many bytes, `trickleInterval` apart.
    std::size_t trickleBytes = 0;
    std::chrono::milliseconds trickleInterval{0};

    static Answer json(std::string body, int status = 200);
    static Answer bytes(std::string body, std::string contentType = "application/octet-stream");
    static Answer redirect(const std::string& location, int status = 302);
    static Answer stalled(std::string body, std::size_t after);
};

struct RecordedPart {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::string method;
    std::string path;  // without the query, percent-encodings decoded
    std::string target; // the request target as sent: path and query, still percent-encoded
    std::string query; // the text after "?", as sent; "" without one
    HeaderList headers; // as received, ordered by name (the server's own entries left out)
    std::string body;
    std::vector<RecordedPart> parts; // multipart/form-data parts, ordered by name
    std::vector<RecordedPart> partsInOrder; // the same parts in the order they were sent

    // The first value of a header, found ignoring case; "" when absent.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
};

class WebService {
public:
    struct Options {
        bool https = false;
        std::string certificateFile; // PEM; HTTPS only
        std::string privateKeyFile;  // PEM; HTTPS only
        // The port to listen on; 0 for a free one. A fixed port that is taken throws.
        int port = 0;
    };

    // Starts listening on 127.0.0.1 on a free port (or the options' port). Throws std::runtime_error
    // when it cannot.
    explicit WebService(Options options);
    // Plain HTTP.
    WebService();
    // stop().
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    std::string baseUrl() const;
    // The same with the host name "localhost".
    std::string baseUrlByName() const;

    // Appends an answer to the queue of `method` ("GET", "POST", "PUT", "DELETE") and `path`.
    void script(const std::string& method, const std::string& path, Answer answer);
    // The answer for every request to `method` and `path` while their queue is empty.
    void setAnswer(const std::string& method, const std::string& path, Answer answer);
    // Serves the bytes of `file` (read at each request) for GET `path`.
    void serveFile(const std::string& path, const std::string& file);
    // Answers `method` and `path` with what `handler` makes of each request (called on a server
    // thread, without the service's lock held, after the request was recorded).
    using Handler = std::function<Answer(const RecordedRequest&)>;
    void setHandler(const std::string& method, const std::string& path, Handler handler);

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    void clearRequests();
    // Waits until at least `count` requests were recorded; false when `timeout` passed first.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // Waits until at least `count` answers have fallen silent at their stall point (counted since
    // the start); false when `timeout` passed first.
    bool waitForStalls(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // Ends every answer that is stalled now by closing its connection.
    void releaseStalls();

    // Releases stalls and trickles, stops listening and waits for the server's threads.
    void stop();

private:
    struct Key {
        std::string method;
        std::string path;
        auto operator<=>(const Key&) const = default;
    };

    // `body` and `parts` (in the order sent) are the request's content as read.
    void handle(const httplib::Request& request, std::string body, std::vector<RecordedPart> parts,
                httplib::Response& response);
    RecordedRequest record(const httplib::Request& request, std::string body, std::vector<RecordedPart> parts);
    Answer answerFor(const std::string& method, const std::string& path, bool& found);
    void deliver(Answer answer, httplib::Response& response);
    bool serveFileAt(const std::string& path, httplib::Response& response);
    // Blocks an answer at its stall point until released or stopped.
    void waitWhileStalled();
    // Sleeps between trickled pieces; false once stopping.
    bool pause(std::chrono::milliseconds interval);

    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    std::atomic<bool> listenerEnded_{false};
    int port_ = 0;
    bool https_ = false;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<Key, std::deque<Answer>> scripted_;
    std::map<Key, Answer> standing_;
    std::map<std::string, std::string> files_;
    std::map<Key, Handler> handlers_;
    std::vector<RecordedRequest> requests_;
    std::size_t stalls_ = 0;          // answers that reached their stall point, ever
    std::uint64_t releaseEpoch_ = 0;  // advanced by releaseStalls()
    bool stopping_ = false;
};

} // namespace cloudservice
