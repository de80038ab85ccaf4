#pragma once
// The raw child device of a filter device: the endpoint the executive opens. It parks the
// executive's reads, buffers the records the translators post in its ring, hands them out oldest
// first to the oldest read parked by the session's owner (SessionOwner: the handle that
// identified itself first, unless it read nothing), and answers the channel's control codes
// (ChildControlCodes).

#include "drivers/channel/DeviceEvent.h"
#include "drivers/core/DeviceExtension.h"
#include "drivers/core/SessionOwner.h"

#include <atomic>
#include <cstdint>
#include <span>

constexpr std::uint32_t RAW_CHILD_RING_CAPACITY = 32;
constexpr std::size_t RAW_CHILD_INSTANCE_ID_CAPACITY = 128;

struct PDO_DEVICE_EXTENSION {
    WDFOBJECT ring;                        // 32 records of 57 bytes
    WDFQUEUE pendingReads;                 // manual queue: reads waiting for a record
    WDFQUEUE defaultQueue;                 // parallel queue receiving every request
    std::atomic<std::uint8_t> clientActive; // records are posted only while a client is active
    std::uint32_t instanceNumber;
    WDFDEVICE parent;                      // the filter device
    WDFSPINLOCK lock;                      // guards the ring, the pending reads and the session
    SessionOwner<WDFFILEOBJECT> session;   // the file object of the session's owner; a client is
                                           // active while it has one
};

inline PDO_DEVICE_EXTENSION* ChildGetData(WDFDEVICE child)
{
    return WdfObjectGetTypedContext<PDO_DEVICE_EXTENSION>(child);
}

// What the raw child keeps of each handle opened on it (the context of its file object), guarded
// by the child's lock.
struct RAW_CHILD_FILE_CONTEXT {
    bool identified; // the handle has identified itself at least once
};

inline RAW_CHILD_FILE_CONTEXT* ChildFileGetData(WDFFILEOBJECT file)
{
    return WdfObjectGetTypedContext<RAW_CHILD_FILE_CONTEXT>(file);
}

// Creates the raw child of `parent` and adds it as its static child. On failure nothing stays
// allocated and `child` is null.
NTSTATUS RawChildCreate(WDFDEVICE parent, std::uint32_t instanceNumber, WDFDEVICE* child);

// Hands a record to the client: to the owner's oldest parked read, else into the ring, where the newest
// record pushes out the oldest when it is full (records carry the whole button state, so the
// newest one matters most). STATUS_UNSUCCESSFUL when no client is active (the record is lost).
NTSTATUS RawChildPostRecord(WDFDEVICE child, const DEVICE_EVENT& record);

// Power transitions of the parent: D0 exit cancels the parked reads and refuses new ones until
// D0 entry starts the queue again.
void RawChildPurgePendingReads(WDFDEVICE child);
void RawChildStartPendingReads(WDFDEVICE child);

// The instance ID of a raw child: "BTSER_" address "_" model "_" M|S "_" instance number.
// False when it does not fit the capacity.
bool FormatRawChildInstanceId(const DEVICE_EXTENSION& parent, std::uint32_t instanceNumber,
                              char16_t (&out)[RAW_CHILD_INSTANCE_ID_CAPACITY], std::size_t& length);

// A handle identified itself (a successful identification request): while no client is active
// it becomes the owner of the session, the one handle whose reads take the records and whose
// close ends the session; it also takes over a session whose owner never had a read waiting,
// which then starts afresh (an empty ring, the default configuration). Otherwise a later
// handle's identification leaves the session where it is.
void RawChildIdentified(PDO_DEVICE_EXTENSION& child, WDFREQUEST request);

// Whether a configuration or mode request of `file` may change the device (caller holds the
// lock): STATUS_SHARING_VIOLATION while another handle owns the running session. While none runs,
// a handle that identified itself before starts its session with it (SessionOwner::configuring),
// and the client is active again.
NTSTATUS RawChildClaimForChange(PDO_DEVICE_EXTENSION& child, WDFFILEOBJECT file);

// Runs `change` (a configuration or mode request of `request`'s handle) unless another handle
// owns the running session: then STATUS_SHARING_VIOLATION and nothing changes. Under the child's
// lock, so the change cannot land after a close or a take-over wrote the default.
template <class Change>
NTSTATUS RawChildConfigureAsClient(PDO_DEVICE_EXTENSION& child, WDFREQUEST request, Change change)
{
    WdfSpinLockAcquire(child.lock);
    NTSTATUS status = RawChildClaimForChange(child, WdfRequestGetFileObject(request));
    if (NT_SUCCESS(status))
        status = change();
    WdfSpinLockRelease(child.lock);
    return status;
}

// The configuration record of an IOCTL_SET_CONFIGURATION input: STATUS_BUFFER_TOO_SMALL for less
// than 45 bytes, STATUS_INVALID_PARAMETER for a size field beyond the input, STATUS_UNSUCCESSFUL
// for a size field other than 45, STATUS_INVALID_PARAMETER for a pointer scale the translator
// refuses (not a number, infinite or far beyond any sensitivity). The wired/receiver device
// checks its configurations the same way.
NTSTATUS RawChildDecodeConfiguration(std::span<const std::uint8_t> input, DEVICE_CONFIGURATION& config);

// The default queue's control-code handler (ChildControlCodes.cpp).
void RawChildEvtIoDeviceControl(WDFQUEUE queue, WDFREQUEST request, std::size_t outputBufferLength,
                                std::size_t inputBufferLength, std::uint32_t ioControlCode);
