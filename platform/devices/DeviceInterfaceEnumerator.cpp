/*
 * Lists interface paths by reading every path file in the bus folder and keeping those whose class
 * matches the one asked for without regard to case.
 */
#include "platform/devices/DeviceInterfaceEnumerator.h"

#include "platform/devices/DeviceBusProtocol.h"
#include "platform/errors/Win32Error.h"

#include <cerrno>

namespace platform {

PosixDeviceInterfaceEnumerator::PosixDeviceInterfaceEnumerator(std::string busFolder)
    : busFolder_(std::move(busFolder))
{
}

std::uint32_t PosixDeviceInterfaceEnumerator::presentInterfaces(const std::string& interfaceClass,
                                                                std::vector<std::string>& paths)
{
    paths.clear();
    std::vector<std::string> names;
    if (const int error = devicebus::listEntryNames(busFolder_, names); error != 0)
        return error == ENOENT ? ERROR_SUCCESS : ERROR_ACCESS_DENIED; // no bus yet: nothing present
    for (const std::string& name : names) {
        // An entry taken down between listing and reading gives no value and is skipped.
        const std::optional<devicebus::PathFile> entry = devicebus::readPathFile(busFolder_, name);
        if (entry && devicebus::equalsIgnoringCase(entry->interfaceClass, interfaceClass))
            paths.push_back(entry->interfacePath);
    }
    return ERROR_SUCCESS;
}

} // namespace platform
