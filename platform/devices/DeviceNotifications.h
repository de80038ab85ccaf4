#pragma once
// Arrival and removal notices of device interfaces, in place of RegisterDeviceNotification with
// DEVICE_NOTIFY_ALL_INTERFACE_CLASSES and the WM_DEVICECHANGE broadcasts DBT_DEVICEARRIVAL and
// DBT_DEVICEREMOVECOMPLETE of DBT_DEVTYP_DEVICEINTERFACE. A removal carries the same interface
// path as the arrival (and enumeration) did.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct DeviceInterfaceNotice {
    enum class Kind { Arrival, Removal };
    Kind kind = Kind::Arrival;
    std::string interfaceClass; // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
    std::string interfacePath;

    friend bool operator==(const DeviceInterfaceNotice&, const DeviceInterfaceNotice&) = default;
};

class DeviceNotificationSink {
public:
    virtual ~DeviceNotificationSink() = default;
    // One notice; called on the notifier's thread, one notice at a time.
    virtual void deviceInterfaceChanged(const DeviceInterfaceNotice& notice) = 0;
};

// Notices flow while it exists; its destructor stops them and returns once no notice is being
// delivered any more (so it must not be destroyed from inside the sink).
class DeviceNotificationRegistration {
public:
    virtual ~DeviceNotificationRegistration() = default;
};

class DeviceNotifications {
public:
    virtual ~DeviceNotifications() = default;

    // Registers `sink` for the arrival and removal of interfaces of every class from now on
    // (interfaces present already are found by enumeration). Null, with the error, when the
    // notices cannot be had.
    virtual std::unique_ptr<DeviceNotificationRegistration> registerForAllInterfaces(DeviceNotificationSink& sink,
                                                                                    std::uint32_t& error) = 0;
};

// Watches the device bus folder (DeviceBusProtocol.h) and delivers on a thread of its own.
class PosixDeviceNotifications final : public DeviceNotifications {
public:
    explicit PosixDeviceNotifications(std::string busFolder);
    std::unique_ptr<DeviceNotificationRegistration> registerForAllInterfaces(DeviceNotificationSink& sink,
                                                                            std::uint32_t& error) override;

private:
    std::string busFolder_;
};

} // namespace platform
