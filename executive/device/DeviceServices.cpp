/*
 * Builds the process's real device services on one bus folder and bundles references to them in
 * services_.
 */
#include "executive/device/DeviceServices.h"

#include "common/system/LogManager.h"
#include "executive/actions/ActionScheduler.h"
#include "platform/devices/DeviceBusProtocol.h"

namespace VelmoraGeneric {

// Members initialize in header declaration order, so drift_ is built after screen_ and both drift
// sleepers, and services_ last; the drift-start callback captures this.
SystemDeviceServices::SystemDeviceServices(VLExecutive& registry, std::string busFolder)
    : channel_(busFolder)
    , hidBus_(busFolder)
    , interfaces_(busFolder)
    , mouseParameters_([](const std::string& text) { logMessage('I', "%s\n", text.c_str()); })
    , acceleration_(mouseParameters_)
    , drift_({ActionScheduler::instance().services().input, screen_, platform::systemClock(), driftIdle_, driftStep_})
    , services_{channel_,
                hidBus_,
                interfaces_,
                sleeper_,
                platform::systemClock(),
                ActionScheduler::instance(),
                &registry,
                [this] { drift_.start(); },
                &drift_,
                &acceleration_}
{
}

std::string SystemDeviceServices::defaultBusFolder()
{
    // An empty string stands for no folder found.
    return platform::devicebus::defaultBusFolder().value_or(std::string());
}

} // namespace VelmoraGeneric
