// The translators against the event tables in tests/data: each fixture line feeds a report or a
// batch of key packets, and the table states what reaches the system and the executive.

#include "drivers/translators/KeyboardClassFilter.h"
#include "drivers/translators/MouseReportTranslator.h"
#include "drivers/translators/SpecialKeyTranslator.h"

#include "EventTable.h"
#include "RecordingHost.h"
#include "TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using eventtable::Line;
using eventtable::Outcome;
using eventtable::parseFields;
using eventtable::parseInt;

namespace {

// Settings every table shares: the model, the configuration and whether a raw child exists.
class HostRunner : public eventtable::Runner {
public:
    // Replacing the whole host starts each case with the driver-default configuration, model 0, a
    // channel, a timer, and no recorded posts or arms.
    void reset() override { host = RecordingHost{}; }

    // Only the learned verb is a check here: it compares the model code the translator stored in
    // the host with the table's, and any other verb returns false.
    bool check(const Line& line) override
    {
        if (line.verb != "learned") {
            return false;
        }
        EXPECT_EQ(host.model, parseInt(line.words.at(0))) << "model code at line " << line.number;
        return true;
    }

protected:
    // Handles a shared setting; false when the verb is not one.
    bool applySetting(const Line& line)
    {
        // A recognized setting returns true, and each runner's apply then returns false, because a
        // setting produces no outcome to compare.
        if (line.verb == "model") {
            host.model = static_cast<std::int32_t>(parseInt(line.words.at(0)));
        } else if (line.verb == "config") {
            host.configure(line.words);
        } else if (line.verb == "nochannel") {
            // Without a channel, post() drops every record, so posts stays empty.
            host.hasChannel = false;
        } else {
            return false;
        }
        return true;
    }

    // Runs an action against the host and collects what it produced.
    template <typename Action>
    void perform(Outcome& outcome, Action&& action)
    {
        // Both are cleared first, so the outcome holds only what this one action produced.
        host.posts.clear();
        host.arms.clear();
        action();
        outcome.posts = host.posts;
        outcome.arms = host.arms;
    }

