#pragma once
// The configuration program's end of the local socket to the background executive. One reader
// thread connects, reconnects every 5 seconds while the executive is absent, reads frames and
// hands each whole frame to onMessage; senders may be called from any thread.
//
// The channel has no authentication of its own: the socket lives in the user's private runtime
// folder, and the client talks only to a server that runs as the same user (it sends the whole
// preferences document on every connection).
//
// Only the reader thread closes the socket; other threads shut it down, which wakes the reader,
// so a handle is never closed while another thread may still use its number.

#include "common/ipc/IPCMessage.h"
#include "platform/sockets/LocalSocketLayer.h"
#include "platform/time/Sleeper.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the client uses of the system; tests pass fakes.
struct IPCClientServices {
    platform::LocalSocketLayer* sockets = nullptr; // the system's socket layer when null
    platform::Sleeper* sleeper = nullptr;          // a sleeper of the client's own when null
    std::function<std::string()> socketPath;       // ipcSocketPath when empty
};

class IPCClient {
public:
    static constexpr std::chrono::milliseconds kReconnectInterval {5000};
    // A connection quiet for this long gets a keep-alive probe, one 0x00 byte outside any frame.
    static constexpr std::chrono::milliseconds kProbeInterval {2000};
    static constexpr std::size_t kReadBufferSize = 2048;

    IPCClient();
    explicit IPCClient(IPCClientServices services);
    // Stops the reader. A subclass whose handlers use its own members stops it in its own
    // destructor, before those members are gone.
    virtual ~IPCClient();
    IPCClient(const IPCClient&) = delete;
    IPCClient& operator=(const IPCClient&) = delete;

    // Starts the reader thread (stopping a previous one first).
    void start();
    // Stops the reader thread and waits for it; the connection is closed. Called from a
    // handler on the reader thread itself, it only asks the reader to end.
    void stop();

    // Sends the frame of a valid message; an invalid message is dropped.
    void sendMessage(const IPCMessage& message);
    // Sends the bytes whole, or nothing while there is no connection. A failed send ends the
    // connection; the reader reconnects.
    void sendBytes(const std::vector<std::uint8_t>& bytes);

protected:
    // One whole frame, on the reader thread, without any lock held (a handler may send).
    virtual void onMessage(const std::uint8_t* frame, std::size_t size) = 0;
    // Right after each connection, before the first read, on the reader thread.
    virtual void onConnected() = 0;
    // The server can't be reached: a connection ended, or connecting failed twice in a row (a
    // server that has just been started may refuse the first attempt). Once until the next
    // connection, on the reader thread.
    virtual void onServerUnreachable() {}

private:
    void readerLoop(std::stop_token stop);
    platform::SocketHandle connectToServer();
    void sendProbe();
    void reportUnreachable();
    bool onReaderThread() const;
    // Reader thread only, with sendMutex_ held: closes and forgets the socket.
    void closeSocketLocked();
    void closeSocket();
    // Any thread: wakes the reader and any blocked send; the reader then closes.
    void shutdownSocket();

    IPCClientServices services_;
    std::unique_ptr<platform::Sleeper> ownSleeper_;
    // Changed only by the reader thread, with both locks held; read under either lock, or
    // without one on the reader thread.
    platform::SocketHandle socket_ = platform::kInvalidSocket;
    // One whole frame at a time; the reader holds it to replace or close the socket, so a
    // handle in use by a send is never closed.
    std::mutex sendMutex_;
    // Held briefly to change the handle or shut it down; never held during a send, so a
    // shutdown can wake a send that blocks.
    std::mutex socketMutex_;
    // Refused connections in a row (reader thread): the executive may still be starting at the
    // first, so only the second is logged, once until a connection is made.
    int refusedConnects_ = 0;
    // Reader thread: failed attempts since the last connection, and whether onServerUnreachable
    // has been called since then.
    int failedConnects_ = 0;
    bool unreachableReported_ = false;
    std::jthread readerThread_;
};
