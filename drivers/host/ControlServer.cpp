/*
 * Serves the control protocol over a local listening socket. One accept thread takes connections,
 * drops any peer whose user is neither the current user nor root, and starts a thread per
 * connection. That thread splits the received bytes into lines and answers each through
 * runControlCommand. stopping_ is the shared stop signal. stop() shuts down the listening socket,
 * joins the accept thread, takes the connection list under mutex_, shuts every connection down,
 * then joins and closes them. A connection thread never closes its own socket: it shuts it down
 * and sets done, and the accept loop or stop() joins the thread and closes the handle.
 */
#include "drivers/host/ControlServer.h"

#include "drivers/host/ControlCommands.h"
#include "drivers/host/ControlProtocol.h"

#include <algorithm>
#include <unistd.h>

namespace driverhost {
namespace {

// A connection idle this long is asked again whether the server is stopping.
constexpr std::chrono::hours kIdleWait{24};

// Printable text (and tabs) only: the line's words come back in error messages.
bool printable(const std::string& line)
{
    // Tab and every byte from 0x20 upward except DEL pass, so bytes above 0x7F are allowed, while
    // NUL, ESC and other control bytes are refused.
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == '\t' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F); });
}

} // namespace

// done is written by the connection's thread and read by the accept thread, hence atomic. The
// thread holds a reference to this Connection, and the unique_ptr keeps its address fixed while
// the vector grows.
struct ControlServer::Connection {
    platform::SocketHandle socket;
    std::thread thread;
    std::atomic<bool> done{false};
};

ControlServer::ControlServer(DriverHost& host, platform::LocalSocketLayer& sockets) : host_(host), sockets_(sockets) {}

ControlServer::~ControlServer()
{
    stop();
}

int ControlServer::start(const std::string& path)
{
    int error = 0;
    listening_ = sockets_.create(error);
    if (listening_ == platform::kInvalidSocket)
        return error;
    // On a bind or listen failure, the socket is closed and listening_ is reset, so stop() later
    // sees no socket and removes no file.
    if ((error = sockets_.bind(listening_, path)) != 0 || (error = sockets_.listen(listening_, 8)) != 0) {
        sockets_.close(listening_);
        listening_ = platform::kInvalidSocket;
        return error;
    }
    path_ = path;
    // path_ is set before the thread starts, and stop() unlinks it only when a socket is open.
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return 0;
}

void ControlServer::stop()
{
    // exchange makes a second call return at once, as when the destructor runs after an explicit
    // stop(). stopping_ is never cleared, so an accept loop started afterwards would exit
    // immediately.
    if (stopping_.exchange(true))
        return;
    if (listening_ != platform::kInvalidSocket)
        sockets_.shutdown(listening_);
    // The accept thread is joined before the list is taken, so no connection can be added after
    // the swap.
    if (acceptThread_.joinable())
        acceptThread_.join();
    std::vector<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    // Every connection is shut down before any join, so no join waits on a connection that has not
    // yet been told to end.
    for (const auto& connection : connections)
        sockets_.shutdown(connection->socket);
    for (const auto& connection : connections) {
        connection->thread.join();
        sockets_.close(connection->socket);
    }
    if (listening_ != platform::kInvalidSocket) {
        sockets_.close(listening_);
        ::unlink(path_.c_str());
    }
}

void ControlServer::acceptLoop()
{
    while (!stopping_) {
        int error = 0;
        // A timeout or a failed wait only loops back to recheck stopping_.
        if (sockets_.waitReadable(listening_, kIdleWait, error) != platform::SocketWait::Readable)
            continue;
        // stopping_ is read again after the wait, because stop() may have been called while it was
        // waiting.
        if (stopping_)
            return;
        const platform::SocketHandle socket = sockets_.accept(listening_, error);
        if (socket == platform::kInvalidSocket)
            continue;
        // Only the host's own user (or root) drives its devices.
        uid_t peer = 0;
        // A failed peer lookup counts as a refusal, the same as a foreign user.
        if (sockets_.peerUser(socket, peer) != 0 || (peer != sockets_.currentUser() && peer != 0)) {
            sockets_.close(socket);
            continue;
        }
        std::lock_guard lock(mutex_);
        // Connections that have ended leave the list here.
        std::erase_if(connections_, [this](const std::unique_ptr<Connection>& connection) {
            if (!connection->done)
                return false;
            connection->thread.join();
            sockets_.close(connection->socket);
            return true;
        });
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        // The reference is taken before the move, because the unique_ptr is empty afterwards while
        // the Connection itself stays where it is.
        Connection& added = *connection;
        connections_.push_back(std::move(connection));
        added.thread = std::thread([this, &added] { serve(added); });
    }
}

void ControlServer::serve(Connection& connection)
{
    // pending keeps the bytes after the last newline from one read to the next.
    std::string pending;
    std::uint8_t buffer[1024];
    while (!stopping_) {
        int error = 0;
        const platform::SocketWait wait = sockets_.waitReadable(connection.socket, kIdleWait, error);
        // A timed-out wait loops to recheck stopping_. Only a failed wait, or a receive of zero or
        // fewer bytes, ends the connection.
        if (wait == platform::SocketWait::TimedOut)
            continue;
        if (wait == platform::SocketWait::Failed)
            break;
        const std::ptrdiff_t n = sockets_.receive(connection.socket, buffer, sizeof buffer, error);
        if (n <= 0)
            break;
        pending.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
        bool close = false;
        // Several lines from one read are answered in order. Once close is set, the lines still
        // buffered are dropped unanswered.
        for (std::size_t end; !close && (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            // A trailing carriage return is dropped, so CRLF clients work the same as LF ones.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::string answer;
            // A line can exceed the limit here when it arrived whole within one read, as with a
            // 5000-byte line and its newline in a single buffer.
            if (line.size() > kMaxControlLine) {
                answer = std::string(kAnswerErrorPrefix) + "line too long\n";
                close = true;
            } else if (!printable(line)) {
                answer = std::string(kAnswerErrorPrefix) + "the line holds control characters\n";
            } else {
                answer = runControlCommand(host_, line);
            }
            if (sockets_.sendAll(connection.socket, reinterpret_cast<const std::uint8_t*>(answer.data()),
                                 answer.size()) != 0)
                close = true;
        }
        // A buffer longer than kMaxControlLine with no newline can never become a valid line, so
        // the error is sent and the connection ends instead of letting pending grow.
        if (!close && pending.size() > kMaxControlLine) {
            const std::string answer = std::string(kAnswerErrorPrefix) + "line too long\n";
            sockets_.sendAll(connection.socket, reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size());
            close = true;
        }
        if (close)
            break;
    }
    // The peer sees the end now; the handle is released when the connection is reaped.
    sockets_.shutdown(connection.socket);
    // done is set last, since once the accept thread sees it, it may join this thread and close
    // the socket.
    connection.done = true;
}

} // namespace driverhost
