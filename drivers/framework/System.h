#pragma once
// The kernel side that the framework runs on: the I/O manager's lock, the timers, the bus that
// raw child devices are published on, the system's WDM version, the loaded drivers, and the
// failures a test can script into framework calls.

#include "drivers/framework/WdfTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wdf {

class DeviceBus;
class TimerService;

// Framework calls whose failure a test can script.
enum class FaultPoint {
    DeviceCreate,
    PdoInitAllocate,
    AssignRawDevice,
    AssignSddl,
    AssignDeviceId,
    AddHardwareId,
    AssignInstanceId,
    AddDeviceText,
    IoQueueCreate,
    SpinLockCreate,
    ObjectCreate,
    MemoryCreate,
    TimerCreate,
    CreateDeviceInterface,
    AddStaticChild,
    QueryProperty,
};

// A driver's entry (tests also load drivers bound to a profile of their own).
using DriverEntryFunction = std::function<NTSTATUS(PDRIVER_OBJECT driverObject, std::u16string_view registryPath)>;

class System {
public:
    // `timers` serves every framework timer (a fake one in tests, ThreadTimerService when running).
    explicit System(TimerService& timers);
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    TimerService& timers() { return timers_; }
    DeviceBus& bus() { return *bus_; }

    // The WDM version the system reports (1.0x30 unless set).
    void setWdmVersion(std::uint8_t major, std::uint8_t minor);
    bool wdmVersionAvailable(std::uint8_t major, std::uint8_t minor) const;

    // Loads a driver: creates its driver object and runs its entry. On failure nothing stays loaded.
    NTSTATUS loadDriver(const DriverEntryFunction& entry, std::u16string_view registryPath, WDFDRIVER* driver);

    // The next `skip` calls at `point` succeed, the one after returns `status`.
    void failCall(FaultPoint point, NTSTATUS status, unsigned skip = 0);
    // Called by the framework at each fault point: the scripted status, else STATUS_SUCCESS.
    NTSTATUS takeFault(FaultPoint point);

    // Runs `action` once, at the start of the next request taken out of a manual queue
    // (WdfIoQueueRetrieveNextRequest, WdfIoQueueRetrieveRequestByFileObject), as another
    // processor might act just then (a test's way to place a race exactly).
    void beforeNextRetrieve(std::function<void()> action);
    // Called by the framework there.
    void runBeforeRetrieve();

    // Guards request states and queue contents; never held while a driver callback runs.
    std::mutex& ioMutex() { return ioMutex_; }
    // Guards the parent-child lists of objects.
    std::mutex& objectMutex() { return objectMutex_; }

private:
    struct Fault {
        unsigned skip;
        NTSTATUS status;
    };

    // Declared first: the drivers' teardown still uses them.
    std::mutex ioMutex_;
    std::mutex objectMutex_;
    std::mutex faultMutex_;
    std::map<FaultPoint, Fault> faults_;
    std::function<void()> beforeRetrieve_;
    TimerService& timers_;
    std::unique_ptr<DeviceBus> bus_;
    std::uint16_t wdmVersion_ = 0x0130;
    std::vector<std::unique_ptr<DriverObject>> drivers_;
};

} // namespace wdf

// Whether the system supports at least the given WDM version. This build has no process-wide
// kernel, so the caller names a device of the system it asks.
bool IoIsWdmVersionAvailable(WDFDEVICE device, std::uint8_t major, std::uint8_t minor);
