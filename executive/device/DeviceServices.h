#pragma once
// What the device layer opens, waits on and reports to. The process builds one set on this
// session's device bus (SystemDeviceServices); tests pass fakes.

#include "executive/device/CursorDrift.h"
#include "executive/device/MouseAcceleration.h"

#include "platform/time/Clock.h"
#include "platform/devices/DeviceInterfaceEnumerator.h"
#include "platform/devices/DriverChannel.h"
#include "platform/devices/HidBus.h"
#include "platform/input/MouseParameters.h"
#include "platform/input/ScreenInfo.h"
#include "platform/time/Sleeper.h"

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
    // The process's cursor drift, which reports start and stop (none: no drift).
    CursorDrift* cursorDrift = nullptr;
    // The system's mouse acceleration (none: never touched).
    MouseAcceleration* acceleration = nullptr;
};

// The process's services: this session's device bus, the system's sleeper and clock, the
// process's action scheduler, its cursor drift (on the scheduler's input, with no pointer to
// read: drifts end by time or by a movement against them) and the mouse acceleration (kept in
// memory, each change logged). The drift thread starts with the first device that is no
// keyboard; stop it with cursorDrift().stop() at shutdown, before the registry shuts down.
class SystemDeviceServices {
public:
    // `busFolder`: the device bus (by default this session's; none: no device opens).
    explicit SystemDeviceServices(VLExecutive& registry, std::string busFolder = defaultBusFolder());
    SystemDeviceServices(const SystemDeviceServices&) = delete;
    SystemDeviceServices& operator=(const SystemDeviceServices&) = delete;

    DeviceServices& services() { return services_; }
    CursorDrift& cursorDrift() { return drift_; }

private:
    static std::string defaultBusFolder();

    platform::PosixDriverChannel channel_;
    platform::PosixHidBus hidBus_;
    platform::PosixDeviceInterfaceEnumerator interfaces_;
    platform::SystemSleeper sleeper_;
    platform::InMemoryMouseParameters mouseParameters_;
    MouseAcceleration acceleration_;
    platform::SessionlessScreenInfo screen_;
    platform::SystemSleeper driftIdle_;
    platform::SystemSleeper driftStep_;
    CursorDrift drift_;
    DeviceServices services_;
};

} // namespace VelmoraGeneric
