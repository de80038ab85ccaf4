/*
 * Carries a request from its issuer through the drivers that own it in turn, and back. Waiting
 * means parked in a manual queue, Presented means a driver holds it, AtTarget means a lower device
 * has it, and Completed means done; state and queue lists change under the system's I/O mutex.
 * Each send pushes a frame. completeRequest pops frames until one has a completion routine and
 * hands the request back to that driver. With no frames left, it reports to the issuer's
 * IoOperation and frees the request unless a reference is still held.
 */
#include "drivers/framework/Request.h"

#include "drivers/framework/IoOperation.h"
#include "drivers/framework/IoQueue.h"
#include "drivers/framework/IoTarget.h"
#include "drivers/framework/System.h"

#include <algorithm>
#include <mutex>

namespace wdf {
namespace {

bool hasOutput(WDF_REQUEST_TYPE type)
{
    return type == WdfRequestTypeRead || type == WdfRequestTypeDeviceControl ||
           type == WdfRequestTypeDeviceControlInternal;
}

bool hasInput(WDF_REQUEST_TYPE type)
{
    return type == WdfRequestTypeWrite || type == WdfRequestTypeDeviceControl ||
           type == WdfRequestTypeDeviceControlInternal;
}

// Errors (severity 3) return no data; successes and warnings return what was transferred.
bool returnsData(NTSTATUS status)
{
    // The top two bits of an NTSTATUS are its severity: a status starting 0xC shifts to 3 and
    // returns nothing, while one starting 0x8 shifts to 2, a warning, and still returns data.
    return (static_cast<std::uint32_t>(status) >> 30) != 3;
}

// Both buffers of a buffered request are its one system buffer.
NTSTATUS retrieveBuffer(Request* request, bool typeHasIt, std::size_t bufferLength, std::size_t minimumRequiredLength,
                        void** buffer, std::size_t* length)
{
    *buffer = nullptr;
    if (length)
        *length = 0;
    if (!typeHasIt)
        return STATUS_INVALID_DEVICE_REQUEST;
    // A zero-length buffer counts as too small even when the minimum is 0. Input and output return
    // the same pointer, so writing output overwrites the input.
    if (bufferLength == 0 || bufferLength < minimumRequiredLength)
        return STATUS_BUFFER_TOO_SMALL;
    *buffer = request->buffer.data();
    if (length)
        *length = bufferLength;
    return STATUS_SUCCESS;
}

void leavePresentingQueue(Request* request)
{
    // Only a Presented request is listed in presented; the queue link is cleared in every state.
    if (request->state == Request::State::Presented && request->queue) {
        auto& owned = request->queue->presented;
        owned.erase(std::remove(owned.begin(), owned.end(), request), owned.end());
    }
    request->queue = nullptr;
}

} // namespace

Request::Request(System& system, WDF_REQUEST_TYPE type, std::uint32_t ioControlCode,
                 std::span<const std::uint8_t> input, std::size_t outputLength, FileObject* file,
                 std::shared_ptr<IoOperation> origin)
    : Object(system), type(type), ioControlCode(ioControlCode), inputLength(input.size()),
      outputLength(outputLength), file(file), buffer(std::max(input.size(), outputLength)), origin(std::move(origin))
{
    // The buffer is as long as the larger of input and output, zero-filled, with the input at its
    // front: 4 input bytes and a 16-byte output give 16 bytes, the first 4 being the input.
    std::copy(input.begin(), input.end(), buffer.begin());
    frames.reserve(4);
}

void completeRequest(Request* request, NTSTATUS status, std::size_t information)
{
    System& system = request->system();
    std::unique_lock lock(system.ioMutex());
    // A waiting request must be taken out of its queue and set to Presented before it can be
    // completed.
    if (request->state == Request::State::Completed || request->state == Request::State::Waiting)
        frameworkViolation("a request is completed twice, or while it waits in a queue");
    request->status = status;
    request->information = information;
    leavePresentingQueue(request);
    while (!request->frames.empty()) {
        const Request::Frame frame = request->frames.back();
        request->frames.pop_back();
        // Frames without a routine (send-and-forget) are dropped, and unwinding goes on upward. A
        // frame with a routine gives the request back to its sender as Presented, in no queue. The
        // lock is released because the routine will complete or send the request again, which
        // takes the mutex.
        if (frame.routine) {
            // Back to the driver that sent it down.
            request->state = Request::State::Presented;
            lock.unlock();
            const WDF_REQUEST_COMPLETION_PARAMS params{request->type, {status, information}};
            frame.routine(request, frame.target, &params, frame.context);
            return;
        }
    }
    request->state = Request::State::Completed;
    // Clearing the operation's link under the lock makes a later cancelOperation find nothing to
    // cancel.
    std::shared_ptr<IoOperation> origin = std::move(request->origin);
    if (origin)
        origin->request = nullptr;
    lock.unlock();

    if (origin) {
        std::vector<std::uint8_t> output;
        if (hasOutput(request->type) && returnsData(status)) {
            // Example: information 20 with outputLength 16 returns 16 bytes, and information 4
            // returns 4 bytes; error statuses and types without output return none.
            const std::size_t length = std::min(information, request->outputLength);
            output.assign(request->buffer.begin(), request->buffer.begin() + static_cast<std::ptrdiff_t>(length));
        }
        origin->finish(status, information, std::move(output));
    }
    {
        // A driver still holds a reference: the last dereference frees it.
        std::lock_guard held(system.ioMutex());
        if (request->references > 0)
            return;
    }
    // The request was created with new and has no parent, so it is torn down and deleted here.
    Object::teardown(request);
    delete request;
}

} // namespace wdf

