#pragma once
// A HID collection as the device below a filter driver: it parks reads until a report arrives,
// answers control requests with success, and can be told to refuse requests or fail a read.

#include "drivers/framework/IoTarget.h"

#include <deque>
#include <mutex>
#include <span>
#include <vector>

namespace wdf {

class SimulatedHidCollection final : public LowerDevice {
public:
    NTSTATUS submit(WDFREQUEST request) override;
    void cancelAll() override;

    // Later requests are refused with `status` (STATUS_PENDING accepts them again).
    void refuseRequests(NTSTATUS status);
    // Completes the oldest parked read with the report; false when no read is parked. A read
    // buffer shorter than the report completes with STATUS_BUFFER_TOO_SMALL.
    bool deliver(std::span<const std::uint8_t> report);
    // Completes the oldest parked read with a failure status.
    bool failRead(NTSTATUS status);

    std::size_t parkedReads() const;
    // Control codes of the device and internal control requests that reached it, in order.
    std::vector<std::uint32_t> controlCodes() const;

private:
    WDFREQUEST takeOldestRead();

    mutable std::mutex mutex_;
    std::deque<WDFREQUEST> reads_;
    std::vector<std::uint32_t> controlCodes_;
    NTSTATUS refusal_ = STATUS_PENDING;
};

} // namespace wdf
