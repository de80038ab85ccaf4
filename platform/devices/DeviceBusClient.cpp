/*
 * Client side of a device reached over a local socket. open finds the socket by matching an
 * interface path in the folder's path files, connects and waits for the device's Opened answer.
 * Each request gets a nonzero id and a table entry that stays ERROR_IO_INCOMPLETE until a
 * Completed frame with that id arrives. No thread reads on its own: a waiting thread takes the
 * receiving role and dispatches frames while others sleep on changed_. Where both locks are held,
 * sendMutex_ is taken before mutex_.
 */
#include "platform/devices/DeviceBusClient.h"

#include "platform/errors/Win32Error.h"

#include <algorithm>
#include <cerrno>

namespace platform::devicebus {
namespace {

// How long opening waits for the device's answer.
constexpr std::chrono::seconds kOpenGuard{5};

// Maps a connect errno to the Win32 code open reports: a missing or refusing socket reads as a
// missing file, a permission failure as access denied, anything else as a general failure.
std::uint32_t connectError(int error)
{
    switch (error) {
    case ENOENT:
    case ECONNREFUSED:
        return ERROR_FILE_NOT_FOUND; // published a moment ago and gone since
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_GEN_FAILURE;
    }
}

} // namespace

BusClient::BusClient(LocalSocketLayer& sockets, SocketHandle socket) : sockets_(sockets), socket_(socket)
{
    spare_.reserve(kSpareEntries);
}

BusClient::~BusClient()
{
    if (socket_ != kInvalidSocket)
        sockets_.close(socket_);
}

// Scans every entry of `folder` for a path file whose interface path matches, ignoring case, and
// uses the socket of the first match. `error` is set on every return: ERROR_FILE_NOT_FOUND when
// nothing matches, ERROR_SUCCESS with a client.
std::shared_ptr<BusClient> BusClient::open(const std::string& folder, const std::string& interfacePath,
                                           LocalSocketLayer& sockets, std::uint32_t& error)
{
    error = ERROR_FILE_NOT_FOUND;
    std::vector<std::string> names;
    listEntryNames(folder, names);
    std::string socketPath;
    for (const std::string& name : names) {
        const std::optional<PathFile> entry = readPathFile(folder, name);
        if (entry && equalsIgnoringCase(entry->interfacePath, interfacePath)) {
            socketPath = folder + "/" + name + kSocketSuffix;
            break;
        }
    }
    if (socketPath.empty())
        return nullptr;

    int socketError = 0;
    const SocketHandle socket = sockets.create(socketError);
    if (socket == kInvalidSocket) {
        error = ERROR_NO_SYSTEM_RESOURCES;
        return nullptr;
    }
    // A failed connect closes the socket here because no client owns it yet; after this point the
    // client's destructor closes it on each failure return.
    if (const int connectFailure = sockets.connect(socket, socketPath); connectFailure != 0) {
        sockets.close(socket);
        error = connectError(connectFailure);
        return nullptr;
    }
    std::shared_ptr<BusClient> client(new BusClient(sockets, socket));
    Frame open;
    open.type = FrameType::Open;
    open.length = kGenericRead | kGenericWrite;
    if (!client->sendFrame(open)) {
        error = ERROR_DEVICE_NOT_CONNECTED;
        return nullptr;
    }
    if (!client->awaitOpened(error))
        return nullptr;
    error = ERROR_SUCCESS;
    return client;
}

// Reads until one whole frame arrives or the five-second guard runs out. The first frame must be
// Opened, and its translated NT status decides success.
bool BusClient::awaitOpened(std::uint32_t& error)
{
    const auto deadline = std::chrono::steady_clock::now() + kOpenGuard;
    Frame frame;
    for (;;) {
        switch (reader_.next(frame)) {
        case FrameReader::Result::Frame:
            if (frame.type != FrameType::Opened) {
                error = ERROR_GEN_FAILURE;
                return false;
            }
            error = win32ErrorFromNtStatus(frame.status);
            return error == ERROR_SUCCESS;
        case FrameReader::Result::Malformed:
            error = ERROR_GEN_FAILURE;
            return false;
        case FrameReader::Result::NeedMore:
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        int waitError = 0;
        if (left.count() <= 0 || sockets_.waitReadable(socket_, left, waitError) != SocketWait::Readable) {
            error = left.count() <= 0 ? ERROR_TIMEOUT : ERROR_DEVICE_NOT_CONNECTED;
            return false;
        }
        std::uint8_t buffer[256];
        int receiveError = 0;
        const std::ptrdiff_t n = sockets_.receive(socket_, buffer, sizeof buffer, receiveError);
        if (n <= 0) {
            error = ERROR_DEVICE_NOT_CONNECTED;
            return false;
        }
        reader_.feed(buffer, static_cast<std::size_t>(n));
    }
}

bool BusClient::sendFrame(const Frame& frame)
{
    // A request's frame is short: it is put together on the stack, not in a heap block.
    constexpr std::size_t kShortFrame = 128;
    if (frame.data.size() + kHeaderSize <= kShortFrame) {
        std::uint8_t bytes[kShortFrame];
        const std::size_t size = encodeFrameInto(frame, bytes);
        std::lock_guard lock(sendMutex_);
        // The socket is checked under sendMutex_ because releaseSocketLocked clears it only while
        // that lock is held, so a send never uses a descriptor already closed.
        return socket_ != kInvalidSocket && sockets_.sendAll(socket_, bytes, size) == 0;
    }
    const std::vector<std::uint8_t> bytes = encodeFrame(frame);
    std::lock_guard lock(sendMutex_);
    return socket_ != kInvalidSocket && sockets_.sendAll(socket_, bytes.data(), bytes.size()) == 0;
}

// Skips 0, which marks no request, and any id still in the table, so ids wrap around without
// colliding with a live request.
std::uint32_t BusClient::nextIdLocked()
{
    while (nextId_ == 0 || requests_.count(nextId_) != 0)
        ++nextId_;
    return nextId_++;
}

// New requests start as ERROR_IO_INCOMPLETE. When a spare node is kept it is reused together with
// its output vector's capacity, so steady traffic allocates neither map nodes nor output buffers.
std::uint32_t BusClient::addRequestLocked()
{
    const std::uint32_t id = nextIdLocked();
    if (spare_.empty()) {
        requests_.emplace(id, RequestState{ERROR_IO_INCOMPLETE, 0, {}});
        return id;
    }
    Requests::node_type entry = std::move(spare_.back());
    spare_.pop_back();
    entry.key() = id;
    RequestState& state = entry.mapped();
    state.error = ERROR_IO_INCOMPLETE;
    state.bytes = 0;
    state.output.clear(); // keeps its room
    requests_.insert(std::move(entry));
    return id;
}

void BusClient::forgetLocked(Requests::iterator entry)
{
    if (spare_.size() < kSpareEntries)
        spare_.push_back(requests_.extract(entry));
    else
        requests_.erase(entry);
}

bool BusClient::sendRequest(FrameType type, std::uint32_t code, std::span<const std::uint8_t> input,
                            std::uint32_t outputLength, std::uint32_t id, std::uint32_t& error)
{
    Frame frame;
    frame.type = type;
    frame.id = id;
    frame.code = code;
    frame.length = outputLength;
    frame.data.assign(input.begin(), input.end()); // no heap block for a request without input
    if (sendFrame(frame))
        return true;
    std::lock_guard lock(mutex_);
    if (const auto entry = requests_.find(id); entry != requests_.end())
        forgetLocked(entry);
    // A failed send removes the entry, so the caller's id no longer names a request; a close in
    // the meantime is reported as ERROR_INVALID_HANDLE rather than as a lost connection.
    error = closed_ ? ERROR_INVALID_HANDLE : ERROR_DEVICE_NOT_CONNECTED;
    return false;
}

std::uint32_t BusClient::start(FrameType type, std::uint32_t code, std::span<const std::uint8_t> input,
                               std::uint32_t outputLength, std::uint32_t& id)
{
    id = 0; // no request to take the place of
    return restart(type, code, input, outputLength, id);
}

// `id` may name a finished request to replace: its entry is forgotten first, while a still-pending
// one is refused. The size check and the pending check return before `id` is touched; every later
// failure leaves `id` at 0.
std::uint32_t BusClient::restart(FrameType type, std::uint32_t code, std::span<const std::uint8_t> input,
                                 std::uint32_t outputLength, std::uint32_t& id)
{
    if (input.size() > kMaxTransfer || outputLength > kMaxTransfer)
        return ERROR_INVALID_PARAMETER;
    {
        std::lock_guard lock(mutex_);
        const auto old = requests_.find(id);
        if (old != requests_.end() && old->second.error == ERROR_IO_INCOMPLETE)
            return ERROR_INVALID_PARAMETER;
        if (old != requests_.end())
            forgetLocked(old);
        id = 0;
        if (closed_)
            return ERROR_INVALID_HANDLE;
        if (ended_)
            return ERROR_DEVICE_NOT_CONNECTED;
        id = addRequestLocked();
    }
    std::uint32_t error = ERROR_SUCCESS;
    if (!sendRequest(type, code, input, outputLength, id, error))
        id = 0;
    return error;
}

// A negative timeout waits without limit. Returns true once the request is no longer pending
// (finished, ended or absent from the table), and false when the deadline passes first.
bool BusClient::wait(std::uint32_t id, std::chrono::milliseconds timeout)
{
    const bool forever = timeout.count() < 0;
    const auto deadline = std::chrono::steady_clock::now() + (forever ? std::chrono::milliseconds(0) : timeout);
    const auto pending = [this, id] {
        const auto it = requests_.find(id);
        return it != requests_.end() && it->second.error == ERROR_IO_INCOMPLETE;
    };
    std::unique_lock lock(mutex_);
    while (pending()) {
        const auto left = forever ? kWaitForever
                                  : std::max(std::chrono::milliseconds(0),
                                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 deadline - std::chrono::steady_clock::now()));
        // Only one thread receives at a time. It drops the lock while blocked in the socket, then
        // feeds what arrived into the table and wakes every waiter to recheck its own request.
        // After ended_ no thread takes the role again.
        if (!receiving_ && !ended_) {
            receiving_ = true;
            lock.unlock();
            const std::ptrdiff_t received = receiveOnce(left);
            lock.lock();
            takeReceivedLocked(received);
            receiving_ = false;
            changed_.notify_all();
            if (closed_) {
                // A close came while this thread received: the descriptor is this thread's to let go.
                lock.unlock();
                releaseSocket();
                lock.lock();
            }
        } else if (forever) {
            changed_.wait(lock);
        } else {
            changed_.wait_until(lock, deadline);
        }
        // With a limit, the loop stops at the deadline even right after this thread received, and
        // answers with the request's state at that moment.
        if (!forever && std::chrono::steady_clock::now() >= deadline)
            return !pending();
    }
    return true;
}

// Returns the byte count, 0 when the bounded wait timed out, or -1 when the socket failed or the
// peer closed; a non-negative timeout waits for readability first.
std::ptrdiff_t BusClient::receiveOnce(std::chrono::milliseconds timeout)
{
    int error = 0;
    // Without a limit the receive itself waits (the socket blocks; a close shuts it down, which
    // ends the wait): one call per answer instead of two.
    if (timeout.count() >= 0) {
        const SocketWait wait = sockets_.waitReadable(socket_, timeout, error);
        if (wait == SocketWait::TimedOut)
            return 0;
        if (wait != SocketWait::Readable) // one receiver at a time, so the bytes are still there
            return -1;
    }
    const std::ptrdiff_t n = sockets_.receive(socket_, received_.get(), kReceiveRoom, error);
    return n <= 0 ? -1 : n;
}

void BusClient::takeReceivedLocked(std::ptrdiff_t received)
{
    if (received == 0)
        return;
    if (received < 0) {
        endAll(ERROR_DEVICE_NOT_CONNECTED);
        return;
    }
    reader_.feed(received_.get(), static_cast<std::size_t>(received));
    for (;;) {
        const FrameReader::Result result = reader_.next(incoming_);
        if (result == FrameReader::Result::NeedMore)
            return;
        if (result == FrameReader::Result::Malformed || incoming_.type != FrameType::Completed) {
            endAll(ERROR_DEVICE_NOT_CONNECTED);
            return;
        }
        dispatch(incoming_);
    }
}

void BusClient::dispatch(Frame& frame)
{
    const auto it = requests_.find(frame.id);
    if (it == requests_.end() || it->second.error != ERROR_IO_INCOMPLETE)
        return; // a request forgotten meanwhile
    RequestState& state = it->second;
    state.error = win32ErrorFromNtStatus(frame.status);
    state.bytes = frame.information;
    state.output.assign(frame.data.begin(), frame.data.end()); // the entry's room, kept from use to use
}

// Caller holds mutex_. Marks the client ended, so no new request starts and no thread takes the
// receiving role; fails every pending request with `error` and wakes all waiters.
void BusClient::endAll(std::uint32_t error)
{
    ended_ = true;
    for (auto& [id, state] : requests_)
        if (state.error == ERROR_IO_INCOMPLETE) {
            state.error = error;
            state.bytes = 0;
        }
    changed_.notify_all();
}

RequestState BusClient::state(std::uint32_t id) const
{
    std::lock_guard lock(mutex_);
    const auto it = requests_.find(id);
    return it != requests_.end() ? it->second : RequestState{ERROR_INVALID_PARAMETER, 0, {}};
}

// Copies at most output.size() bytes of the answer, while `bytes` reports the device's own count,
// which may exceed what was copied.
std::uint32_t BusClient::stateInto(std::uint32_t id, std::span<std::uint8_t> output, std::uint32_t& bytes) const
{
    std::lock_guard lock(mutex_);
    const auto it = requests_.find(id);
    if (it == requests_.end()) {
        bytes = 0;
        return ERROR_INVALID_PARAMETER;
    }
    const RequestState& state = it->second;
    std::copy_n(state.output.begin(), std::min(state.output.size(), output.size()), output.begin());
    bytes = state.bytes;
    return state.error;
}

// Sends Cancel only for a pending request on a live connection; the request stays pending until
// the device's Completed frame for it arrives.
void BusClient::cancel(std::uint32_t id)
{
    {
        std::lock_guard lock(mutex_);
        const auto it = requests_.find(id);
        if (ended_ || it == requests_.end() || it->second.error != ERROR_IO_INCOMPLETE)
            return;
    }
    Frame frame;
    frame.type = FrameType::Cancel;
    frame.id = id;
    sendFrame(frame);
}

// Asks the device to cancel, then forgets the entry; an answer for it that arrives later finds no
// entry and is dropped by dispatch.
void BusClient::release(std::uint32_t id)
{
    cancel(id);
    std::lock_guard lock(mutex_);
    if (const auto entry = requests_.find(id); entry != requests_.end())
        forgetLocked(entry);
}

void BusClient::close()
{
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        closed_ = true;
        endAll(ERROR_OPERATION_ABORTED);
    }
    // The device sees the end of the connection at once (its file closes there); a thread
    // waiting in the socket wakes up. The descriptor goes now, or, when a thread is receiving on
    // it, as soon as that thread is out of the socket: not with the last reference, which a
    // removed device may hold for a long time.
    std::lock_guard send(sendMutex_);
    if (socket_ != kInvalidSocket)
        sockets_.shutdown(socket_);
    releaseSocketLocked();
}

