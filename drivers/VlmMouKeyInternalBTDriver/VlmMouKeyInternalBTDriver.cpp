#include "drivers/VlmMouKeyInternalBTDriver/VlmMouKeyInternalBTDriver.h"

#include "drivers/channel/ChannelIds.h"
#include "drivers/core/FilterDevice.h"
#include "drivers/core/FilterTranslatorHost.h"
#include "drivers/framework/KeyboardClass.h"

#include <cstring>

namespace VlmMouKeyInternalBTDriver {

namespace {

// Sits between the port side and the class driver: filters each batch in place, then hands the
// same range on to the class driver.
void serviceCallback(PDEVICE_OBJECT deviceObject, KEYBOARD_INPUT_DATA* start, KEYBOARD_INPUT_DATA* end,
                     std::uint32_t* consumed)
{
    DEVICE_EXTENSION& device = *FilterGetData(WdfWdmDeviceGetWdfDeviceHandle(deviceObject));
    FilterTranslatorHost host(device);
    device.keyboard.filter(host, start, end);
    if (const PSERVICE_CALLBACK_ROUTINE classService = device.classService.load(std::memory_order_acquire))
        classService(device.classDeviceObject, start, end, consumed);
}

// The class driver connects with its device object and service callback; the filter keeps them
// and connects itself in their place, so the port side below calls the filter first.
NTSTATUS connect(WDFDEVICE device, WDFREQUEST request)
{
    DEVICE_EXTENSION& extension = *FilterGetData(device);
    if (extension.classService.load(std::memory_order_acquire))
        return STATUS_SHARING_VIOLATION;
    void* buffer;
    const NTSTATUS status = WdfRequestRetrieveInputBuffer(request, sizeof(CONNECT_DATA), &buffer, nullptr);
    if (!NT_SUCCESS(status))
        return status;
    CONNECT_DATA data;
    std::memcpy(&data, buffer, sizeof data);
    extension.classDeviceObject = data.ClassDeviceObject;
    extension.classService.store(data.ClassService, std::memory_order_release);
    data.ClassDeviceObject = WdfDeviceWdmGetDeviceObject(device);
    data.ClassService = serviceCallback;
    std::memcpy(buffer, &data, sizeof data);
    return STATUS_PENDING;
}

void internalDeviceControl(WDFQUEUE queue, WDFREQUEST request, std::size_t, std::size_t, std::uint32_t ioControlCode)
{
    const WDFDEVICE device = WdfIoQueueGetDevice(queue);
    NTSTATUS status = STATUS_PENDING; // pass the request down
    if (ioControlCode == IOCTL_INTERNAL_KEYBOARD_CONNECT)
        status = connect(device, request);
    else if (ioControlCode == IOCTL_INTERNAL_KEYBOARD_DISCONNECT)
        status = STATUS_NOT_IMPLEMENTED;
    if (status == STATUS_PENDING)
        FilterPassDown(device, request);
    else
        WdfRequestCompleteWithInformation(request, status, 0);
}

} // namespace

const DriverProfile profile = {
    .name = u"VlmMouKeyInternalBTDriver",
    .deviceType = FILE_DEVICE_KEYBOARD,
    .input = InputPath::ClassServiceCallback,
    .childDeviceId = VLM_CHILD_DEVICE_ID_MOU_KEY_INTERNAL_BT,
    .childPolicy = RawChildPolicy::IdentifiedModelOnly,
    .createsTimer = false,
    .modeRequest = ModeRequest::CompletesWithoutReading,
    .translateReport = nullptr,
    .internalDeviceControl = internalDeviceControl,
};

NTSTATUS DriverEntry(PDRIVER_OBJECT driverObject, std::u16string_view registryPath)
{
    return FilterDriverEntry(driverObject, registryPath, profile);
}

} // namespace VlmMouKeyInternalBTDriver
