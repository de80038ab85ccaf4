/*
 * Describes the keyboard-collection filter as a constant DriverProfile and hands it to the shared
 * FilterDriverEntry; unlike the mouse filters, it takes input through the class service callback
 * and creates no timer.
 */
#include "drivers/VlmMouKeyInternalBTDriver/VlmMouKeyInternalBTDriver.h"

#include "drivers/channel/ChannelIds.h"
#include "drivers/core/FilterDevice.h"

namespace VlmMouKeyInternalBTDriver {

// Its raw child follows IdentifiedModelOnly, where both mouse profiles create one for every
// device.
const DriverProfile profile = {
    .name = u"VlmMouKeyInternalBTDriver",
    .deviceType = FILE_DEVICE_KEYBOARD,
    .input = InputPath::ClassServiceCallback,
    .childDeviceId = VLM_CHILD_DEVICE_ID_MOU_KEY_INTERNAL_BT,
    .childPolicy = RawChildPolicy::IdentifiedModelOnly,
    .createsTimer = false,
    .modeRequest = ModeRequest::CompletesWithoutReading,
    .translateReport = nullptr,
    .internalDeviceControl = nullptr, // the class connection; until then every request passes down
};

NTSTATUS DriverEntry(PDRIVER_OBJECT driverObject, std::u16string_view registryPath)
{
    return FilterDriverEntry(driverObject, registryPath, profile);
}

} // namespace VlmMouKeyInternalBTDriver
