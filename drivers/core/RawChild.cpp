#include "drivers/core/RawChild.h"

#include "drivers/channel/ChannelIds.h"
#include "drivers/core/Identification.h"
#include "drivers/core/RingBuffer.h"
#include "drivers/core/WideText.h"

#include <algorithm>

namespace {

void drain(PDO_DEVICE_EXTENSION& child);

void RawChildEvtIoRead(WDFQUEUE queue, WDFREQUEST request, std::size_t length)
{
    PDO_DEVICE_EXTENSION& child = *ChildGetData(WdfIoQueueGetDevice(queue));
    // A read that cannot hold a record is refused before it waits, so no record is spent on it.
    if (length < DEVICE_EVENT::kSize) {
        WdfRequestCompleteWithInformation(request, STATUS_BUFFER_TOO_SMALL, 0);
        return;
    }
    // Taken before the request is forwarded: once it waits, a cancel may complete it at any time.
    const WDFFILEOBJECT file = WdfRequestGetFileObject(request);
    const NTSTATUS status = WdfRequestForwardToIoQueue(request, child.pendingReads);
    if (!NT_SUCCESS(status)) {
        WdfRequestCompleteWithInformation(request, status, 0);
        return;
    }
    WdfSpinLockAcquire(child.lock);
    child.session.readWaiting(file);
    drain(child);
    WdfSpinLockRelease(child.lock);
}

// No tilt handling, no click-lock and no button held under a code of the configuration that
// goes (caller holds the lock).
void restoreDefaultConfiguration(PDO_DEVICE_EXTENSION& child)
{
    DEVICE_EXTENSION& filter = *FilterGetData(child.parent);
    filter.configuration.store(DEVICE_CONFIGURATION::driverDefault());
    filter.mouse.requestReset();
}

// Whether `file` has a read waiting in the pending-read queue (caller holds the lock).
bool hasWaitingRead(const PDO_DEVICE_EXTENSION& child, WDFFILEOBJECT file)
{
    WDFREQUEST found;
    if (!NT_SUCCESS(WdfIoQueueFindRequest(child.pendingReads, nullptr, file, nullptr, &found)))
        return false;
    WdfObjectDereference(found);
    return true;
}

void RawChildEvtIoStop(WDFQUEUE, WDFREQUEST request, std::uint32_t)
{
    WdfRequestCompleteWithInformation(request, STATUS_REQUEST_ABORTED, 0);
}

// The owner's handle closing ends the session: no more records, the default configuration, and
// no records of this session left for the next client. Any other handle (another program that
// opened the device, an earlier handle of the executive) takes only its own parked reads with it,
// which the framework has cancelled before this call, and leaves the owner's bindings in force.
// While no session runs, though, whatever such a handle configured goes with it: the device is
// left as a plain mouse. Decided and written under the lock, so that a handle identifying just
// now finds the default in place before it configures.
void RawChildEvtFileClose(WDFFILEOBJECT file)
{
    PDO_DEVICE_EXTENSION& child = *ChildGetData(WdfFileObjectGetDevice(file));
    WdfSpinLockAcquire(child.lock);
    if (child.session.closed(file)) {
        child.clientActive.store(0);
        RingBufferClear(child.ring);
    }
    if (!child.session.running())
        restoreDefaultConfiguration(child);
    WdfSpinLockRelease(child.lock);
}

// Hands ring records to the owner's parked reads, oldest to oldest, while both are there (caller
// holds the lock). Reads parked through any other handle stay parked: the records are the
// owner's. A read is taken out of the queue before a record leaves the ring, so a read cancelled
// meanwhile costs no record.
void drain(PDO_DEVICE_EXTENSION& child)
{
    while (child.session.running() && !RingBufferIsEmpty(child.ring)) {
        WDFREQUEST request;
        if (!NT_SUCCESS(WdfIoQueueRetrieveRequestByFileObject(child.pendingReads, child.session.owner(), &request)))
            return;
        void* buffer;
        NTSTATUS status = WdfRequestRetrieveOutputBuffer(request, DEVICE_EVENT::kSize, &buffer, nullptr);
        if (NT_SUCCESS(status))
            status = RingBufferRead(child.ring, buffer, DEVICE_EVENT::kSize);
        WdfRequestCompleteWithInformation(request, status, NT_SUCCESS(status) ? DEVICE_EVENT::kSize : 0);
    }
}

NTSTATUS initializeChild(PWDFDEVICE_INIT init, WDFDEVICE parent, std::uint32_t instanceNumber)
{
    const DEVICE_EXTENSION& filter = *FilterGetData(parent);
    const std::u16string_view deviceId = filter.profile->childDeviceId;
    NTSTATUS status = WdfPdoInitAssignRawDevice(init, &GUID_DEVCLASS_MOUSE);
    if (!NT_SUCCESS(status))
        return status;
    if (!NT_SUCCESS(status = WdfDeviceInitAssignSDDLString(init, VLM_CHILD_SECURITY_DESCRIPTOR)))
        return status;
    if (!NT_SUCCESS(status = WdfPdoInitAssignDeviceID(init, deviceId)))
        return status;
    // Systems before WDM 1.20 also need the device ID as a hardware ID.
    if (!IoIsWdmVersionAvailable(parent, 1, 0x20) && !NT_SUCCESS(status = WdfPdoInitAddHardwareID(init, deviceId)))
        return status;

    char16_t instanceId[RAW_CHILD_INSTANCE_ID_CAPACITY];
    std::size_t length;
    if (!FormatRawChildInstanceId(filter, instanceNumber, instanceId, length))
        return STATUS_BUFFER_OVERFLOW;
    if (!NT_SUCCESS(status = WdfPdoInitAssignInstanceID(init, std::u16string_view(instanceId, length))))
        return status;
    if (!NT_SUCCESS(status = WdfPdoInitAddDeviceText(init, VLM_CHILD_DEVICE_DESCRIPTION, VLM_CHILD_DEVICE_LOCATION,
                                                     VLM_CHILD_DEVICE_LOCALE)))
        return status;
    WdfPdoInitSetDefaultLocale(init, VLM_CHILD_DEVICE_LOCALE);

    WDF_FILEOBJECT_CONFIG fileConfig;
    fileConfig.EvtFileClose = RawChildEvtFileClose;
    WDF_OBJECT_ATTRIBUTES fileAttributes = WDF_OBJECT_ATTRIBUTES_INIT_CONTEXT_TYPE<RAW_CHILD_FILE_CONTEXT>();
    WdfDeviceInitSetFileObjectConfig(init, &fileConfig, &fileAttributes);
    return STATUS_SUCCESS;
}

NTSTATUS setUpChild(WDFDEVICE child, WDFDEVICE parent, std::uint32_t instanceNumber)
{
    PDO_DEVICE_EXTENSION& context = *ChildGetData(child);
    context.instanceNumber = instanceNumber;
    context.parent = parent;

    WDF_IO_QUEUE_CONFIG defaultQueue;
    defaultQueue.DefaultQueue = true;
    defaultQueue.DispatchType = WdfIoQueueDispatchParallel;
    defaultQueue.EvtIoRead = RawChildEvtIoRead;
    defaultQueue.EvtIoDeviceControl = RawChildEvtIoDeviceControl;
    defaultQueue.EvtIoStop = RawChildEvtIoStop;
    NTSTATUS status = WdfIoQueueCreate(child, &defaultQueue, nullptr, &context.defaultQueue);
    if (!NT_SUCCESS(status))
        return status;

    WDF_IO_QUEUE_CONFIG pendingReads;
    pendingReads.DispatchType = WdfIoQueueDispatchManual;
    if (!NT_SUCCESS(status = WdfIoQueueCreate(child, &pendingReads, nullptr, &context.pendingReads)))
        return status;

    WDF_OBJECT_ATTRIBUTES owned;
    owned.ParentObject = child;
    if (!NT_SUCCESS(status = WdfSpinLockCreate(&owned, &context.lock)))
        return status;
    if (!NT_SUCCESS(status = RingBufferCreate(&owned, RAW_CHILD_RING_CAPACITY, DEVICE_EVENT::kSize, &context.ring)))
        return status;

    WDF_DEVICE_PNP_CAPABILITIES capabilities;
    capabilities.Removable = WdfTrue;
    capabilities.SurpriseRemovalOK = WdfTrue;
    capabilities.NoDisplayInUI = WdfTrue;
    capabilities.Address = instanceNumber;
    capabilities.UINumber = instanceNumber;
    WdfDeviceSetPnpCapabilities(child, &capabilities);

    WDF_DEVICE_STATE state;
    state.DontDisplayInUI = WdfTrue;
    WdfDeviceSetDeviceState(child, &state);

    if (!NT_SUCCESS(status = WdfDeviceCreateDeviceInterface(child, &GUID_DEVINTERFACE_MOUSE_FILTER_CHANNEL, nullptr)))
        return status;
    return WdfFdoAddStaticChild(parent, child);
}

} // namespace

