// What a channel's interface path tells: the driver, and the instance ids of Bluetooth
// collections and receiver-served devices, from the table in tests/data/channel_paths.txt.

#include "DeviceTestSupport.h"

#include "executive/device/DevicePath.h"

using namespace VelmoraGeneric;
using devicetest::words;

namespace {

// Maps each driver to the word the table's right-hand side uses; a value outside the four cases
// gives "?".
const char* driverName(ChannelDriver driver)
{
    switch (driver) {
    case ChannelDriver::None:
        return "none";
    case ChannelDriver::MouseInternalBt:
        return "mouse";
    case ChannelDriver::MouseHidBt:
        return "hid";
    case ChannelDriver::KeyboardInternalBt:
        return "keyboard";
    }
    return "?";
}

const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}

// What the table's right-hand side says for a parse result.
std::string outcome(InstanceParse parse, const std::string& parsed)
{
    switch (parse) {
    case InstanceParse::Absent:
        return "absent";
    case InstanceParse::Malformed:
        return "malformed";
    case InstanceParse::Parsed:
        return parsed;
    }
    return "?";
}

} // namespace

// Each fixture line names a kind and a path on its left; the test rebuilds the right-hand text
// from the parse and compares the two as strings, so the format built here must match the table
// exactly.
TEST(DevicePath, ClassifiesAndParsesTheTableOfPaths)
{
    int cases = 0;
    for (const devicetest::FixtureLine& line : devicetest::readFixture("channel_paths.txt")) {
        const std::vector<std::string> left = words(line.left);
        ASSERT_EQ(left.size(), 2u) << "line " << line.number;
        const std::string& kind = left[0];
        const std::string& path = left[1];
        std::string actual;
        if (kind == "driver") {
            const PathClass c = classifyPath(path);
            // For a driver line the text is the driver's word followed by yes/no for bluetooth,
            // secondary and hidBluetooth, in that order.
            actual = std::string(driverName(c.driver)) + " " + yesNo(c.bluetooth) + " " + yesNo(c.secondary) + " " +
                     yesNo(c.hidBluetooth);
        } else if (kind == "bluetooth") {
            BluetoothInstance id;
            const InstanceParse parse = parseBluetoothInstance(path, id);
            // For a Bluetooth line the text is the serial, then "main" or "secondary", then the
            // collection digit; outcome shows these fields only when the parse succeeded.
            actual = outcome(parse, id.serial + (id.secondary ? " secondary " : " main ") + id.collectionDigit);
        } else if (kind == "receiver") {
            ReceiverInstance id;
            const InstanceParse parse = parseReceiverInstance(path, id);
            // For a receiver line the text is the serial, the collection number and the key text.
            actual = outcome(parse, id.serial + " " + std::to_string(id.collection) + " " + id.keyText);
        } else {
            // FAIL returns from the test, so an unknown kind stops the rest of the table too.
            FAIL() << "line " << line.number << ": unknown kind " << kind;
        }
        EXPECT_EQ(actual, line.right) << "line " << line.number << ": " << path;
        ++cases;
    }
    // A missing or empty table would otherwise pass with nothing checked.
    EXPECT_GT(cases, 0);
}

// The cases show that a leading or doubled underscore yields an empty part and a trailing one does
// not: "a__b_" gives a, empty, b, and "_" gives one empty part.
TEST(DevicePath, SplitWordsKeepsInnerEmptyPartsButNoTrailingOne)
{
    const struct {
        const char* text;
        std::vector<std::string> parts;
    } cases[] = {
        {"", {}},
        {"vlw_1a2b3c4d_34_1_5", {"vlw", "1a2b3c4d", "34", "1", "5"}},
        {"a__b_", {"a", "", "b"}},
        {"_a", {"", "a"}},
        {"_", {""}},
        {"__", {"", ""}},
        {"plain", {"plain"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitWords(c.text), c.parts) << '"' << c.text << '"';
}
