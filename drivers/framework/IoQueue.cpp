/*
 * Routes each new request from its issuer to a device's queues and keeps the queue lists in step
 * with each request's state, all under the system's I/O mutex. A request whose type has a
 * default-queue callback is listed as presented and handed to that callback. A request for a
 * manual queue waits until a retrieve moves it to presented. One that nothing handles is passed
 * down by a filter or refused. Cancellation, file close, purge and stop walk these lists, and
 * completions here run only after the mutex is released, since completeRequest takes it itself.
 */
#include "drivers/framework/IoQueue.h"

#include "drivers/framework/Device.h"
#include "drivers/framework/IoOperation.h"
#include "drivers/framework/Request.h"
#include "drivers/framework/System.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace wdf {
namespace {

// Each request must already be out of any waiting list and set to Presented, because
// completeRequest stops the program for a request in state Waiting; callers set that state under
// the mutex and call this after releasing it.
void cancelAll(const std::vector<Request*>& requests)
{
    for (Request* request : requests)
        completeRequest(request, STATUS_CANCELLED, 0);
}

// A filter device passes every request it has no callback for to the device below it.
void passDown(Device* device, Request* request)
{
    {
        // The request sits in no queue, so setting Presented is all WdfRequestSend needs to accept
        // it as owned.
        std::lock_guard lock(device->system().ioMutex());
        request->state = Request::State::Presented;
    }
    WDF_REQUEST_SEND_OPTIONS options;
    // Send-and-forget stores no completion routine, so the lower device's completion goes straight
    // on to the issuer. On a refusal WdfRequestSend has stored the refusal status in the request,
    // and that becomes its completion status.
    options.Flags = WDF_REQUEST_SEND_OPTION_SEND_AND_FORGET;
    if (!WdfRequestSend(request, WdfDeviceGetIoTarget(device), &options))
        completeRequest(request, WdfRequestGetStatus(request), 0);
}

} // namespace

// Tearing a queue down cancels the requests still parked in it and leaves it refusing new ones.
void IoQueue::onTeardown()
{
    WdfIoQueuePurge(this);
}

std::shared_ptr<IoOperation> issueRequest(Device* device, FileObject* file, WDF_REQUEST_TYPE type,
                                          std::uint32_t ioControlCode, std::span<const std::uint8_t> input,
                                          std::size_t outputLength)
{
    System& system = device->system();
    auto operation = std::make_shared<IoOperation>(system);
    auto* request = new Request(system, type, ioControlCode, input, outputLength, file, operation);
    {
        // Linked under the mutex because cancelOperation and completeRequest read and clear this
        // field under it.
        std::lock_guard lock(system.ioMutex());
        operation->request = request;
    }

    IoQueue* queue = device->defaultQueue();
    const WDF_IO_QUEUE_CONFIG config = queue ? queue->config() : WDF_IO_QUEUE_CONFIG{};
    const bool transfer = type == WdfRequestTypeRead || type == WdfRequestTypeWrite;
    const std::size_t transferLength = type == WdfRequestTypeRead ? outputLength : input.size();
    // Checked only when the device has a default queue. Example: a read with outputLength 0, on a
    // queue without AllowZeroLengthRequests, completes with STATUS_SUCCESS and 0 bytes; a write is
    // judged by input.size() instead.
    if (queue && transfer && transferLength == 0 && !config.AllowZeroLengthRequests) {
        // Zero-length transfers complete without reaching the driver.
        completeRequest(request, STATUS_SUCCESS, 0);
        return operation;
    }

    // A manual default queue parks the request at the back of waiting until the driver retrieves
    // it. Between a purge and the next start the request is set to Presented and cancelled
    // instead, since completeRequest rejects Waiting requests.
    if (queue && config.DispatchType == WdfIoQueueDispatchManual) {
        std::unique_lock lock(system.ioMutex());
        if (queue->accepting) {
            request->state = Request::State::Waiting;
            request->queue = queue;
            queue->waiting.push_back(request);
            return operation;
        }
        request->state = Request::State::Presented;
        lock.unlock();
        completeRequest(request, STATUS_CANCELLED, 0);
        return operation;
    }

    // Handled only when the queue's config has the callback for this request's type; a device
    // without a default queue handles nothing.
    const bool handled = queue && ((type == WdfRequestTypeRead && config.EvtIoRead) ||
                                   (type == WdfRequestTypeWrite && config.EvtIoWrite) ||
                                   (type == WdfRequestTypeDeviceControl && config.EvtIoDeviceControl) ||
                                   (type == WdfRequestTypeDeviceControlInternal && config.EvtIoInternalDeviceControl));
    if (!handled) {
        if (device->isFilter()) {
            passDown(device, request);
        } else {
            {
                std::lock_guard lock(system.ioMutex());
                request->state = Request::State::Presented;
            }
            completeRequest(request, STATUS_INVALID_DEVICE_REQUEST, 0);
        }
        return operation;
    }

    {
        // Listed as presented before the callback runs, so a forward, a send or stopOwnedRequests
        // during the callback finds it. The lock is dropped first because the callback may
        // complete the request, which takes the mutex.
        std::lock_guard lock(system.ioMutex());
        request->state = Request::State::Presented;
        request->queue = queue;
        queue->presented.push_back(request);
    }
    switch (type) {
    case WdfRequestTypeRead:
        config.EvtIoRead(queue, request, outputLength);
        break;
    case WdfRequestTypeWrite:
        config.EvtIoWrite(queue, request, input.size());
        break;
    case WdfRequestTypeDeviceControl:
        config.EvtIoDeviceControl(queue, request, outputLength, input.size(), ioControlCode);
        break;
    // The handled check leaves only internal device control for this branch.
    default:
        config.EvtIoInternalDeviceControl(queue, request, outputLength, input.size(), ioControlCode);
        break;
    }
    // The request is not touched after the callback, since completing it there can free it.
    return operation;
}

