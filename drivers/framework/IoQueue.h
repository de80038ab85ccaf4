#pragma once
// I/O queues. A parallel queue hands each request to the driver's callback at once; a manual
// queue keeps the requests forwarded to it until the driver takes them out, cancels them when
// their issuer does, and refuses new ones between a purge and the next start.

#include "drivers/framework/Object.h"

#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace wdf {

class IoOperation;

class IoQueue final : public Object {
public:
    IoQueue(System& system, Device* device, const WDF_IO_QUEUE_CONFIG& config)
        : Object(system), device_(device), config_(config)
    {
    }

    Device* device() const { return device_; }
    const WDF_IO_QUEUE_CONFIG& config() const { return config_; }

    // Guarded by the system's I/O mutex.
    bool accepting = true;
    std::deque<Request*> waiting;      // manual queue: parked requests, oldest first
    std::vector<Request*> presented;   // requests this queue handed to the driver that it still owns

private:
    void onTeardown() override;

    Device* device_;
    WDF_IO_QUEUE_CONFIG config_;
};

// The I/O manager's side: issues a new request to a device, as its client or the driver above.
std::shared_ptr<IoOperation> issueRequest(Device* device, FileObject* file, WDF_REQUEST_TYPE type,
                                          std::uint32_t ioControlCode, std::span<const std::uint8_t> input,
                                          std::size_t outputLength);
// Cancels the operation's request (see IoOperation::cancel).
void cancelOperation(System& system, IoOperation& operation);
// Cancels the requests of a closing file that wait in the device's queues.
void cancelFileRequests(Device* device, FileObject* file);
// Calls EvtIoStop for every request the device's queues handed to the driver and it still owns.
void stopOwnedRequests(Device* device);

} // namespace wdf

NTSTATUS WdfIoQueueCreate(WDFDEVICE device, const WDF_IO_QUEUE_CONFIG* config, const WDF_OBJECT_ATTRIBUTES* attributes,
                          WDFQUEUE* queue);
WDFDEVICE WdfIoQueueGetDevice(WDFQUEUE queue);
// Moves a request the driver owns into a manual queue; fails when the queue does not accept
// requests (after a purge, until it is started again).
NTSTATUS WdfRequestForwardToIoQueue(WDFREQUEST request, WDFQUEUE queue);
// Takes the oldest request out of a manual queue; STATUS_NO_MORE_ENTRIES when it holds none.
NTSTATUS WdfIoQueueRetrieveNextRequest(WDFQUEUE queue, WDFREQUEST* request);
// Takes the oldest request of one file object (the handle it came through) out of a manual
// queue, leaving the others' in place; STATUS_NO_MORE_ENTRIES when that file has none there.
NTSTATUS WdfIoQueueRetrieveRequestByFileObject(WDFQUEUE queue, WDFFILEOBJECT fileObject, WDFREQUEST* request);
// Finds a request parked in a manual queue without taking it out: the oldest one of
// `fileObject` (any file when null); STATUS_NO_MORE_ENTRIES when there is none. The request
// found carries a reference the driver releases with WdfObjectDereference; `parameters`, when
// given, receives its parameters. Here only the first match is found: `foundRequest` (the
// request to go on from) must be null.
NTSTATUS WdfIoQueueFindRequest(WDFQUEUE queue, WDFREQUEST foundRequest, WDFFILEOBJECT fileObject,
                               WDF_REQUEST_PARAMETERS* parameters, WDFREQUEST* outRequest);
// Cancels every request in the queue without waiting and refuses new ones until started.
void WdfIoQueuePurge(WDFQUEUE queue);
void WdfIoQueueStart(WDFQUEUE queue);
