/*
 * Drives one driver's device through Plug and Play and power. add hands a DeviceInit naming this
 * node to the driver's EvtDriverDeviceAdd, and the node holds the device once adoptDevice is
 * called. The started_ and inD0_ flags gate each transition, and a call out of order returns
 * STATUS_INVALID_DEVICE_STATE. Static children are published when the node starts, or when added
 * to a started node, and are unpublished only by remove. Requests from above go to the device with
 * no file object.
 */
#include "drivers/framework/DeviceNode.h"

#include "drivers/framework/Device.h"
#include "drivers/framework/DeviceBus.h"
#include "drivers/framework/Driver.h"
#include "drivers/framework/IoQueue.h"
#include "drivers/framework/IoTarget.h"

namespace wdf {

DeviceNode::DeviceNode(WDFDRIVER driver, LowerDevice& lower, std::u16string instanceId)
    : driver_(driver), lower_(lower), instanceId_(std::move(instanceId))
{
}

DeviceNode::~DeviceNode()
{
    remove();
}

NTSTATUS DeviceNode::add()
{
    // A second add while a device exists is refused.
    if (device_)
        return STATUS_INVALID_DEVICE_STATE;
    DeviceInit init;
    init.system = &driver_->system();
    init.driver = driver_;
    init.node = this;
    return driver_->config().EvtDriverDeviceAdd(driver_, &init);
}

void DeviceNode::adoptDevice(std::unique_ptr<Device> device)
{
    device_ = std::move(device);
}

NTSTATUS DeviceNode::start()
{
    if (!device_ || started_)
        return STATUS_INVALID_DEVICE_STATE;
    const WDF_PNPPOWER_EVENT_CALLBACKS& pnp = device_->pnp();
    if (pnp.EvtDevicePrepareHardware) {
        const NTSTATUS status = pnp.EvtDevicePrepareHardware(device_.get());
        if (!NT_SUCCESS(status))
            return status;
    }
    // started_ is set before D0 entry. If EvtDeviceD0Entry fails, the node counts as started but
    // not in D0, and the children stay unpublished.
    started_ = true;
    if (pnp.EvtDeviceD0Entry) {
        // WdfPowerDeviceD3Final marks the first entry after prepare hardware; powerUp passes
        // WdfPowerDeviceD3 instead.
        const NTSTATUS status = pnp.EvtDeviceD0Entry(device_.get(), WdfPowerDeviceD3Final);
        if (!NT_SUCCESS(status))
            return status;
    }
    inD0_ = true;
    publishChildren();
    return STATUS_SUCCESS;
}

NTSTATUS DeviceNode::powerDown()
{
    if (!device_ || !inD0_)
        return STATUS_INVALID_DEVICE_STATE;
    // inD0_ is cleared before EvtDeviceD0Exit runs, so it stays false whatever status the callback
    // returns.
    inD0_ = false;
    if (const auto exit = device_->pnp().EvtDeviceD0Exit)
        return exit(device_.get(), WdfPowerDeviceD3);
    return STATUS_SUCCESS;
}

NTSTATUS DeviceNode::powerUp()
{
    if (!device_ || !started_ || inD0_)
        return STATUS_INVALID_DEVICE_STATE;
    if (const auto entry = device_->pnp().EvtDeviceD0Entry) {
        const NTSTATUS status = entry(device_.get(), WdfPowerDeviceD3);
        if (!NT_SUCCESS(status))
            return status;
    }
    inD0_ = true;
    return STATUS_SUCCESS;
}

NTSTATUS DeviceNode::stop()
{
    if (!device_ || !started_)
        return STATUS_INVALID_DEVICE_STATE;
    // D0 is left first, with WdfPowerDeviceD3Final. The D0 exit status is dropped, and only the
    // release status is returned.
    if (inD0_) {
        inD0_ = false;
        if (const auto exit = device_->pnp().EvtDeviceD0Exit)
            exit(device_.get(), WdfPowerDeviceD3Final);
    }
    started_ = false;
    if (const auto release = device_->pnp().EvtDeviceReleaseHardware)
        return release(device_.get());
    return STATUS_SUCCESS;
}

NTSTATUS DeviceNode::queryRemove()
{
    if (!device_)
        return STATUS_INVALID_DEVICE_STATE;
    if (const auto query = device_->pnp().EvtDeviceQueryRemove)
        return query(device_.get());
    return STATUS_SUCCESS;
}

// The order is: stop, then each child's requests are stopped and the child unpublished, then the
// device's own requests, the lower device's, and the I/O target. Only after that is the device
// torn down and freed. With no device this returns at once, so the destructor after an explicit
// remove does nothing.
void DeviceNode::remove()
{
    if (!device_)
        return;
    if (started_)
        stop();
    for (Device* child : device_->staticChildren()) {
        stopOwnedRequests(child);
        device_->system().bus().unpublish(child);
    }
    stopOwnedRequests(device_.get());
    lower_.cancelAll();
    if (IoTarget* target = device_->ioTarget())
        target->close();
    Object::teardown(device_.get());
    device_.reset();
}

void DeviceNode::childAdded(Device*)
{
    if (started_)
        publishChildren();
}

void DeviceNode::publishChildren()
{
    // Already published children are skipped, so start after stop, or childAdded, never publishes
    // one twice; a second publish would be a framework violation.
    for (Device* child : device_->staticChildren())
        if (!child->published())
            device_->system().bus().publish(child);
}

std::shared_ptr<IoOperation> DeviceNode::read(std::size_t length)
{
    // A null file object: node requests belong to no open handle, so closing a handle never
    // cancels them.
    return issueRequest(device_.get(), nullptr, WdfRequestTypeRead, 0, {}, length);
}

std::shared_ptr<IoOperation> DeviceNode::deviceIoControl(std::uint32_t ioControlCode,
                                                         std::span<const std::uint8_t> input, std::size_t outputLength)
{
    return issueRequest(device_.get(), nullptr, WdfRequestTypeDeviceControl, ioControlCode, input, outputLength);
}

std::shared_ptr<IoOperation> DeviceNode::internalDeviceControl(std::uint32_t ioControlCode,
                                                               std::span<const std::uint8_t> input,
                                                               std::size_t outputLength)
{
    return issueRequest(device_.get(), nullptr, WdfRequestTypeDeviceControlInternal, ioControlCode, input,
                        outputLength);
}

} // namespace wdf
