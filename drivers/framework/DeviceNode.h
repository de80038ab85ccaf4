#pragma once
// A device node of the system with a driver loaded on it: the node supplies the properties and
// the lower device, and sequences the driver's Plug and Play and power callbacks: add, start
// (prepare hardware, D0 entry, then the static children are published), power transitions, stop,
// query-remove and removal. The driver above the node sends its requests through it.

#include "drivers/framework/IoOperation.h"
#include "drivers/framework/WdfTypes.h"

#include <memory>
#include <span>
#include <string>

namespace wdf {

class LowerDevice;

class DeviceNode {
public:
    // `instanceId` is the node's device instance ID (its DEVPKEY_Device_InstanceId property).
    DeviceNode(WDFDRIVER driver, LowerDevice& lower, std::u16string instanceId);
    ~DeviceNode(); // removes the device when it is still there
    DeviceNode(const DeviceNode&) = delete;
    DeviceNode& operator=(const DeviceNode&) = delete;

    // Runs the driver's EvtDriverDeviceAdd.
    NTSTATUS add();
    // EvtDevicePrepareHardware, then EvtDeviceD0Entry; then publishes the static children.
    NTSTATUS start();
    // EvtDeviceD0Exit to D3, and back with EvtDeviceD0Entry.
    NTSTATUS powerDown();
    NTSTATUS powerUp();
    // EvtDeviceD0Exit and EvtDeviceReleaseHardware; the children stay. start() may follow.
    NTSTATUS stop();
    NTSTATUS queryRemove();
    // Leaves D0, releases the hardware, stops the driver's requests, unpublishes the children,
    // cancels what the lower device holds and deletes the device.
    void remove();

    WDFDEVICE device() const { return device_.get(); }
    bool started() const { return started_; }
    bool inD0() const { return inD0_; }
    LowerDevice& lower() const { return lower_; }
    const std::u16string& instanceId() const { return instanceId_; }

    // Requests of the driver above.
    std::shared_ptr<IoOperation> read(std::size_t length);
    std::shared_ptr<IoOperation> deviceIoControl(std::uint32_t ioControlCode, std::span<const std::uint8_t> input,
                                                 std::size_t outputLength);
    std::shared_ptr<IoOperation> internalDeviceControl(std::uint32_t ioControlCode,
                                                       std::span<const std::uint8_t> input, std::size_t outputLength);

    // Framework side.
    void adoptDevice(std::unique_ptr<Device> device);
    void childAdded(Device* child);

private:
    void publishChildren();

    Driver* driver_;
    LowerDevice& lower_;
    std::u16string instanceId_;
    std::unique_ptr<Device> device_;
    bool started_ = false;
    bool inD0_ = false;
};

} // namespace wdf
