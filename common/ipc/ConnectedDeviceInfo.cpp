/*
 * Holds the key-to-name table for the JSON members of the connected-device list, and the validity
 * check for one reported device. The table is a function-local static map built on first call. A
 * key without a row reads as the empty string. The validity check uses the catalogue's range
 * checks and requires the three text fields to be non-empty.
 */
#include "common/ipc/ConnectedDeviceInfo.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/util/TableLookup.h"

#include <utility>

const std::map<ConnectedDeviceKey, std::string>& connectedDeviceKeyNames()
{
    // A function-local static is initialised once, on its first call, and the language makes that
    // initialisation thread-safe.
    static const std::map<ConnectedDeviceKey, std::string> names {
        {ConnectedDeviceKey::ConnectedDevices, "ConnectedDevices"},
        {ConnectedDeviceKey::DeviceType, "DeviceType"},
        {ConnectedDeviceKey::DeviceModel, "DeviceModel"},
        {ConnectedDeviceKey::FirmwareVersion, "FirmwareVersion"},
        {ConnectedDeviceKey::DPILevel, "DPILevel"},
        {ConnectedDeviceKey::BatteryLevel, "BatteryLevel"},
        {ConnectedDeviceKey::DriverDeviceID, "DriverDeviceID"},
        {ConnectedDeviceKey::IsWired, "IsWired"},
        {ConnectedDeviceKey::UUID, "UUID"},
    };
    return names;
}

const std::string& connectedDeviceKeyName(ConnectedDeviceKey key)
{
    return tablelookup::valueOr(connectedDeviceKeyNames(), key, tablelookup::emptyString());
}

ConnectedDeviceInfo::ConnectedDeviceInfo(std::int32_t deviceType, std::int32_t deviceModel, bool isWired,
                                         std::string uuid, std::string devicePath, std::string displayName)
    : deviceType(deviceType)
    , deviceModel(deviceModel)
    , isWired(isWired)
    , uuid(std::move(uuid))
    , devicePath(std::move(devicePath))
    , displayName(std::move(displayName))
{
}

bool ConnectedDeviceInfo::isValid() const
{
    // A default-constructed device fails here, since family 7 and model 19 are both out of range.
    // The number fields (battery, firmware, DPI, driver id) are not checked.
    return isValidDeviceType(deviceType) && isValidDeviceModel(deviceModel) && !uuid.empty() && !devicePath.empty()
        && !displayName.empty();
}
