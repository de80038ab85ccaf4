/*
 * Builds the concrete services the executive process runs on and hands them out as ShellServices
 * pointers into this object's own members. Because of that, the shell must outlive any
 * ExecutiveProcess built on those services. The bus folder is found once and shared by the
 * enumerator, the notices and the device layer; when none is found, the folder is empty.
 */
#include "executive/shell/SystemShell.h"

#include "common/system/LogManager.h"
#include "executive/device/DeviceServices.h"
#include "executive/device/WindowsOSCallbacks.h"
#include "platform/devices/DeviceBusProtocol.h"

namespace {

std::string busFolder()
{
    return platform::devicebus::defaultBusFolder().value_or(std::string());
}

} // namespace

SystemShell::SystemShell(VelmoraGeneric::OSCallbacks& callbacks)
    : callbacks_(callbacks)
    , busFolder_(busFolder())
    , interfaces_(busFolder_)
    , notifications_(busFolder_)
    , tray_([](const std::string& line) { logMessage('I', "%s", line.c_str()); })
    , foreground_(platform::defaultForegroundFile().value_or(std::string()))
{
    // The lock and the launcher are process-wide platform objects; each sleeper is a separate
    // member, so waking one leaves the other asleep.
    services_.locks = &platform::systemInstanceLock();
    services_.modulePath = &modulePath_;
    services_.power = &power_;
    services_.interfaces = &interfaces_;
    services_.notifications = &notifications_;
    services_.tray = &tray_;
    services_.foreground = &foreground_;
    services_.launcher = &platform::systemProcessLauncher();
    services_.watcherSleeper = &watcherSleeper_;
    services_.resumeSleeper = &resumeSleeper_;
    // Called by startUp after init: the device services are built on the executive, then written
    // into the callbacks table.
    services_.installDeviceLayer = [this](VelmoraGeneric::VLExecutive& executive) {
        devices_ = std::make_unique<VelmoraGeneric::SystemDeviceServices>(executive, busFolder_);
        VelmoraGeneric::installWindowsDeviceCallbacks(callbacks_, devices_->services());
    };
    // Does nothing when the layer was never installed.
    services_.stopDeviceLayer = [this] {
        if (devices_)
            devices_->cursorDrift().stop();
    };
}

SystemShell::~SystemShell() = default;
