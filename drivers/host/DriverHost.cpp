/*
 * Runs the driver host: it loads the three filter drivers on the framework's System, makes one
 * SimulatedDevice per device-file entry, and plugs in those marked plugged, in file order. Order
 * matters because a paired device looks up its receiver by name when it plugs. A wired receiver
 * that plugs re-pairs the paired devices already switched on. The destructor unplugs in reverse
 * order. The security descriptor shared by every device the host publishes is parsed once here and
 * handed out by reference.
 */
#include "drivers/host/DriverHost.h"

#include "drivers/VlmMouHIDBtDriver/VlmMouHIDBtDriver.h"
#include "drivers/VlmMouInternalBTDriver/VlmMouInternalBTDriver.h"
#include "drivers/VlmMouKeyInternalBTDriver/VlmMouKeyInternalBTDriver.h"
#include "drivers/channel/ChannelIds.h"
#include "drivers/host/PeerAccess.h"

#include <cstdio>

namespace driverhost {

const wdf::SecurityDescriptor& simulatedDeviceSecurity()
{
    // A function-local static, so the descriptor is parsed once, on the first call. C++ runs the
    // initialiser only once even if several threads make that first call together, and every later
    // call returns the same object.
    static const wdf::SecurityDescriptor security = [] {
        wdf::SecurityDescriptor parsed;
        wdf::SecurityDescriptor::parse(VLM_CHILD_SECURITY_DESCRIPTOR, parsed);
        return parsed;
    }();
    return security;
}

// Members initialise in declaration order: system_ takes the timer service, then publisher_ takes
// the bus folder and the socket layer.
DriverHost::DriverHost(std::string busFolder, uid_t sessionUser, wdf::TimerService& timers,
                       platform::LocalSocketLayer& sockets)
    : system_(timers), publisher_(std::move(busFolder), sockets), sessionUser_(sessionUser)
{
}

DriverHost::~DriverHost()
{
    // Unplugged last to first while all are there: a paired device leaves its receiver first.
    for (auto device = devices_.rbegin(); device != devices_.rend(); ++device)
        (*device)->unplug();
    // Each device is already unplugged here, so the unplug() in its destructor returns at once.
    devices_.clear();
}

bool DriverHost::start(const std::vector<DeviceEntry>& devices, std::string& error)
{
    // Only the three filter drivers are loaded. Wired and paired devices need no driver, so
    // driver() returns null for their kinds.
    struct Entry {
        DriverKind kind;
        wdf::DriverEntryFunction entry;
        const char16_t* service;
    };
    const Entry entries[] = {
        {DriverKind::MouseInternalBt, VlmMouInternalBTDriver::DriverEntry,
         u"\\Registry\\Machine\\System\\CurrentControlSet\\Services\\VlmMouInternalBTDriver"},
        {DriverKind::MouseHidBt, VlmMouHIDBtDriver::DriverEntry,
         u"\\Registry\\Machine\\System\\CurrentControlSet\\Services\\VlmMouHIDBtDriver"},
        {DriverKind::KeyboardInternalBt, VlmMouKeyInternalBTDriver::DriverEntry,
         u"\\Registry\\Machine\\System\\CurrentControlSet\\Services\\VlmMouKeyInternalBTDriver"},
    };
    for (const Entry& entry : entries) {
        WDFDRIVER driver = nullptr;
        if (const NTSTATUS status = system_.loadDriver(entry.entry, entry.service, &driver); !NT_SUCCESS(status)) {
            char text[96];
            // The status is printed as eight hex digits. Drivers loaded before a failure stay
            // recorded in drivers_.
            std::snprintf(text, sizeof text, "%s did not load (status 0x%08x)", driverName(entry.kind),
                          static_cast<unsigned>(status));
            error = text;
            return false;
        }
        drivers_[entry.kind] = driver;
    }
    // Devices are numbered from 1 in file order. The number goes into the HID and wired interface
    // paths, which keeps the paths of one host distinct.
    std::uint32_t number = 0;
    for (const DeviceEntry& entry : devices)
        devices_.push_back(std::make_unique<SimulatedDevice>(*this, entry, ++number));
    // Every device exists before any plugs, so find() can reach any entry. The first device that
    // fails to plug stops start(). Devices plugged before it stay plugged until the destructor
    // runs.
    for (const auto& device : devices_) {
        if (!device->entry().plugged)
            continue;
        if (const std::string failure = device->plug(); !failure.empty()) {
            error = "device \"" + device->entry().name + "\": " + failure;
            return false;
        }
    }
    return true;
}

SimulatedDevice* DriverHost::find(const std::string& name)
{
    // A linear search by name that returns the first match, or null when no device has that name.
    for (const auto& device : devices_)
        if (device->entry().name == name)
            return device.get();
    return nullptr;
}

WDFDRIVER DriverHost::driver(DriverKind kind) const
{
    const auto it = drivers_.find(kind);
    return it == drivers_.end() ? nullptr : it->second;
}

} // namespace driverhost
