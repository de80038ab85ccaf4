#pragma once
// Which model a filter device sits on, which HID collection, and the Bluetooth address, all read
// from the instance ID of the device node below it.

#include "drivers/core/DeviceExtension.h"

#include <string_view>

struct DeviceIdentity {
    std::int32_t modelCode;
    std::int32_t collection; // 1..4, 0 when none
    char16_t address[BLUETOOTH_ADDRESS_LENGTH + 1]; // empty when none
};

// Looks for a known product in the instance ID (case-sensitive, first match in table order).
// False when none matches; the identity is then unchanged.
bool IdentifyFromInstanceId(std::u16string_view instanceId, DeviceIdentity& identity);

// The collection that is a model's main one, 0 when the model has none.
std::int32_t MainCollectionOf(std::int32_t modelCode);

// Queries the node's instance ID and, when a product matches, stores model, collection and
// address in the device's context. STATUS_UNSUCCESSFUL when the query fails or nothing matches
// (the context is then unchanged).
NTSTATUS IdentifyDevice(WDFDEVICE device, DEVICE_EXTENSION& extension);
