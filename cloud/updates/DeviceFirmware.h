#pragma once
// The two firmware records that the configuration program's devices and the firmware update
// procedure exchange: what is asked about one connected device, and one firmware that the web
// service offers for a product. Plain values, copied freely between threads.

#include <cstdint>
#include <string>

// One connected device in a firmware check.
struct DeviceFirmwareQuery {
    std::int32_t pid = 0;               // the device's USB product id
    std::string currentFirmwareVersion; // "major.minor" as the views show it; "" when none was reported
    bool stale = false;                 // the device has not reported its firmware since it connected

    bool operator==(const DeviceFirmwareQuery&) const = default;
};

// One downloadable firmware (an entry of the service's "deviceFirmwares" list).
struct DeviceFirmwareInfo {
    std::string version;     // "version"
    std::int32_t buildNo = 0; // "buildNo"
    std::string fileName;    // "fileName": the download address
    std::string releaseDate; // "releaseDate", kept as the service wrote it
    std::string hash;        // "hash": MD5 of the file, hexadecimal
    std::int32_t pid = 0;    // "pid": the product the firmware is for
    bool newer = true;       // newer than the queried device's firmware
    bool downloaded = false; // localPath holds the verified file
    std::string localPath;   // the verified file in the cache folder

    bool operator==(const DeviceFirmwareInfo&) const = default;
};
