/*
 * Implements the framework's device-creation and child-initialisation calls on an in-process model
 * of devices, nodes and a bus. A DeviceInit collects settings through the WdfDeviceInit*,
 * WdfFdoInit* and WdfPdoInit* calls, and WdfDeviceCreate turns it into a wdf::Device. The parent
 * device owns that Device when the init came from WdfPdoInitAllocate; otherwise the device node
 * owns it, and it gets an IoTarget on the node's lower device. Most steps first ask the System for
 * a scripted failure at their FaultPoint, so tests can fail any one step. A child is made by
 * allocating its init, assigning IDs, raw class and SDDL, creating it, then adding it with
 * WdfFdoAddStaticChild.
 */
#include "drivers/framework/Device.h"

#include "drivers/framework/DeviceBus.h"
#include "drivers/framework/DeviceNode.h"
#include "drivers/framework/Driver.h"
#include "drivers/framework/IoQueue.h"
#include "drivers/framework/IoTarget.h"
#include "drivers/framework/Memory.h"
#include "drivers/framework/System.h"

#include <cstring>

namespace wdf {
namespace {

constexpr std::size_t kMaxDeviceIdLength = 200;

// Device and instance IDs are printable ASCII without blanks and commas; a device ID may have
// one backslash between enumerator and device, an instance ID none.
bool validId(std::u16string_view id, bool deviceId)
{
    // Empty IDs and IDs longer than 200 characters are refused before any character is looked at.
    if (id.empty() || id.size() > kMaxDeviceIdLength)
        return false;
    int backslashes = 0;
    for (const char16_t c : id) {
        // Control characters and the space (0x20 and below), 0x7F and above, and commas are
        // refused. With one backslash, an ID such as "ROOT\X" passes as a device or hardware ID
        // but fails as an instance ID.
        if (c <= 0x20 || c >= 0x7F || c == u',')
            return false;
        if (c == u'\\')
            ++backslashes;
    }
    return deviceId ? backslashes <= 1 : backslashes == 0;
}

bool isChildInit(PWDFDEVICE_INIT init)
{
    // A null init counts as not a child, so the child steps return STATUS_INVALID_PARAMETER for
    // it.
    return init && init->childOf;
}

// A step of a child device's initialisation: refused for any other initialisation, else the
// failure scripted at `point`, if any.
NTSTATUS childInitStep(PWDFDEVICE_INIT init, FaultPoint point)
{
    // A scripted fault is consumed only by a child init; a refused non-child init leaves the
    // script as it is.
    return isChildInit(init) ? init->system->takeFault(point) : STATUS_INVALID_PARAMETER;
}

} // namespace

// Every setting is copied out of the init, so the init can be freed once the device exists.
Device::Device(System& system, const DeviceInit& init)
    : Object(system), driver_(init.driver), node_(init.node), childOf_(init.childOf), filter_(init.filter),
      deviceType_(init.deviceType), pnp_(init.pnp), fileConfig_(init.fileConfig),
      fileAttributes_(init.fileAttributes), descriptor_(init.child),
      security_(init.security), hasSecurity_(init.hasSecurity)
{
}

void Device::addQueue(IoQueue* queue, bool isDefault)
{
    queues_.push_back(queue);
    // A later default queue replaces an earlier one, and both stay in the queue list.
    if (isDefault)
        defaultQueue_ = queue;
}

void Device::onTeardown()
{
    // Only a device that was published is taken off the bus at teardown.
    if (published_)
        system().bus().unpublish(this);
}

} // namespace wdf

void WdfFdoInitSetFilter(PWDFDEVICE_INIT deviceInit)
{
    deviceInit->filter = true;
}

void WdfDeviceInitSetPnpPowerEventCallbacks(PWDFDEVICE_INIT deviceInit, const WDF_PNPPOWER_EVENT_CALLBACKS* callbacks)
{
    deviceInit->pnp = *callbacks;
}

void WdfDeviceInitSetDeviceType(PWDFDEVICE_INIT deviceInit, DEVICE_TYPE deviceType)
{
    deviceInit->deviceType = deviceType;
}

void WdfDeviceInitSetFileObjectConfig(PWDFDEVICE_INIT deviceInit, const WDF_FILEOBJECT_CONFIG* config,
                                      const WDF_OBJECT_ATTRIBUTES* attributes)
{
    deviceInit->fileConfig = *config;
    deviceInit->fileAttributes = attributes ? *attributes : WDF_OBJECT_ATTRIBUTES{};
    deviceInit->fileAttributes.ParentObject = nullptr; // a file object's parent is its device
}

