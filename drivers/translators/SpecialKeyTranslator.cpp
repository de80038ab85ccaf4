#include "drivers/translators/SpecialKeyTranslator.h"

#include "drivers/translators/ModelFamilies.h"
#include "drivers/translators/ReportBytes.h"

#include <cstring>

namespace {

using Config = DEVICE_CONFIGURATION;

constexpr std::uint8_t kStatusReportId = 5;
constexpr std::size_t kShortestKeyReport = 3;

// One special key: the report that carries it and the bytes after the report ID that must match.
struct SpecialKey {
    std::uint8_t reportId;
    std::uint8_t minLength;
    std::uint8_t count;
    std::uint8_t bytes[3];
};

// Indexed by action slot; tested in slot order, the first match wins.
constexpr SpecialKey kSpecialKeys[SpecialKeyTranslator::kSpecialKeyCount] = {
    {2, 3, 1, {0xE2}},             // consumer Mute
    {2, 3, 1, {0xEA}},             // consumer Volume Down
    {2, 3, 1, {0xE9}},             // consumer Volume Up
    {1, 4, 3, {0x03, 0x01, 0x10}}, // Ctrl+Shift+M
    {2, 3, 1, {0xB6}},             // consumer Previous Track
    {2, 3, 1, {0xCD}},             // consumer Play/Pause
    {2, 3, 1, {0xB5}},             // consumer Next Track
    {2, 3, 1, {0x70}},             // consumer Brightness Down
    {2, 3, 1, {0x6F}},             // consumer Brightness Up
    {1, 4, 3, {0x08, 0x01, 0x2B}}, // Win+Tab
    {1, 4, 3, {0x08, 0x01, 0x07}}, // Win+D
    {1, 4, 3, {0x08, 0x01, 0x16}}, // Win+S
    {1, 4, 3, {0x08, 0x01, 0x0C}}, // Win+I
    {2, 3, 2, {0x92, 0x01}},       // consumer Calculator (usage 0x0192)
    {1, 4, 3, {0x00, 0x01, 0x4C}}, // Delete
    {1, 4, 3, {0x00, 0x01, 0x42}}, // F9
    {1, 4, 3, {0x08, 0x01, 0x0F}}, // Win+L
    {1, 4, 3, {0x0A, 0x01, 0x72}}, // Win+Shift+F23
};

bool isTakenCode(std::uint8_t code)
{
    return code == Config::kCodeReport || code == Config::kCodeSwallow;
}

} // namespace

int SpecialKeyTranslator::recognise(const std::uint8_t* report, std::size_t length)
{
    if (length < kShortestKeyReport) {
        return -1;
    }
    for (unsigned slot = 0; slot < kSpecialKeyCount; ++slot) {
        const SpecialKey& key = kSpecialKeys[slot];
        if (report[0] == key.reportId && length >= key.minLength &&
            std::memcmp(report + 1, key.bytes, key.count) == 0) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

std::int32_t SpecialKeyTranslator::announcedModel(const std::uint8_t* report)
{
    switch (report[2]) {
    case 1: return 32;
    case 2: return 33;
    case 3: return (report[11] != 0 && report[4] == 0 && report[3] < 56) ? 38 : 31;
    case 4:
    case 7:
    case 9:
    case 10: return 29;
    case 5: return 36;
    case 8: return 46;
    case 11: return 39;
    case 12: return 40;
    case 13: return 42;
    case 14: return 45;
    case 15: return 54;
    case 16: return 53;
    case 17: return 55;
    case 18: return 58;
    case 19: return 59;
    case 21: return 64;
    default: return 0;
    }
}

void SpecialKeyTranslator::translate(TranslatorHost& host, std::uint8_t* report, std::size_t length)
{
    if (report == nullptr || length == 0) {
        return;
    }
    const std::int32_t model = host.modelCode();
    const bool isLong = length >= kLongReportLength;
    if (!isKeyboardModel(model)) {
        // Other devices only announce their model.
        if (isLong && report[0] == kStatusReportId) {
            if (const std::int32_t announced = announcedModel(report); announced != 0) {
                host.setModelCode(announced);
                host.post(reportbytes::statusRecord(announced, report, length));
            }
        }
        return;
    }
    if (isLong && report[0] == kStatusReportId) {
        DEVICE_EVENT record = reportbytes::statusRecord(model, report, length);
        record.tilt |= DEVICE_EVENT::kKeyboardMarker;
        host.post(record);
        return;
    }
    if (length >= kShortestKeyReport) {
        translateKeys(host, report, length);
    }
}

namespace {

// The taken keys whose row reports under `reportId`: a report of that ID that does not carry
// them tells of their release. Keys of other rows come in other reports, which say nothing of them.
std::uint32_t keysOfReport(std::uint32_t keys, std::uint8_t reportId)
{
    std::uint32_t result = 0;
    for (unsigned slot = 0; slot < SpecialKeyTranslator::kSpecialKeyCount; ++slot) {
        if ((keys & (1u << slot)) != 0 && kSpecialKeys[slot].reportId == reportId)
            result |= 1u << slot;
    }
    return result;
}

// Whether a report carries nothing but what is left of the `released` keys' shortcuts: every
// byte after the ID is 0 or the byte one of those rows holds there (the modifiers still down
// when the shortcut's key comes up). Such a report belongs to the taken keys and leaves with them;
// any other byte is a key the user is typing, which must reach the system.
bool carriesOnlyReleasedKeys(const std::uint8_t* report, std::size_t length, std::uint32_t released)
{
    for (std::size_t i = 1; i < length; ++i) {
        if (report[i] == 0)
            continue;
        bool part = false;
        for (unsigned slot = 0; slot < SpecialKeyTranslator::kSpecialKeyCount && !part; ++slot) {
            const SpecialKey& key = kSpecialKeys[slot];
            part = (released & (1u << slot)) != 0 && i - 1 < key.count && key.bytes[i - 1] == report[i];
        }
        if (!part)
            return false;
    }
    return true;
}

} // namespace

void SpecialKeyTranslator::translateKeys(TranslatorHost& host, std::uint8_t* report, std::size_t length)
{
    const int slot = recognise(report, length);
    const std::uint32_t keyBit = slot < 0 ? 0u : 1u << slot;
    const DEVICE_CONFIGURATION& config = host.configuration();

    // A report names at most one key of its row set, so every taken key of the same report ID
    // that it does not name was released. Taken keys of other report IDs are still held.
    const std::uint32_t released = keysOfReport(takenKeys_ & ~keyBit, report[0]);
    std::uint32_t reported = reportedKeys_ & ~released;
    takenKeys_ &= ~released;
    if ((keyBit & ~takenKeys_) != 0 && isTakenCode(config.actionCodes[slot])) {
        takenKeys_ |= keyBit;
        if (config.actionCodes[slot] == Config::kCodeReport) {
            reported |= keyBit;
        }
    }

    DEVICE_EVENT record{};
    const bool post = reported != reportedKeys_;
    if (post) {
        reportbytes::copyReport(record, report, length);
    }
    // A taken key leaves every report that carries it, and the report of its release goes too
    // when it holds nothing else (it may hold the modifiers of the key's shortcut).
    const bool take = keyBit != 0 ? (takenKeys_ & keyBit) != 0
                                  : released != 0 && carriesOnlyReleasedKeys(report, length, released);
    if (take) {
        std::memset(report + 1, 0, length - 1);
    }
    if (post) {
        record.kind = DEVICE_EVENT::kKindSpecialKeys;
        record.bits = reported;
        record.tilt = DEVICE_EVENT::kKeyboardMarker;
        reportedKeys_ = reported;
        host.post(record);
    }
}
