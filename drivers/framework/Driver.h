/*
 * Declares two types. The driver object a driver's entry receives owns at most one framework
 * Driver. The Driver keeps its own copy of the WDF_DRIVER_CONFIG and the registry path.
 */
#pragma once
// The driver object of a loaded driver and the framework driver created on it.

#include "drivers/framework/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace wdf {

// What the system hands to a driver's entry.
class DriverObject {
public:
    explicit DriverObject(System& system) : system_(&system) {}
    ~DriverObject();
    DriverObject(const DriverObject&) = delete;
    DriverObject& operator=(const DriverObject&) = delete;

    System& system() const { return *system_; }
    Driver* driver() const { return driver_.get(); }
    void setDriver(std::unique_ptr<Driver> driver);

private:
    System* system_;
    // The sole owner of the Driver: set by WdfDriverCreate and torn down in the destructor.
    std::unique_ptr<Driver> driver_;
};

class Driver final : public Object {
public:
    Driver(System& system, const WDF_DRIVER_CONFIG& config, std::u16string_view registryPath)
        : Object(system), config_(config), registryPath_(registryPath)
    {
    }

    const WDF_DRIVER_CONFIG& config() const { return config_; }
    const std::u16string& registryPath() const { return registryPath_; }

private:
    // A copy, so the caller's config need not outlive WdfDriverCreate; DeviceNode::add reads
    // EvtDriverDeviceAdd from it.
    WDF_DRIVER_CONFIG config_;
    std::u16string registryPath_;
};

} // namespace wdf

NTSTATUS WdfDriverCreate(PDRIVER_OBJECT driverObject, std::u16string_view registryPath,
                         const WDF_OBJECT_ATTRIBUTES* attributes, const WDF_DRIVER_CONFIG* config, WDFDRIVER* driver);
