#include "drivers/VlmMouInternalBTDriver/VlmMouInternalBTDriver.h"

#include "drivers/channel/ChannelIds.h"
#include "drivers/core/FilterDevice.h"
#include "drivers/core/FilterTranslatorHost.h"

namespace VlmMouInternalBTDriver {

namespace {

void translateReport(DEVICE_EXTENSION& device, std::uint8_t* report, std::size_t length)
{
    FilterTranslatorHost host(device);
    device.mouse.translate(host, report, length);
}

} // namespace

const DriverProfile profile = {
    .name = u"VlmMouInternalBTDriver",
    .deviceType = FILE_DEVICE_MOUSE,
    .input = InputPath::ReadCompletion,
    .childDeviceId = VLM_CHILD_DEVICE_ID_MOU_INTERNAL_BT,
    .childPolicy = RawChildPolicy::EveryDevice,
    .createsTimer = true,
    .modeRequest = ModeRequest::SetsReportMode,
    .translateReport = translateReport,
    .internalDeviceControl = nullptr,
};

NTSTATUS DriverEntry(PDRIVER_OBJECT driverObject, std::u16string_view registryPath)
{
    return FilterDriverEntry(driverObject, registryPath, profile);
}

} // namespace VlmMouInternalBTDriver
