/*
 * Stands in for the device below a filter: submit parks reads in a FIFO deque, records control
 * codes and completes other requests at once, and test calls later complete parked reads with
 * deliver or failRead. mutex_ guards the deque, the codes and the refusal status, and every
 * completion runs after it is released.
 */
#include "drivers/framework/SimulatedHidCollection.h"

#include "drivers/framework/Request.h"

#include <cstring>

namespace wdf {

NTSTATUS SimulatedHidCollection::submit(WDFREQUEST request)
{
    WDF_REQUEST_PARAMETERS parameters;
    WdfRequestGetParameters(request, &parameters);
    {
        std::lock_guard lock(mutex_);
        // A refused request is left uncompleted; only its status goes back to the sender.
        if (refusal_ != STATUS_PENDING)
            return refusal_;
        if (parameters.Type == WdfRequestTypeRead) {
            reads_.push_back(request);
            return STATUS_PENDING;
        }
        if (parameters.Type == WdfRequestTypeDeviceControl || parameters.Type == WdfRequestTypeDeviceControlInternal)
            controlCodes_.push_back(parameters.DeviceIoControl.IoControlCode);
    }
    const bool control =
        parameters.Type == WdfRequestTypeDeviceControl || parameters.Type == WdfRequestTypeDeviceControlInternal;
    // Completion runs outside the lock because it may run a sender's completion routine that
    // submits here again. Other request types fail with STATUS_INVALID_DEVICE_REQUEST, yet
    // STATUS_PENDING is still returned because the request was taken and completed.
    WdfRequestCompleteWithInformation(request, control ? STATUS_SUCCESS : STATUS_INVALID_DEVICE_REQUEST, 0);
    return STATUS_PENDING;
}

void SimulatedHidCollection::cancelAll()
{
    std::deque<WDFREQUEST> reads;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties reads_ under the lock, so the cancelled reads complete without it held.
        reads.swap(reads_);
    }
    for (WDFREQUEST request : reads)
        WdfRequestCompleteWithInformation(request, STATUS_CANCELLED, 0);
}

void SimulatedHidCollection::refuseRequests(NTSTATUS status)
{
    std::lock_guard lock(mutex_);
    refusal_ = status;
}

WDFREQUEST SimulatedHidCollection::takeOldestRead()
{
    std::lock_guard lock(mutex_);
    if (reads_.empty())
        return nullptr;
    WDFREQUEST request = reads_.front();
    reads_.pop_front();
    return request;
}

bool SimulatedHidCollection::deliver(std::span<const std::uint8_t> report)
{
    WDFREQUEST request = takeOldestRead();
    if (!request)
        return false;
    void* buffer;
    std::size_t length;
    // Any failure to get a buffer of at least report.size() bytes consumes the read as
    // STATUS_BUFFER_TOO_SMALL; an 8-byte report into a 64-byte buffer completes with information
    // 8.
    if (!NT_SUCCESS(WdfRequestRetrieveOutputBuffer(request, report.size(), &buffer, &length))) {
        WdfRequestCompleteWithInformation(request, STATUS_BUFFER_TOO_SMALL, 0);
        return true;
    }
    std::memcpy(buffer, report.data(), report.size());
    WdfRequestCompleteWithInformation(request, STATUS_SUCCESS, report.size());
    return true;
}

bool SimulatedHidCollection::failRead(NTSTATUS status)
{
    WDFREQUEST request = takeOldestRead();
    if (!request)
        return false;
    WdfRequestCompleteWithInformation(request, status, 0);
    return true;
}

std::size_t SimulatedHidCollection::parkedReads() const
{
    std::lock_guard lock(mutex_);
    return reads_.size();
}

std::vector<std::uint32_t> SimulatedHidCollection::controlCodes() const
{
    std::lock_guard lock(mutex_);
    return controlCodes_;
}

} // namespace wdf
