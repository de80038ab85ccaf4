#pragma once
// The services the executive program runs on here: the lock files, the program's path, resume
// by SIGUSR1, this session's device bus (its interfaces, notices and the device layer on it), the
// logged tray, the foreground file in the runtime folder, the process launcher and the system's
// sleepers.

#include "executive/shell/ExecutiveProcess.h"

#include "platform/devices/DeviceInterfaceEnumerator.h"
#include "platform/devices/DeviceNotifications.h"
#include "platform/desktop/ForegroundProbe.h"
#include "platform/process/PowerEvents.h"
#include "platform/desktop/TrayHost.h"

#include <memory>
#include <string>

namespace VelmoraGeneric {
class OSCallbacks;
class SystemDeviceServices;
} // namespace VelmoraGeneric

class SystemShell {
public:
    // `callbacks` is the table the executive's services name; the device layer fills it.
    explicit SystemShell(VelmoraGeneric::OSCallbacks& callbacks);
    ~SystemShell();
    SystemShell(const SystemShell&) = delete;
    SystemShell& operator=(const SystemShell&) = delete;

    ShellServices& services() { return services_; }
    platform::LoggingTrayHost& tray() { return tray_; }

private:
    VelmoraGeneric::OSCallbacks& callbacks_;
    std::string busFolder_;
    platform::PosixModulePath modulePath_;
    platform::SignalPowerEvents power_;
    platform::PosixDeviceInterfaceEnumerator interfaces_;
    platform::PosixDeviceNotifications notifications_;
    platform::LoggingTrayHost tray_;
    platform::FileForegroundProbe foreground_;
    platform::SystemSleeper watcherSleeper_;
    platform::SystemSleeper resumeSleeper_;
    std::unique_ptr<VelmoraGeneric::SystemDeviceServices> devices_;
    ShellServices services_;
};
