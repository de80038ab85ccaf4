/*
 * Owns the framework driver through its driver object and creates it once per driver object.
 */
#include "drivers/framework/Driver.h"

namespace wdf {

DriverObject::~DriverObject()
{
    // Teardown runs before the unique_ptr deletes the driver.
    if (driver_)
        Object::teardown(driver_.get());
}

void DriverObject::setDriver(std::unique_ptr<Driver> driver)
{
    driver_ = std::move(driver);
}

} // namespace wdf

NTSTATUS WdfDriverCreate(PDRIVER_OBJECT driverObject, std::u16string_view registryPath,
                         const WDF_OBJECT_ATTRIBUTES* attributes, const WDF_DRIVER_CONFIG* config, WDFDRIVER* driver)
{
    *driver = nullptr;
    // EvtDriverDeviceAdd is required because DeviceNode::add calls it unchecked. A second driver
    // on one object is refused.
    if (!driverObject || !config || !config->EvtDriverDeviceAdd || driverObject->driver())
        return STATUS_INVALID_PARAMETER;
    auto created = std::make_unique<wdf::Driver>(driverObject->system(), *config, registryPath);
    created->applyAttributes(attributes);
    *driver = created.get();
    driverObject->setDriver(std::move(created));
    return STATUS_SUCCESS;
}
