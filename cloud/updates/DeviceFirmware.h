#pragma once
// The firmware records the devices manager and the firmware upgrade procedure exchange: what a
// connected device runs (the query), and one downloadable firmware the web service offers for a
// product (the info). Plain data: no Qt, no JSON.

#include <cstdint>
#include <string>

// One connected device in a firmware check.
struct DeviceFirmwareQuery {
    // The device's USB product identifier.
    std::int32_t pid = 0;
    // The firmware version as the interface shows it (major.minor); "" when the device has not
    // reported one, in which case every firmware offered for its product counts as newer.
    std::string currentFirmwareVersion;
    // Set for a device that has not reported its firmware in time; the procedure does not read it.
    bool stale = false;

    bool operator==(const DeviceFirmwareQuery&) const = default;
};

// One entry of the web service's "deviceFirmwares" list, with what the procedure found for it.
struct DeviceFirmwareInfo {
    std::string version;     // "version"
    std::int32_t buildNo = 0; // "buildNo", a JSON number
    std::string fileName;    // "fileName", the download URL
    std::string releaseDate; // "releaseDate", kept as the service sends it
    std::string hash;        // "hash", the MD5 of the file as 32 hexadecimal digits
    std::int32_t pid = 0;    // "pid", a JSON number: the product the firmware is for
    // Newer than the firmware of every queried device of its product (until it is downloaded).
    bool newer = true;
    // The file is in the cache with the right digest, at `localPath`.
    bool downloaded = false;
    std::string localPath;

    bool operator==(const DeviceFirmwareInfo&) const = default;
};