NTSTATUS WdfDeviceCreate(PWDFDEVICE_INIT* deviceInit, const WDF_OBJECT_ATTRIBUTES* attributes, WDFDEVICE* device)
{
    *device = nullptr;
    if (!deviceInit || !*deviceInit)
        return STATUS_INVALID_PARAMETER;
    wdf::DeviceInit* init = *deviceInit;
    // These checks run before the fault is taken, so a refused child creation leaves the scripted
    // DeviceCreate failure for the next call.
    if (wdf::isChildInit(init)) {
        // A raw child runs without a function driver: it needs its IDs and a security descriptor.
        if (init->child.deviceId.empty() || init->child.instanceId.empty())
            return STATUS_INVALID_DEVICE_STATE;
        if (init->child.raw && !init->hasSecurity)
            return STATUS_INVALID_DEVICE_STATE;
    }
    if (const NTSTATUS fault = init->system->takeFault(wdf::FaultPoint::DeviceCreate); !NT_SUCCESS(fault))
        return fault;

    auto created = std::make_unique<wdf::Device>(*init->system, *init);
    created->applyAttributes(attributes);
    // A child is adopted by its parent device and its init is deleted here. Any other device is
    // owned by its node, and its IoTarget is adopted by the device itself, so the target goes away
    // with the device.
    if (wdf::isChildInit(init)) {
        *device = init->childOf->adopt(std::move(created));
        delete init;
    } else {
        *device = created.get();
        auto target = std::make_unique<wdf::IoTarget>(*init->system, &init->node->lower());
        (*device)->setIoTarget((*device)->adopt(std::move(target)));
        init->node->adoptDevice(std::move(created));
    }
    *deviceInit = nullptr;
    return STATUS_SUCCESS;
}

WDFDRIVER WdfDeviceGetDriver(WDFDEVICE device)
{
    return device->driver();
}

WDFIOTARGET WdfDeviceGetIoTarget(WDFDEVICE device)
{
    return device->ioTarget();
}

PWDFDEVICE_INIT WdfPdoInitAllocate(WDFDEVICE parentDevice)
{
    // Returns null, with nothing allocated, when a failure is scripted here.
    if (!NT_SUCCESS(parentDevice->system().takeFault(wdf::FaultPoint::PdoInitAllocate)))
        return nullptr;
    auto* init = new wdf::DeviceInit;
    init->system = &parentDevice->system();
    init->driver = parentDevice->driver();
    init->childOf = parentDevice;
    return init;
}

void WdfDeviceInitFree(PWDFDEVICE_INIT deviceInit)
{
    // Deletes only child inits; any other init is left alone.
    if (wdf::isChildInit(deviceInit))
        delete deviceInit;
}

NTSTATUS WdfPdoInitAssignRawDevice(PWDFDEVICE_INIT deviceInit, const GUID* deviceClassGuid)
{
    if (!deviceClassGuid)
        return STATUS_INVALID_PARAMETER;
    // A missing GUID is refused before the fault step, so no scripted failure is used up by it.
    if (const NTSTATUS status = wdf::childInitStep(deviceInit, wdf::FaultPoint::AssignRawDevice); !NT_SUCCESS(status))
        return status;
    deviceInit->child.raw = true;
    deviceInit->child.setupClass = *deviceClassGuid;
    return STATUS_SUCCESS;
}

NTSTATUS WdfDeviceInitAssignSDDLString(PWDFDEVICE_INIT deviceInit, std::u16string_view sddl)
{
    // The fault is taken before parsing; a failed parse keeps any earlier descriptor and
    // `hasSecurity` as they were.
    if (const NTSTATUS fault = deviceInit->system->takeFault(wdf::FaultPoint::AssignSddl); !NT_SUCCESS(fault))
        return fault;
    wdf::SecurityDescriptor parsed;
    if (!wdf::SecurityDescriptor::parse(sddl, parsed))
        return STATUS_INVALID_PARAMETER;
    deviceInit->security = std::move(parsed);
    deviceInit->hasSecurity = true;
    // The parsed form secures the device, while the SDDL text is kept in the child's descriptor.
    deviceInit->child.securityDescriptor = std::u16string(sddl);
    return STATUS_SUCCESS;
}

NTSTATUS WdfPdoInitAssignDeviceID(PWDFDEVICE_INIT deviceInit, std::u16string_view deviceId)
{
    // An invalid ID is refused before the fault step and before the child check.
    if (!wdf::validId(deviceId, true))
        return STATUS_INVALID_PARAMETER;
    if (const NTSTATUS status = wdf::childInitStep(deviceInit, wdf::FaultPoint::AssignDeviceId); !NT_SUCCESS(status))
        return status;
    deviceInit->child.deviceId = std::u16string(deviceId);
    return STATUS_SUCCESS;
}

NTSTATUS WdfPdoInitAddHardwareID(PWDFDEVICE_INIT deviceInit, std::u16string_view hardwareId)
{
    if (!wdf::validId(hardwareId, true))
        return STATUS_INVALID_PARAMETER;
    if (const NTSTATUS status = wdf::childInitStep(deviceInit, wdf::FaultPoint::AddHardwareId); !NT_SUCCESS(status))
        return status;
    // Each call appends, with duplicates kept.
    deviceInit->child.hardwareIds.emplace_back(hardwareId);
    return STATUS_SUCCESS;
}

