/*
 * Reads facts about a device from its interface path, always on a lower-cased copy. classifyPath
 * finds which Bluetooth filter driver made the raw device by suffix. The two parsers pull the
 * instance id of a Bluetooth collection or a receiver-served device out of the path. Fixed offsets
 * locate most fields. The result tells apart a path that simply lacks the id (Absent) from one
 * whose id is cut short or lacks a number (Malformed).
 */
#include "executive/device/DevicePath.h"

#include "drivers/channel/ChannelIds.h"

#include <stdexcept>

namespace VelmoraGeneric {
namespace {

constexpr std::string_view kBluetoothPrefix = "btser_";
constexpr std::string_view kReceiverPrefix = "vlw_";
constexpr std::size_t kBluetoothAddressLength = 12;
constexpr std::size_t kReceiverSerialLength = 8;
constexpr std::size_t kReceiverKeyLength = 16;
constexpr std::size_t kReceiverIdMin = 17;
// The receiver id's length counts from the "v" of "vlw_" up to, not including, the next "#".
constexpr std::size_t kReceiverIdMax = 24;
constexpr std::size_t kReceiverMinParts = 5;

// The character at `index`, or nothing when the path ends before it.
std::optional<char> at(const std::string& text, std::size_t index)
{
    // Bounds-checked so that a path ending early yields nothing instead of reading past the end.
    if (index >= text.size())
        return std::nullopt;
    return text[index];
}

} // namespace

std::string toLowerAscii(std::string_view text)
{
    std::string lower(text);
    // Only A..Z change; every other byte, including non-ASCII bytes, passes through as it is.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

PathClass classifyPath(std::string_view path)
{
    const std::string lower = toLowerAscii(path);
    PathClass result;
    // In the drivers' order: the keyboard driver's id before the mouse driver's, its prefix.
    constexpr ChannelDriver drivers[] = {ChannelDriver::KeyboardInternalBt, ChannelDriver::MouseHidBt,
                                         ChannelDriver::MouseInternalBt};
    // Keeps this table index-aligned with the suffix table it is matched against.
    static_assert(std::size(drivers) == std::size(VLM_CHANNEL_PATH_SUFFIXES));
    for (std::size_t i = 0; i < std::size(drivers); ++i) {
        if (lower.find(VLM_CHANNEL_PATH_SUFFIXES[i]) != std::string::npos) {
            result.driver = drivers[i];
            break;
        }
    }
    // True exactly when one of the three suffixes matched.
    result.bluetooth = result.driver != ChannelDriver::None;
    result.secondary = result.driver == ChannelDriver::KeyboardInternalBt;
    result.hidBluetooth = result.driver == ChannelDriver::MouseHidBt;
    return result;
}

std::string BluetoothInstance::keyText(std::uint32_t driverModelCode) const
{
    // For serial "a1b2c3d4e5f6" and code 40, the result is "btser_a1b2c3d4e5f6_40".
    return std::string(kBluetoothPrefix) + serial + "_" + std::to_string(driverModelCode);
}

InstanceParse parseBluetoothInstance(std::string_view path, BluetoothInstance& out)
{
    const std::string lower = toLowerAscii(path);
    const std::size_t found = lower.find(kBluetoothPrefix);
    if (found == std::string::npos)
        return InstanceParse::Absent;
    const std::size_t n = found + kBluetoothPrefix.size();
    // The separator must follow the 12-character address. A path that ends there is Malformed, and
    // any other character means this text is not such an id.
    const std::optional<char> separator = at(lower, n + kBluetoothAddressLength);
    if (!separator)
        return InstanceParse::Malformed;
    if (*separator != '_')
        return InstanceParse::Absent;
    // In "a1b2c3d4e5f6_40_m_30001", offset 16 is "m" and offset 18 is "3". These offsets match the
    // letter and digit when the model code has two characters, as here.
    const std::optional<char> letter = at(lower, n + 16);
    const std::optional<char> digit = at(lower, n + 18);
    if (!letter || !digit)
        return InstanceParse::Malformed;
    out.serial = lower.substr(n, kBluetoothAddressLength);
    // Any letter other than "m" counts as secondary.
    out.secondary = *letter != 'm';
    out.collectionDigit = *digit;
    return InstanceParse::Parsed;
}

InstanceParse parseReceiverInstance(std::string_view path, ReceiverInstance& out)
{
    const std::string lower = toLowerAscii(path);
    const std::size_t p = lower.find(kReceiverPrefix);
    if (p == std::string::npos)
        return InstanceParse::Absent;
    // Offset 12 lies just past "vlw_" and the 8-character serial; in "vlw_1a2b3c4d_34_1_0" it is
    // "_".
    const std::optional<char> separator = at(lower, p + 12);
    if (!separator)
        return InstanceParse::Malformed;
    if (*separator != '_')
        return InstanceParse::Absent;
    // The search starts at the prefix, so only a "#" after the id can end it.
    const std::size_t hash = lower.find('#', p);
    if (hash == std::string::npos)
        return InstanceParse::Absent;
    const std::size_t length = hash - p;
    if (length < kReceiverIdMin || length > kReceiverIdMax)
        return InstanceParse::Absent;
    // "vlw_1a2b3c4d_34_1_0" (19 characters) splits into "vlw", "1a2b3c4d", "34", "1" and "0",
    // which makes parts[3] the collection 1.
    const std::vector<std::string> parts = splitWords(std::string_view(lower).substr(p, length));
    if (parts.size() < kReceiverMinParts)
        return InstanceParse::Absent;
    std::int32_t collection = 0;
    try {
        // stoi reads leading digits and ignores what follows, so "1x" gives 1. Its
        // invalid_argument and out_of_range both derive from logic_error.
        collection = std::stoi(parts[3]);
    } catch (const std::logic_error&) { // no number, or out of range
        return InstanceParse::Malformed;
    }
    if (collection < 0)
        return InstanceParse::Absent;
    out.serial = lower.substr(p + kReceiverPrefix.size(), kReceiverSerialLength);
    out.collection = collection;
    // For the example above, the key text is "vlw_1a2b3c4d_34_".
    out.keyText = lower.substr(p, kReceiverKeyLength);
    return InstanceParse::Parsed;
}

std::vector<std::string> splitWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        // "a__b_" gives "a", "", "b". After the trailing underscore, start reaches the end and the
        // loop adds nothing more.
        const std::size_t end = text.find('_', start);
        if (end == std::string_view::npos) {
            words.emplace_back(text.substr(start));
            break;
        }
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

} // namespace VelmoraGeneric
