#pragma once
// Test bench for the driver core: a driver loaded on a fresh system with fake timers, filter
// devices added on simulated HID collections, and the raw children opened from the bus.

#include "drivers/channel/DeviceConfiguration.h"
#include "drivers/channel/DeviceEvent.h"
#include "drivers/core/DeviceExtension.h"
#include "drivers/framework/DeviceBus.h"
#include "drivers/framework/DeviceNode.h"
#include "drivers/framework/FakeTimerService.h"
#include "drivers/framework/SimulatedHidCollection.h"

#include <memory>
#include <string>
#include <vector>

namespace drivertest {

// An instance ID of a HID collection of the maker's Bluetooth devices.
std::u16string instanceId(std::u16string_view product, std::u16string_view address, int collection);

class DriverHarness {
public:
    struct Device {
        wdf::SimulatedHidCollection lower;
        std::unique_ptr<wdf::DeviceNode> node;

        DEVICE_EXTENSION& extension() const;
        WDFDEVICE rawChild() const;
    };

    explicit DriverHarness(const DriverProfile& profile);
    ~DriverHarness();
    DriverHarness(const DriverHarness&) = delete;
    DriverHarness& operator=(const DriverHarness&) = delete;

    wdf::System& system() { return system_; }
    wdf::FakeTimerService& timers() { return timers_; }

    // Adds a filter device on a collection with this instance ID and, unless told not to, starts it.
    Device& addDevice(std::u16string instanceId, bool start = true);
    // Opens the device's raw child from the bus; null when that fails.
    std::unique_ptr<wdf::DeviceHandle> openChannel(const Device& device,
                                                   const wdf::AccessToken& token = signedInUser());
    // Opens the channel and sends IOCTL_GET_DEVICE_ID, so records flow.
    std::unique_ptr<wdf::DeviceHandle> openActiveChannel(const Device& device);

    static wdf::AccessToken signedInUser();

private:
    wdf::FakeTimerService timers_;
    wdf::System system_;
    WDFDRIVER driver_ = nullptr;
    std::vector<std::unique_ptr<Device>> devices_;
};

std::vector<std::uint8_t> u32Bytes(std::uint32_t value);
std::vector<std::uint8_t> configurationBytes(const DEVICE_CONFIGURATION& config);
// A record whose bits field tells records apart.
DEVICE_EVENT recordWithBits(std::uint32_t bits);
// The record a completed read returned.
DEVICE_EVENT recordFrom(const wdf::IoOperation& read);

} // namespace drivertest
