/*
 * Serves one end of a real local socket for the IPC tests. The constructor creates, binds and
 * listens. accept() takes one client at a time. readOnce() feeds received bytes through the frame
 * reassembler into frames_, and the wait methods loop over it against a single deadline.
 * closeConnection() resets all per-connection state. The destructor also unlinks the path, so a
 * later server can bind the same one.
 */
#include "TestIPCServer.h"

#include <cerrno>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

TestIPCServer::TestIPCServer(std::string path, std::optional<uid_t> listenAs)
    : path_(std::move(path))
{
    listening_ = layer_.create(error_);
    if (listening_ == platform::kInvalidSocket || (error_ = layer_.bind(listening_, path_)) != 0)
        return;
    if (!listenAs) {
        error_ = layer_.listen(listening_, 4);
        return;
    }
    // A listening socket carries the credentials of the thread that called listen(). The raw
    // system call changes the effective user of this one thread only.
    std::thread([&] {
        // The thread is joined before the constructor returns, so the by-reference capture never
        // outlives this frame.
        const auto before = static_cast<long>(::geteuid());
        if (::syscall(SYS_setresuid, -1L, static_cast<long>(*listenAs), -1L) != 0) {
            error_ = errno;
            return;
        }
        error_ = layer_.listen(listening_, 4);
        ::syscall(SYS_setresuid, -1L, before, -1L);
    }).join();
}

TestIPCServer::~TestIPCServer()
{
    closeConnection();
    if (listening_ != platform::kInvalidSocket)
        layer_.close(listening_);
    ::unlink(path_.c_str());
}

bool TestIPCServer::accept()
{
    closeConnection();
    int error = 0;
    if (layer_.waitReadable(listening_, kGuard, error) != platform::SocketWait::Readable)
        return false;
    connection_ = layer_.accept(listening_, error);
    return connection_ != platform::kInvalidSocket;
}

bool TestIPCServer::readOnce(std::chrono::steady_clock::time_point deadline)
{
    if (connection_ == platform::kInvalidSocket || ended_)
        return false;
    // One deadline is shared by every call within a wait, so the whole wait stays within kGuard
    // however many reads it takes.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    int error = 0;
    if (left.count() <= 0 || layer_.waitReadable(connection_, left, error) != platform::SocketWait::Readable)
        return false;
    std::uint8_t buffer[2048];
    const auto n = layer_.receive(connection_, buffer, sizeof buffer, error);
    // Zero means the client closed its end, and a negative count means a receive error; either way
    // the connection is marked ended and later reads stop at once.
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    received_ += static_cast<std::size_t>(n);
    reassembler_.append(buffer, static_cast<std::size_t>(n));
    for (auto frame = reassembler_.next(); !frame.empty(); frame = reassembler_.next())
        frames_.emplace_back(frame.begin(), frame.end());
    return true;
}

bool TestIPCServer::waitForFrames(std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    while (frames_.size() < count)
        if (!readOnce(deadline))
            return false;
    return true;
}

bool TestIPCServer::waitForEnd()
{
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    while (readOnce(deadline)) {
    }
    // A timeout leaves ended_ false, so this is true only when the client really ended the
    // connection.
    return ended_;
}

void TestIPCServer::send(const Bytes& bytes)
{
    if (connection_ != platform::kInvalidSocket)
        layer_.sendAll(connection_, bytes.data(), bytes.size());
}

void TestIPCServer::closeConnection()
{
    if (connection_ != platform::kInvalidSocket)
        layer_.close(connection_);
    connection_ = platform::kInvalidSocket;
    // Dropping a partial frame keeps the bytes of one connection out of the next.
    reassembler_.reset();
    frames_.clear();
    received_ = 0;
    ended_ = false;
}