void WdfRequestComplete(WDFREQUEST request, NTSTATUS status)
{
    std::size_t information;
    {
        std::lock_guard lock(request->system().ioMutex());
        // The information stored by the last completion is reused, so completing from a completion
        // routine passes the lower driver's count on.
        information = request->information;
    }
    wdf::completeRequest(request, status, information);
}

void WdfRequestCompleteWithInformation(WDFREQUEST request, NTSTATUS status, std::size_t information)
{
    wdf::completeRequest(request, status, information);
}

NTSTATUS WdfRequestGetStatus(WDFREQUEST request)
{
    std::lock_guard lock(request->system().ioMutex());
    return request->status;
}

void WdfRequestGetParameters(WDFREQUEST request, WDF_REQUEST_PARAMETERS* parameters)
{
    *parameters = {};
    parameters->Type = request->type;
    parameters->Read.Length = request->type == WdfRequestTypeRead ? request->outputLength : 0;
    parameters->Write.Length = request->type == WdfRequestTypeWrite ? request->inputLength : 0;
    if (request->type == WdfRequestTypeDeviceControl || request->type == WdfRequestTypeDeviceControlInternal) {
        parameters->DeviceIoControl.OutputBufferLength = request->outputLength;
        parameters->DeviceIoControl.InputBufferLength = request->inputLength;
        parameters->DeviceIoControl.IoControlCode = request->ioControlCode;
    }
}

void WdfObjectDereference(WDFREQUEST request)
{
    {
        std::lock_guard lock(request->system().ioMutex());
        if (request->references <= 0)
            wdf::frameworkViolation("a request is dereferenced more often than it was referenced");
        // The request is freed only when the count reaches zero after completion; before
        // completion, completeRequest frees it instead.
        if (--request->references > 0 || request->state != wdf::Request::State::Completed)
            return;
    }
    wdf::Object::teardown(request);
    delete request;
}

WDFFILEOBJECT WdfRequestGetFileObject(WDFREQUEST request)
{
    return request->file;
}

bool WdfRequestIsCanceled(WDFREQUEST request)
{
    std::lock_guard lock(request->system().ioMutex());
    return request->cancelRequested;
}

NTSTATUS WdfRequestRetrieveInputBuffer(WDFREQUEST request, std::size_t minimumRequiredLength, void** buffer,
                                       std::size_t* length)
{
    return wdf::retrieveBuffer(request, wdf::hasInput(request->type), request->inputLength, minimumRequiredLength,
                               buffer, length);
}

NTSTATUS WdfRequestRetrieveOutputBuffer(WDFREQUEST request, std::size_t minimumRequiredLength, void** buffer,
                                        std::size_t* length)
{
    return wdf::retrieveBuffer(request, wdf::hasOutput(request->type), request->outputLength, minimumRequiredLength,
                               buffer, length);
}

void WdfRequestFormatRequestUsingCurrentType(WDFREQUEST)
{
    // The request goes down with its own type, parameters and buffers: nothing to change.
}

void WdfRequestSetCompletionRoutine(WDFREQUEST request, PFN_WDF_REQUEST_COMPLETION_ROUTINE routine, void* context)
{
    std::lock_guard lock(request->system().ioMutex());
    request->nextRoutine = routine;
    request->nextContext = context;
}

bool WdfRequestSend(WDFREQUEST request, WDFIOTARGET target, const WDF_REQUEST_SEND_OPTIONS* options)
{
    using wdf::Request;
    wdf::LowerDevice* lower = target ? target->lower() : nullptr;
    const bool forget = options && (options->Flags & WDF_REQUEST_SEND_OPTION_SEND_AND_FORGET);
    std::unique_lock lock(request->system().ioMutex());
    if (request->state != Request::State::Presented)
        wdf::frameworkViolation("a request is sent down by a driver that does not own it");
    // Without a lower device the request stays with its sender, its status set so that
    // WdfRequestGetStatus reports the failure.
    if (!lower) {
        request->status = STATUS_INVALID_DEVICE_STATE;
        return false;
    }
    wdf::IoQueue* presentedBy = request->queue;
    wdf::leavePresentingQueue(request);
    // Send-and-forget stores no routine, so completion skips this frame. The pending routine and
    // context are consumed, so each send needs its own WdfRequestSetCompletionRoutine.
    request->frames.push_back({forget ? nullptr : request->nextRoutine, request->nextContext, target});
    request->nextRoutine = nullptr;
    request->nextContext = nullptr;
    request->state = Request::State::AtTarget;
    lock.unlock();

    const NTSTATUS accepted = lower->submit(request); // may complete the request before returning
    // After STATUS_PENDING the request may already be freed, so it is not touched again.
    if (accepted == STATUS_PENDING)
        return true;

    // A refusal undoes the send: the frame is popped, and the request returns to the driver and to
    // its presenting queue's list. The refusal status is stored for WdfRequestGetStatus.
    lock.lock();
    request->frames.pop_back();
    request->state = Request::State::Presented;
    request->queue = presentedBy;
    if (presentedBy)
        presentedBy->presented.push_back(request);
    request->status = accepted;
    return false;
}
