// The control codes of the raw child: configuration, model code, mode and channel version. While
// a session runs, only its owner may change the configuration or the mode (SessionOwner).

#include "drivers/channel/ByteOrder.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/core/FilterDevice.h"
#include "drivers/core/RawChild.h"

#include <span>

namespace {

NTSTATUS setConfiguration(WDFREQUEST request, PDO_DEVICE_EXTENSION& child, DEVICE_EXTENSION& filter)
{
    void* buffer;
    std::size_t length;
    NTSTATUS status = WdfRequestRetrieveInputBuffer(request, DEVICE_CONFIGURATION::kSize, &buffer, &length);
    if (!NT_SUCCESS(status))
        return status;
    DEVICE_CONFIGURATION config;
    status = RawChildDecodeConfiguration(std::span(static_cast<const std::uint8_t*>(buffer), length), config);
    if (!NT_SUCCESS(status))
        return status;
    return RawChildConfigureAsClient(child, request, [&] {
        filter.configuration.store(config);
        return STATUS_SUCCESS;
    });
}

NTSTATUS setMode(WDFREQUEST request, PDO_DEVICE_EXTENSION& child, DEVICE_EXTENSION& filter)
{
    if (filter.profile->modeRequest == ModeRequest::CompletesWithoutReading)
        return RawChildConfigureAsClient(child, request, [] { return STATUS_SUCCESS; });
    // The input is checked before the session is claimed, as a configuration's is: a request
    // refused for its input starts no session and changes nothing.
    void* buffer;
    const NTSTATUS status = WdfRequestRetrieveInputBuffer(request, sizeof(std::uint32_t), &buffer, nullptr);
    if (!NT_SUCCESS(status))
        return status;
    const std::uint32_t mode = byteorder::loadU32(static_cast<const std::uint8_t*>(buffer));
    return RawChildConfigureAsClient(child, request, [&] {
        if (filter.ready.load())
            SetReportMode(filter, mode);
        return STATUS_SUCCESS;
    });
}

// Writes a u32 answer; a successful answer identifies the asking handle, which becomes the
// session's owner when no client is active (RawChildIdentified).
NTSTATUS answer(WDFREQUEST request, PDO_DEVICE_EXTENSION& child, std::uint32_t value)
{
    void* buffer;
    const NTSTATUS status = WdfRequestRetrieveOutputBuffer(request, sizeof(std::uint32_t), &buffer, nullptr);
    if (!NT_SUCCESS(status))
        return status;
    byteorder::storeU32(static_cast<std::uint8_t*>(buffer), value);
    RawChildIdentified(child, request);
    return STATUS_SUCCESS;
}

} // namespace

NTSTATUS RawChildDecodeConfiguration(std::span<const std::uint8_t> input, DEVICE_CONFIGURATION& config)
{
    if (input.size() < DEVICE_CONFIGURATION::kSize)
        return STATUS_BUFFER_TOO_SMALL;
    const std::uint32_t size = byteorder::loadU32(input.data());
    if (size > input.size())
        return STATUS_INVALID_PARAMETER;
    if (size != DEVICE_CONFIGURATION::kSize)
        return STATUS_UNSUCCESSFUL;
    config = DEVICE_CONFIGURATION::decode(input.first<DEVICE_CONFIGURATION::kSize>());
    // A pointer scale that is not a number, infinite or far beyond any sensitivity would turn
    // every movement into garbage: the whole record is refused and the old one stays.
    if (!MouseReportTranslator::isAcceptablePointerScale(config.pointerScale))
        return STATUS_INVALID_PARAMETER;
    return STATUS_SUCCESS;
}

void RawChildEvtIoDeviceControl(WDFQUEUE queue, WDFREQUEST request, std::size_t, std::size_t,
                                std::uint32_t ioControlCode)
{
    PDO_DEVICE_EXTENSION& child = *ChildGetData(WdfIoQueueGetDevice(queue));
    DEVICE_EXTENSION& filter = *FilterGetData(child.parent);
    NTSTATUS status;
    std::size_t information = 0;
    switch (ioControlCode) {
    case IOCTL_SET_CONFIGURATION:
        status = setConfiguration(request, child, filter);
        break;
    case IOCTL_RESERVED:
        status = STATUS_NOT_IMPLEMENTED;
        break;
    case IOCTL_GET_DEVICE_ID:
        status = answer(request, child, static_cast<std::uint32_t>(filter.modelCode.load()));
        information = sizeof(std::uint32_t);
        break;
    case IOCTL_SET_MODE:
        status = setMode(request, child, filter);
        break;
    case IOCTL_GET_INTERFACE_VERSION:
        status = answer(request, child, DRIVER_CHANNEL_INTERFACE_VERSION);
        information = sizeof(std::uint32_t);
        break;
    default:
        status = STATUS_INVALID_DEVICE_REQUEST;
        break;
    }
    WdfRequestCompleteWithInformation(request, status, NT_SUCCESS(status) ? information : 0);
}
