#pragma once
// The platform hooks through which the device registry opens, closes and reads devices. The
// entry point fills them with the device layer's operations; tests fill them with fakes.

#include "executive/registry/Device.h"
#include "executive/registry/DeviceReport.h"

#include <cstdint>
#include <functional>
#include <string>

namespace VelmoraGeneric {

class OSCallbacks {
public:
    OSCallbacks()
        : closeDevice([](Device* device) {
              if (device == nullptr)
                  return false;
              device->close();
              return true;
          })
    {
    }
    virtual ~OSCallbacks() = default;

    // Unused.
    std::function<void()> spareHook;
    // Told the lower-case path of a device that was registered; nothing by default.
    std::function<void(const std::string& path)> deviceAdded;
    // Told the key a device was removed under, as it was passed; nothing by default.
    std::function<void(const std::string& key)> deviceRemoved;
    // Opens the channel at `path` (lower case) and builds its device. `driverModelCode` comes in
    // as the caller's code (0: read it from the driver) and goes out as the code used. Null when
    // no device results; unset, no device is ever made.
    std::function<Device*(const std::string& path, std::uint32_t& driverModelCode, Device* parent)> createDevice;
    // Closes a device's channel; false when there is no device. Calls Device::close by default.
    std::function<bool(Device* device)> closeDevice;
    // Reads the device's next record into `report`, waiting until one comes; false ends the
    // device's reader. Unset, every read fails.
    std::function<bool(Device& device, DeviceReport& report)> readDeviceReport;
};

} // namespace VelmoraGeneric
