#pragma once
// The system's local sockets, except that every connecting peer is reported as a user the test
// chooses: for testing who may open what without a second account.

#include "platform/sockets/fakes/ForwardingSocketLayer.h"

namespace platform {

class PeerUserSocketLayer final : public ForwardingSocketLayer {
public:
    explicit PeerUserSocketLayer(uid_t peer) : peer_(peer) {}

    int peerUser(SocketHandle, uid_t& user) override
    {
        user = peer_;
        return 0;
    }

private:
    uid_t peer_;
};

} // namespace platform