void BusClient::releaseSocket()
{
    std::lock_guard send(sendMutex_);
    releaseSocketLocked();
}

void BusClient::releaseSocketLocked()
{
    std::lock_guard lock(mutex_);
    // The descriptor stays while a thread is inside receive; that thread calls releaseSocket when
    // it comes back, so the descriptor is never closed under it.
    if (!closed_ || receiving_ || socket_ == kInvalidSocket)
        return;
    sockets_.close(socket_);
    socket_ = kInvalidSocket;
    // Nothing is received any more (the connection has ended, so no thread takes the receiving
    // role again): its room goes too.
    received_.reset();
    reader_ = FrameReader{};
    incoming_ = Frame{};
}

// Blocking round trip: starts the request, waits without limit, copies its state and frees the id.
// A failed start comes back as a state with that error and no bytes.
RequestState BusClient::call(FrameType type, std::uint32_t code, std::span<const std::uint8_t> input,
                             std::uint32_t outputLength)
{
    std::uint32_t id = 0;
    if (const std::uint32_t error = start(type, code, input, outputLength, id); error != ERROR_SUCCESS)
        return RequestState{error, 0, {}};
    wait(id, kWaitForever);
    RequestState result = state(id);
    release(id);
    return result;
}

} // namespace platform::devicebus
