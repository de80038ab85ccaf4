/*
 * Converts the type-2 device list between its JSON payload and ConnectedDeviceInfo records.
 * Reading parses without exceptions and then checks each array element field by field against the
 * device catalogue, keeping only the elements that pass. Writing emits the same keys for every
 * stored record. JSON integers may be signed or unsigned, so the helpers below narrow them
 * explicitly.
 */
#include "common/ipc/IPCResponseConnectedDevices.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/system/LogManager.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

const std::string& key(ConnectedDeviceKey k)
{
    return connectedDeviceKeyName(k);
}

// The member `k` of `element` when it is a JSON integer (signed or unsigned), else nullptr.
const json* integerMember(const json& element, ConnectedDeviceKey k)
{
    const auto it = element.find(key(k));
    return it != element.end() && it->is_number_integer() ? &*it : nullptr;
}

// A non-negative JSON integer below `limit`, or -1.
std::int32_t smallCount(const json* value, std::uint64_t limit)
{
    // A missing or non-integer member gives -1, which every caller rejects.
    if (value == nullptr)
        return -1;
    // Unsigned values are compared as 64-bit, so a huge value cannot wrap to a small one. With
    // limit 4: 3 gives 3, while 4 and -1 both give -1.
    if (value->is_number_unsigned())
        return value->get<std::uint64_t>() < limit ? static_cast<std::int32_t>(value->get<std::uint64_t>()) : -1;
    const auto v = value->get<std::int64_t>();
    return v >= 0 && static_cast<std::uint64_t>(v) < limit ? static_cast<std::int32_t>(v) : -1;
}

// The low 32 bits of a JSON integer.
std::int32_t low32(const json& value)
{
    // Keeps only the low 32 bits: 4294967298 gives 2, and -1 stays -1.
    const std::uint64_t bits = value.is_number_unsigned() ? value.get<std::uint64_t>()
                                                          : static_cast<std::uint64_t>(value.get<std::int64_t>());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

std::int32_t optionalLow32(const json& element, ConnectedDeviceKey k)
{
    const json* value = integerMember(element, k);
    // An absent or non-integer member reads as 0, not as a failure.
    return value ? low32(*value) : 0;
}

// One element of the list, or false when it does not describe a device.
bool readDevice(const json& element, ConnectedDeviceInfo& device)
{
    if (!element.is_object())
        return false;
    const std::int32_t type = smallCount(integerMember(element, ConnectedDeviceKey::DeviceType),
                                         static_cast<std::uint64_t>(DeviceType::Count));
    // smallCount's -1 and a type of 0 are both rejected here, before the catalogue check.
    if (type <= 0 || !isValidDeviceType(type))
        return false;
    const std::int32_t model = smallCount(integerMember(element, ConnectedDeviceKey::DeviceModel),
                                          static_cast<std::uint64_t>(DeviceModel::Count));
    // The model must exist and also belong to the type read above.
    if (model < 0 || !isValidDeviceModel(model)
        || !isModelOfType(static_cast<DeviceType>(type), static_cast<DeviceModel>(model)))
        return false;
    const auto wired = element.find(key(ConnectedDeviceKey::IsWired));
    if (wired == element.end() || !wired->is_boolean())
        return false;
    const auto uuid = element.find(key(ConnectedDeviceKey::UUID));
    // A missing, non-string or empty UUID rejects the element.
    if (uuid == element.end() || !uuid->is_string() || uuid->get_ref<const std::string&>().empty())
        return false;
    const json* firmware = integerMember(element, ConnectedDeviceKey::FirmwareVersion);
    // The firmware version is required; DPI, battery and driver id are optional.
    if (firmware == nullptr)
        return false;

    device = ConnectedDeviceInfo(type, model, wired->get<bool>(), uuid->get<std::string>(), "dummy", "dummy");
    device.firmwareVersion = low32(*firmware);
    device.dpiLevel = optionalLow32(element, ConnectedDeviceKey::DPILevel);
    device.batteryLevel = optionalLow32(element, ConnectedDeviceKey::BatteryLevel);
    device.driverDeviceId = optionalLow32(element, ConnectedDeviceKey::DriverDeviceID);
    return true;
}

} // namespace

IPCResponseConnectedDevices::IPCResponseConnectedDevices()
    : IPCMessage(IPCMessageType::ResponseConnectedDevices)
{
}

bool IPCResponseConnectedDevices::fromBytes(const std::uint8_t* data, std::size_t size)
{
    if (!IPCMessage::fromBytes(data, size))
        return false;
    // Another type, or a frame of exactly ten bytes, succeeds with no devices read. A longer frame
    // that declares length 0 yields empty text, which fails to parse below.
    if (!isOfType(IPCMessageType::ResponseConnectedDevices) || size == kIPCHeaderSize)
        return true;

    const std::string_view text = payloadText(data);
    json root;
    try {
        // With allow_exceptions false, bad text gives a discarded value; the catch maps any
        // exception to that same state.
        root = json::parse(text.begin(), text.end(), nullptr, false);
    } catch (const json::exception&) {
        root = json(json::value_t::discarded);
    }
    if (root.is_discarded() || !root.is_object()) {
        logMessage('E', "Error parse IPC response connected devices\n");
        return false;
    }
    const auto list = root.find(key(ConnectedDeviceKey::ConnectedDevices));
    if (list == root.end() || !list->is_array()) {
        logMessage('E', "Unable to find connected devices\n");
        return false;
    }
    // A bad element is skipped rather than failing the read. devices_ is appended to, so devices
    // already held are kept.
    for (const json& element : *list) {
        ConnectedDeviceInfo device;
        if (readDevice(element, device))
            devices_.push_back(std::move(device));
    }
    return true;
}

std::vector<std::uint8_t> IPCResponseConnectedDevices::toBytes() const
{
    json list = json::array();
    for (const ConnectedDeviceInfo& device : devices_) {
        json element = json::object();
        // All eight keys are written for every record, so optional fields that read as 0 come back
        // as explicit zeros.
        element[key(ConnectedDeviceKey::DeviceType)] = device.deviceType;
        element[key(ConnectedDeviceKey::DeviceModel)] = device.deviceModel;
        element[key(ConnectedDeviceKey::IsWired)] = device.isWired;
        element[key(ConnectedDeviceKey::UUID)] = device.uuid;
        element[key(ConnectedDeviceKey::FirmwareVersion)] = device.firmwareVersion;
        element[key(ConnectedDeviceKey::DPILevel)] = device.dpiLevel;
        element[key(ConnectedDeviceKey::BatteryLevel)] = device.batteryLevel;
        element[key(ConnectedDeviceKey::DriverDeviceID)] = device.driverDeviceId;
        list.push_back(std::move(element));
    }
    json root = json::object();
    root[key(ConnectedDeviceKey::ConnectedDevices)] = std::move(list);
    // Text that is not UTF-8 (an id can only be decimal digits, but nothing here may throw)
    // is written with replacement characters.
    return textFrame(root.dump(-1, ' ', false, json::error_handler_t::replace));
}

bool IPCResponseConnectedDevices::isValid() const
{
    return isOfType(IPCMessageType::ResponseConnectedDevices);
}
