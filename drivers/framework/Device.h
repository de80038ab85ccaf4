#pragma once
// Framework devices: the filter device a driver adds on a device node, and the raw child devices
// (static children) a filter device creates, with everything a child is identified and found by.

#include "drivers/framework/Object.h"
#include "drivers/framework/SecurityDescriptor.h"

#include <string>
#include <string_view>
#include <vector>

namespace wdf {

class DeviceNode;

struct DeviceText {
    std::u16string description;
    std::u16string location;
    std::uint32_t locale;

    friend bool operator==(const DeviceText&, const DeviceText&) = default;
};

struct DeviceInterface {
    GUID classGuid;
    std::u16string referenceString;
    std::u16string path; // the path clients open, set when the device is published

    friend bool operator==(const DeviceInterface&, const DeviceInterface&) = default;
};

// What identifies a child device to the system and its clients.
struct ChildDescriptor {
    std::u16string deviceId;
    std::vector<std::u16string> hardwareIds;
    std::u16string instanceId;
    bool raw = false;
    GUID setupClass{};
    std::vector<DeviceText> texts;
    std::uint32_t defaultLocale = 0;
    std::u16string securityDescriptor;
    std::vector<DeviceInterface> interfaces;
    WDF_DEVICE_PNP_CAPABILITIES capabilities;
    WDF_DEVICE_STATE state;
};

// The initialisation of a device, filled by the driver before WdfDeviceCreate.
struct DeviceInit {
    System* system = nullptr;
    Driver* driver = nullptr;
    DeviceNode* node = nullptr;      // set for the device a driver adds on a node
    Device* childOf = nullptr;       // set for a child device
    bool filter = false;
    DEVICE_TYPE deviceType = FILE_DEVICE_UNKNOWN;
    WDF_PNPPOWER_EVENT_CALLBACKS pnp;
    WDF_FILEOBJECT_CONFIG fileConfig;
    // The context and cleanup of the device's file objects (none: ContextTypeInfo null).
    WDF_OBJECT_ATTRIBUTES fileAttributes;
    ChildDescriptor child;
    SecurityDescriptor security;
    bool hasSecurity = false;
};

class FileObject final : public Object {
public:
    FileObject(System& system, Device* device) : Object(system), device_(device) {}
    Device* device() const { return device_; }

private:
    Device* device_;
};

class Device final : public Object {
public:
    Device(System& system, const DeviceInit& init);

    Driver* driver() const { return driver_; }
    DeviceNode* node() const { return node_; }
    Device* parentDevice() const { return childOf_; }
    bool isFilter() const { return filter_; }
    DEVICE_TYPE deviceType() const { return deviceType_; }
    const WDF_PNPPOWER_EVENT_CALLBACKS& pnp() const { return pnp_; }
    const WDF_FILEOBJECT_CONFIG& fileConfig() const { return fileConfig_; }
    // What every file object opened on the device gets: its context type and cleanup.
    const WDF_OBJECT_ATTRIBUTES& fileAttributes() const { return fileAttributes_; }

    IoQueue* defaultQueue() const { return defaultQueue_; }
    const std::vector<IoQueue*>& queues() const { return queues_; }
    IoTarget* ioTarget() const { return ioTarget_; }

    const ChildDescriptor& descriptor() const { return descriptor_; }
    const SecurityDescriptor& security() const { return security_; }
    bool hasSecurity() const { return hasSecurity_; }
    const std::vector<Device*>& staticChildren() const { return staticChildren_; }

    // Framework side.
    void addQueue(IoQueue* queue, bool isDefault);
    void setIoTarget(IoTarget* target) { ioTarget_ = target; }
    ChildDescriptor& descriptor() { return descriptor_; }
    void addStaticChild(Device* child) { staticChildren_.push_back(child); }
    bool published() const { return published_; }
    void setPublished(bool published) { published_ = published; }

private:
    void onTeardown() override;

