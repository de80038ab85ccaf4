/*
 * Maps an Acceleration setting to one of four system acceleration rows and writes it only when
 * needed.
 */
#include "executive/device/MouseAcceleration.h"

#include <algorithm>
#include <cmath>

namespace VelmoraGeneric {
namespace {

constexpr platform::AccelerationTriple kLevels[] = {{10, 128, 1}, {7, 64, 1}, {1, 10, 2}, {2, 6, 2}};
constexpr float kPerLevel = 25.0F;

} // namespace

std::optional<platform::AccelerationTriple> MouseAcceleration::valuesFor(int acceleration)
{
    const float level = std::ceil(static_cast<float>(acceleration) / kPerLevel);
    if (level <= 0.0F)
        return std::nullopt;
    // Levels clamp to the last row: 60 gives ceil(2.4) = 3, so {1, 10, 2}; 150 gives 6, clamped to
    // 4.
    return kLevels[static_cast<int>(std::min(level, static_cast<float>(std::size(kLevels)))) - 1];
}

bool MouseAcceleration::apply(int acceleration)
{
    pending_ = false;
    const std::optional<platform::AccelerationTriple> wanted = valuesFor(acceleration);
    if (!wanted)
        return true;
    platform::AccelerationTriple current{};
    // Only the first two values are compared; a failed read leads to the write.
    if (parameters_.getMouse(current) && current[0] == (*wanted)[0] && current[1] == (*wanted)[1])
        return true;
    return parameters_.setMouse(*wanted, true, true);
}

} // namespace VelmoraGeneric
