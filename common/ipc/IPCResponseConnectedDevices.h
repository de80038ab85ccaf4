#pragma once
// Type 2: the executive's list of connected devices, sent to every connected configuration
// program. The payload is compact JSON text with its terminating zero:
//   {"ConnectedDevices":[{"BatteryLevel":80,"DPILevel":2,"DeviceModel":4,"DeviceType":2,
//     "DriverDeviceID":3,"FirmwareVersion":258,"IsWired":false,"UUID":"12345"}]}
// (members of every object in byte order, non-ASCII text as raw UTF-8).

#include "common/ipc/ConnectedDeviceInfo.h"
#include "common/ipc/IPCMessage.h"

#include <vector>

class IPCResponseConnectedDevices : public IPCMessage {
public:
    IPCResponseConnectedDevices();

    // Reads the list: false (with a log line) for text that is not a JSON object or has no
    // "ConnectedDevices" array. Elements that do not describe a device are skipped; the
    // records read carry "dummy" as registry key and display name, so they count as valid.
    bool fromBytes(const std::uint8_t* data, std::size_t size) override;
    std::vector<std::uint8_t> toBytes() const override;
    bool isValid() const override;

    void addDevice(const ConnectedDeviceInfo& device) { devices_.push_back(device); }
    std::vector<ConnectedDeviceInfo> getDevices() const { return devices_; }

private:
    std::vector<ConnectedDeviceInfo> devices_;
};