    Driver* driver_;
    DeviceNode* node_;
    Device* childOf_;
    bool filter_;
    DEVICE_TYPE deviceType_;
    WDF_PNPPOWER_EVENT_CALLBACKS pnp_;
    WDF_FILEOBJECT_CONFIG fileConfig_;
    WDF_OBJECT_ATTRIBUTES fileAttributes_;
    IoQueue* defaultQueue_ = nullptr;
    std::vector<IoQueue*> queues_;
    IoTarget* ioTarget_ = nullptr;
    ChildDescriptor descriptor_;
    SecurityDescriptor security_;
    bool hasSecurity_;
    std::vector<Device*> staticChildren_;
    bool published_ = false;
};

} // namespace wdf

// Initialisation of the device a driver adds.
void WdfFdoInitSetFilter(PWDFDEVICE_INIT deviceInit);
void WdfDeviceInitSetPnpPowerEventCallbacks(PWDFDEVICE_INIT deviceInit, const WDF_PNPPOWER_EVENT_CALLBACKS* callbacks);
void WdfDeviceInitSetDeviceType(PWDFDEVICE_INIT deviceInit, DEVICE_TYPE deviceType);
void WdfDeviceInitSetFileObjectConfig(PWDFDEVICE_INIT deviceInit, const WDF_FILEOBJECT_CONFIG* config,
                                      const WDF_OBJECT_ATTRIBUTES* attributes);

// Creates the device. A child device's initialisation is consumed on success (the pointer is
// cleared) and stays the driver's to free on failure.
NTSTATUS WdfDeviceCreate(PWDFDEVICE_INIT* deviceInit, const WDF_OBJECT_ATTRIBUTES* attributes, WDFDEVICE* device);
WDFDRIVER WdfDeviceGetDriver(WDFDEVICE device);
// The device's default I/O target: the next lower device of a filter device; null for a child.
WDFIOTARGET WdfDeviceGetIoTarget(WDFDEVICE device);

// Child devices. Returns null when the system has no memory for it.
PWDFDEVICE_INIT WdfPdoInitAllocate(WDFDEVICE parentDevice);
void WdfDeviceInitFree(PWDFDEVICE_INIT deviceInit);
NTSTATUS WdfPdoInitAssignRawDevice(PWDFDEVICE_INIT deviceInit, const GUID* deviceClassGuid);
NTSTATUS WdfDeviceInitAssignSDDLString(PWDFDEVICE_INIT deviceInit, std::u16string_view sddl);
NTSTATUS WdfPdoInitAssignDeviceID(PWDFDEVICE_INIT deviceInit, std::u16string_view deviceId);
NTSTATUS WdfPdoInitAddHardwareID(PWDFDEVICE_INIT deviceInit, std::u16string_view hardwareId);
NTSTATUS WdfPdoInitAssignInstanceID(PWDFDEVICE_INIT deviceInit, std::u16string_view instanceId);
NTSTATUS WdfPdoInitAddDeviceText(PWDFDEVICE_INIT deviceInit, std::u16string_view description,
                                 std::u16string_view location, std::uint32_t localeId);
void WdfPdoInitSetDefaultLocale(PWDFDEVICE_INIT deviceInit, std::uint32_t localeId);
void WdfDeviceSetPnpCapabilities(WDFDEVICE device, const WDF_DEVICE_PNP_CAPABILITIES* capabilities);
void WdfDeviceSetDeviceState(WDFDEVICE device, const WDF_DEVICE_STATE* state);
NTSTATUS WdfDeviceCreateDeviceInterface(WDFDEVICE device, const GUID* interfaceClassGuid,
                                        const char16_t* referenceString);
// Makes `child` a static child of `device`; it is published when its parent has started.
NTSTATUS WdfFdoAddStaticChild(WDFDEVICE device, WDFDEVICE child);

// Allocates framework memory (parented as `attributes` say, else to the device) holding the
// property's value; a string property is UTF-16 with its terminating NUL.
NTSTATUS WdfDeviceAllocAndQueryPropertyEx(WDFDEVICE device, const WDF_DEVICE_PROPERTY_DATA* propertyData,
                                          POOL_TYPE poolType, const WDF_OBJECT_ATTRIBUTES* attributes,
                                          WDFMEMORY* propertyMemory, DEVPROPTYPE* type);

WDFDEVICE WdfFileObjectGetDevice(WDFFILEOBJECT fileObject);
