#pragma once
// The driver host's control socket (ControlProtocol.h): a listening socket in the runtime folder
// (only its owner may connect) and a thread per connection that runs its lines one by one.

#include "platform/sockets/LocalSocketLayer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace driverhost {

class DriverHost;

class ControlServer {
public:
    explicit ControlServer(DriverHost& host, platform::LocalSocketLayer& sockets = platform::systemLocalSocketLayer());
    ~ControlServer(); // stop()
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    // Listens on `path` (a socket left there by an earlier host is replaced); 0 or the errno.
    int start(const std::string& path);
    // Closes the socket and every connection and waits for their threads; removes the socket file.
    void stop();

private:
    struct Connection;

    void acceptLoop();
    void serve(Connection& connection);

    DriverHost& host_;
    platform::LocalSocketLayer& sockets_;
    std::string path_;
    platform::SocketHandle listening_ = platform::kInvalidSocket;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace driverhost
