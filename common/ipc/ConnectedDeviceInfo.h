#pragma once
// One connected device as the executive reports it to the configuration program, and the JSON
// keys of the connected-device list.

#include <cstdint>
#include <map>
#include <string>

// Keys of the connected-device list's JSON document.
enum class ConnectedDeviceKey : std::int32_t {
    ConnectedDevices = 0,
    DeviceType = 1,
    DeviceModel = 2,
    FirmwareVersion = 3,
    DPILevel = 4,
    BatteryLevel = 5,
    DriverDeviceID = 6,
    IsWired = 7,
    UUID = 8,
};

// Key -> JSON member name, built on first use and only read afterwards.
const std::map<ConnectedDeviceKey, std::string>& connectedDeviceKeyNames();
// The member name of a key ("" for a key without a row).
const std::string& connectedDeviceKeyName(ConnectedDeviceKey key);

struct ConnectedDeviceInfo {
    // No device: the family and model counts, not wired, numbers 0, strings empty.
    ConnectedDeviceInfo() = default;
    // A device with its numbers still 0.
    ConnectedDeviceInfo(std::int32_t deviceType, std::int32_t deviceModel, bool isWired, std::string uuid,
                        std::string devicePath, std::string displayName);

    // A concrete family (at most 6) and model (at most 18), and an id, registry key and display
    // name that are all non-empty.
    bool isValid() const;

    bool operator==(const ConnectedDeviceInfo&) const = default;

    std::int32_t deviceType = 7;
    std::int32_t deviceModel = 19;
    bool isWired = false;
    std::string uuid;                 // decimal text of the executive's id of the device
    std::int32_t firmwareVersion = 0;
    std::int32_t batteryLevel = 0;
    std::int32_t dpiLevel = 0;
    std::int32_t driverDeviceId = 0;  // model code the device's driver reported
    std::string devicePath;           // the executive's registry key; not sent
    std::string displayName;          // not sent
};
