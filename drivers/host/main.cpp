// velmora-driver-host: runs the filter drivers over simulated devices and publishes their raw
// devices on the device bus until it is told to stop (SIGTERM or SIGINT).
//
//   velmora-driver-host --devices FILE [--bus FOLDER] [--control SOCKET]
//
// Once the devices are up it prints one line starting with "ready" on standard output.

#include "drivers/framework/Timer.h"
#include "drivers/host/ControlProtocol.h"
#include "drivers/host/ControlServer.h"
#include "drivers/host/DeviceFile.h"
#include "drivers/host/DriverHost.h"
#include "platform/devices/DeviceBusProtocol.h"
#include "platform/sockets/LocalSocketLayer.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: velmora-driver-host --devices FILE [--bus FOLDER] [--control SOCKET]\n");
    return 2;
}

// Another host answers on the control socket already.
bool controlSocketInUse(const std::string& path)
{
    platform::LocalSocketLayer& sockets = platform::systemLocalSocketLayer();
    int error = 0;
    const platform::SocketHandle probe = sockets.create(error);
    if (probe == platform::kInvalidSocket)
        return false;
    const bool inUse = sockets.connect(probe, path) == 0;
    sockets.close(probe);
    return inUse;
}

} // namespace

int main(int argc, char** argv)
{
    std::string devicesFile;
    std::string busFolder;
    std::string controlPath;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return usage();
        if (option == "--devices")
            devicesFile = argv[++i];
        else if (option == "--bus")
            busFolder = argv[++i];
        else if (option == "--control")
            controlPath = argv[++i];
        else
            return usage();
    }
    if (devicesFile.empty())
        return usage();

    std::string error;
    const auto devices = driverhost::readDeviceFile(devicesFile, error);
    if (!devices) {
        std::fprintf(stderr, "velmora-driver-host: %s\n", error.c_str());
        return 1;
    }
    if (busFolder.empty()) {
        const auto folder = platform::devicebus::defaultBusFolder();
        if (!folder) {
            std::fprintf(stderr, "velmora-driver-host: no private runtime folder for the device bus\n");
            return 1;
        }
        busFolder = *folder;
    }
    if (controlPath.empty()) {
        const auto path = driverhost::defaultControlSocketPath();
        if (!path) {
            std::fprintf(stderr, "velmora-driver-host: no private runtime folder for the control socket\n");
            return 1;
        }
        controlPath = *path;
    }
    if (controlSocketInUse(controlPath)) {
        std::fprintf(stderr, "velmora-driver-host: another host listens on %s\n", controlPath.c_str());
        return 1;
    }

    // The signals are taken by sigwait below; every thread started from here on blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    wdf::ThreadTimerService timers;
    int status = 0;
    {
        driverhost::DriverHost host(busFolder, ::geteuid(), timers);
        if (!host.start(*devices, error)) {
            std::fprintf(stderr, "velmora-driver-host: %s\n", error.c_str());
            return 1;
        }
        driverhost::ControlServer control(host);
        if (const int failure = control.start(controlPath); failure != 0) {
            std::fprintf(stderr, "velmora-driver-host: cannot listen on %s: %s\n", controlPath.c_str(),
                         std::strerror(failure));
            return 1;
        }
        std::printf("ready: %zu devices, bus %s, control %s\n", devices->size(), busFolder.c_str(),
                    controlPath.c_str());
        std::fflush(stdout);

        int signal = 0;
        sigwait(&stopSignals, &signal);
        // The control socket closes first, then the devices leave the bus (the host's destructor).
        control.stop();
    }
    return status;
}
