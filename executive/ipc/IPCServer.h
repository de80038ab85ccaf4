#pragma once
// The executive's end of the local socket: it listens on the socket file, accepts configuration
// programs of the executive's own user, reads what each sends on one I/O thread, cuts it into
// frames per connection and hands every whole frame to onMessage; sendToAll passes bytes to every
// connection from any thread.
//
// Nothing here waits for a client. The connections do not block: what a client's socket does not
// take at once is queued for it and sent by the I/O thread as the client reads; a client whose
// queue outgrows its limit has stopped reading and is dropped. A frame sent with sendLatestToAll
// stands for the whole state it reports: while one still waits whole in a client's queue, a newer
// one takes its place, so a client that reads slowly is never dropped for what others ask for.
// A failed wait is logged and tried again, never the end of the server. At most kMaxClients
// connections are served; one more is closed at once, as is one of another user.
//
// Memory: the bytes held for the frames clients are still sending are bounded across all
// clients (maxBufferedBytes); a client whose bytes would pass the bound is dropped with a log
// line. A client's buffers go when it leaves or once its large frame was handed on, and memory
// freed that way is given back to the system.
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
    // Bytes held for incomplete frames of all clients together, beyond which the client whose
    // read passed it is dropped.
    std::size_t maxBufferedBytes = std::size_t {64} << 20;
    // Gives memory the process freed back to the system (empty: the system's way).
    std::function<void()> returnFreedMemory {};
};

class IPCServer {
public:
    static constexpr std::size_t kMaxClients = 64;
    // The I/O thread waits for a socket or for its wake-up (a stop, a send queued by another
    // thread); this long wait is only a guard, so an idle server does not wake the machine.
    static constexpr std::chrono::milliseconds kWaitTimeout {std::chrono::hours(24)};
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
    // The same for a frame that supersedes the one sent before it this way (the whole state):
    // where that one still waits whole in a client's queue, this one replaces it.
    void sendLatestToAll(const std::vector<std::uint8_t>& bytes);
    std::size_t clientCount() const;
    // Bytes held for the incomplete frames of all clients (I/O thread, or while it does not run).
    std::size_t bufferedBytes() const { return buffered_; }

protected:
    // One whole frame from a client, on the I/O thread, without the server's lock held.
    virtual void onMessage(const std::uint8_t* frame, std::size_t size);
    // Once per wake-up of the I/O thread, after the frames of every client that sent something
    // were handed to onMessage (without the server's lock held): work that onMessage left for
    // later, so that a burst of requests costs that work once.
    virtual void onFramesHandled();

private:
    struct Client {
        explicit Client(platform::SocketHandle s) : socket(s) {}
        platform::SocketHandle socket;
        IPCFrameReassembler frames;  // I/O thread only
        std::vector<std::uint8_t> queue; // not yet sent; guarded by mutex_
        std::size_t queueStart = 0;
        // Where in `queue` a frame of sendLatestToAll waits whole, as the last thing queued.
        std::size_t latestAt = kNone;
        bool dropped = false;            // shut down; the I/O thread removes it
        std::size_t queued() const { return queue.size() - queueStart; }
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void ioLoop();
    void acceptClients();
    // Reads once and handles the frames; false when the client is to be removed.
    bool readFrom(Client& client);
    void removeClient(Client* client);
    // With mutex_ held; `latest`: a frame of sendLatestToAll.
    void queueOrSend(Client& client, const std::uint8_t* data, std::size_t size, bool latest);
    void sendToAll(const std::vector<std::uint8_t>& bytes, bool latest);
    // Counts a change of the memory a client's frames hold; false when the bound is passed.
    bool accountBuffered(std::size_t before, std::size_t after);
    void returnFreedMemory();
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
    std::atomic<std::size_t> buffered_ {0}; // heldBytes of every client's frames; written by the I/O thread

    mutable std::mutex mutex_;
    platform::SocketHandle listening_ = platform::kInvalidSocket;
    platform::SocketHandle wakeRead_ = platform::kInvalidSocket;  // the I/O thread waits on it
    platform::SocketHandle wakeWrite_ = platform::kInvalidSocket; // others write a byte to wake it
    std::vector<std::unique_ptr<Client>> clients_;
};
