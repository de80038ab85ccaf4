#pragma once
// Upper filter of the Bluetooth mice: translates every input report (remapping, click-lock,
// scaling, wheel and tilt) and reports button events through its raw child.

#include "drivers/core/DriverProfile.h"

#include <string_view>

namespace VlmMouInternalBTDriver {

extern const DriverProfile profile;

NTSTATUS DriverEntry(PDRIVER_OBJECT driverObject, std::u16string_view registryPath);

} // namespace VlmMouInternalBTDriver
