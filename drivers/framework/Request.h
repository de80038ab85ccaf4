#pragma once
// Requests: the buffers and parameters of one I/O operation, who owns it (a queue, the driver or
// a lower device), the completion routines of the drivers that sent it down, and its completion.

#include "drivers/framework/Object.h"

#include <memory>
#include <span>
#include <vector>

namespace wdf {

class IoOperation;

class Request final : public Object {
public:
    enum class State {
        New,       // not yet handed to a driver
        Presented, // owned by a driver
        Waiting,   // parked in a manual queue
        AtTarget,  // sent to a lower device
        Completed,
    };

    struct Frame {
        PFN_WDF_REQUEST_COMPLETION_ROUTINE routine; // null after send-and-forget
        void* context;
        IoTarget* target;
    };

    // A request with buffered I/O: one system buffer of max(input, output) bytes holding the input.
    Request(System& system, WDF_REQUEST_TYPE type, std::uint32_t ioControlCode, std::span<const std::uint8_t> input,
            std::size_t outputLength, FileObject* file, std::shared_ptr<IoOperation> origin);

    const WDF_REQUEST_TYPE type;
    const std::uint32_t ioControlCode;
    const std::size_t inputLength;
    const std::size_t outputLength;
    FileObject* const file;
    std::vector<std::uint8_t> buffer;

    // Guarded by the system's I/O mutex.
    NTSTATUS status = STATUS_PENDING;
    std::size_t information = 0;
    State state = State::New;
    IoQueue* queue = nullptr; // the queue it waits in, or the queue that presented it
    bool cancelRequested = false;
    // References a driver holds (WdfIoQueueFindRequest); a request completed meanwhile is freed
    // at the last WdfObjectDereference.
    int references = 0;
    std::vector<Frame> frames;
    PFN_WDF_REQUEST_COMPLETION_ROUTINE nextRoutine = nullptr;
    void* nextContext = nullptr;
    std::shared_ptr<IoOperation> origin;
};

// Completes the request at its current level: the completion routine of the driver that sent it
// down runs next; when there is none, the operation that issued it is finished and the request freed.
void completeRequest(Request* request, NTSTATUS status, std::size_t information);

} // namespace wdf

void WdfRequestComplete(WDFREQUEST request, NTSTATUS status);
void WdfRequestCompleteWithInformation(WDFREQUEST request, NTSTATUS status, std::size_t information);
NTSTATUS WdfRequestGetStatus(WDFREQUEST request);
void WdfRequestGetParameters(WDFREQUEST request, WDF_REQUEST_PARAMETERS* parameters);
WDFFILEOBJECT WdfRequestGetFileObject(WDFREQUEST request);
// Releases a reference that WdfIoQueueFindRequest gave the driver.
void WdfObjectDereference(WDFREQUEST request);
bool WdfRequestIsCanceled(WDFREQUEST request);
// The buffers of the request; STATUS_BUFFER_TOO_SMALL when the buffer is empty or shorter than
// `minimumRequiredLength`, STATUS_INVALID_DEVICE_REQUEST when the request type has no such buffer.
NTSTATUS WdfRequestRetrieveInputBuffer(WDFREQUEST request, std::size_t minimumRequiredLength, void** buffer,
                                       std::size_t* length);
NTSTATUS WdfRequestRetrieveOutputBuffer(WDFREQUEST request, std::size_t minimumRequiredLength, void** buffer,
                                        std::size_t* length);

// Sending a request to a lower device.
void WdfRequestFormatRequestUsingCurrentType(WDFREQUEST request);
void WdfRequestSetCompletionRoutine(WDFREQUEST request, PFN_WDF_REQUEST_COMPLETION_ROUTINE routine, void* context);
// False when the target refused the request; WdfRequestGetStatus then gives the reason and the
// request is still the driver's to complete.
bool WdfRequestSend(WDFREQUEST request, WDFIOTARGET target, const WDF_REQUEST_SEND_OPTIONS* options);
