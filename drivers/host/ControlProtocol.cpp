/*
 * Builds the default socket path from the runtime folder and kControlSocketName, or returns
 * nothing when no folder exists.
 */
#include "drivers/host/ControlProtocol.h"

#include "platform/files/RuntimeFolder.h"

namespace driverhost {

std::optional<std::string> defaultControlSocketPath()
{
    const std::optional<std::string> folder = platform::runtimeFolder();
    if (!folder)
        return std::nullopt;
    return *folder + "/" + kControlSocketName;
}

} // namespace driverhost
