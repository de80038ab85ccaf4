#pragma once
// Recording stand-in for tests: a scripted peer. The test queues what the peer does (bytes,
// end of stream, a failed receive, a quiet wait, a failed wait) and reads back every call the
// code under test made and every byte it sent. Thread-safe; waits block until the script
// says what happens next or the socket is shut down.
//
// For a listening end: pushConnection() makes the listening sockets of the next waitAny
// readable, and bytes of the script go to the newest accepted socket it watches. The two ends
// of createPair carry bytes to each other.

#include "platform/sockets/LocalSocketLayer.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

class FakeLocalSocketLayer final : public LocalSocketLayer {
public:
    enum class Peer { Bytes, EndOfStream, ReceiveError, QuietWait, WaitFailure };

    struct Record {
        // In order, e.g. "create 3", "connect 3 /run/x", "peerUser 3", "send 3", "shutdown 3", "close 3".
        std::vector<std::string> calls;
        // Every sendAll, with its socket and bytes.
        std::vector<std::pair<SocketHandle, std::vector<std::uint8_t>>> sends;
        // The thread that closed each socket.
        std::map<SocketHandle, std::thread::id> closedBy;
    };

    // --- script ---

    // The next create or connect fails with `error` (one queued result per call).
    void failNextCreate(int error) { locked([&] { createErrors_.push_back(error); }); }
    void failNextConnect(int error) { locked([&] { connectErrors_.push_back(error); }); }
    // Connects succeed again: the failures still queued are dropped.
    void clearConnectFailures() { locked([&] { connectErrors_.clear(); }); }
    void failNextBind(int error) { locked([&] { bindErrors_.push_back(error); }); }
    void failNextListen(int error) { locked([&] { listenErrors_.push_back(error); }); }
    // A client connects: the listening sockets a waitAny watches become readable once.
    void pushConnection() { locked([&] { ++pendingConnections_; }); }
    // Every send fails with `error` from now on (0: sends succeed again).
    void failSends(int error) { locked([&] { sendError_ = error; }); }
    void setPeerUser(uid_t user) { locked([&] { peerUser_ = user; }); }
    void setCurrentUser(uid_t user) { locked([&] { currentUser_ = user; }); }
    // Queues what the peer does next; bytes arrive in receives of at most the reader's capacity.
    void push(Peer what, std::vector<std::uint8_t> bytes = {}, int error = EIO)
    {
        locked([&] { script_.push_back({what, std::move(bytes), error}); });
    }
    void pushBytes(const std::vector<std::uint8_t>& bytes) { push(Peer::Bytes, bytes); }

    // --- record ---

