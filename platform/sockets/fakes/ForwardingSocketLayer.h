/*
 * Implements every LocalSocketLayer call by passing its arguments unchanged to a
 * PosixLocalSocketLayer member and handing back that layer's result and out-parameters. The class
 * is not final, so a test derives from it and overrides only the calls it needs to change. Any
 * call the derived class leaves alone reaches the system sockets exactly as the real layer would.
 */
#pragma once
// The system's local sockets, for tests that change one or two calls and pass the rest on: derive
// and override what the test needs.

#include "platform/sockets/LocalSocketLayer.h"

namespace platform {

// Each forwarder calls real_ directly rather than going through this object. An override in a
// derived class therefore replaces only calls made on the derived object, and the real layer's own
// work never passes through it.
class ForwardingSocketLayer : public LocalSocketLayer {
public:
    SocketHandle create(int& error) override { return real_.create(error); }
    int connect(SocketHandle socket, const std::string& path) override { return real_.connect(socket, path); }
    int bind(SocketHandle socket, const std::string& path) override { return real_.bind(socket, path); }
    int listen(SocketHandle socket, int backlog) override { return real_.listen(socket, backlog); }
    SocketHandle accept(SocketHandle listening, int& error) override { return real_.accept(listening, error); }
    int peerUser(SocketHandle socket, uid_t& user) override { return real_.peerUser(socket, user); }
    uid_t currentUser() override { return real_.currentUser(); }
    SocketWait waitReadable(SocketHandle socket, std::chrono::milliseconds timeout, int& error) override
    {
        return real_.waitReadable(socket, timeout, error);
    }
    SocketWait waitAny(std::span<SocketPoll> sockets, std::chrono::milliseconds timeout, int& error) override
    {
        return real_.waitAny(sockets, timeout, error);
    }
    std::ptrdiff_t receive(SocketHandle socket, std::uint8_t* buffer, std::size_t capacity, int& error) override
    {
        return real_.receive(socket, buffer, capacity, error);
    }
    int sendAll(SocketHandle socket, const std::uint8_t* data, std::size_t size) override
    {
        return real_.sendAll(socket, data, size);
    }
    int sendAvailable(SocketHandle socket, const std::uint8_t* data, std::size_t size, std::size_t& sent) override
    {
        return real_.sendAvailable(socket, data, size, sent);
    }
    int setNonBlocking(SocketHandle socket) override { return real_.setNonBlocking(socket); }
    int createPair(SocketHandle& first, SocketHandle& second) override { return real_.createPair(first, second); }
    void shutdown(SocketHandle socket) override { real_.shutdown(socket); }
    void close(SocketHandle socket) override { real_.close(socket); }

private:
    // Held by value and default-constructed along with the forwarder, so each forwarding layer
    // owns its own system layer and needs no setup before the first call.
    PosixLocalSocketLayer real_;
};

} // namespace platform
