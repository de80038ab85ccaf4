/*
 * Describes the Bluetooth mouse filter as a constant DriverProfile and hands it to the shared
 * FilterDriverEntry, the same entry point the other filters use.
 */
#include "drivers/VlmMouInternalBTDriver/VlmMouInternalBTDriver.h"

#include "drivers/channel/ChannelIds.h"
#include "drivers/core/FilterDevice.h"

namespace VlmMouInternalBTDriver {

// Matches the HID Bluetooth profile field for field except the name and child device ID.
const DriverProfile profile = {
    .name = u"VlmMouInternalBTDriver",
    .deviceType = FILE_DEVICE_MOUSE,
    .input = InputPath::ReadCompletion,
    .childDeviceId = VLM_CHILD_DEVICE_ID_MOU_INTERNAL_BT,
    .childPolicy = RawChildPolicy::EveryDevice,
    .createsTimer = true,
    .modeRequest = ModeRequest::SetsReportMode,
    .translateReport = nullptr, // the mouse report translator
    .internalDeviceControl = nullptr,
};

NTSTATUS DriverEntry(PDRIVER_OBJECT driverObject, std::u16string_view registryPath)
{
    return FilterDriverEntry(driverObject, registryPath, profile);
}

} // namespace VlmMouInternalBTDriver
