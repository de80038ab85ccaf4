/*
 * Serves published devices over local sockets. publish names a listening socket from the process
 * id and a counter, binds it, starts a Device thread for it and only then writes the path file
 * that makes the device visible. Each Device thread polls its wake socket, its listening socket
 * and its client connections, decodes frames and passes requests to the endpoint's session.
 * Completions may run on any thread and write through Connection::send, which queues what the
 * socket won't take and wakes the thread. unpublish and the publisher's destructor destroy the
 * Device: path file first, then the thread and its connections, then the socket.
 */
#include "platform/devices/DeviceBusPublisher.h"

#include "platform/files/AtomicFileWriter.h"
#include "platform/devices/DeviceBusProtocol.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

using devicebus::Frame;
using devicebus::FrameType;

// A client that lets this much of its answers pile up unread is dropped.
constexpr std::size_t kMaxOutbox = 1024 * 1024;
// Each readable connection gets one receive of at most this many bytes per pass, so a larger burst
// is read over later passes while poll keeps reporting it readable.
constexpr std::size_t kReceiveChunk = 16 * 1024;
// The device thread waits this long at most before it looks again (it is woken to stop).
constexpr std::chrono::hours kIdleWait{24};

// One client connection of a published device. The device's thread reads and closes it; any
// thread that completes one of its requests writes the answer.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // wake is the write end of the Device's wake pair; the Device closes it, the connection only
    // writes to it.
    Connection(LocalSocketLayer& sockets, SocketHandle socket, uid_t peer, SocketHandle wake)
        : sockets_(sockets), socket_(socket), peer_(peer), wake_(wake)
    {
    }

    SocketHandle socket() const { return socket_; }
    uid_t peer() const { return peer_; }

    // Device thread only.
    devicebus::FrameReader reader;
    // Null until an Open succeeds, and it stays null after a refused Open.
    std::unique_ptr<BusSession> session;
    // Set by the first Open whatever its outcome, so any later Open is a protocol error.
    bool opened = false;
    // Set when the Open was refused: no more frames are handled, and the thread closes the
    // connection once the Opened answer has gone out.
    bool closeWhenFlushed = false;

    // Sends the frame at once when the socket takes it, else queues it for the device thread.
    void send(const Frame& frame)
    {
        std::lock_guard lock(sendMutex_);
        if (closed_ || broken_)
            return;
        const std::size_t before = outbox_.size();
        devicebus::appendFrame(frame, outbox_);
        // Only an empty outbox is written at once; with bytes still queued, the new frame goes
        // behind them so answers keep their order.
        if (before == 0) {
            flushLocked();
        } else if (outbox_.size() > kMaxOutbox) {
            broken_ = true;
        }
        // The thread takes a connection's write interest when it builds its poll list, so it must
        // be woken to poll for writing or to close a broken connection.
        if (!outbox_.empty() || broken_)
            wake();
    }

    // Device thread: writes what the socket takes of the queued answers.
    void flush()
    {
        std::lock_guard lock(sendMutex_);
        // After close the socket handle is gone, so nothing may be written to it.
        if (!closed_)
            flushLocked();
    }

    bool wantsWrite()
    {
        std::lock_guard lock(sendMutex_);
        return !outbox_.empty();
    }
    bool broken()
    {
        std::lock_guard lock(sendMutex_);
        return broken_;
    }
    bool closed()
    {
        std::lock_guard lock(sendMutex_);
        return closed_;
    }

    // Device thread: closes the session (the handle), then the socket.
    void close()
    {
        // The session goes before sendMutex_ is taken, so a completion run while the session is
        // destroyed can still lock it in send.
        session.reset();
        std::lock_guard lock(sendMutex_);
        if (closed_)
            return;
        closed_ = true;
        // Queued answers are dropped; every later send returns early because closed_ is set.
        outbox_.clear();
        sockets_.close(socket_);
    }

    // The request ids in flight: true when the id was free and is now taken.
    bool admit(std::uint32_t id, bool& full)
    {
        std::lock_guard lock(flightMutex_);
        full = inFlight_.size() >= devicebus::kMaxRequestsInFlight;
        if (inFlight_.count(id) != 0)
            return false;
        if (!full)
            inFlight_.insert(id);
        return true;
    }
    bool inFlight(std::uint32_t id)
    {
        std::lock_guard lock(flightMutex_);
        return inFlight_.count(id) != 0;
    }

    // The id is freed before the answer is sent, so a client that reuses it once it sees Completed
    // is not refused as a duplicate. Output beyond the request's output length is cut: 20 bytes
    // for a 16-byte request send 16.
    void complete(std::uint32_t id, std::uint32_t outputLength, BusCompletion completion)
    {
        {
            std::lock_guard lock(flightMutex_);
            inFlight_.erase(id);
        }
        Frame frame;
        frame.type = FrameType::Completed;
        frame.id = id;
        frame.status = completion.status;
        frame.information = completion.information;
        frame.data = std::move(completion.output);
        if (frame.data.size() > outputLength)
            frame.data.resize(outputLength);
        send(frame);
    }

