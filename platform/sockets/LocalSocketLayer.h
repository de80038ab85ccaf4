#pragma once
// Local stream sockets (a socket file in a folder) for the two ends of the programs' message
// channel: the configuration program connects, the background executive listens.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

namespace platform {

using SocketHandle = int;
constexpr SocketHandle kInvalidSocket = -1;

// Room for a socket file's path in a local socket address, its terminating zero included.
constexpr std::size_t kLocalSocketPathBytes = 108;

enum class SocketWait { Readable, TimedOut, Failed };

// One socket of a wait on several (waitAny): what to wait for, and what was found.
struct SocketPoll {
    SocketHandle socket = kInvalidSocket;
    bool wantWrite = false; // also wake when the socket has room to send
    // Results: bytes, end of stream, a shutdown, an error or a closed handle count as readable
    // (the next receive tells which); writable when a send would take bytes now.
    bool readable = false;
    bool writable = false;
};

// Every call that can fail returns the system error number (errno) of the failure, 0 on
// success; calls that make a handle return it and report the error through `error`.
class LocalSocketLayer {
public:
    virtual ~LocalSocketLayer() = default;

    // A new local stream socket, or kInvalidSocket.
    virtual SocketHandle create(int& error) = 0;
    // Connects to the socket file at `path`. A path that does not fit the address
    // (kLocalSocketPathBytes with its terminating zero) fails with ENAMETOOLONG.
    virtual int connect(SocketHandle socket, const std::string& path) = 0;
    // Binds to `path`, replacing a socket file left there by an earlier listener (any other
    // kind of file stays and the bind fails); the socket file is readable and writable by its
    // owner only.
    virtual int bind(SocketHandle socket, const std::string& path) = 0;
    virtual int listen(SocketHandle socket, int backlog) = 0;
    // The next waiting connection of a listening socket, or kInvalidSocket.
    virtual SocketHandle accept(SocketHandle listening, int& error) = 0;

    // The effective user id of the process at the other end (as it was when that end
    // connected or started listening).
    virtual int peerUser(SocketHandle socket, uid_t& user) = 0;
    // The effective user id of this process.
    virtual uid_t currentUser() = 0;

    // Waits until the socket has bytes to read, has reached end of stream or was shut down.
    virtual SocketWait waitReadable(SocketHandle socket, std::chrono::milliseconds timeout, int& error) = 0;
    // Waits until any of the sockets is readable (or writable, where asked), for any number of
    // sockets; fills the results of every entry. An interrupted wait goes on waiting.
    virtual SocketWait waitAny(std::span<SocketPoll> sockets, std::chrono::milliseconds timeout, int& error) = 0;
    // Receives up to `capacity` bytes: the count, 0 at end of stream, -1 on failure.
    virtual std::ptrdiff_t receive(SocketHandle socket, std::uint8_t* buffer, std::size_t capacity, int& error) = 0;
    // Sends every byte, continuing after partial sends; a peer that has gone gives an error,
    // never a signal.
    virtual int sendAll(SocketHandle socket, const std::uint8_t* data, std::size_t size) = 0;
    // Sends what the socket takes now, without waiting: `sent` is the count (0 when it is
    // full). A full socket is no error; a peer that has gone is, never a signal.
    virtual int sendAvailable(SocketHandle socket, const std::uint8_t* data, std::size_t size, std::size_t& sent) = 0;
    // From now on accept and receive on the socket return at once when nothing is there
    // (EAGAIN) instead of waiting.
    virtual int setNonBlocking(SocketHandle socket) = 0;
    // Two connected sockets inside this process: what is sent on one is read on the other
    // (a thread wakes another's wait this way).
    virtual int createPair(SocketHandle& first, SocketHandle& second) = 0;

    // Ends both directions without releasing the handle: a thread waiting on the socket or
    // blocked in a send on it wakes up. Safe while another thread uses the handle.
    virtual void shutdown(SocketHandle socket) = 0;
    virtual void close(SocketHandle socket) = 0;
};

class PosixLocalSocketLayer final : public LocalSocketLayer {
public:
    SocketHandle create(int& error) override;
    int connect(SocketHandle socket, const std::string& path) override;
    int bind(SocketHandle socket, const std::string& path) override;
    int listen(SocketHandle socket, int backlog) override;
    SocketHandle accept(SocketHandle listening, int& error) override;
    int peerUser(SocketHandle socket, uid_t& user) override;
    uid_t currentUser() override;
    SocketWait waitReadable(SocketHandle socket, std::chrono::milliseconds timeout, int& error) override;
    SocketWait waitAny(std::span<SocketPoll> sockets, std::chrono::milliseconds timeout, int& error) override;
    std::ptrdiff_t receive(SocketHandle socket, std::uint8_t* buffer, std::size_t capacity, int& error) override;
    int sendAll(SocketHandle socket, const std::uint8_t* data, std::size_t size) override;
    int sendAvailable(SocketHandle socket, const std::uint8_t* data, std::size_t size, std::size_t& sent) override;
    int setNonBlocking(SocketHandle socket) override;
    int createPair(SocketHandle& first, SocketHandle& second) override;
    void shutdown(SocketHandle socket) override;
    void close(SocketHandle socket) override;
};

// The socket layer the programs use.
LocalSocketLayer& systemLocalSocketLayer();

} // namespace platform
