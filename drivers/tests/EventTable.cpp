/*
 * Reads event-table fixtures into cases of split lines and replays them through a Runner,
 * gathering the expectation lines that follow each action. runFile resets the runner per case,
 * hands each line to the runner, and checks an action against its expectations once the next
 * action line arrives or the case ends. Small parsers turn integers, hex bytes, key=value fields
 * and 57-byte records into values. Malformed lines become test failures naming the file, line and
 * case instead of aborting the run.
 */
#include "EventTable.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace eventtable {

namespace {

// Least significant byte first: 0x8 at offset 4 writes 08 00 00 00 into bytes 4 to 7.
void putLe32(Record& record, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Only these three verbs are gathered for checkAction; any other verb that checks rather than acts
// must be accepted by Runner::check.
bool isExpectation(const std::string& verb)
{
    return verb == "becomes" || verb == "post" || verb == "arm";
}

std::string where(const Case& c, int line)
{
    return c.file + ":" + std::to_string(line) + " (case \"" + c.name + "\")";
}

} // namespace

// The line counter counts every physical line, so skipped blank and comment-only lines still
// advance it; a line before the first case is reported and dropped, and loading goes on.
std::vector<Case> loadCases(const std::filesystem::path& file)
{
    std::vector<Case> cases;
    std::ifstream in(file);
    if (!in) {
        ADD_FAILURE() << "cannot read fixture " << file;
        return cases;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // Everything from '#' on is removed before splitting, so a '#' inside a word also ends the
        // line.
        if (const auto hash = text.find('#'); hash != std::string::npos) {
            text.erase(hash);
        }
        std::istringstream words(text);
        Line line;
        line.number = number;
        if (!(words >> line.verb)) {
            continue;
        }
        for (std::string w; words >> w;) {
            line.words.push_back(w);
        }
        if (line.verb == "case") {
            Case c;
            c.file = file.filename().string();
            c.line = number;
            for (const auto& w : line.words) {
                // The name is the case's words joined by single spaces, so runs of spaces in the
                // fixture collapse.
                c.name += (c.name.empty() ? "" : " ") + w;
            }
            cases.push_back(std::move(c));
        } else if (cases.empty()) {
            ADD_FAILURE() << file << ":" << number << ": line outside a case";
        } else {
            cases.back().lines.push_back(std::move(line));
        }
    }
    if (cases.empty()) {
        ADD_FAILURE() << "no case in fixture " << file;
    }
    return cases;
}

long long parseInt(const std::string& text)
{
    std::size_t used = 0;
    // Base 0 lets std::stoll take decimal or a 0x prefix; trailing characters are refused, e.g.
    // "12abc" stops after 2 of 5 characters and throws.
    const long long value = std::stoll(text, &used, 0);
    if (used != text.size()) {
        throw std::invalid_argument("not an integer: " + text);
    }
    return value;
}

std::vector<std::uint8_t> parseBytes(const std::vector<std::string>& words, std::size_t first)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = first; i < words.size(); ++i) {
        const std::string& w = words[i];
        // "..N" only pads: "01 02 ..4" gives 01 02 00 00, while "..2" after three bytes changes
        // nothing; N goes through parseInt, so "..0x10" pads to 16.
        if (w.rfind("..", 0) == 0) {
            bytes.resize(std::max<std::size_t>(bytes.size(), static_cast<std::size_t>(parseInt(w.substr(2)))));
            continue;
        }
        std::size_t used = 0;
        // Byte words are hexadecimal without a prefix, e.g. "a0" is 160; a value above 0xFF or
        // trailing characters throw.
        const unsigned long value = std::stoul(w, &used, 16);
        if (used != w.size() || value > 0xFF) {
            throw std::invalid_argument("not a byte: " + w);
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

std::map<std::string, std::string> parseFields(const std::vector<std::string>& words, std::size_t first)
{
    std::map<std::string, std::string> fields;
    for (std::size_t i = first; i < words.size(); ++i) {
        const auto eq = words[i].find('=');
        if (eq == std::string::npos) {
            throw std::invalid_argument("expected key=value: " + words[i]);
        }
        // Splits at the first '=', so a value may itself contain '='; a key given twice keeps its
        // last value.
        fields[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return fields;
}

Record parseRecord(const std::vector<std::string>& words)
{
    Record record{};
    // Words before "copy" are fields and words after it are report bytes; without "copy", copyAt
    // stays at words.size() and every word is a field.
    std::size_t copyAt = words.size();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "copy") {
            copyAt = i;
            break;
        }
    }
    const std::vector<std::string> fieldWords(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(copyAt));
    static const std::map<std::string, std::size_t> offsets = {
        {"bits", 4}, {"wheel", 8}, {"x", 12}, {"y", 16}, {"tilt", 20}};
    for (const auto& [key, value] : parseFields(fieldWords)) {
        if (key == "kind") {
            record[0] = static_cast<std::uint8_t>(parseInt(value));
        } else if (const auto it = offsets.find(key); it != offsets.end()) {
            // Values are cast to 32 bits, so negatives come out in two's complement: x=-300
            // becomes D4 FE FF FF at offsets 12 to 15.
            putLe32(record, it->second, static_cast<std::uint32_t>(parseInt(value)));
        } else {
            throw std::invalid_argument("unknown record field: " + key);
        }
    }
    if (copyAt < words.size()) {
        const auto copy = parseBytes(words, copyAt + 1);
        if (copy.size() > 32) {
            throw std::invalid_argument("a record holds at most 32 report bytes");
        }
        // The report starts at offset 24, so 32 bytes end at 55; bytes not named stay zero from
        // the value-initialised record.
        std::memcpy(record.data() + 24, copy.data(), copy.size());
    }
    return record;
}

std::string hex(const std::uint8_t* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (i != 0) {
            text += ' ';
        }
        // Two lower-case digits per byte, high nibble first, separated by spaces: {0x0a, 0xff}
        // gives "0a ff".
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0xF];
    }
    return text;
}

