#pragma once
// A configuration program's end for the server tests, on a real local socket, driven from the
// test's thread. Every wait gives up after a guard, so a broken server fails the test instead of
// hanging it.

#include "common/ipc/IPCFrameReassembler.h"
#include "platform/sockets/LocalSocketLayer.h"

#include <chrono>
#include <cstdint>
#include <linux/sockios.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

class TestIPCClient {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr std::chrono::seconds kGuard {10};

    // Connects to `path`; with `asUser`, the connection is made under that effective user id
    // (the socket file stays reachable), so the server sees a client of that user.
    explicit TestIPCClient(const std::string& path, int asUser = -1)
    {
        socket_ = layer_.create(error_);
        if (socket_ == platform::kInvalidSocket)
            return;
        if (asUser < 0) {
            error_ = layer_.connect(socket_, path);
            return;
        }
        // A connection carries the credentials of the thread that connects. The raw system calls
        // change the effective user of that one thread only; the file-system user stays root, so
        // the private socket file can still be opened.
        std::thread([&] {
            if (::syscall(SYS_setresuid, -1L, static_cast<long>(asUser), -1L) != 0) {
                error_ = errno;
                return;
            }
            ::syscall(SYS_setfsuid, 0L);
            error_ = layer_.connect(socket_, path);
            ::syscall(SYS_setresuid, -1L, 0L, -1L);
        }).join();
    }
    ~TestIPCClient()
    {
        if (socket_ != platform::kInvalidSocket)
            layer_.close(socket_);
    }
    TestIPCClient(const TestIPCClient&) = delete;
    TestIPCClient& operator=(const TestIPCClient&) = delete;

    // 0 once connected, else the error of the step that failed.
    int error() const { return error_; }

    void send(const Bytes& bytes) { layer_.sendAll(socket_, bytes.data(), bytes.size()); }
    // Waits until the server has read everything sent so far.
    bool waitUntilRead()
    {
        const auto deadline = std::chrono::steady_clock::now() + kGuard;
        for (;;) {
            int unread = 0;
            if (::ioctl(socket_, SIOCOUTQ, &unread) != 0)
                return false;
            if (unread == 0)
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
    }
    // Reads until `count` frames have arrived in all, or the server ends the connection.
    bool waitForFrames(std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + kGuard;
        while (frames_.size() < count)
            if (!readOnce(deadline))
                return false;
        return true;
    }
    // Reads until the server ends the connection; true when it did.
    bool waitForEnd()
    {
        const auto deadline = std::chrono::steady_clock::now() + kGuard;
        while (readOnce(deadline)) {
        }
        return ended_;
    }
    const std::vector<Bytes>& frames() const { return frames_; }

private:
    bool readOnce(std::chrono::steady_clock::time_point deadline)
    {
        if (ended_)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        int error = 0;
        if (left.count() <= 0 || layer_.waitReadable(socket_, left, error) != platform::SocketWait::Readable)
            return false;
        std::uint8_t buffer[4096];
        const auto n = layer_.receive(socket_, buffer, sizeof buffer, error);
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        reassembler_.append(buffer, static_cast<std::size_t>(n));
        for (auto frame = reassembler_.next(); !frame.empty(); frame = reassembler_.next())
            frames_.emplace_back(frame.begin(), frame.end());
        return true;
    }

    platform::PosixLocalSocketLayer layer_;
    platform::SocketHandle socket_ = platform::kInvalidSocket;
    IPCFrameReassembler reassembler_;
    std::vector<Bytes> frames_;
    bool ended_ = false;
    int error_ = 0;
};