private:
    // Writes from outStart_ onward and advances it by what the socket took; the buffer is emptied
    // only when all of it has gone (or on error). Example: 100 bytes queued, 60 sent leaves
    // outStart_ at 60; the next flush sends the last 40 and clears it. The outbox size checked in
    // send includes the sent prefix.
    void flushLocked()
    {
        std::size_t sent = 0;
        if (sockets_.sendAvailable(socket_, outbox_.data() + outStart_, outbox_.size() - outStart_, sent) != 0)
            broken_ = true;
        outStart_ += sent;
        if (outStart_ == outbox_.size() || broken_) {
            outbox_.clear();
            outStart_ = 0;
        }
    }

    void wake() const
    {
        // A full wake socket has a wake-up waiting already.
        const std::uint8_t one = 1;
        std::size_t sent = 0;
        // The result is ignored.
        sockets_.sendAvailable(wake_, &one, 1, sent);
    }

    LocalSocketLayer& sockets_;
    const SocketHandle socket_;
    const uid_t peer_;
    const SocketHandle wake_;

    // Guards the outbox and both flags. complete releases flightMutex_ before calling send, so the
    // two locks are never held together.
    std::mutex sendMutex_;
    std::vector<std::uint8_t> outbox_;
    // Offset of the first byte of outbox_ not yet written.
    std::size_t outStart_ = 0;
    bool closed_ = false;
    bool broken_ = false;

    std::mutex flightMutex_;
    std::set<std::uint32_t> inFlight_;
};

} // namespace

// One published device: it owns the listening socket, the wake pair and the thread. Only that
// thread touches connections_.
class DeviceBusPublisher::Device {
public:
    Device(LocalSocketLayer& sockets, std::shared_ptr<BusEndpoint> endpoint, SocketHandle listening,
           std::string socketPath, std::string pathFile)
        : sockets_(sockets), endpoint_(std::move(endpoint)), listening_(listening), socketPath_(std::move(socketPath)),
          pathFile_(std::move(pathFile))
    {
        // The thread waits on its sockets and on a pair of its own, through which it is woken.
        if (sockets_.createPair(wakeRead_, wakeWrite_) != 0 || sockets_.setNonBlocking(wakeRead_) != 0 ||
            sockets_.setNonBlocking(listening_) != 0)
            valid_ = false;
    }

    // The path file goes first so clients stop finding the device. stop_ is set before the wake so
    // the woken thread sees it. The join returns once run has closed every connection (and its
    // session), and only then is the listening socket closed and unlinked.
    ~Device()
    {
        ::unlink(pathFile_.c_str());
        stop_ = true;
        wake();
        if (thread_.joinable())
            thread_.join();
        sockets_.close(listening_);
        ::unlink(socketPath_.c_str());
        for (const SocketHandle socket : {wakeRead_, wakeWrite_})
            if (socket != kInvalidSocket)
                sockets_.close(socket);
    }

    bool valid() const { return valid_; }
    // run uses this; the destructor joins the thread, so the Device outlives it.
    void start() { thread_ = std::thread([this] { run(); }); }

private:
    void wake() const
    {
        const std::uint8_t one = 1;
        std::size_t sent = 0;
        if (wakeWrite_ != kInvalidSocket)
            sockets_.sendAvailable(wakeWrite_, &one, 1, sent);
    }

    // Each pass rebuilds the poll list: index 0 the wake socket, 1 the listening socket, then one
    // entry per connection in connections_ order, asking to write only where answers are queued. A
    // failed wait ends the thread, which then closes every connection.
    void run()
    {
        std::vector<SocketPoll> polls;
        while (!stop_) {
            polls.clear();
            polls.push_back({wakeRead_});
            polls.push_back({listening_});
            for (const auto& connection : connections_)
                polls.push_back({connection->socket(), connection->wantsWrite()});
            int error = 0;
            const SocketWait wait = sockets_.waitAny(polls, kIdleWait, error);
            if (wait == SocketWait::Failed)
                break;
            if (wait == SocketWait::TimedOut)
                continue;
            if (polls[0].readable) {
                std::uint8_t drained[64];
                // Reads until the wake socket is empty, so many wake-ups fold into one pass.
                while (sockets_.receive(wakeRead_, drained, sizeof drained, error) > 0) {
                }
            }
            if (stop_)
                break;
            if (polls[1].readable)
                accept();
            // Connections accepted just now have no entry yet; they wait for the next pass.
            for (std::size_t i = 2; i < polls.size(); ++i) {
                // accept only appends, so index i - 2 still names the connection polled at i.
                const std::shared_ptr<Connection> connection = connections_[i - 2];
                if (polls[i].writable)
                    connection->flush();
                bool keep = true;
                if (polls[i].readable)
                    keep = receive(*connection);
                // A connection ends on a protocol or read error, on a broken outbox, or after a
                // refused Open once its answer is out.
                if (!keep || connection->broken() || (connection->closeWhenFlushed && !connection->wantsWrite()))
                    connection->close();
            }
            // Completion callbacks hold only weak pointers, so once a connection is erased here
            // its later completions are dropped.
            std::erase_if(connections_, [](const std::shared_ptr<Connection>& connection) { return connection->closed(); });
        }
        for (const auto& connection : connections_)
            connection->close();
        connections_.clear();
    }

