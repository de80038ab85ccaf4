#pragma once
// The bus that raw child devices are published on once their parent has started: clients list
// the devices, find the paths of an interface class and open a path, subject to the device's
// security descriptor. An open handle carries reads, writes and control requests to the device;
// closing it cancels what it still has waiting in the device's queues and closes its file.
//
// This bus lives in the process that runs the drivers.

#include "drivers/framework/Device.h"
#include "drivers/framework/SecurityDescriptor.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wdf {

class IoOperation;

class DeviceHandle {
public:
    ~DeviceHandle();
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;

    std::shared_ptr<IoOperation> read(std::size_t length);
    std::shared_ptr<IoOperation> write(std::span<const std::uint8_t> data);
    std::shared_ptr<IoOperation> deviceIoControl(std::uint32_t ioControlCode, std::span<const std::uint8_t> input,
                                                 std::size_t outputLength);
    // Idempotent; also done by the destructor.
    void close();

private:
    friend class DeviceBus;
    struct Entry;
    DeviceHandle(System& system, std::shared_ptr<Entry> entry, FileObject* file);
    std::shared_ptr<IoOperation> issue(WDF_REQUEST_TYPE type, std::uint32_t ioControlCode,
                                       std::span<const std::uint8_t> input, std::size_t outputLength);

    System& system_;
    std::shared_ptr<Entry> entry_;
    FileObject* file_;
    std::atomic<bool> closed_{false};
};

class DeviceBus {
public:
    DeviceBus();
    ~DeviceBus();

    // The published devices, oldest first.
    std::vector<ChildDescriptor> devices() const;
    // The paths of the published interfaces of a class.
    std::vector<std::u16string> interfacePaths(const GUID& interfaceClass) const;
    // Opens a device by one of its interface paths for reading and writing.
    // STATUS_OBJECT_NAME_NOT_FOUND for an unknown path, STATUS_ACCESS_DENIED when the device's
    // security descriptor does not grant `token` read and write access.
    NTSTATUS open(std::u16string_view path, const AccessToken& token, std::unique_ptr<DeviceHandle>* handle);

    // Framework side. Publishing a device whose device and instance ID are already published is a
    // framework violation, as a duplicate device instance is for the kernel.
    void publish(Device* device);
    void unpublish(Device* device);

    // "\\?\" + device ID ('\' as '#') + "#" + instance ID + "#" + interface class [+ "\" reference], lower case.
    static std::u16string interfacePath(const ChildDescriptor& device, const DeviceInterface& deviceInterface);

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<DeviceHandle::Entry>> entries_;
};

} // namespace wdf
