/*
 * Implements the bus. Each published device gets a shared Entry holding a copy of its descriptor,
 * with interface paths filled in, and a rundown lock. open finds a path under the bus mutex. Then,
 * under the entry's shared rundown lock, it checks that the device is still there and that its
 * security grants read and write, and creates a file object owned by the device. Handles keep the
 * entry alive through a shared pointer. unpublish can therefore drop the entry from the list, then
 * take the rundown lock exclusively to clear the device pointer. After that, issue fails with
 * STATUS_NO_SUCH_DEVICE and close leaves the file alone.
 */
#include "drivers/framework/DeviceBus.h"

#include "drivers/framework/IoOperation.h"
#include "drivers/framework/IoQueue.h"

#include <algorithm>

namespace wdf {

// One published device as the bus and its handles share it. The descriptor is the snapshot taken
// at publish, so listing reads it without touching the Device.
struct DeviceHandle::Entry {
    std::shared_mutex rundown; // shared while a handle uses the device, exclusive to unpublish it
    Device* device;            // null once unpublished
    ChildDescriptor descriptor;
};

namespace {

// Folds only A to Z. Every other code unit, non-ASCII letters included, passes through, so path
// matching ignores case for ASCII only.
char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::u16string lowered(std::u16string_view text)
{
    std::u16string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

// Gives callers of issue a finished IoOperation carrying `status` and no output. A whenDone
// callback added to it runs at once.
std::shared_ptr<IoOperation> failedOperation(System& system, NTSTATUS status)
{
    auto operation = std::make_shared<IoOperation>(system);
    operation->finish(status, 0, {});
    return operation;
}

} // namespace

DeviceHandle::DeviceHandle(System& system, std::shared_ptr<Entry> entry, FileObject* file)
    : system_(system), entry_(std::move(entry)), file_(file)
{
}

// A handle dropped without close() still cancels its requests and closes its file.
DeviceHandle::~DeviceHandle()
{
    close();
}

std::shared_ptr<IoOperation> DeviceHandle::issue(WDF_REQUEST_TYPE type, std::uint32_t ioControlCode,
                                                 std::span<const std::uint8_t> input, std::size_t outputLength)
{
    // The shared rundown lock is held across issueRequest, so unpublish cannot clear the device
    // while a request is handed to it. closed_ is tested first, so a closed handle reports
    // STATUS_INVALID_DEVICE_STATE even once the device is gone.
    std::shared_lock lock(entry_->rundown);
    if (closed_)
        return failedOperation(system_, STATUS_INVALID_DEVICE_STATE);
    if (!entry_->device)
        return failedOperation(system_, STATUS_NO_SUCH_DEVICE);
    return issueRequest(entry_->device, file_, type, ioControlCode, input, outputLength);
}

std::shared_ptr<IoOperation> DeviceHandle::read(std::size_t length)
{
    return issue(WdfRequestTypeRead, 0, {}, length);
}

std::shared_ptr<IoOperation> DeviceHandle::write(std::span<const std::uint8_t> data)
{
    return issue(WdfRequestTypeWrite, 0, data, 0);
}

std::shared_ptr<IoOperation> DeviceHandle::deviceIoControl(std::uint32_t ioControlCode,
                                                           std::span<const std::uint8_t> input,
                                                           std::size_t outputLength)
{
    return issue(WdfRequestTypeDeviceControl, ioControlCode, input, outputLength);
}

void DeviceHandle::close()
{
    // The exchange lets only the first caller go on, so racing or repeated closes do the work
    // once. The order is: cancel the file's waiting requests, then EvtFileClose, then destroy the
    // file object.
    std::shared_lock lock(entry_->rundown);
    if (closed_.exchange(true))
        return;
    Device* device = entry_->device;
    if (!device)
        return; // the file went with the device
    cancelFileRequests(device, file_);
    if (const PFN_WDF_FILE_CLOSE onClose = device->fileConfig().EvtFileClose)
        onClose(file_);
    Object::destroy(file_);
}

DeviceBus::DeviceBus() = default;
DeviceBus::~DeviceBus() = default;

// Example: device ID "ROOT\Foo", instance ID "0000", reference "Ref" gives "\\?\root#foo#0000#" +
// the class GUID string + "\ref", all lowered.
std::u16string DeviceBus::interfacePath(const ChildDescriptor& device, const DeviceInterface& deviceInterface)
{
    std::u16string deviceId = device.deviceId;
    std::replace(deviceId.begin(), deviceId.end(), u'\\', u'#');
    std::u16string path = u"\\\\?\\" + deviceId + u"#" + device.instanceId + u"#" + guidToString(deviceInterface.classGuid);
    if (!deviceInterface.referenceString.empty())
        path += u"\\" + deviceInterface.referenceString;
    return lowered(path);
}

std::vector<ChildDescriptor> DeviceBus::devices() const
{
    // Copies the descriptors under the mutex, in publish order, so callers get values that later
    // publishes cannot change.
    std::lock_guard lock(mutex_);
    std::vector<ChildDescriptor> out;
    for (const auto& entry : entries_)
        out.push_back(entry->descriptor);
    return out;
}

std::vector<std::u16string> DeviceBus::interfacePaths(const GUID& interfaceClass) const
{
    std::lock_guard lock(mutex_);
    std::vector<std::u16string> out;
    for (const auto& entry : entries_)
        for (const DeviceInterface& deviceInterface : entry->descriptor.interfaces)
            if (deviceInterface.classGuid == interfaceClass)
                out.push_back(deviceInterface.path);
    return out;
}

NTSTATUS DeviceBus::open(std::u16string_view path, const AccessToken& token, std::unique_ptr<DeviceHandle>* handle)
{
    // Cleared first, so every failure return leaves the caller with no handle.
    handle->reset();
    const std::u16string wanted = lowered(path);
    std::shared_ptr<DeviceHandle::Entry> entry;
    {
        std::lock_guard lock(mutex_);
        // Stored paths were lowered at publish and `wanted` is lowered here, so "\\?\ROOT#FOO..."
        // finds "\\?\root#foo...".
        for (const auto& candidate : entries_)
            for (const DeviceInterface& deviceInterface : candidate->descriptor.interfaces)
                if (deviceInterface.path == wanted)
                    entry = candidate;
    }
    if (!entry)
        return STATUS_OBJECT_NAME_NOT_FOUND;

    // The device is checked again under the rundown lock, as unpublish may have run between the
    // list lookup and here.
    std::shared_lock rundown(entry->rundown);
    Device* device = entry->device;
    if (!device)
        return STATUS_OBJECT_NAME_NOT_FOUND;
    if (!device->security().grants(token, GENERIC_READ | GENERIC_WRITE))
        return STATUS_ACCESS_DENIED;
    auto opened = std::make_unique<FileObject>(device->system(), device);
    opened->applyAttributes(&device->fileAttributes());
    // The device owns the file object; the handle keeps only a raw pointer and destroys it in
    // close().
    FileObject* file = device->adopt(std::move(opened));
    handle->reset(new DeviceHandle(device->system(), entry, file));
    return STATUS_SUCCESS;
}

void DeviceBus::publish(Device* device)
{
    // Interface paths are computed on the entry's copy before taking the mutex. The duplicate
    // check then compares device and instance IDs without regard to ASCII case.
    auto entry = std::make_shared<DeviceHandle::Entry>();
    entry->device = device;
    entry->descriptor = device->descriptor();
    for (DeviceInterface& deviceInterface : entry->descriptor.interfaces)
        deviceInterface.path = interfacePath(entry->descriptor, deviceInterface);
    {
        std::lock_guard lock(mutex_);
        for (const auto& existing : entries_)
            if (lowered(existing->descriptor.deviceId) == lowered(entry->descriptor.deviceId) &&
                lowered(existing->descriptor.instanceId) == lowered(entry->descriptor.instanceId))
                frameworkViolation("a device instance is published twice");
        entries_.push_back(entry);
    }
    // The computed paths are copied back, so the Device's own descriptor carries the paths clients
    // open.
    device->descriptor().interfaces = entry->descriptor.interfaces;
    device->setPublished(true);
}

void DeviceBus::unpublish(Device* device)
{
    std::shared_ptr<DeviceHandle::Entry> entry;
    {
        std::lock_guard lock(mutex_);
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [device](const auto& candidate) { return candidate->device == device; });
        // A device that is not on the bus is ignored, so unpublishing twice does nothing.
        if (it == entries_.end())
            return;
        entry = *it;
        entries_.erase(it);
    }
    // The exclusive lock waits for every open, issue and close holding the shared lock before the
    // device pointer is cleared.
    std::unique_lock rundown(entry->rundown);
    entry->device = nullptr;
    device->setPublished(false);
}

} // namespace wdf
