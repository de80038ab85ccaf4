#pragma once
// A small in-test server on a real local socket: it listens, accepts one connection at a time,
// cuts what it receives into frames and sends what the test gives it. Driven from the test's
// own thread; every wait gives up after a generous guard so a broken client fails the test
// instead of hanging it.

#include "common/ipc/IPCFrameReassembler.h"
#include "platform/sockets/LocalSocketLayer.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class TestIPCServer {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr std::chrono::seconds kGuard {10};

    // Listens at `path`. With `listenAs`, the listening socket is set up under that effective
    // user id, so clients see a server of that user (needs the right to change user ids).
    explicit TestIPCServer(std::string path, std::optional<uid_t> listenAs = std::nullopt);
    ~TestIPCServer();
    TestIPCServer(const TestIPCServer&) = delete;
    TestIPCServer& operator=(const TestIPCServer&) = delete;

    // 0 once listening, else the error of the step that failed.
    int error() const { return error_; }

    // Accepts the next connection (a previous one is closed).
    bool accept();
    // Reads until `count` frames have arrived on this connection, or the client ends it.
    bool waitForFrames(std::size_t count);
    // Reads until the client ends the connection; true when it did.
    bool waitForEnd();
    const std::vector<Bytes>& frames() const { return frames_; }
    // Bytes received on this connection, inside frames or not.
    std::size_t bytesReceived() const { return received_; }

    void send(const Bytes& bytes);
    void closeConnection();

private:
    bool readOnce(std::chrono::steady_clock::time_point deadline);

    platform::PosixLocalSocketLayer layer_;
    std::string path_;
    platform::SocketHandle listening_ = platform::kInvalidSocket;
    platform::SocketHandle connection_ = platform::kInvalidSocket;
    IPCFrameReassembler reassembler_;
    std::vector<Bytes> frames_;
    std::size_t received_ = 0;
    bool ended_ = false;
    int error_ = 0;
};
