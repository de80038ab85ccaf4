#pragma once
// Upper filter of the HID Bluetooth keyboards and devices that announce their model in a vendor
// report: takes special keys out of the reports and reports them, and forwards status reports.

#include "drivers/core/DriverProfile.h"

#include <string_view>

namespace VlmMouHIDBtDriver {

extern const DriverProfile profile;

NTSTATUS DriverEntry(PDRIVER_OBJECT driverObject, std::u16string_view registryPath);

} // namespace VlmMouHIDBtDriver
