#include "common/ipc/IPCClient.h"

#include "common/ipc/IPCFrameReassembler.h"
#include "common/ipc/IPCSocketPath.h"
#include "common/system/LogManager.h"

#include <array>

namespace {

// The client whose reader runs on this thread, if any.
thread_local const IPCClient* currentReader = nullptr;

} // namespace

IPCClient::IPCClient()
    : IPCClient(IPCClientServices {})
{
}

IPCClient::IPCClient(IPCClientServices services)
    : services_(std::move(services))
{
    if (services_.sockets == nullptr)
        services_.sockets = &platform::systemLocalSocketLayer();
    if (services_.sleeper == nullptr) {
        ownSleeper_ = std::make_unique<platform::SystemSleeper>();
        services_.sleeper = ownSleeper_.get();
    }
    if (!services_.socketPath)
        services_.socketPath = &ipcSocketPath;
}

IPCClient::~IPCClient()
{
    stop();
}

void IPCClient::start()
{
    stop();
    readerThread_ = std::jthread([this](std::stop_token stop) { readerLoop(stop); });
}

void IPCClient::stop()
{
    if (!readerThread_.joinable())
        return;
    readerThread_.request_stop();
    services_.sleeper->wake();
    shutdownSocket();
    if (onReaderThread())
        return; // the loop ends after the current handler; the owner joins it later
    readerThread_.join();
    readerThread_ = std::jthread();
    closeSocket();
}

bool IPCClient::onReaderThread() const
{
    return currentReader == this;
}

void IPCClient::sendMessage(const IPCMessage& message)
{
    if (message.isValid())
        sendBytes(message.toBytes());
}

void IPCClient::sendBytes(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty())
        return;
    std::lock_guard sending(sendMutex_);
    if (socket_ == platform::kInvalidSocket)
        return;
    if (services_.sockets->sendAll(socket_, bytes.data(), bytes.size()) == 0)
        return;
    logMessage('E', "Unable to send message tot socket: %d\n", socket_);
    if (onReaderThread())
        closeSocketLocked();
    else
        shutdownSocket();
}

void IPCClient::sendProbe()
{
    static constexpr std::uint8_t probe = 0x00;
    std::lock_guard sending(sendMutex_);
    if (socket_ == platform::kInvalidSocket)
        return;
    if (services_.sockets->sendAll(socket_, &probe, 1) != 0) {
        logMessage('E', "Unable to send message tot socket: %d\n", socket_);
        closeSocketLocked();
    }
}

void IPCClient::reportUnreachable()
{
    if (unreachableReported_)
        return;
    unreachableReported_ = true;
    onServerUnreachable();
}

void IPCClient::closeSocketLocked()
{
    std::lock_guard handle(socketMutex_);
    if (socket_ != platform::kInvalidSocket) {
        services_.sockets->close(socket_);
        socket_ = platform::kInvalidSocket;
    }
}

void IPCClient::closeSocket()
{
    std::lock_guard sending(sendMutex_);
    closeSocketLocked();
}

void IPCClient::shutdownSocket()
{
    std::lock_guard handle(socketMutex_);
    if (socket_ != platform::kInvalidSocket)
        services_.sockets->shutdown(socket_);
}

platform::SocketHandle IPCClient::connectToServer()
{
    closeSocket();
    platform::LocalSocketLayer& sockets = *services_.sockets;
    int error = 0;
    const platform::SocketHandle s = sockets.create(error);
    if (s == platform::kInvalidSocket) {
        logMessage('E', "Unable to create socket descriptor for IPC client\n");
        return platform::kInvalidSocket;
    }
    // No runtime folder, or a path too long for a socket address: as a refused connection.
    const std::string path = services_.socketPath();
    if (path.empty()) {
        sockets.close(s);
        return platform::kInvalidSocket;
    }
    error = sockets.connect(s, path);
    if (error != 0) {
        sockets.close(s);
        // A program that has just started the executive finds it not yet listening: the first
        // refusal is expected. One that lasts is worth a line, once until the executive answers.
        if (++refusedConnects_ == 2)
            logMessage('E', "Unable to connect IPC server err: %d", error);
        return platform::kInvalidSocket;
    }
    refusedConnects_ = 0;
    // Nothing is sent to a server of another user.
    uid_t peer = 0;
    error = sockets.peerUser(s, peer);
    if (error != 0 || peer != sockets.currentUser()) {
        sockets.close(s);
        if (error != 0)
            logMessage('E', "Unable to identify the IPC server err: %d\n", error);
        else
            logMessage('E', "IPC server runs as user %u, not as this user; not connecting\n",
                       static_cast<unsigned>(peer));
        return platform::kInvalidSocket;
    }
    std::scoped_lock lock(sendMutex_, socketMutex_);
    socket_ = s;
    return s;
}

void IPCClient::readerLoop(std::stop_token stop)
{
    currentReader = this;
    platform::LocalSocketLayer& sockets = *services_.sockets;
    IPCFrameReassembler frames;
    std::array<std::uint8_t, kReadBufferSize> buffer {};
    bool connected = false;
    // A connection that ends before the server has sent anything (a server that turns this
    // client away, or sends that fail at once) is not followed by another attempt at once, or
    // the loop would spin against that server.
    bool heardFromServer = false;

    while (!stop.stop_requested()) {
        if (socket_ == platform::kInvalidSocket) {
            if (connected) {
                // The connection is over, and so is any frame it left unfinished.
                connected = false;
                frames.reset();
                if (!stop.stop_requested())
                    reportUnreachable();
                if (!heardFromServer) {
                    services_.sleeper->sleepFor(kReconnectInterval);
                    continue;
                }
            }
            if (connectToServer() == platform::kInvalidSocket) {
                if (++failedConnects_ >= 2 && !stop.stop_requested())
                    reportUnreachable();
                services_.sleeper->sleepFor(kReconnectInterval);
                continue;
            }
            // A stop asked for while connecting found no socket to shut down.
            if (stop.stop_requested())
                break;
            connected = true;
            heardFromServer = false;
            failedConnects_ = 0;
            unreachableReported_ = false;
            onConnected();
            continue;
        }

        int error = 0;
        const platform::SocketWait wait = sockets.waitReadable(socket_, kProbeInterval, error);
        if (wait == platform::SocketWait::Failed) {
            logMessage('E', "Internal processing error IPCServer - error: %d", error);
            closeSocket();
            heardFromServer = false;
            continue;
        }
        if (wait == platform::SocketWait::TimedOut) {
            sendProbe();
            continue;
        }

        const std::ptrdiff_t n = sockets.receive(socket_, buffer.data(), buffer.size(), error);
        if (n <= 0) {
            // End of stream or a failed receive: the next pass reconnects.
            closeSocket();
            continue;
        }
        heardFromServer = true;
        frames.append(buffer.data(), static_cast<std::size_t>(n));
        for (auto frame = frames.next(); !frame.empty() && !stop.stop_requested(); frame = frames.next())
            onMessage(frame.data(), frame.size());
    }
    closeSocket();
    currentReader = nullptr;
}