    RecordingHost host;
};

std::vector<std::uint8_t> hexReport(const Line& line)
{
    return eventtable::parseBytes(line.words);
}

// Stores the low 16 bits little-endian: 300 becomes 0x2C, 0x01, and -1 becomes 0xFF, 0xFF.
void putI16(std::vector<std::uint8_t>& bytes, std::size_t offset, long long value)
{
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A 16-byte pointer report from "plain b= x= y= w=" or "ext f= t= b= x= y= w=".
std::vector<std::uint8_t> pointerReport(const std::vector<std::string>& words)
{
    const bool extended = words.at(0) == "ext";
    if (!extended && words.at(0) != "plain") {
        throw std::invalid_argument("expected plain or ext");
    }
    // The report starts zeroed, with report ID 1 in byte 0.
    std::vector<std::uint8_t> bytes(MouseReportTranslator::kRewrittenSize, 0);
    bytes[0] = 1;
    // The plain layout puts buttons at byte 1, with X at 2-3, Y at 4-5 and the wheel at 6. The
    // extended layout puts f at byte 1 and t at 2-3, then buttons at 9, X at 10-11, Y at 12-13 and
    // the wheel at 14.
    const std::size_t buttons = extended ? 9 : 1;
    // The first word (plain or ext) is skipped, and the rest are key=value pairs.
    for (const auto& [key, text] : parseFields(words, 1)) {
        const long long value = parseInt(text);
        if (key == "b") {
            bytes[buttons] = static_cast<std::uint8_t>(value);
        } else if (key == "x") {
            putI16(bytes, buttons + 1, value);
        } else if (key == "y") {
            putI16(bytes, buttons + 3, value);
        } else if (key == "w") {
            bytes[buttons + 5] = static_cast<std::uint8_t>(value);
        } else if (extended && key == "f") {
            bytes[1] = static_cast<std::uint8_t>(value);
        } else if (extended && key == "t") {
            putI16(bytes, 2, value);
        } else {
            throw std::invalid_argument("unknown report field: " + key);
        }
    }
    return bytes;
}

bool isPointerForm(const Line& line)
{
    return !line.words.empty() && (line.words[0] == "plain" || line.words[0] == "ext");
}

class MouseRunner final : public HostRunner {
public:
    void reset() override
    {
        HostRunner::reset();
        translator = std::make_unique<MouseReportTranslator>();
    }

    bool apply(const Line& line, std::vector<std::uint8_t>& input, Outcome& outcome) override
    {
        // Only the report verb fills the outcome and returns true; settings and the other verbs
        // return false.
        if (applySetting(line)) {
            return false;
        }
        if (line.verb == "mode") {
            translator->setMode(static_cast<std::uint32_t>(parseInt(line.words.at(0))));
        } else if (line.verb == "fire") {
            translator->holdTimerFired();
        } else if (line.verb == "close") {
            // Closing restores the default configuration in the host and asks the translator to
            // reset.
            host.config = DEVICE_CONFIGURATION::driverDefault();
            translator->requestReset();
        } else if (line.verb == "report") {
            input = isPointerForm(line) ? pointerReport(line.words) : hexReport(line);
            // Output starts as a copy of the input because the translator rewrites the report in
            // place.
            outcome.output = input;
            perform(outcome, [&] { translator->translate(host, outcome.output.data(), outcome.output.size()); });
            return true;
        } else {
            throw std::invalid_argument("unknown verb: " + line.verb);
        }
        return false;
    }

    std::vector<std::uint8_t> expectedOutput(const Line& line, const std::vector<std::uint8_t>& input) override
    {
        // In the hex form, the table lists every expected byte.
        if (!isPointerForm(line)) {
            return hexReport(line);
        }
        // The rewrite replaces the first 16 bytes; what follows them stays.
        std::vector<std::uint8_t> expected = pointerReport(line.words);
        // For a 20-byte input, the expected value is the 16 bytes built from the table followed by
        // input bytes 16 to 19.
        if (input.size() > expected.size()) {
            expected.insert(expected.end(), input.begin() + static_cast<std::ptrdiff_t>(expected.size()), input.end());
        }
        return expected;
    }

    std::unique_ptr<MouseReportTranslator> translator;
};

class SpecialKeyRunner final : public HostRunner {
public:
    void reset() override
    {
        HostRunner::reset();
        // Assigning a fresh translator drops any state left from the previous case.
        translator = SpecialKeyTranslator{};
    }

    bool apply(const Line& line, std::vector<std::uint8_t>& input, Outcome& outcome) override
    {
        if (applySetting(line)) {
            return false;
        }
        if (line.verb != "report") {
            throw std::invalid_argument("unknown verb: " + line.verb);
        }
        input = hexReport(line);
        outcome.output = input;
        perform(outcome, [&] { translator.translate(host, outcome.output.data(), outcome.output.size()); });
        return true;
    }

    // The table's hex bytes are the whole expected report, so the input is not needed.
    std::vector<std::uint8_t> expectedOutput(const Line& line, const std::vector<std::uint8_t>&) override
    {
        return hexReport(line);
    }

    SpecialKeyTranslator translator;
};

// Key packets in table form: "code" (make), "code/flags", codes in hexadecimal.
std::vector<KEYBOARD_INPUT_DATA> parsePackets(const std::vector<std::string>& words)
{
    std::vector<KEYBOARD_INPUT_DATA> packets;
    for (const std::string& word : words) {
        const auto slash = word.find('/');
        KEYBOARD_INPUT_DATA packet{};
        // Make codes are read as hexadecimal, while flags go through parseInt; for example, 1e/1
        // gives MakeCode 0x1E with Flags 1, and 3a gives flags 0.
        packet.MakeCode = static_cast<std::uint16_t>(std::stoul(word.substr(0, slash), nullptr, 16));
        packet.Flags = slash == std::string::npos ? 0 : static_cast<std::uint16_t>(parseInt(word.substr(slash + 1)));
        // Fixed UnitId and ExtraInformation make the actual and expected packets, both built here,
        // compare equal in those fields unless the filter changes them.
        packet.UnitId = 1;
        packet.ExtraInformation = 0xABCD;
        packets.push_back(packet);
    }
    return packets;
}

std::vector<std::uint8_t> packetBytes(const std::vector<KEYBOARD_INPUT_DATA>& packets)
{
    std::vector<std::uint8_t> bytes(packets.size() * sizeof(KEYBOARD_INPUT_DATA));
    std::memcpy(bytes.data(), packets.data(), bytes.size());
    return bytes;
}

class KeyboardRunner final : public HostRunner {
public:
    void reset() override
    {
        HostRunner::reset();
        filter = KeyboardClassFilter{};
    }

    bool apply(const Line& line, std::vector<std::uint8_t>& input, Outcome& outcome) override
    {
        if (applySetting(line)) {
            return false;
        }
        if (line.verb == "close") {
            host.config = DEVICE_CONFIGURATION::driverDefault();
            return false;
        }
        if (line.verb != "keys") {
            throw std::invalid_argument("unknown verb: " + line.verb);
        }
        std::vector<KEYBOARD_INPUT_DATA> packets = parsePackets(line.words);
        input = packetBytes(packets);
        // The filter edits the packets in place, so the output is taken from them after the call.
        perform(outcome, [&] { filter.filter(host, packets.data(), packets.data() + packets.size()); });
        outcome.output = packetBytes(packets);
        return true;
    }

    std::vector<std::uint8_t> expectedOutput(const Line& line, const std::vector<std::uint8_t>& input) override
    {
        std::vector<KEYBOARD_INPUT_DATA> expected = parsePackets(line.words);
        // The expected list must match the batch packet for packet, or the byte comparison would
        // fail on length alone.
        if (expected.size() * sizeof(KEYBOARD_INPUT_DATA) != input.size()) {
            throw std::invalid_argument("becomes must list as many packets as the batch");
        }
        return packetBytes(expected);
    }

    std::string describe(const std::vector<std::uint8_t>& bytes) override
    {
        std::string text;
        // Formats each whole packet as make/flags, for example "1e/0 43/0", for failure messages;
        // any trailing partial packet is ignored.
        for (std::size_t at = 0; at + sizeof(KEYBOARD_INPUT_DATA) <= bytes.size(); at += sizeof(KEYBOARD_INPUT_DATA)) {
            KEYBOARD_INPUT_DATA packet;
            std::memcpy(&packet, bytes.data() + at, sizeof packet);
            char word[32];
            std::snprintf(word, sizeof word, "%s%02x/%u", text.empty() ? "" : " ", packet.MakeCode, packet.Flags);
            text += word;
        }
        return text;
    }

    KeyboardClassFilter filter;
};

void runTable(const char* file, eventtable::Runner& runner)
{
    eventtable::runFile(testsupport::testDataDir() / file, runner);
}

} // namespace

// One test per table file, each with its own runner of the matching kind.
TEST(MouseReportTranslatorTable, Buttons)
{
    MouseRunner runner;
    runTable("mouse_buttons.txt", runner);
}

TEST(MouseReportTranslatorTable, Motion)
{
    MouseRunner runner;
    runTable("mouse_motion.txt", runner);
}

TEST(MouseReportTranslatorTable, Tilt)
{
    MouseRunner runner;
    runTable("mouse_tilt.txt", runner);
}

TEST(MouseReportTranslatorTable, KeysOfModels60To62)
{
    MouseRunner runner;
    runTable("mouse_keys.txt", runner);
}

TEST(SpecialKeyTranslatorTable, SpecialKeys)
{
    SpecialKeyRunner runner;
    runTable("special_keys.txt", runner);
}

TEST(KeyboardClassFilterTable, Chords)
{
    KeyboardRunner runner;
    runTable("keyboard_chords.txt", runner);
}
