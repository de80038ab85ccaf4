#pragma once
// The driver host: the three filter drivers loaded on the user-mode framework, a set of
// simulated devices under them (and the maker's wired/receiver raw device beside them), and the
// device bus on which their raw devices and HID interfaces are published for the executive.

#include "drivers/framework/System.h"
#include "drivers/framework/Timer.h"
#include "drivers/host/DeviceFile.h"
#include "drivers/host/RawChildEndpoint.h"
#include "drivers/host/SimulatedDevice.h"
#include "platform/devices/DeviceBusPublisher.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace driverhost {

class DriverHost {
public:
    // Publishes on `busFolder` through `sockets`; `sessionUser` is the user whose session the
    // host serves (the interactive user of the devices' security descriptors).
    DriverHost(std::string busFolder, uid_t sessionUser, wdf::TimerService& timers,
               platform::LocalSocketLayer& sockets = platform::systemLocalSocketLayer());
    ~DriverHost(); // unplugs every device

    // Loads the drivers and adds the devices, plugging in those marked so. False, with the
    // reason, when a driver does not load or a device does not plug in.
    bool start(const std::vector<DeviceEntry>& devices, std::string& error);

    SimulatedDevice* find(const std::string& name);
    const std::vector<std::unique_ptr<SimulatedDevice>>& devices() const { return devices_; }

    // Held while one command runs on the devices (commands come from several connections).
    std::mutex& commandMutex() { return commandMutex_; }

    wdf::System& system() { return system_; }
    platform::DeviceBusPublisher& publisher() { return publisher_; }
    uid_t sessionUser() const { return sessionUser_; }
    WDFDRIVER driver(DriverKind kind) const;

private:
    wdf::System system_;
    platform::DeviceBusPublisher publisher_;
    const uid_t sessionUser_;
    std::map<DriverKind, WDFDRIVER> drivers_;
    std::mutex commandMutex_;
    // Last, so the devices go (and leave the bus) before the bus and the drivers.
    std::vector<std::unique_ptr<SimulatedDevice>> devices_;
};

} // namespace driverhost