    Record record() const
    {
        std::lock_guard lock(mutex_);
        return record_;
    }
    // Blocks until `condition` holds for the record; false when that takes longer than `guard`.
    bool waitUntil(const std::function<bool(const Record&)>& condition,
                   std::chrono::milliseconds guard = std::chrono::seconds(10)) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, guard, [&] { return condition(record_); });
    }

    // --- LocalSocketLayer ---

    SocketHandle create(int& error) override
    {
        std::lock_guard lock(mutex_);
        error = pop(createErrors_);
        if (error != 0) {
            note("create failed");
            return kInvalidSocket;
        }
        const SocketHandle s = nextHandle_++;
        note("create " + std::to_string(s));
        return s;
    }
    int connect(SocketHandle socket, const std::string& path) override
    {
        std::lock_guard lock(mutex_);
        note("connect " + std::to_string(socket) + " " + path);
        return pop(connectErrors_);
    }
    int bind(SocketHandle socket, const std::string& path) override
    {
        std::lock_guard lock(mutex_);
        note("bind " + std::to_string(socket) + " " + path);
        return pop(bindErrors_);
    }
    int listen(SocketHandle socket, int backlog) override
    {
        std::lock_guard lock(mutex_);
        note("listen " + std::to_string(socket) + " " + std::to_string(backlog));
        const int error = pop(listenErrors_);
        if (error == 0)
            listening_.insert(socket);
        return error;
    }
    SocketHandle accept(SocketHandle listening, int& error) override
    {
        std::lock_guard lock(mutex_);
        error = 0;
        // A non-blocking listener has only the connections the script pushed.
        if (pendingConnections_ == 0 && nonBlocking_.count(listening) != 0) {
            error = EAGAIN;
            return kInvalidSocket;
        }
        if (pendingConnections_ > 0)
            --pendingConnections_;
        const SocketHandle s = nextHandle_++;
        note("accept " + std::to_string(listening) + " " + std::to_string(s));
        return s;
    }
    int peerUser(SocketHandle socket, uid_t& user) override
    {
        std::lock_guard lock(mutex_);
        note("peerUser " + std::to_string(socket));
        user = peerUser_;
        return 0;
    }
    uid_t currentUser() override
    {
        std::lock_guard lock(mutex_);
        return currentUser_;
    }
    SocketWait waitReadable(SocketHandle socket, std::chrono::milliseconds, int& error) override
    {
        std::unique_lock lock(mutex_);
        error = 0;
        changed_.wait(lock, [&] { return shut_.count(socket) != 0 || !script_.empty(); });
        if (shut_.count(socket) != 0)
            return SocketWait::Readable;
        return takeWaitStep(error);
    }
    SocketWait waitAny(std::span<SocketPoll> sockets, std::chrono::milliseconds, int& error) override
    {
        std::unique_lock lock(mutex_);
        error = 0;
        for (SocketPoll& entry : sockets)
            entry.readable = entry.writable = false;
        SocketPoll* client = nullptr; // the newest accepted socket watched
        bool listening = false;
        for (SocketPoll& entry : sockets) {
            if (listening_.count(entry.socket) != 0)
                listening = true;
            else if (mates_.count(entry.socket) == 0 && (client == nullptr || entry.socket > client->socket))
                client = &entry;
        }
        changed_.wait(lock, [&] {
            for (const SocketPoll& entry : sockets)
                if (entry.wantWrite || hasEvent(entry.socket))
                    return true;
            if (listening && pendingConnections_ > 0)
                return true;
            return !script_.empty() && (client != nullptr || script_.front().what == Peer::QuietWait ||
                                        script_.front().what == Peer::WaitFailure);
        });
        bool any = false;
        for (SocketPoll& entry : sockets) {
            entry.readable = hasEvent(entry.socket);
            entry.writable = entry.wantWrite;
            any = any || entry.readable || entry.writable;
        }
        if (any)
            return SocketWait::Readable;
        if (listening && pendingConnections_ > 0) {
            for (SocketPoll& entry : sockets)
                entry.readable = listening_.count(entry.socket) != 0;
            return SocketWait::Readable;
        }
        const SocketWait wait = takeWaitStep(error);
        if (wait == SocketWait::Readable)
            client->readable = true;
        return wait;
    }
    std::ptrdiff_t receive(SocketHandle socket, std::uint8_t* buffer, std::size_t capacity, int& error) override
    {
        std::lock_guard lock(mutex_);
        error = 0;
        if (mates_.count(socket) != 0) {
            std::deque<std::uint8_t>& inbox = inbox_[socket];
            if (inbox.empty()) {
                error = EAGAIN;
                return shut_.count(socket) != 0 ? 0 : -1;
            }
            const std::size_t n = std::min(capacity, inbox.size());
            std::copy_n(inbox.begin(), n, buffer);
            inbox.erase(inbox.begin(), inbox.begin() + static_cast<std::ptrdiff_t>(n));
            return static_cast<std::ptrdiff_t>(n);
        }
        if (shut_.count(socket) != 0 || script_.empty() || script_.front().what == Peer::EndOfStream) {
            if (!script_.empty() && script_.front().what == Peer::EndOfStream)
                script_.pop_front();
            changed_.notify_all();
            return 0;
        }
        Step& step = script_.front();
        if (step.what != Peer::Bytes) {
            error = step.error;
            script_.pop_front();
            changed_.notify_all();
            return -1;
        }
        const std::size_t n = std::min(capacity, step.bytes.size());
        std::memcpy(buffer, step.bytes.data(), n);
        step.bytes.erase(step.bytes.begin(), step.bytes.begin() + static_cast<std::ptrdiff_t>(n));
        if (step.bytes.empty())
            script_.pop_front();
        changed_.notify_all();
        return static_cast<std::ptrdiff_t>(n);
    }
    int sendAll(SocketHandle socket, const std::uint8_t* data, std::size_t size) override
    {
        std::lock_guard lock(mutex_);
        return sendLocked(socket, data, size);
    }
    int sendAvailable(SocketHandle socket, const std::uint8_t* data, std::size_t size, std::size_t& sent) override
    {
        std::lock_guard lock(mutex_);
        const int error = sendLocked(socket, data, size);
        sent = error == 0 ? size : 0;
        return error;
    }
    int setNonBlocking(SocketHandle socket) override
    {
        std::lock_guard lock(mutex_);
        note("nonblocking " + std::to_string(socket));
        nonBlocking_.insert(socket);
        return 0;
    }
    int createPair(SocketHandle& first, SocketHandle& second) override
    {
        std::lock_guard lock(mutex_);
        first = nextHandle_++;
        second = nextHandle_++;
        mates_[first] = second;
        mates_[second] = first;
        note("pair " + std::to_string(first) + " " + std::to_string(second));
        return 0;
    }
    void shutdown(SocketHandle socket) override
    {
        std::lock_guard lock(mutex_);
        note("shutdown " + std::to_string(socket));
        shut_.insert(socket);
    }
    void close(SocketHandle socket) override
    {
        std::lock_guard lock(mutex_);
        note("close " + std::to_string(socket));
        record_.closedBy[socket] = std::this_thread::get_id();
        shut_.insert(socket);
    }

