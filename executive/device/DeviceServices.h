#pragma once
// What the device layer opens, waits on and reports to. The process builds one set on this
// session's device bus (SystemDeviceServices); tests pass fakes.

#include "platform/Clock.h"
#include "platform/DeviceInterfaceEnumerator.h"
#include "platform/DriverChannel.h"
#include "platform/HidBus.h"
#include "platform/Sleeper.h"

#include <functional>
#include <string>

namespace VelmoraGeneric {

class ActionScheduler;
class VLExecutive;

struct DeviceServices {
    platform::DriverChannel& channel;             // the drivers' raw devices
    platform::HidBus& hidBus;                     // HID interfaces, for device commands
    platform::DeviceInterfaceEnumerator& interfaces; // to find HID interfaces
    platform::Sleeper& openWait;                  // the pause before a channel is opened
    platform::Clock& clock;                       // when a device was last heard of
    ActionScheduler& scheduler;                   // started by the first device; drops a closed device's actions
    VLExecutive* registry = nullptr;              // where linked devices are found and removed; none: no links
    // Called by every device that is not a keyboard once it is built (under the registry lock,
    // which it must not take): starts the cursor drift thread unless it runs (empty: nothing).
    std::function<void()> startCursorDrift;
};

// The process's services: this session's device bus, the system's sleeper and clock and the
// process's action scheduler.
class SystemDeviceServices {
public:
    // `busFolder`: the device bus (by default this session's; none: no device opens).
    explicit SystemDeviceServices(VLExecutive& registry, std::string busFolder = defaultBusFolder());
    SystemDeviceServices(const SystemDeviceServices&) = delete;
    SystemDeviceServices& operator=(const SystemDeviceServices&) = delete;

    DeviceServices& services() { return services_; }

private:
    static std::string defaultBusFolder();

    platform::PosixDriverChannel channel_;
    platform::PosixHidBus hidBus_;
    platform::PosixDeviceInterfaceEnumerator interfaces_;
    platform::SystemSleeper sleeper_;
    DeviceServices services_;
};

} // namespace VelmoraGeneric
