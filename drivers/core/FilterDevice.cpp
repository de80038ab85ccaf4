/*
 * Builds each filter device from its driver's DriverProfile. The driver entry stores the profile
 * in the driver's context, and device add reads it back to choose the default queue's input
 * handler and whether a pointer-hold timer exists. Hardware preparation identifies the model and
 * creates at most one raw child. Power transitions start or purge that child's parked reads, and
 * the read path hands each completed report to the profile's translator before the request goes
 * back up.
 */
#include "drivers/core/FilterDevice.h"

#include "drivers/core/Identification.h"
#include "drivers/core/RawChild.h"

#include <algorithm>

namespace {

// Lets the system fire the hold timer up to this many milliseconds late, so the expiry can be
// batched with other timers.
constexpr std::uint32_t kTimerTolerableDelayMs = 10;

// Runs when the device below completes a forwarded read. The context is the filter's WDFDEVICE,
// set when the read was sent. A failed read goes up with its status and no bytes.
void FilterReadCompletion(WDFREQUEST request, WDFIOTARGET, const WDF_REQUEST_COMPLETION_PARAMS* params, void* context)
{
    const NTSTATUS status = params->IoStatus.Status;
    if (!NT_SUCCESS(status)) {
        WdfRequestCompleteWithInformation(request, status, 0);
        return;
    }
    // Only what the device delivered is a report: the rest of the buffer is stale.
    const std::size_t transferred = params->IoStatus.Information;
    DEVICE_EXTENSION& device = *FilterGetData(static_cast<WDFDEVICE>(context));
    void* buffer;
    std::size_t length;
    // The translator sees at most the delivered bytes. For a 64-byte buffer of which the device
    // filled 8, the translator gets 8 bytes, and the request still reports 8.
    if (device.profile->translateReport && NT_SUCCESS(WdfRequestRetrieveOutputBuffer(request, 0, &buffer, &length)))
        device.profile->translateReport(device, static_cast<std::uint8_t*>(buffer), std::min(transferred, length));
    WdfRequestCompleteWithInformation(request, status, transferred);
}

void FilterEvtIoRead(WDFQUEUE queue, WDFREQUEST request, std::size_t)
{
    const WDFDEVICE device = WdfIoQueueGetDevice(queue);
    // The request keeps its read parameters for the device below. The completion routine must be
    // set before sending, or no translation happens. A send that fails at once completes the read
    // here with the framework's status.
    WdfRequestFormatRequestUsingCurrentType(request);
    WdfRequestSetCompletionRoutine(request, FilterReadCompletion, device);
    if (!WdfRequestSend(request, WdfDeviceGetIoTarget(device), nullptr))
        WdfRequestCompleteWithInformation(request, WdfRequestGetStatus(request), 0);
}

void FilterEvtIoInternalDeviceControl(WDFQUEUE queue, WDFREQUEST request, std::size_t, std::size_t, std::uint32_t)
{
    FilterPassDown(WdfIoQueueGetDevice(queue), request);
}

// The timer's parent is the filter device, so its parent object is the device whose pointer hold
// ends.
void FilterEvtTimerFunc(WDFTIMER timer)
{
    FilterGetData(static_cast<WDFDEVICE>(WdfTimerGetParentObject(timer)))->pointerHold.store(0);
}

NTSTATUS FilterEvtPrepareHardware(WDFDEVICE device)
{
    DEVICE_EXTENSION& extension = *FilterGetData(device);
    const DriverProfile& profile = *extension.profile;
    // Every preparation puts the driver default in force, so settings a client made before a
    // restart do not survive it.
    extension.configuration.store(DEVICE_CONFIGURATION::driverDefault());
    if (extension.modelCode.load() == 0)
        IdentifyDevice(device, extension); // an unidentified device works with model 0

    // One raw child per filter device, kept across later preparations so that a client holding
    // it keeps hearing from the device. Without a child the device still works, without a channel.
    if (extension.rawChild.load())
        return STATUS_SUCCESS;
    if (profile.childPolicy == RawChildPolicy::IdentifiedModelOnly && extension.modelCode.load() == 0)
        return STATUS_SUCCESS;
    DRIVER_CONTEXT& driver = *DriverGetData(WdfDeviceGetDriver(device));
    // The counter is raised even when creation then fails, so no number is handed out twice. For
    // example, collection 2 and counter 3 give instance number 20003; a device with no collection
    // gets the counter alone.
    const std::uint32_t counter = ++driver.childCounter;
    const std::uint32_t instanceNumber = static_cast<std::uint32_t>(extension.collection) * 10000u + counter;
    WDFDEVICE child;
    // Ready is set only once a child exists. A failed creation still lets preparation succeed, and
    // because rawChild stays null, the next preparation tries again.
    if (NT_SUCCESS(RawChildCreate(device, instanceNumber, &child))) {
        extension.rawChild.store(child);
        extension.ready.store(1);
    }
    return STATUS_SUCCESS;
}

NTSTATUS FilterEvtD0Entry(WDFDEVICE device, WDF_POWER_DEVICE_STATE)
{
    if (const WDFDEVICE child = FilterGetData(device)->rawChild.load())
        RawChildStartPendingReads(child);
    return STATUS_SUCCESS;
}

NTSTATUS FilterEvtD0Exit(WDFDEVICE device, WDF_POWER_DEVICE_STATE)
{
    // Leaving D0 cancels the reads parked on the child and stops its queue, so no read waits
    // across a power-down.
    if (const WDFDEVICE child = FilterGetData(device)->rawChild.load())
        RawChildPurgePendingReads(child);
    return STATUS_SUCCESS;
}

NTSTATUS FilterEvtQueryRemove(WDFDEVICE)
{
    return STATUS_SUCCESS;
}

NTSTATUS FilterEvtDeviceAdd(WDFDRIVER driver, PWDFDEVICE_INIT deviceInit)
{
    const DriverProfile& profile = *DriverGetData(driver)->profile;
    WdfFdoInitSetFilter(deviceInit);

    WDF_PNPPOWER_EVENT_CALLBACKS pnp;
    pnp.EvtDevicePrepareHardware = FilterEvtPrepareHardware;
    pnp.EvtDeviceD0Entry = FilterEvtD0Entry;
    pnp.EvtDeviceD0Exit = FilterEvtD0Exit;
    pnp.EvtDeviceQueryRemove = FilterEvtQueryRemove;
    WdfDeviceInitSetPnpPowerEventCallbacks(deviceInit, &pnp);
    WdfDeviceInitSetDeviceType(deviceInit, profile.deviceType);

    // The framework hands out the context zeroed.
    WDF_OBJECT_ATTRIBUTES attributes = WDF_OBJECT_ATTRIBUTES_INIT_CONTEXT_TYPE<DEVICE_EXTENSION>();
    WDFDEVICE device;
    NTSTATUS status = WdfDeviceCreate(&deviceInit, &attributes, &device);
    if (!NT_SUCCESS(status))
        return status;
    DEVICE_EXTENSION& extension = *FilterGetData(device);
    // Set right after creation, because every later callback, from the queue handlers to hardware
    // preparation, reads the profile through the context.
    extension.profile = &profile;

    WDF_IO_QUEUE_CONFIG queue;
    queue.DefaultQueue = true;
    queue.DispatchType = WdfIoQueueDispatchParallel;
    if (profile.input == InputPath::ReadCompletion)
        queue.EvtIoRead = FilterEvtIoRead;
    else
        queue.EvtIoInternalDeviceControl =
            profile.internalDeviceControl ? profile.internalDeviceControl : FilterEvtIoInternalDeviceControl;
    WDFQUEUE defaultQueue;
    status = WdfIoQueueCreate(device, &queue, nullptr, &defaultQueue);
    // Without a timer the zeroed context's timer handle stays null, which is what hasHoldTimer
    // tests.
    if (!NT_SUCCESS(status) || !profile.createsTimer)
        return status;

    WDF_TIMER_CONFIG timer;
    timer.EvtTimerFunc = FilterEvtTimerFunc;
    timer.Period = 0;
    timer.AutomaticSerialization = true;
    timer.TolerableDelay = kTimerTolerableDelayMs;
    WDF_OBJECT_ATTRIBUTES timerAttributes;
    timerAttributes.ParentObject = device;
    return WdfTimerCreate(&timer, &timerAttributes, &extension.timer);
}

} // namespace