NTSTATUS WdfPdoInitAssignInstanceID(PWDFDEVICE_INIT deviceInit, std::u16string_view instanceId)
{
    if (!wdf::validId(instanceId, false))
        return STATUS_INVALID_PARAMETER;
    if (const NTSTATUS status = wdf::childInitStep(deviceInit, wdf::FaultPoint::AssignInstanceId); !NT_SUCCESS(status))
        return status;
    deviceInit->child.instanceId = std::u16string(instanceId);
    return STATUS_SUCCESS;
}

NTSTATUS WdfPdoInitAddDeviceText(PWDFDEVICE_INIT deviceInit, std::u16string_view description,
                                 std::u16string_view location, std::uint32_t localeId)
{
    if (const NTSTATUS status = wdf::childInitStep(deviceInit, wdf::FaultPoint::AddDeviceText); !NT_SUCCESS(status))
        return status;
    // Appends one entry per call; several entries may share a locale.
    deviceInit->child.texts.push_back({std::u16string(description), std::u16string(location), localeId});
    return STATUS_SUCCESS;
}

void WdfPdoInitSetDefaultLocale(PWDFDEVICE_INIT deviceInit, std::uint32_t localeId)
{
    deviceInit->child.defaultLocale = localeId;
}

void WdfDeviceSetPnpCapabilities(WDFDEVICE device, const WDF_DEVICE_PNP_CAPABILITIES* capabilities)
{
    device->descriptor().capabilities = *capabilities;
}

void WdfDeviceSetDeviceState(WDFDEVICE device, const WDF_DEVICE_STATE* state)
{
    device->descriptor().state = *state;
}

NTSTATUS WdfDeviceCreateDeviceInterface(WDFDEVICE device, const GUID* interfaceClassGuid,
                                        const char16_t* referenceString)
{
    if (!interfaceClassGuid)
        return STATUS_INVALID_PARAMETER;
    if (const NTSTATUS fault = device->system().takeFault(wdf::FaultPoint::CreateDeviceInterface); !NT_SUCCESS(fault))
        return fault;
    device->descriptor().interfaces.push_back({*interfaceClassGuid, referenceString ? referenceString : u"", u""});
    return STATUS_SUCCESS;
}

NTSTATUS WdfFdoAddStaticChild(WDFDEVICE device, WDFDEVICE child)
{
    // The child must come from this device's own PDO init, and the device must have a node; adding
    // the same child twice gives STATUS_INVALID_DEVICE_STATE.
    if (!device->node() || !child || child->parentDevice() != device)
        return STATUS_INVALID_PARAMETER;
    for (const WDFDEVICE existing : device->staticChildren())
        if (existing == child)
            return STATUS_INVALID_DEVICE_STATE;
    if (const NTSTATUS fault = device->system().takeFault(wdf::FaultPoint::AddStaticChild); !NT_SUCCESS(fault))
        return fault;
    device->addStaticChild(child);
    // The node is told only after the child is in the list, and only once no failure was scripted.
    device->node()->childAdded(child);
    return STATUS_SUCCESS;
}

NTSTATUS WdfDeviceAllocAndQueryPropertyEx(WDFDEVICE device, const WDF_DEVICE_PROPERTY_DATA* propertyData,
                                          POOL_TYPE poolType, const WDF_OBJECT_ATTRIBUTES* attributes,
                                          WDFMEMORY* propertyMemory, DEVPROPTYPE* type)
{
    *propertyMemory = nullptr;
    if (!propertyData || !propertyData->PropertyKey)
        return STATUS_INVALID_PARAMETER;
    // Only the instance ID property is answered; any other key, or a device without a node, gives
    // STATUS_OBJECT_NAME_NOT_FOUND.
    if (!device->node() || !(*propertyData->PropertyKey == DEVPKEY_Device_InstanceId))
        return STATUS_OBJECT_NAME_NOT_FOUND;
    if (const NTSTATUS fault = device->system().takeFault(wdf::FaultPoint::QueryProperty); !NT_SUCCESS(fault))
        return fault;

    const std::u16string& value = device->node()->instanceId();
    // The size includes the terminating null: a 5-character ID takes (5 + 1) × 2 = 12 bytes.
    const std::size_t bytes = (value.size() + 1) * sizeof(char16_t);
    WDF_OBJECT_ATTRIBUTES memoryAttributes = attributes ? *attributes : WDF_OBJECT_ATTRIBUTES{};
    // Without a parent given, the memory is parented to the device and freed with it.
    if (!memoryAttributes.ParentObject)
        memoryAttributes.ParentObject = device;
    void* buffer;
    const NTSTATUS status = WdfMemoryCreate(&memoryAttributes, poolType, 0, bytes, propertyMemory, &buffer);
    if (!NT_SUCCESS(status))
        return status;
    std::memcpy(buffer, value.c_str(), bytes);
    if (type)
        *type = DEVPROP_TYPE_STRING;
    return STATUS_SUCCESS;
}

WDFDEVICE WdfFileObjectGetDevice(WDFFILEOBJECT fileObject)
{
    return fileObject->device();
}
