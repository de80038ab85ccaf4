#pragma once
// Finding the serial port of a device that waits in its firmware-update mode, for the firmware
// tools that talk to it over that port.
//
// A search session is prepared once, searched any number of times and released. Preparing goes
// through the steps the system's device-information service needs; each step that can fail has a
// number of its own, which the configuration program shows as its firmware message of the same
// number. A search lists every serial port whose USB device is one of kFlashModeUsbIds.

#include <string>
#include <vector>

namespace platform {

// A USB device by its vendor and product ids, four hexadecimal digits each.
struct UsbId {
    const char* vendor;
    const char* product;
};

// The devices in firmware-update mode that the search looks for.
inline constexpr UsbId kFlashModeUsbIds[] = {
    {"1915", "521F"}, {"7E3A", "3080"}, {"7E3A", "3083"}, {"7E3A", "3085"}, {"7E3A", "3084"},
    {"7E3A", "3081"}, {"7E3A", "3082"}, {"7E3A", "3092"}, {"7E3A", "3091"}, {"7E3A", "3090"},
    {"7E3A", "3093"}, {"7E3A", "3094"}, {"0483", "DF11"},
};

class FlashPortFinder {
public:
    // What preparing gave: ready, or the step that failed, in the order the steps are taken
    // (initialisation first). A failed preparation holds nothing: release is not called.
    enum class Preparation : int {
        Ready = 0,
        InitializationFailed = 9,    // the component runtime of the calling thread
        SecurityFailed = 8,          // the process's call security
        LocatorFailed = 7,           // the locator of the device-information service
        ServiceConnectionFailed = 6, // the connection to the service's device namespace
        ProxySecurityFailed = 5,     // the security of that connection
    };

    virtual ~FlashPortFinder() = default;

    // Prepares a search session on the calling thread.
    virtual Preparation prepare() = 0;
    // One search: the device name of every matching port, in the order the system lists them;
    // empty when none matches or the search fails. Only between a successful prepare and release.
    virtual std::vector<std::string> search() = 0;
    // Ends the session that prepare began.
    virtual void release() = 0;
};

// The USB serial ports of the kernel's device tree: every entry of <root>/class/tty whose
// "device" leads to a folder below a USB device (the nearest folder up the tree, inside <root>,
// holding "idVendor" and "idProduct") with one of kFlashModeUsbIds, the hexadecimal digits
// compared ignoring letter case. A port is named "/dev/<entry>"; ports are listed by entry name.
// Preparing fails as ServiceConnectionFailed when <root>/class/tty is not a folder that can be
// read; the other steps have nothing to do here.
class PosixFlashPortFinder final : public FlashPortFinder {
public:
    explicit PosixFlashPortFinder(std::string root = "/sys");

    Preparation prepare() override;
    std::vector<std::string> search() override;
    void release() override {}

private:
    const std::string root_;
};

} // namespace platform