NTSTATUS FilterDriverEntry(PDRIVER_OBJECT driverObject, std::u16string_view registryPath, const DriverProfile& profile)
{
    WDF_DRIVER_CONFIG config;
    config.EvtDriverDeviceAdd = FilterEvtDeviceAdd;
    // The driver's context carries its profile and the counter of raw children.
    WDF_OBJECT_ATTRIBUTES attributes = WDF_OBJECT_ATTRIBUTES_INIT_CONTEXT_TYPE<DRIVER_CONTEXT>();
    WDFDRIVER driver;
    const NTSTATUS status = WdfDriverCreate(driverObject, registryPath, &attributes, &config, &driver);
    if (NT_SUCCESS(status))
        DriverGetData(driver)->profile = &profile;
    return status;
}

void FilterPassDown(WDFDEVICE device, WDFREQUEST request)
{
    WDF_REQUEST_SEND_OPTIONS options;
    // Send-and-forget sets no completion routine, so once sent the request belongs to the target
    // and is not touched here again.
    options.Flags = WDF_REQUEST_SEND_OPTION_SEND_AND_FORGET;
    if (!WdfRequestSend(request, WdfDeviceGetIoTarget(device), &options))
        WdfRequestCompleteWithInformation(request, WdfRequestGetStatus(request), 0);
}

void SetReportMode(DEVICE_EXTENSION& device, std::uint32_t mode)
{
    switch (mode) {
    case 0:
        device.reportMode.store(REPORT_MODE_PLAIN);
        device.tiltState.store(TILT_STATE_ARMED);
        break;
    case 1:
    case 3:
        device.reportMode.store(REPORT_MODE_EXTENDED);
        device.tiltState.store(TILT_STATE_ARMED);
        break;
    case 2:
        device.reportMode.store(REPORT_MODE_PLAIN);
        device.tiltState.store(TILT_STATE_OFF);
        break;
    default:
        break;
    }
}