bool FormatRawChildInstanceId(const DEVICE_EXTENSION& parent, std::uint32_t instanceNumber,
                              char16_t (&out)[RAW_CHILD_INSTANCE_ID_CAPACITY], std::size_t& length)
{
    const std::int32_t model = parent.modelCode.load();
    const bool mainCollection = MainCollectionOf(model) != 0 && parent.collection == MainCollectionOf(model);
    WideText<RAW_CHILD_INSTANCE_ID_CAPACITY> text;
    text.append(VLM_CHILD_INSTANCE_ID_PREFIX)
        .append(parent.address)
        .append(u"_")
        .appendDecimal(model)
        .append(mainCollection ? u"_M_" : u"_S_")
        .appendDecimal(instanceNumber);
    if (text.overflowed())
        return false;
    const std::u16string_view view = text.view();
    std::copy(view.begin(), view.end(), out);
    length = view.size();
    return true;
}

NTSTATUS RawChildCreate(WDFDEVICE parent, std::uint32_t instanceNumber, WDFDEVICE* child)
{
    *child = nullptr;
    PWDFDEVICE_INIT init = WdfPdoInitAllocate(parent);
    if (!init)
        return STATUS_INSUFFICIENT_RESOURCES;
    NTSTATUS status = initializeChild(init, parent, instanceNumber);
    if (!NT_SUCCESS(status)) {
        WdfDeviceInitFree(init);
        return status;
    }
    WDF_OBJECT_ATTRIBUTES attributes = WDF_OBJECT_ATTRIBUTES_INIT_CONTEXT_TYPE<PDO_DEVICE_EXTENSION>();
    WDFDEVICE created;
    status = WdfDeviceCreate(&init, &attributes, &created);
    if (!NT_SUCCESS(status)) {
        WdfDeviceInitFree(init);
        return status;
    }
    status = setUpChild(created, parent, instanceNumber);
    if (!NT_SUCCESS(status)) {
        WdfObjectDelete(created);
        return status;
    }
    *child = created;
    return STATUS_SUCCESS;
}

