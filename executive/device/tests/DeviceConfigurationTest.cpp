// The configuration records, byte for byte, from the table in tests/data/configurations.txt:
// each "mouse", "keyboard" and "receiver" case is sent by a device of that kind on a fake raw
// device and read back from it; each "opened" case is the record a mouse is sent when opened.

#include "DeviceTestSupport.h"

#include "executive/actions/MouseButtonActions.h"
#include "executive/device/DeviceConfigurations.h"
#include "executive/device/WindowsDeviceProxy.h"

#include <map>

using namespace VelmoraGeneric;
using devicetest::hexBytes;
using devicetest::words;

namespace {

// A wheel action that does nothing on wheel movement and reports the driver flags it was given.
// This lets a configuration be built with or without kDriverFlagWheelToExecutive.
class TestWheel final : public WindowsWheelAction {
public:
    explicit TestWheel(std::uint32_t flags) : flags_(flags) {}
    void wheelUp(ActionDevice&, std::int32_t, ActionServices&) override {}
    void wheelDown(ActionDevice&, std::int32_t, ActionServices&) override {}
    std::uint32_t driverFlags() const override { return flags_; }

private:
    std::uint32_t flags_;
};

std::unique_ptr<WindowsAction> actionNamed(const std::string& name)
{
    std::unique_ptr<WindowsAction> action;
    // Maps the table's action names to actions. "softleft" is LeftClick(true), and "shiftleft" a
    // plain left click with only the first modifier set. An unknown name fails the test and
    // returns null.
    if (name == "left")
        action = std::make_unique<LeftClick>(false);
    else if (name == "right")
        action = std::make_unique<RightClick>(false);
    else if (name == "softleft")
        action = std::make_unique<LeftClick>(true);
    else if (name == "shiftleft") {
        action = std::make_unique<LeftClick>(false);
        action->setModifiers(true, false, false, false);
    } else if (name == "lock")
        action = std::make_unique<LeftClickLock>();
    else if (name == "disabled")
        action = std::make_unique<DisabledAction>();
    EXPECT_TRUE(action) << name;
    return action;
}

// The first word of a table line is the record kind. The rest are key=value words, and `get` falls
// back when a key is absent.
struct Case {
    std::string record;
    std::map<std::string, std::string> values;
    std::string get(const std::string& key, const std::string& fallback) const
    {
        const auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
};

Case parseCase(const std::string& left)
{
    Case c;
    const std::vector<std::string> parts = words(left);
    c.record = parts.at(0);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // A word without '=' gives npos. substr(0, npos) is the whole word, and npos + 1 wraps to
        // 0, so "x" is stored as values["x"] = "x".
        const std::size_t equals = parts[i].find('=');
        c.values[parts[i].substr(0, equals)] = parts[i].substr(equals + 1);
    }
    return c;
}

SettingPreference settingOf(const Case& c)
{
    // Defaults when the line omits them: sensitivity 50, scroll speed 10, no inversion. Only the
    // text "1" turns a flag on.
    SettingPreference setting;
    setting.setSensitivity(std::stoi(c.get("sens", "50")));
    setting.setScrollSpeed(std::stoi(c.get("scroll", "10")));
    setting.setInvertScroll(c.get("invscroll", "0") == "1");
    setting.setInvertY(c.get("invy", "0") == "1");
    return setting;
}

// Sends the case's configuration from a device of its kind; the bytes the raw device got.
std::vector<std::uint8_t> sent(const Case& c, int line)
{
    devicetest::DeviceRig rig;
    // "mouse" is code 40, "keyboard" 58, and any other kind 34, the receiver.
    const std::uint32_t code = c.record == "mouse" ? 40 : c.record == "keyboard" ? 58 : 34;
    const std::string path = devicetest::channelPath("vlmmou_usb", "vlw_1a2b3c4d_" + std::to_string(code) + "_1_0");
    auto& raw = rig.plug(path, code);
    std::uint32_t given = 0;
    WindowsDevice device(path, given, nullptr, rig.services);
    device.setSetting(settingOf(c));
    device.pointerInjection = c.get("injection", "1") == "1";
    // "slots=1:left,3:lock" becomes "1:left 3:lock". Each word sets the slot before the colon, and
    // `at` throws on an index past the slots.
    for (const std::string& slot : words([&] {
             std::string list = c.get("slots", "");
             std::replace(list.begin(), list.end(), ',', ' ');
             return list;
         }())) {
        const std::size_t colon = slot.find(':');
        device.actionSlots.at(std::stoul(slot.substr(0, colon))) = actionNamed(slot.substr(colon + 1));
    }
    const std::string wheel = c.get("wheel", "");
    if (!wheel.empty())
        device.wheelAction = std::make_unique<TestWheel>(wheel == "report" ? WindowsWheelAction::kDriverFlagWheelToExecutive : 0);

    const std::size_t before = raw.calls().size();
    device.proxy()->sendConfiguration();
    std::vector<platform::FakeDriverChannel::Call> calls = raw.calls();
    // Drops the calls made while the device was built and opened, so only sendConfiguration's
    // calls remain.
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));

    DEVICE_CONFIGURATION built{};
    device.proxy()->buildConfiguration(built);
    const auto builtBytes = encodeConfiguration(built);
    if (c.record == "receiver") {
        // A receiver is never configured; the mode tells whether its session is the executive's.
        EXPECT_EQ(calls.size(), 1u) << "line " << line << ": a receiver is sent the mode only";
        if (!calls.empty()) {
            EXPECT_EQ(calls[0].code, IOCTL_SET_MODE) << "line " << line;
            EXPECT_EQ(calls[0].input, devicetest::u32Bytes(1)) << "line " << line;
        }
        // A receiver's built record is still returned, so the table can pin its bytes although
        // none are sent.
        return {builtBytes.begin(), builtBytes.end()};
    }
    EXPECT_EQ(calls.size(), 2u) << "line " << line;
    if (calls.size() != 2u)
        return {};
    EXPECT_EQ(calls[0].code, IOCTL_SET_MODE) << "line " << line;
    EXPECT_EQ(calls[0].input, devicetest::u32Bytes(1)) << "line " << line;
    EXPECT_EQ(calls[1].code, IOCTL_SET_CONFIGURATION) << "line " << line;
    EXPECT_EQ(calls[1].input, std::vector<std::uint8_t>(builtBytes.begin(), builtBytes.end()))
        << "line " << line << ": buildConfiguration gives what is sent";
    if (device.wheelAction) {
        // The wheel action took its speed and direction from the setting first.
        EXPECT_EQ(device.wheelAction->speed(), wheelSpeedFactor(std::stoi(c.get("scroll", "10")))) << "line " << line;
        EXPECT_EQ(device.wheelAction->invert(), c.get("invscroll", "0") == "1") << "line " << line;
    }
    // What the raw device got, which was checked above to match buildConfiguration.
    return calls[1].input;
}

} // namespace

TEST(DeviceConfiguration, RecordsAreTheTablesBytes)
{
    int cases = 0;
    for (const devicetest::FixtureLine& line : devicetest::readFixture("configurations.txt")) {
        const Case c = parseCase(line.left);
        std::vector<std::uint8_t> actual;
        if (c.record == "opened") {
            // "opened" lines are built straight from mouseBaseConfiguration, with no device or raw
            // device involved.
            const auto bytes = encodeConfiguration(mouseBaseConfiguration(settingOf(c), c.get("injection", "1") == "1"));
            actual.assign(bytes.begin(), bytes.end());
        } else {
            actual = sent(c, line.number);
        }
        EXPECT_EQ(actual, hexBytes(line.right)) << "line " << line.number << ": " << line.left;
        ++cases;
    }
    // Fails if the fixture yielded no lines, so an unread table cannot pass.
    EXPECT_GT(cases, 0);
}
