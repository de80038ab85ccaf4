/*
 * Runs a local-socket server whose single I/O thread waits on the listening socket, a wake-up
 * socket pair and every client. It reads each client's bytes into frames, passes each frame to
 * onMessage and then calls onFramesHandled once per wake-up that read anything. Any thread may
 * send to every client through sendToAll or sendLatestToAll; what a socket does not take at once
 * is queued per client and flushed by the I/O thread when that socket becomes writable. mutex_
 * guards the client list, the handles and the queues, while buffered_ totals the bytes all
 * reassemblers hold. start opens everything and launches the thread; stop joins it and then closes
 * every handle.
 */
#include "executive/ipc/IPCServer.h"

#include "common/ipc/IPCSocketPath.h"
#include "common/system/LogManager.h"
#include "platform/process/FreedMemory.h"

#include <algorithm>
#include <cerrno>

namespace {

// Both codes are tested because a platform may give them different values.
bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

// ownSleeper_ exists only when no sleeper is given; services_.sleeper then points to it, so later
// code never checks for null.
IPCServer::IPCServer(IPCServerServices services)
    : services_(std::move(services))
    , ownSleeper_(services_.sleeper != nullptr ? nullptr : std::make_unique<platform::SystemSleeper>())
    , sockets_(services_.sockets != nullptr ? *services_.sockets : platform::systemLocalSocketLayer())
{
    if (services_.sleeper == nullptr)
        services_.sleeper = ownSleeper_.get();
    // Both defaults are filled in so later calls need no checks.
    if (!services_.socketPath)
        services_.socketPath = &ipcSocketPath;
    if (!services_.returnFreedMemory)
        services_.returnFreedMemory = &platform::returnFreedMemory;
}

IPCServer::~IPCServer()
{
    stop();
}

void IPCServer::onMessage(const std::uint8_t*, std::size_t)
{
}

void IPCServer::onFramesHandled()
{
}

// --- Starting and stopping -----------------------------------------------------------------------

bool IPCServer::startListening()
{
    std::lock_guard lock(mutex_);
    int error = 0;
    const platform::SocketHandle s = sockets_.create(error);
    if (s == platform::kInvalidSocket) {
        logMessage('E', "Unable to create socket descriptor for IPC server\n");
        return false;
    }
    // No private runtime folder, or a path too long for a socket address.
    const std::string path = services_.socketPath();
    if (path.empty()) {
        sockets_.close(s);
        return false;
    }
    if ((error = sockets_.bind(s, path)) != 0) {
        sockets_.close(s);
        logMessage('E', "Unable to bind socket for IPC server %d\n", error);
        return false;
    }
    // Non-blocking, so acceptClients can loop until accept reports that it would block.
    if (sockets_.listen(s, kBacklog) != 0 || sockets_.setNonBlocking(s) != 0) {
        sockets_.close(s);
        logMessage('E', "Unable to listen on socket for IPC server\n");
        return false;
    }
    platform::SocketHandle wakeRead = platform::kInvalidSocket;
    platform::SocketHandle wakeWrite = platform::kInvalidSocket;
    // The pair lets other threads interrupt waitAny. Both ends are non-blocking, so a full channel
    // neither blocks a sender nor stalls drainWakeUps.
    if ((error = sockets_.createPair(wakeRead, wakeWrite)) != 0 || sockets_.setNonBlocking(wakeRead) != 0 ||
        sockets_.setNonBlocking(wakeWrite) != 0) {
        // Every handle made so far is closed, including the listening socket.
        for (const platform::SocketHandle h : {s, wakeRead, wakeWrite})
            if (h != platform::kInvalidSocket)
                sockets_.close(h);
        logMessage('E', "Unable to create the wake-up channel of the IPC server %d\n", error);
        return false;
    }
    // The handles are stored only once all three exist, so a failed start leaves the members
    // invalid.
    listening_ = s;
    wakeRead_ = wakeRead;
    wakeWrite_ = wakeWrite;
    return true;
}

bool IPCServer::start()
{
    // Stops any earlier run first, so a second start does not leave a thread unjoined or sockets
    // open.
    stop();
    if (!startListening())
        return false;
    // Set before the thread starts, so the loop's first check sees true.
    running_ = true;
    readBuffer_.resize(kReadBufferSize);
    ioThread_ = std::thread(&IPCServer::ioLoop, this);
    return true;
}

void IPCServer::stop()
{
    // Cleared before the wake-up, so the woken thread leaves at its next check.
    running_ = false;
    {
        std::lock_guard lock(mutex_);
        wakeLocked();
    }
    services_.sleeper->wake(); // a pause after a failed wait ends too
    if (ioThread_.joinable()) {
        // A thread cannot join itself, so a handler on the I/O thread only ends the loop; the
        // sockets stay open until a later stop.
        if (ioThread_.get_id() == std::this_thread::get_id())
            return; // the loop ends after the current handler; the owner stops it later
        ioThread_.join();
    }
    // Sockets close only after the thread has ended, so none is closed while it is being waited
    // on.
    closeAll();
}

void IPCServer::closeAll()
{
    std::lock_guard lock(mutex_);
    for (const auto& client : clients_)
        sockets_.close(client->socket);
    clients_.clear();
    // All reassemblers go with their clients, so the total returns to zero.
    buffered_ = 0;
    for (platform::SocketHandle* h : {&listening_, &wakeRead_, &wakeWrite_}) {
        if (*h != platform::kInvalidSocket)
            sockets_.close(*h);
        *h = platform::kInvalidSocket;
    }
}

std::size_t IPCServer::clientCount() const
{
    std::lock_guard lock(mutex_);
    return clients_.size();
}

// --- The I/O thread --------------------------------------------------------------------------------

void IPCServer::ioLoop()
{
    std::vector<platform::SocketPoll> polls;
    // Client pointers stay valid without the lock, because clients are removed on this thread only
    // and each Client sits behind its own unique_ptr.
    std::vector<Client*> polled; // the client of polls[i + 2]
    while (running_) {
        polls.clear();
        polled.clear();
        {
            std::lock_guard lock(mutex_);
            polls.push_back({listening_});
            polls.push_back({wakeRead_});
            for (const auto& client : clients_) {
                // A client with queued bytes is also watched for room to write.
                polls.push_back({client->socket, client->queued() > 0});
                polled.push_back(client.get());
            }
        }
        int error = 0;
        const platform::SocketWait wait = sockets_.waitAny(polls, kWaitTimeout, error);
        // stop wakes the wait, so the flag is checked again before any handling.
        if (!running_)
            break;
        if (wait == platform::SocketWait::Failed) {
            logMessage('E', "Internal processing error IPCServer - error: %d\n", error);
            // The pause keeps a wait that keeps failing from spinning; stop's wake ends it early.
            services_.sleeper->sleepFor(kFailedWaitPause);
            continue;
        }
        if (wait == platform::SocketWait::TimedOut)
            continue;
        // Drained, or the readable channel would end every later wait at once.
        if (polls[1].readable)
            drainWakeUps();
        bool read = false;
        for (std::size_t i = 0; i < polled.size() && running_; ++i) {
            Client* client = polled[i];
            if (polls[i + 2].writable) {
                std::lock_guard lock(mutex_);
                flushLocked(*client);
            }
            if (!polls[i + 2].readable)
                continue;
            read = true;
            if (!readFrom(*client))
                removeClient(client);
        }
        // Runs once per wake-up, and only if at least one client was read.
        if (read && running_)
            onFramesHandled();
        // Accepting comes last, so the indices of polls and polled stay aligned; new clients are
        // first waited on in the next round.
        if (polls[0].readable && running_)
            acceptClients();
    }
}

void IPCServer::acceptClients()
{
    // One readiness of the listening socket may cover several connections, so accepting repeats
    // until accept would block.
    for (;;) {
        int error = 0;
        const platform::SocketHandle s = sockets_.accept(listening_, error);
        if (s == platform::kInvalidSocket) {
            if (!wouldBlock(error))
                logMessage('E', "Error accepting IPC client: %d\n", error);
            return;
        }
        // Only configuration programs of the executive's own user are served.
        uid_t peer = 0;
        error = sockets_.peerUser(s, peer);
        if (error != 0 || peer != sockets_.currentUser()) {
            if (error != 0)
                logMessage('E', "Unable to identify an IPC client err: %d\n", error);
            else
                logMessage('E', "IPC client runs as user %u, not as this user; refused\n", static_cast<unsigned>(peer));
            sockets_.close(s);
            continue;
        }
        std::lock_guard lock(mutex_);
        // The limit is checked under the lock because senders walk clients_.
        if (clients_.size() >= kMaxClients) {
            logMessage('E', "IPC client refused: %zu clients are connected already\n", clients_.size());
            sockets_.close(s);
            continue;
        }
        if ((error = sockets_.setNonBlocking(s)) != 0) {
            logMessage('E', "Error accepting IPC client: %d\n", error);
            sockets_.close(s);
            continue;
        }
        clients_.push_back(std::make_unique<Client>(s));
    }
}

bool IPCServer::readFrom(Client& client)
{
    int error = 0;
    // A single receive per readiness; any remaining bytes wake the next wait. readBuffer_ is used
    // on the I/O thread only.
    const std::ptrdiff_t n = sockets_.receive(client.socket, readBuffer_.data(), readBuffer_.size(), error);
    if (n < 0) {
        if (wouldBlock(error))
            return true;
        logMessage('E', "Error receiving message err: %d\n", error);
        return false;
    }
    if (n == 0)
        return false; // the client closed its end, or was dropped
    // For example, holding 100 bytes and 400 after the append adds 300 to the total; past
    // maxBufferedBytes the client is dropped.
    const std::size_t held = client.frames.heldBytes();
    client.frames.append(readBuffer_.data(), static_cast<std::size_t>(n));
    if (!accountBuffered(held, client.frames.heldBytes())) {
        logMessage('E', "IPC client %d: the frames of all clients would hold more than %zu bytes; dropped\n",
                   client.socket, services_.maxBufferedBytes);
        return false;
    }
    const std::size_t received = client.frames.heldBytes();
    // Stops early when a handler has stopped the server.
    for (auto frame = client.frames.next(); !frame.empty() && running_; frame = client.frames.next())
        onMessage(frame.data(), frame.size());
    // Consumed frames shrink the total.
    accountBuffered(received, client.frames.heldBytes());
    // The oversized frame is reported only after the complete frames before it have been handled.
    if (client.frames.droppedOversizedFrame()) {
        logMessage('E', "IPC client %d sent a frame above the size limit; dropped\n", client.socket);
        return false;
    }
    return true;
}

void IPCServer::removeClient(Client* client)
{
    std::size_t held = 0;
    {
        std::lock_guard lock(mutex_);
        // Returns quietly when the client is not found.
        const auto it = std::find_if(clients_.begin(), clients_.end(), [&](const auto& c) { return c.get() == client; });
        if (it == clients_.end())
            return;
        held = client->frames.heldBytes();
        sockets_.close(client->socket);
        clients_.erase(it);
    }
    // Done outside the lock, since accountBuffered does not use mutex_.
    accountBuffered(held, 0);
}

bool IPCServer::accountBuffered(std::size_t before, std::size_t after)
{
    // before is already part of the total, so the subtraction cannot wrap: 1000, then before 300
    // and after 0, gives 700.
    const std::size_t now = buffered_.load() - before + after;
    buffered_.store(now);
    // Large buffers freed by a thread other than the main one stay with the process otherwise.
    if (after < before && before > IPCFrameReassembler::kKeptCapacity)
        returnFreedMemory();
    return now <= services_.maxBufferedBytes;
}

void IPCServer::returnFreedMemory()
{
    services_.returnFreedMemory();
}

// --- Sending ---------------------------------------------------------------------------------------

void IPCServer::sendToAll(const std::vector<std::uint8_t>& bytes)
{
    sendToAll(bytes, false);
}

void IPCServer::sendLatestToAll(const std::vector<std::uint8_t>& bytes)
{
    sendToAll(bytes, true);
}

void IPCServer::sendToAll(const std::vector<std::uint8_t>& bytes, bool latest)
{
    if (bytes.empty())
        return;
    std::lock_guard lock(mutex_);
    for (const auto& client : clients_)
        queueOrSend(*client, bytes.data(), bytes.size(), latest);
}

void IPCServer::queueOrSend(Client& client, const std::uint8_t* data, std::size_t size, bool latest)
{
    if (client.dropped)
        return;
    // Example: 50 bytes of older frames, then a 200-byte latest frame at 50; a 180-byte one cuts
    // the queue back to 50 and makes it 230.
    if (latest && client.latestAt != kNone) {
        // The frame this one supersedes has not begun to go out: it goes unsent.
        client.queue.resize(client.latestAt);
        if (client.queued() + size > services_.maxQueuedBytes) {
            dropLocked(client, "does not read");
            return;
        }
        client.queue.insert(client.queue.end(), data, data + size);
        return;
    }
    std::size_t sent = 0;
    // A direct send happens only with an empty queue, so frames never overtake queued ones.
    if (client.queued() == 0) {
        if (sockets_.sendAvailable(client.socket, data, size, sent) != 0) {
            dropLocked(client, "cannot be sent to"); // gone
            return;
        }
        if (sent == size)
            return;
        wakeLocked(); // the I/O thread now waits for room on this socket too
    }
    // Only the unsent rest counts toward the limit.
    if (client.queued() + (size - sent) > services_.maxQueuedBytes) {
        dropLocked(client, "does not read");
        return;
    }
    // Only a frame none of whose bytes went out may be replaced.
    client.latestAt = latest && sent == 0 ? client.queue.size() : kNone;
    client.queue.insert(client.queue.end(), data + sent, data + size);
}

void IPCServer::flushLocked(Client& client)
{
    if (client.dropped || client.queued() == 0)
        return;
    std::size_t sent = 0;
    if (sockets_.sendAvailable(client.socket, client.queue.data() + client.queueStart, client.queued(), sent) != 0) {
        dropLocked(client, "cannot be sent to");
        return;
    }
    client.queueStart += sent;
    // Example: latestAt 50 and 60 bytes sent; the latest frame is partly out and can no longer be
    // cut.
    if (client.latestAt != kNone && client.queueStart > client.latestAt)
        client.latestAt = kNone; // begun to go out: it goes whole
    if (client.queued() == 0) {
        client.queue.clear();
        client.queueStart = 0;
    } else if (client.queueStart > client.queue.size() / 2) {
        client.queue.erase(client.queue.begin(), client.queue.begin() + static_cast<std::ptrdiff_t>(client.queueStart));
        if (client.latestAt != kNone)
            client.latestAt -= client.queueStart;
        client.queueStart = 0;
    }
}

void IPCServer::dropLocked(Client& client, const char* why)
{
    logMessage('E', "IPC client %d %s; dropped\n", client.socket, why);
    client.dropped = true;
    // The flag stops further queuing; the client stays listed until the I/O thread's receive fails
    // or returns zero and removes it.
    client.queue = {};
    client.queueStart = 0;
    client.latestAt = kNone;
    // Wakes the I/O thread's wait on it; its next receive ends the connection.
    sockets_.shutdown(client.socket);
}

void IPCServer::wakeLocked()
{
    // After closeAll there is no channel to write to.
    if (wakeWrite_ == platform::kInvalidSocket)
        return;
    static constexpr std::uint8_t byte = 1;
    std::size_t sent = 0;
    sockets_.sendAvailable(wakeWrite_, &byte, 1, sent); // a full channel is woken already
}

void IPCServer::drainWakeUps()
{
    std::uint8_t buffer[64];
    int error = 0;
    // A full 64-byte read means more may wait; a short read or an error ends the loop.
    while (sockets_.receive(wakeRead_, buffer, sizeof buffer, error) == static_cast<std::ptrdiff_t>(sizeof buffer)) {
    }
}