void cancelOperation(System& system, IoOperation& operation)
{
    // A request a driver holds is only marked: WdfRequestIsCanceled reports it, and
    // WdfRequestForwardToIoQueue cancels it instead of parking it. Only a parked request is taken
    // out and completed here.
    Request* cancelled = nullptr;
    {
        std::lock_guard lock(system.ioMutex());
        Request* request = operation.request;
        // A null link means the operation has already completed, so there is nothing to cancel.
        if (!request)
            return;
        request->cancelRequested = true;
        if (request->state == Request::State::Waiting) {
            auto& waiting = request->queue->waiting;
            // A request in state Waiting is always listed in its queue's waiting deque, so find
            // does not reach the end.
            waiting.erase(std::find(waiting.begin(), waiting.end(), request));
            request->queue = nullptr;
            request->state = Request::State::Presented;
            cancelled = request;
        }
    }
    if (cancelled)
        completeRequest(cancelled, STATUS_CANCELLED, 0);
}

void cancelFileRequests(Device* device, FileObject* file)
{
    // Requests are gathered under the mutex and completed after it is released. Requests of the
    // file that a driver holds stay with that driver.
    std::vector<Request*> cancelled;
    {
        std::lock_guard lock(device->system().ioMutex());
        for (IoQueue* queue : device->queues()) {
            auto& waiting = queue->waiting;
            for (auto it = waiting.begin(); it != waiting.end();) {
                if ((*it)->file == file) {
                    (*it)->queue = nullptr;
                    (*it)->state = Request::State::Presented;
                    cancelled.push_back(*it);
                    it = waiting.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
    cancelAll(cancelled);
}

void stopOwnedRequests(Device* device)
{
    // EvtIoStop may complete the request, which edits presented and takes the mutex, so the pairs
    // are copied first and the callbacks run on the copy without the lock. Queues without
    // EvtIoStop are skipped.
    std::vector<std::pair<IoQueue*, Request*>> owned;
    {
        std::lock_guard lock(device->system().ioMutex());
        for (IoQueue* queue : device->queues()) {
            if (queue->config().EvtIoStop)
                for (Request* request : queue->presented)
                    owned.emplace_back(queue, request);
        }
    }
    for (const auto& [queue, request] : owned)
        queue->config().EvtIoStop(queue, request, WdfRequestStopActionPurge);
}

} // namespace wdf

NTSTATUS WdfIoQueueCreate(WDFDEVICE device, const WDF_IO_QUEUE_CONFIG* config, const WDF_OBJECT_ATTRIBUTES* attributes,
                          WDFQUEUE* queue)
{
    *queue = nullptr;
    if (!device || !config)
        return STATUS_INVALID_PARAMETER;
    // A device has at most one default queue; a second one is refused before anything is created.
    if (config->DefaultQueue && device->defaultQueue())
        return STATUS_INVALID_DEVICE_STATE;
    // A failure scripted for queue creation is returned before any object exists.
    if (const NTSTATUS fault = device->system().takeFault(wdf::FaultPoint::IoQueueCreate); !NT_SUCCESS(fault))
        return fault;
    auto created = std::make_unique<wdf::IoQueue>(device->system(), device, *config);
    created->applyAttributes(attributes);
    *queue = device->adopt(std::move(created));
    device->addQueue(*queue, config->DefaultQueue);
    return STATUS_SUCCESS;
}

WDFDEVICE WdfIoQueueGetDevice(WDFQUEUE queue)
{
    return queue->device();
}

NTSTATUS WdfRequestForwardToIoQueue(WDFREQUEST request, WDFQUEUE queue)
{
    using wdf::Request;
    // Only manual queues can park requests.
    if (queue->config().DispatchType != WdfIoQueueDispatchManual)
        return STATUS_NOT_SUPPORTED;
    std::unique_lock lock(request->system().ioMutex());
    // Only a request a driver holds may be forwarded; a parked, sent-down or completed one stops
    // the program.
    if (request->state != Request::State::Presented)
        wdf::frameworkViolation("a request is forwarded by a driver that does not own it");
    // On a refusal the request stays listed as presented, and the driver keeps it.
    if (!queue->accepting)
        return STATUS_INVALID_DEVICE_STATE;
    if (request->queue) {
        auto& owned = request->queue->presented;
        owned.erase(std::remove(owned.begin(), owned.end(), request), owned.end());
        request->queue = nullptr;
    }
    // The request is completed rather than parked, and the forward still reports success because
    // the driver no longer owns it.
    if (request->cancelRequested) {
        // Its issuer has already given up on it.
        lock.unlock();
        wdf::completeRequest(request, STATUS_CANCELLED, 0);
        return STATUS_SUCCESS;
    }
    request->state = Request::State::Waiting;
    request->queue = queue;
    queue->waiting.push_back(request);
    return STATUS_SUCCESS;
}

namespace {

// Takes the oldest parked request that `matches` accepts out of a manual queue.
template <typename Match>
NTSTATUS retrieveFirst(WDFQUEUE queue, WDFREQUEST* request, Match matches)
{
    using wdf::Request;
    *request = nullptr;
    queue->system().runBeforeRetrieve();
    std::lock_guard lock(queue->system().ioMutex());
    // A queue that is not manual never parks requests, so it has nothing to retrieve.
    if (queue->config().DispatchType != WdfIoQueueDispatchManual)
        return STATUS_NO_MORE_ENTRIES;
    const auto found = std::find_if(queue->waiting.begin(), queue->waiting.end(), matches);
    if (found == queue->waiting.end())
        return STATUS_NO_MORE_ENTRIES;
    Request* next = *found;
    queue->waiting.erase(found);
    // The retrieved request is listed as presented, so sends, forwards and stopOwnedRequests treat
    // it as owned by the driver.
    next->state = Request::State::Presented;
    next->queue = queue;
    queue->presented.push_back(next);
    *request = next;
    return STATUS_SUCCESS;
}

} // namespace

NTSTATUS WdfIoQueueFindRequest(WDFQUEUE queue, WDFREQUEST foundRequest, WDFFILEOBJECT fileObject,
                               WDF_REQUEST_PARAMETERS* parameters, WDFREQUEST* outRequest)
{
    *outRequest = nullptr;
    if (foundRequest)
        wdf::frameworkViolation("this framework finds the first matching request only");
    WDFREQUEST found = nullptr;
    {
        std::lock_guard lock(queue->system().ioMutex());
        if (queue->config().DispatchType != WdfIoQueueDispatchManual)
            return STATUS_NO_MORE_ENTRIES;
        const auto match = std::find_if(queue->waiting.begin(), queue->waiting.end(), [fileObject](const wdf::Request* parked) {
            return fileObject == nullptr || parked->file == fileObject;
        });
        if (match == queue->waiting.end())
            return STATUS_NO_MORE_ENTRIES;
        found = *match;
        // The reference keeps the request from being freed if it is completed (for example
        // cancelled) before the driver calls WdfObjectDereference; completeRequest then leaves the
        // freeing to that call.
        ++found->references;
    }
    if (parameters)
        WdfRequestGetParameters(found, parameters);
    *outRequest = found;
    return STATUS_SUCCESS;
}

NTSTATUS WdfIoQueueRetrieveNextRequest(WDFQUEUE queue, WDFREQUEST* request)
{
    return retrieveFirst(queue, request, [](const wdf::Request*) { return true; });
}

NTSTATUS WdfIoQueueRetrieveRequestByFileObject(WDFQUEUE queue, WDFFILEOBJECT fileObject, WDFREQUEST* request)
{
    return retrieveFirst(queue, request, [fileObject](const wdf::Request* parked) { return parked->file == fileObject; });
}

void WdfIoQueuePurge(WDFQUEUE queue)
{
    using wdf::Request;
    std::vector<Request*> parked;
    {
        std::lock_guard lock(queue->system().ioMutex());
        // Refusing new requests in the same locked step that empties the list means no forward can
        // park a request after the snapshot.
        queue->accepting = false;
        parked.assign(queue->waiting.begin(), queue->waiting.end());
        queue->waiting.clear();
        for (Request* request : parked) {
            // Set to Presented so that completeRequest, which rejects Waiting requests, accepts
            // them.
            request->state = Request::State::Presented;
            request->queue = nullptr;
        }
    }
    wdf::cancelAll(parked);
}

void WdfIoQueueStart(WDFQUEUE queue)
{
    std::lock_guard lock(queue->system().ioMutex());
    // Starting only lets the queue accept forwards and issued requests again; requests cancelled
    // by the purge stay cancelled.
    queue->accepting = true;
}
