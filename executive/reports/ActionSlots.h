#pragma once
// Which action slot of a device a button uses. Slot i is bit i of the button bits in the driver's
// event records and action code i of the device's configuration. The map is chosen by family and
// model; a device without a map, or a button its map does not list, has no slot.

#include "common/catalogue/DeviceCatalogue.h"

#include <cstddef>
#include <map>
#include <optional>

namespace VelmoraGeneric {

// The button -> slot map of a family and model; null when that device has none.
const std::map<DeviceButton, std::size_t>* actionSlotMap(DeviceType type, DeviceModel model);

// The slot of `button` on a device of that family and model; nothing when it has none.
std::optional<std::size_t> actionSlotFor(DeviceType type, DeviceModel model, DeviceButton button);

} // namespace VelmoraGeneric