private:
    struct Step {
        Peer what;
        std::vector<std::uint8_t> bytes;
        int error;
    };

    int sendLocked(SocketHandle socket, const std::uint8_t* data, std::size_t size)
    {
        note("send " + std::to_string(socket));
        record_.sends.emplace_back(socket, std::vector<std::uint8_t>(data, data + size));
        if (shut_.count(socket) != 0)
            return EPIPE;
        const auto mate = mates_.find(socket);
        if (mate != mates_.end() && sendError_ == 0)
            inbox_[mate->second].insert(inbox_[mate->second].end(), data, data + size);
        return sendError_;
    }
    // What a wait finds at the front of a non-empty script: a quiet or failed wait is taken
    // from it; anything else leaves it for the receive.
    SocketWait takeWaitStep(int& error)
    {
        const Step& step = script_.front();
        if (step.what != Peer::QuietWait && step.what != Peer::WaitFailure)
            return SocketWait::Readable;
        const bool failed = step.what == Peer::WaitFailure;
        error = failed ? step.error : 0;
        script_.pop_front();
        changed_.notify_all();
        return failed ? SocketWait::Failed : SocketWait::TimedOut;
    }
    // Something for a wait on `socket` to report, other than the script.
    bool hasEvent(SocketHandle socket) const
    {
        const auto inbox = inbox_.find(socket);
        return shut_.count(socket) != 0 || (inbox != inbox_.end() && !inbox->second.empty());
    }

    template <typename F>
    void locked(F&& change)
    {
        std::lock_guard lock(mutex_);
        change();
        changed_.notify_all();
    }
    void note(std::string call)
    {
        record_.calls.push_back(std::move(call));
        changed_.notify_all();
    }
    static int pop(std::deque<int>& queue)
    {
        if (queue.empty())
            return 0;
        const int e = queue.front();
        queue.pop_front();
        return e;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Record record_;
    std::deque<int> createErrors_, connectErrors_, bindErrors_, listenErrors_;
    std::set<SocketHandle> listening_;
    std::set<SocketHandle> nonBlocking_;
    std::map<SocketHandle, SocketHandle> mates_;
    std::map<SocketHandle, std::deque<std::uint8_t>> inbox_;
    int pendingConnections_ = 0;
    std::deque<Step> script_;
    std::set<SocketHandle> shut_;
    int sendError_ = 0;
    uid_t peerUser_ = 1000;
    uid_t currentUser_ = 1000;
    SocketHandle nextHandle_ = 3;
};

} // namespace platform
