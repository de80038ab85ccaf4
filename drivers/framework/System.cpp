/*
 * Holds the simulated kernel's state: loaded drivers, the packed WDM version, scripted call
 * failures and a one-shot action before a retrieve, the last two guarded by faultMutex_.
 */
#include "drivers/framework/System.h"

#include "drivers/framework/Device.h"
#include "drivers/framework/DeviceBus.h"
#include "drivers/framework/Driver.h"

namespace wdf {

System::System(TimerService& timers) : timers_(timers), bus_(std::make_unique<DeviceBus>()) {}

System::~System() = default;

void System::setWdmVersion(std::uint8_t major, std::uint8_t minor)
{
    // Major goes in the high byte and minor in the low, so 1.0x30 packs to 0x0130 and versions
    // compare as integers: 1.0x20 (0x0120) is available, 6.0 (0x0600) is not.
    wdmVersion_ = static_cast<std::uint16_t>(major << 8 | minor);
}

bool System::wdmVersionAvailable(std::uint8_t major, std::uint8_t minor) const
{
    return wdmVersion_ >= static_cast<std::uint16_t>(major << 8 | minor);
}

NTSTATUS System::loadDriver(const DriverEntryFunction& entry, std::u16string_view registryPath, WDFDRIVER* driver)
{
    *driver = nullptr;
    auto driverObject = std::make_unique<DriverObject>(*this);
    const NTSTATUS status = entry(driverObject.get(), registryPath);
    // On failure the unique_ptr frees the driver object; an entry that succeeds without creating a
    // driver also fails.
    if (!NT_SUCCESS(status))
        return status;
    if (!driverObject->driver())
        return STATUS_UNSUCCESSFUL;
    *driver = driverObject->driver();
    drivers_.push_back(std::move(driverObject));
    return STATUS_SUCCESS;
}

void System::failCall(FaultPoint point, NTSTATUS status, unsigned skip)
{
    std::lock_guard lock(faultMutex_);
    faults_[point] = Fault{skip, status};
}

NTSTATUS System::takeFault(FaultPoint point)
{
    std::lock_guard lock(faultMutex_);
    const auto it = faults_.find(point);
    if (it == faults_.end())
        return STATUS_SUCCESS;
    // With failCall(point, status, 2), two calls succeed, the third returns status and erases the
    // script, and later calls succeed again.
    if (it->second.skip > 0) {
        --it->second.skip;
        return STATUS_SUCCESS;
    }
    const NTSTATUS status = it->second.status;
    faults_.erase(it);
    return status;
}

void System::beforeNextRetrieve(std::function<void()> action)
{
    std::lock_guard lock(faultMutex_);
    beforeRetrieve_ = std::move(action);
}

void System::runBeforeRetrieve()
{
    std::function<void()> action;
    {
        std::lock_guard lock(faultMutex_);
        // Swapping clears the action before it runs, so it runs once and may call back into these
        // functions without blocking on faultMutex_.
        action.swap(beforeRetrieve_);
    }
    if (action)
        action();
}

} // namespace wdf

bool IoIsWdmVersionAvailable(WDFDEVICE device, std::uint8_t major, std::uint8_t minor)
{
    return device->system().wdmVersionAvailable(major, minor);
}
