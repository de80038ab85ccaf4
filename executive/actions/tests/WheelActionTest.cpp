// The wheel action's speed and direction from the device's settings.

#include "executive/actions/WheelAction.h"

#include "ActionTestSupport.h"

#include <gtest/gtest.h>

using namespace actiontest;

namespace {

// The least a wheel leaf must be.
class Wheel final : public WindowsWheelAction {
public:
    void wheelUp(VelmoraGeneric::ActionDevice&, std::int32_t, VelmoraGeneric::ActionServices&) override {}
    void wheelDown(VelmoraGeneric::ActionDevice&, std::int32_t, VelmoraGeneric::ActionServices&) override {}
    std::uint32_t driverFlags() const override { return 0; }
};

} // namespace

TEST(WheelAction, StartsAtSpeedOneUninvertedAndFollowsTheDevicesSettings)
{
    Wheel wheel;
    // Before any settings are read, the speed is 1 and there is no inversion.
    EXPECT_EQ(wheel.speed(), 1);
    EXPECT_FALSE(wheel.invert());

    struct Case {
        int scrollSpeed;
        bool invert;
        std::int32_t speed;
    };
    // The cases fit speed equals scrollSpeed / 10 with a floor of 1. So 0 and 19 give 1, 20 and 25
    // give 2, 100 gives 10, and -40 gives 1. invert is copied from the device.
    const Case cases[] = {{0, false, 1}, {19, true, 1}, {20, false, 2}, {25, true, 2}, {100, false, 10}, {-40, true, 1}};
    FakeDevice device;
    // One wheel is reused across cases, so each case also checks that initFromSettings overwrites
    // the previous speed and invert.
    for (const Case& c : cases) {
        device.scroll = {c.scrollSpeed, c.invert};
        wheel.initFromSettings(device);
        EXPECT_EQ(wheel.speed(), c.speed) << c.scrollSpeed;
        EXPECT_EQ(wheel.invert(), c.invert) << c.scrollSpeed;
    }
}