    // One new client per readable event. Its user comes from the socket's peer credentials.
    // Non-blocking mode keeps receive and send from stalling the thread; if either step fails, the
    // client is closed without an answer.
    void accept()
    {
        int error = 0;
        const SocketHandle socket = sockets_.accept(listening_, error);
        if (socket == kInvalidSocket)
            return;
        uid_t peer = 0;
        if (sockets_.peerUser(socket, peer) != 0 || sockets_.setNonBlocking(socket) != 0) {
            sockets_.close(socket);
            return;
        }
        connections_.push_back(std::make_shared<Connection>(sockets_, socket, peer, wakeWrite_));
    }

    // Reads what the client sent and handles every whole frame; false ends the connection.
    bool receive(Connection& connection)
    {
        std::uint8_t buffer[kReceiveChunk];
        int error = 0;
        const std::ptrdiff_t n = sockets_.receive(connection.socket(), buffer, sizeof buffer, error);
        if (n < 0)
            return error == EAGAIN || error == EWOULDBLOCK;
        if (n == 0)
            return false;
        connection.reader.feed(buffer, static_cast<std::size_t>(n));
        Frame frame;
        for (;;) {
            switch (connection.reader.next(frame)) {
            case devicebus::FrameReader::Result::NeedMore:
                return true;
            case devicebus::FrameReader::Result::Malformed:
                return false;
            case devicebus::FrameReader::Result::Frame:
                if (!handle(connection, std::move(frame)))
                    return false;
                if (connection.closeWhenFlushed)
                    return true;
                break;
            }
        }
    }

    // One frame of a client; false when it breaks the protocol.
    bool handle(Connection& connection, Frame frame)
    {
        if (!connection.opened) {
            if (frame.type != FrameType::Open)
                return false;
            std::int32_t status = devicebus::kStatusObjectNameNotFound;
            connection.session = endpoint_->open(connection.peer(), frame.length, status);
            if (connection.session)
                status = devicebus::kStatusSuccess;
            connection.opened = true;
            Frame answer;
            answer.type = FrameType::Opened;
            answer.status = status;
            connection.send(answer);
            connection.closeWhenFlushed = !connection.session;
            return true;
        }
        switch (frame.type) {
        case FrameType::Read:
        case FrameType::Write:
        case FrameType::Control:
            return startRequest(connection, std::move(frame));
        case FrameType::Cancel:
            if (connection.inFlight(frame.id))
                connection.session->cancel(frame.id);
            return true;
        default:
            return false; // a second Open, or an answer sent by a client
        }
    }

    // Write asks for no output; Read and Control take theirs from the frame's length. The id is
    // taken before the session starts, since the session may complete it before start returns.
    bool startRequest(Connection& connection, Frame frame)
    {
        bool full = false;
        if (!connection.admit(frame.id, full))
            return false; // an id already in flight
        BusRequest request;
        request.id = frame.id;
        request.kind = frame.type == FrameType::Read    ? BusRequest::Kind::Read
                       : frame.type == FrameType::Write ? BusRequest::Kind::Write
                                                        : BusRequest::Kind::Control;
        request.code = frame.code;
        request.outputLength = request.kind == BusRequest::Kind::Write ? 0 : frame.length;
        request.input = std::move(frame.data);

        // A refusal goes straight to send, because complete would free an id that was never taken.
        if (full) {
            // Not admitted, so not in flight: answered without touching the ids in flight.
            Frame refusal;
            refusal.type = FrameType::Completed;
            refusal.id = frame.id;
            refusal.status = devicebus::kStatusInsufficientResources;
            connection.send(refusal);
            return true;
        }
        if (request.outputLength > devicebus::kMaxTransfer) {
            // Answered through complete so the id just taken is freed again.
            connection.complete(frame.id, 0, BusCompletion{devicebus::kStatusInvalidParameter, 0, {}});
            return true;
        }
        const std::uint32_t outputLength = request.outputLength;
        std::weak_ptr<Connection> weak = connection.shared_from_this();
        // The weak pointer drops a completion that comes after the connection is gone;
        // outputLength is captured so complete can cut the output.
        connection.session->start(std::move(request), [weak, id = frame.id, outputLength](BusCompletion completion) {
            if (const std::shared_ptr<Connection> owner = weak.lock())
                owner->complete(id, outputLength, std::move(completion));
        });
        return true;
    }