namespace {

// Compares what one action produced with the expectation lines that follow it.
void checkAction(const Case& c, const Line& action, const std::vector<const Line*>& expectations,
                 const std::vector<std::uint8_t>& input, const Outcome& outcome, Runner& runner)
{
    // Without a "becomes" line the output must equal the input; with several, the last wins. Parse
    // errors thrown here are caught and reported by runFile.
    std::vector<std::uint8_t> expectedOutput = input;
    std::vector<Record> expectedPosts;
    std::vector<std::uint32_t> expectedArms;
    for (const Line* e : expectations) {
        if (e->verb == "becomes") {
            expectedOutput = runner.expectedOutput(*e, input);
        } else if (e->verb == "post") {
            expectedPosts.push_back(parseRecord(e->words));
        } else if (e->verb == "arm") {
            expectedArms.push_back(static_cast<std::uint32_t>(parseInt(e->words.at(0))));
        }
    }
    const std::string at = where(c, action.number);
    EXPECT_EQ(runner.describe(outcome.output), runner.describe(expectedOutput)) << "rewritten input at " << at;
    EXPECT_EQ(outcome.posts.size(), expectedPosts.size()) << "number of posted records at " << at;
    // Counts are checked first; the records are then compared pairwise up to the shorter list, so
    // an extra or missing record still shows which earlier ones differ.
    for (std::size_t i = 0; i < std::min(outcome.posts.size(), expectedPosts.size()); ++i) {
        EXPECT_EQ(hex(outcome.posts[i]), hex(expectedPosts[i])) << "posted record " << i + 1 << " at " << at;
    }
    EXPECT_EQ(outcome.arms, expectedArms) << "timer arms at " << at;
}

} // namespace

void runFile(const std::filesystem::path& file, Runner& runner)
{
    for (const Case& c : loadCases(file)) {
        // Each case starts from fresh runner state, so settings from one case never reach the
        // next.
        runner.reset();
        const Line* action = nullptr;
        std::vector<const Line*> expectations;
        std::vector<std::uint8_t> input;
        Outcome outcome;
        // Checks the pending action against the expectations gathered since it, then forgets both;
        // expectations gathered with no action are dropped here unchecked.
        const auto finishAction = [&] {
            if (action != nullptr) {
                checkAction(c, *action, expectations, input, outcome, runner);
            }
            action = nullptr;
            expectations.clear();
        };
        for (const Line& line : c.lines) {
            try {
                // An expectation with no preceding action is reported yet still gathered;
                // finishAction later discards it because action is null.
                if (isExpectation(line.verb)) {
                    if (action == nullptr) {
                        ADD_FAILURE() << "expectation without an action at " << where(c, line.number);
                    }
                    expectations.push_back(&line);
                    continue;
                }
                // A line the runner checks itself neither closes the pending action nor becomes
                // one.
                if (runner.check(line)) {
                    continue;
                }
                // The pending action is checked before this line is applied, so expectedOutput and
                // describe see the runner as that action left it; an exception from the check is
                // reported against this line.
                finishAction();
                std::vector<std::uint8_t> in;
                Outcome out;
                // A setting line returns false and leaves no pending action, so an expectation
                // right after a setting is reported as having no action.
                if (runner.apply(line, in, out)) {
                    action = &line;
                    input = std::move(in);
                    outcome = std::move(out);
                }
            } catch (const std::exception& e) {
                ADD_FAILURE() << "bad fixture line at " << where(c, line.number) << ": " << e.what();
            }
        }
        try {
            // The case's last action has no later line to close it, so it is checked here, and any
            // parse error is blamed on the case's first line.
            finishAction();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "bad expectation in " << where(c, c.line) << ": " << e.what();
        }
    }
}

} // namespace eventtable
