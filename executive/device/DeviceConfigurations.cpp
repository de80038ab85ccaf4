/*
 * Builds the base button configuration for each kind of device and its byte form. The mouse record
 * is derived from the device's setting and the keyboard record is fixed. The receiver record
 * carries only its size. encodeConfiguration leaves the byte layout to the record's own encode.
 */
#include "executive/device/DeviceConfigurations.h"

#include "common/preferences/SettingPreference.h"

#include <algorithm>

namespace VelmoraGeneric {
namespace {

constexpr int kWheelSpeedLimit = 127;
constexpr int kNeutralSensitivity = 50;
constexpr int kSensitivityStep = 10;

} // namespace

std::int8_t wheelSpeedByte(int scrollSpeed, bool invertScroll)
{
    // Clamping before negating keeps the result in the byte's range. For example, 200 becomes 127,
    // and with inversion -127.
    const int speed = std::clamp(scrollSpeed, -kWheelSpeedLimit, kWheelSpeedLimit);
    return static_cast<std::int8_t>(invertScroll ? -speed : speed);
}

float pointerScale(int sensitivity)
{
    // Sensitivity 50 gives 1.0 and 100 gives 2.0. Any value up to 10 is lifted to 0.1 before
    // doubling, so 5 and -20 both give 0.2.
    return static_cast<float>(2.0 * std::max(sensitivity / 100.0, 0.1));
}

DEVICE_CONFIGURATION mouseBaseConfiguration(const SettingPreference& setting, bool pointerInjection)
{
    DEVICE_CONFIGURATION config{};
    config.size = DEVICE_CONFIGURATION::kSize;
    // Every action code is the report code, so each button goes to the executive until a profile
    // fills in its codes.
    config.actionCodes.fill(DEVICE_CONFIGURATION::kCodeReport);
    config.flags = 0;
    config.wheelSpeed = wheelSpeedByte(setting.getScrollSpeed(), setting.getInvertScroll());
    if (pointerInjection) {
        config.flags |= configflags::kPointerInjection;
        // The integer part of (Sensitivity - 50) / 10 is not zero.
        const bool sensitivityOff = (static_cast<long long>(setting.getSensitivity()) - kNeutralSensitivity) / kSensitivityStep != 0;
        if (setting.getInvertY() || sensitivityOff)
            config.flags |= configflags::kPointerTransform;
    }
    // Set whether or not pointer injection is on.
    config.pointerScale = pointerScale(setting.getSensitivity());
    return config;
}

DEVICE_CONFIGURATION keyboardBaseConfiguration()
{
    DEVICE_CONFIGURATION config{};
    config.size = DEVICE_CONFIGURATION::kSize;
    config.wheelSpeed = 0;
    config.actionCodes.fill(0);
    config.flags = configflags::kKeyboard;
    config.pointerScale = 0.0F;
    return config;
}

DEVICE_CONFIGURATION receiverConfiguration()
{
    DEVICE_CONFIGURATION config{};
    config.size = DEVICE_CONFIGURATION::kSize;
    return config;
}

std::array<std::uint8_t, DEVICE_CONFIGURATION::kSize> encodeConfiguration(const DEVICE_CONFIGURATION& configuration)
{
    std::array<std::uint8_t, DEVICE_CONFIGURATION::kSize> bytes{};
    configuration.encode(bytes);
    return bytes;
}

} // namespace VelmoraGeneric
