#pragma once
// The platform hooks of the device registry, filled with the device layer: the registry creates,
// closes and reads its devices through them.

#include "executive/device/DeviceServices.h"
#include "executive/device/WindowsDevice.h"
#include "executive/registry/OSCallbacks.h"

#include <cstdint>
#include <string>

namespace VelmoraGeneric {

// Builds the device of a channel; null (and a log line with the reason) when it cannot be
// opened or identified, or when `parent` is not a device of this layer.
WindowsDevice* createWindowsDevice(const std::string& path, std::uint32_t& driverModelCode, Device* parent,
                                   DeviceServices& services);

// createDevice: createWindowsDevice. closeDevice: Device::close (true when there is a device).
// readDeviceReport: Device::readNextReport; true whatever it parsed, false when reading failed,
// which ends the device's reader. `services` must outlive the callbacks.
void installWindowsDeviceCallbacks(OSCallbacks& callbacks, DeviceServices& services);

} // namespace VelmoraGeneric
