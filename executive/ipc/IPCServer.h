#pragma once
// The executive's end of the local socket: it listens on the socket file, accepts configuration
// programs of the executive's own user, reads what each sends on one I/O thread, cuts it into
// frames per connection and hands every whole frame to onMessage; sendToAll passes bytes to every
// connection from any thread.
//
// Nothing here waits for a client. The connections do not block: what a client's socket does not
// take at once is queued for it and sent by the I/O thread as the client reads; a client whose
// queue outgrows its limit has stopped reading and is dropped. A failed wait is logged and tried
// again, never the end of the server. At most kMaxClients connections are served; one more is
// closed at once, as is one of another user.
//
// Only the I/O thread adds, removes and closes connections (while the server runs); sends of
// other threads take the server's lock, which the I/O thread never holds while onMessage runs,
// so a handler may take other locks (the registry's) under which threads send.

#include "common/ipc/IPCFrameReassembler.h"
#include "platform/sockets/LocalSocketLayer.h"
#include "platform/time/Sleeper.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the server uses of the system; null or empty ones are the system's.
struct IPCServerServices {
    platform::LocalSocketLayer* sockets = nullptr; // the system's socket layer
    platform::Sleeper* sleeper = nullptr;          // the pause after a failed wait
    std::function<std::string()> socketPath;       // ipcSocketPath
    // Bytes queued for a client that does not read, beyond which it is dropped.
    std::size_t maxQueuedBytes = std::size_t {256} << 10;
};

class IPCServer {
public:
    static constexpr std::size_t kMaxClients = 64;
    static constexpr std::chrono::milliseconds kWaitTimeout {2000};
    static constexpr std::chrono::milliseconds kFailedWaitPause {100};
    static constexpr std::size_t kReadBufferSize = std::size_t {64} << 10;
    static constexpr int kBacklog = 1;

    explicit IPCServer(IPCServerServices services = {});
    // Stops the server. A subclass whose onMessage uses its own members stops it in its own
    // destructor.
    virtual ~IPCServer();
    IPCServer(const IPCServer&) = delete;
    IPCServer& operator=(const IPCServer&) = delete;

    // Creates, binds and listens on the socket file; false (logged) when that fails.
    bool startListening();
    // startListening, then the I/O thread; false when listening failed (the executive then runs
    // without the server).
    bool start();
    // Ends the I/O thread and closes every connection and the listening socket. Not from the I/O
    // thread itself (there it only asks the thread to end).
    void stop();
    bool isRunning() const { return running_.load(); }

    // Sends the bytes to every connection, whole and in order with earlier sends; never waits.
    void sendToAll(const std::vector<std::uint8_t>& bytes);
    std::size_t clientCount() const;

protected:
    // One whole frame from a client, on the I/O thread, without the server's lock held.
    virtual void onMessage(const std::uint8_t* frame, std::size_t size);

private:
    struct Client {
        explicit Client(platform::SocketHandle s) : socket(s) {}
        platform::SocketHandle socket;
        IPCFrameReassembler frames;  // I/O thread only
        std::vector<std::uint8_t> queue; // not yet sent; guarded by mutex_
        std::size_t queueStart = 0;
        bool dropped = false;            // shut down; the I/O thread removes it
        std::size_t queued() const { return queue.size() - queueStart; }
    };

    void ioLoop();
    void acceptClients();
    // Reads once and handles the frames; false when the client is to be removed.
    bool readFrom(Client& client);
    void removeClient(Client* client);
    // With mutex_ held.
    void queueOrSend(Client& client, const std::uint8_t* data, std::size_t size);
    void flushLocked(Client& client);
    void dropLocked(Client& client, const char* why);
    void wakeLocked();
    void drainWakeUps();
    void closeAll();

    IPCServerServices services_;
    std::unique_ptr<platform::Sleeper> ownSleeper_;
    platform::LocalSocketLayer& sockets_;

    std::atomic<bool> running_ {false};
    std::thread ioThread_;
    std::vector<std::uint8_t> readBuffer_; // I/O thread only

    mutable std::mutex mutex_;
    platform::SocketHandle listening_ = platform::kInvalidSocket;
    platform::SocketHandle wakeRead_ = platform::kInvalidSocket;  // the I/O thread waits on it
    platform::SocketHandle wakeWrite_ = platform::kInvalidSocket; // others write a byte to wake it
    std::vector<std::unique_ptr<Client>> clients_;
};
