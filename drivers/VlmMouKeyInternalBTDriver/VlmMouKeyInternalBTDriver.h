#pragma once
// Keyboard class filter of the Bluetooth devices' keyboard collection: hooks the class driver's
// service callback, takes the special keys' chords out of the key stream and reports them.

#include "drivers/core/DriverProfile.h"

#include <string_view>

namespace VlmMouKeyInternalBTDriver {

extern const DriverProfile profile;

NTSTATUS DriverEntry(PDRIVER_OBJECT driverObject, std::u16string_view registryPath);

} // namespace VlmMouKeyInternalBTDriver
