#include "executive/device/WindowsOSCallbacks.h"

#include "common/system/LogManager.h"
#include "executive/device/ChannelError.h"
#include "platform/errors/Win32Error.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace VelmoraGeneric {

WindowsDevice* createWindowsDevice(const std::string& path, std::uint32_t& driverModelCode, Device* parent,
                                   DeviceServices& services)
{
    WindowsDevice* receiver = nullptr;
    if (parent != nullptr && (receiver = dynamic_cast<WindowsDevice*>(parent)) == nullptr)
        return nullptr;
    try {
        return new WindowsDevice(path, driverModelCode, receiver, services);
    } catch (const std::exception& e) {
        logMessage('W', "No device for %s: %s\n", path.c_str(), e.what());
        return nullptr;
    }
}

void installWindowsDeviceCallbacks(OSCallbacks& callbacks, DeviceServices& services)
{
    callbacks.createDevice = [&services](const std::string& path, std::uint32_t& code, Device* parent) -> Device* {
        return createWindowsDevice(path, code, parent, services);
    };
    callbacks.closeDevice = [](Device* device) {
        if (device == nullptr)
            return false;
        device->close();
        return true;
    };
    callbacks.readDeviceReport = [](Device& device, DeviceReport& report) {
        try {
            device.readNextReport(report);
            return true;
        } catch (const std::filesystem::filesystem_error& e) {
            // A read its driver cancelled: the device is leaving (unplugged, or its driver
            // stopping), and the removal that follows says so. The reader ends; nothing failed.
            if (e.code() == std::error_code(static_cast<int>(platform::ERROR_OPERATION_ABORTED), win32Category()))
                return false;
            logMessage('W', "Reading %s ended: %s", device.devicePath().c_str(), e.what());
            return false;
        } catch (const std::exception& e) {
            // A failing channel (or anything else a read throws) ends the reader, never the process.
            logMessage('W', "Reading %s ended: %s", device.devicePath().c_str(), e.what());
            return false;
        }
    };
}

} // namespace VelmoraGeneric
