#pragma once
// A filter driver's raw child, published on the device bus: opening it opens the child on the
// framework's bus as the connecting user (so the child's own security descriptor decides), and
// each request of the connection becomes the same request on that handle.

#include "drivers/framework/DeviceBus.h"
#include "platform/devices/DeviceBusPublisher.h"

#include <string>

namespace driverhost {

class RawChildEndpoint final : public platform::BusEndpoint {
public:
    // `interfacePath` is the child's path on the framework's bus.
    RawChildEndpoint(wdf::DeviceBus& bus, std::u16string interfacePath, uid_t sessionUser);

    std::unique_ptr<platform::BusSession> open(uid_t peerUser, std::uint32_t desiredAccess,
                                               std::int32_t& status) override;

private:
    wdf::DeviceBus& bus_;
    const std::u16string interfacePath_;
    const uid_t sessionUser_;
};

} // namespace driverhost
