#pragma once
// Listing the present device interfaces of an interface class, in place of SetupDiGetClassDevs
// (DIGCF_PRESENT | DIGCF_DEVICEINTERFACE), SetupDiEnumDeviceInterfaces and
// SetupDiGetDeviceInterfaceDetail. The paths are those a DriverChannel or HidBus opens and
// those arrival and removal notices carry (DeviceNotifications.h).
//
// Interface classes are written "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" and compared without
// regard to case: "{940db7b1-7470-4f79-acc2-38e2698b9d5e}" for the filter drivers' raw devices,
// kHidInterfaceClass (HidBus.h) for HID collections.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class DeviceInterfaceEnumerator {
public:
    virtual ~DeviceInterfaceEnumerator() = default;

    // Fills `paths` with the interface paths of the present interfaces of the class (one
    // publisher's oldest first).
    // Returns ERROR_SUCCESS (also when none is present), or the error that kept the class list
    // from being made (`paths` is then empty). An interface that is taken down while the list is
    // made may be missing from it.
    virtual std::uint32_t presentInterfaces(const std::string& interfaceClass, std::vector<std::string>& paths) = 0;
};

// The interfaces published on the device bus (DeviceBusProtocol.h).
class PosixDeviceInterfaceEnumerator final : public DeviceInterfaceEnumerator {
public:
    explicit PosixDeviceInterfaceEnumerator(std::string busFolder);
    std::uint32_t presentInterfaces(const std::string& interfaceClass, std::vector<std::string>& paths) override;

private:
    std::string busFolder_;
};

} // namespace platform