NTSTATUS RawChildPostRecord(WDFDEVICE child, const DEVICE_EVENT& record)
{
    PDO_DEVICE_EXTENSION& context = *ChildGetData(child);
    std::uint8_t bytes[DEVICE_EVENT::kSize];
    record.encode(bytes);
    NTSTATUS status = STATUS_UNSUCCESSFUL;
    WdfSpinLockAcquire(context.lock);
    // Checked under the lock, so a record cannot slip into the ring after a close emptied it.
    if (context.clientActive.load()) {
        status = RingBufferWriteKeepingNewest(context.ring, bytes, sizeof bytes);
        if (NT_SUCCESS(status))
            drain(context);
    }
    WdfSpinLockRelease(context.lock);
    return status;
}

void RawChildIdentified(PDO_DEVICE_EXTENSION& child, WDFREQUEST request)
{
    const WDFFILEOBJECT file = WdfRequestGetFileObject(request);
    WdfSpinLockAcquire(child.lock);
    using Claim = SessionOwner<WDFFILEOBJECT>::Claim;
    if (RAW_CHILD_FILE_CONTEXT* context = ChildFileGetData(file))
        context->identified = true;
    const Claim claim = child.session.identified(file, [&] { return hasWaitingRead(child, file); });
    if (claim == Claim::TakenOver) {
        // The new owner starts with nothing of the session of a handle that never read.
        RingBufferClear(child.ring);
        restoreDefaultConfiguration(child);
    }
    if (claim != Claim::Unchanged)
        child.clientActive.store(1);
    WdfSpinLockRelease(child.lock);
}

NTSTATUS RawChildClaimForChange(PDO_DEVICE_EXTENSION& child, WDFFILEOBJECT file)
{
    const RAW_CHILD_FILE_CONTEXT* context = ChildFileGetData(file);
    using Change = SessionOwner<WDFFILEOBJECT>::Change;
    switch (child.session.configuring(file, context != nullptr && context->identified,
                                      [&] { return hasWaitingRead(child, file); })) {
    case Change::Refused:
        return STATUS_SHARING_VIOLATION;
    case Change::Started:
        child.clientActive.store(1);
        break;
    case Change::Taken:
        break;
    }
    return STATUS_SUCCESS;
}

void RawChildPurgePendingReads(WDFDEVICE child)
{
    PDO_DEVICE_EXTENSION& context = *ChildGetData(child);
    WdfSpinLockAcquire(context.lock);
    WdfIoQueuePurge(context.pendingReads);
    WdfSpinLockRelease(context.lock);
}

void RawChildStartPendingReads(WDFDEVICE child)
{
    WdfIoQueueStart(ChildGetData(child)->pendingReads);
}
