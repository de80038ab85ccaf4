/*
 * Builds the HID Bluetooth filter from a constant DriverProfile and passes it to the shared
 * FilterDriverEntry, so its behaviour lies in the profile's fields.
 */
#include "drivers/VlmMouHIDBtDriver/VlmMouHIDBtDriver.h"

#include "drivers/channel/ChannelIds.h"
#include "drivers/core/FilterDevice.h"

namespace VlmMouHIDBtDriver {

const DriverProfile profile = {
    .name = u"VlmMouHIDBtDriver",
    .deviceType = FILE_DEVICE_MOUSE,
    .input = InputPath::ReadCompletion,
    .childDeviceId = VLM_CHILD_DEVICE_ID_MOU_HID_BT,
    .childPolicy = RawChildPolicy::EveryDevice,
    .createsTimer = true, // created with the mouse drivers' device, never started
    .modeRequest = ModeRequest::SetsReportMode,
    .translateReport = nullptr, // the special-key translator
    .internalDeviceControl = nullptr,
};

NTSTATUS DriverEntry(PDRIVER_OBJECT driverObject, std::u16string_view registryPath)
{
    // The shared entry's status is returned unchanged, so a failure there fails the driver's load.
    return FilterDriverEntry(driverObject, registryPath, profile);
}

} // namespace VlmMouHIDBtDriver
