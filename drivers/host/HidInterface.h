#pragma once
// A simulated device's HID interface for device commands: it answers its attributes and
// capabilities and keeps every output report, feature report and write it is sent, in order.
// Its interface path has the system's form:
// "\\?\hid#vid_7e3a&pid_2106&col04#<n>&<serial>&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}".

#include "drivers/host/DeviceFile.h"
#include "platform/devices/DeviceBusPublisher.h"
#include "platform/devices/HidBus.h"

#include <mutex>
#include <string>
#include <vector>

namespace driverhost {

struct DeviceCommand {
    enum class Kind { OutputReport, Feature, Write };
    Kind kind;
    std::vector<std::uint8_t> bytes;

    friend bool operator==(const DeviceCommand&, const DeviceCommand&) = default;
};

class HidInterface final : public platform::BusEndpoint {
public:
    HidInterface(const HidEntry& entry, uid_t sessionUser);

    // The path of the interface; `number` tells apart the interfaces of one host.
    static std::string interfacePath(const HidEntry& entry, std::uint32_t number);

    std::unique_ptr<platform::BusSession> open(uid_t peerUser, std::uint32_t desiredAccess,
                                               std::int32_t& status) override;

    std::vector<DeviceCommand> commands() const;

private:
    class Session;

    platform::BusCompletion handle(const platform::BusRequest& request);

    const platform::HidAttributes attributes_;
    const uid_t sessionUser_;
    mutable std::mutex mutex_;
    std::vector<DeviceCommand> commands_;
};

} // namespace driverhost
