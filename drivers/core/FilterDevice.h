#pragma once
// The filter device: driver entry, adding the device, its Plug and Play and power callbacks, its
// identification and raw child, and how input reaches the driver's translator.

#include "drivers/core/DeviceExtension.h"

#include <string_view>

// The entry of a driver built from this core: creates the framework driver for `profile`.
NTSTATUS FilterDriverEntry(PDRIVER_OBJECT driverObject, std::u16string_view registryPath, const DriverProfile& profile);

// Passes a request to the device below unchanged and forgets it; when the device below refuses
// it, the request completes with the framework's status.
void FilterPassDown(WDFDEVICE device, WDFREQUEST request);

// IOCTL_SET_MODE of the mouse translator: 0 plain layout, 1 and 3 extended layout, each arming
// the tilt machine; 2 plain layout with the tilt machine off; other values change nothing.
void SetReportMode(DEVICE_EXTENSION& device, std::uint32_t mode);