    LocalSocketLayer& sockets_;
    std::shared_ptr<BusEndpoint> endpoint_;
    const SocketHandle listening_;
    const std::string socketPath_;
    const std::string pathFile_;
    SocketHandle wakeRead_ = kInvalidSocket;
    SocketHandle wakeWrite_ = kInvalidSocket;
    bool valid_ = true;
    // Atomic because the destructor sets it on another thread.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::shared_ptr<Connection>> connections_;
};

// The result of ensureBusFolder is not checked here; publish checks it again.
DeviceBusPublisher::DeviceBusPublisher(std::string folder, LocalSocketLayer& sockets)
    : folder_(std::move(folder)), sockets_(sockets)
{
    devicebus::ensureBusFolder(folder_);
    removeDeadEntries();
}

// The devices are moved out under the lock and destroyed after it is released, so joining their
// threads doesn't hold mutex_.
DeviceBusPublisher::~DeviceBusPublisher()
{
    std::map<std::uint64_t, std::unique_ptr<Device>> devices;
    {
        std::lock_guard lock(mutex_);
        devices.swap(devices_);
    }
    devices.clear();
}

// Probes each entry by connecting to its socket. ECONNREFUSED or ENOENT means nothing listens, so
// both files are removed; any other result keeps the entry. If no probe socket can be made, the
// scan stops.
void DeviceBusPublisher::removeDeadEntries()
{
    std::vector<std::string> names;
    devicebus::listEntryNames(folder_, names);
    for (const std::string& name : names) {
        const std::string socketPath = folder_ + "/" + name + devicebus::kSocketSuffix;
        int error = 0;
        const SocketHandle probe = sockets_.create(error);
        if (probe == kInvalidSocket)
            return;
        error = sockets_.connect(probe, socketPath);
        sockets_.close(probe);
        if (error == ECONNREFUSED || error == ENOENT) {
            ::unlink((folder_ + "/" + name + devicebus::kPathSuffix).c_str());
            ::unlink(socketPath.c_str());
        }
    }
}

// The entry is checked by formatting and parsing it back. The lock is held for the whole call, so
// numbers are handed out in order; pid 4242 with number 7 gives the name "4242-000007". id stays 0
// unless the call returns 0.
int DeviceBusPublisher::publish(const std::string& interfaceClass, const std::string& interfacePath,
                                std::shared_ptr<BusEndpoint> endpoint, std::uint64_t& id)
{
    id = 0;
    const devicebus::PathFile entry{interfaceClass, interfacePath};
    const std::string content = devicebus::formatPathFile(entry);
    if (!endpoint || !devicebus::parsePathFile(content))
        return EINVAL;
    if (!devicebus::ensureBusFolder(folder_))
        return EACCES;

    std::lock_guard lock(mutex_);
    const std::uint64_t number = nextId_++;
    // Process id and a counter: unique among the publishers of one bus folder.
    char name[48];
    std::snprintf(name, sizeof name, "%ld-%06llu", static_cast<long>(::getpid()), static_cast<unsigned long long>(number));
    const std::string socketPath = folder_ + "/" + name + devicebus::kSocketSuffix;
    const std::string pathFile = folder_ + "/" + name + devicebus::kPathSuffix;

    int error = 0;
    const SocketHandle listening = sockets_.create(error);
    if (listening == kInvalidSocket)
        return error;
    if ((error = sockets_.bind(listening, socketPath)) != 0 || (error = sockets_.listen(listening, 16)) != 0) {
        sockets_.close(listening);
        ::unlink(socketPath.c_str());
        return error;
    }
    auto device = std::make_unique<Device>(sockets_, std::move(endpoint), listening, socketPath, pathFile);
    // Destroying the invalid Device closes the listening socket and unlinks it.
    if (!device->valid())
        return EMFILE;
    device->start();
    // The socket listens before the path file makes the device visible.
    if (const std::error_code written = systemFileWriter().replace(pathFile, content)) {
        // Destroying the Device stops its thread and removes both files.
        device.reset();
        return written.value();
    }
    devices_.emplace(number, std::move(device));
    id = number;
    return 0;
}

// The Device is destroyed outside the lock, so its thread's join doesn't block other publishes.
void DeviceBusPublisher::unpublish(std::uint64_t id)
{
    std::unique_ptr<Device> device;
    {
        std::lock_guard lock(mutex_);
        const auto it = devices_.find(id);
        if (it == devices_.end())
            return;
        device = std::move(it->second);
        devices_.erase(it);
    }
    device.reset();
}

} // namespace platform
