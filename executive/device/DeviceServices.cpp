#include "executive/device/DeviceServices.h"

#include "executive/actions/ActionScheduler.h"
#include "platform/DeviceBusProtocol.h"

namespace VelmoraGeneric {

SystemDeviceServices::SystemDeviceServices(VLExecutive& registry, std::string busFolder)
    : channel_(busFolder)
    , hidBus_(busFolder)
    , interfaces_(busFolder)
    , services_{channel_, hidBus_, interfaces_, sleeper_, platform::systemClock(), ActionScheduler::instance(), &registry, {}}
{
}

std::string SystemDeviceServices::defaultBusFolder()
{
    return platform::devicebus::defaultBusFolder().value_or(std::string());
}

} // namespace VelmoraGeneric
