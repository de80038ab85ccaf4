// Fuzz target: the driver host's device file. Any text is either refused with a reason or gives
// devices whose every field is within the limits the file's reader promises.

#include "drivers/host/DeviceFile.h"

#include <cstdio>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const std::optional<std::vector<driverhost::DeviceEntry>> devices =
        driverhost::parseDeviceFile(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!devices) {
        if (error.empty()) {
            std::fprintf(stderr, "refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    if (devices->size() > 64) {
        std::fprintf(stderr, "accepted %zu devices\n", devices->size());
        std::abort();
    }
    std::set<std::string> names;
    for (const driverhost::DeviceEntry& device : *devices) {
        const bool fits = !device.name.empty() && device.name.size() <= 32 && names.insert(device.name).second &&
                          device.instanceId.size() <= 200;
        if (!fits) {
            std::fprintf(stderr, "accepted a device outside the limits: \"%s\"\n", device.name.c_str());
            std::abort();
        }
    }
    return 0;
}
