#pragma once
// Event tables: text fixtures that drive a translator with a sequence of inputs and state the
// rewritten input, the posted records and the timer arms each input must produce.
//
// A file holds cases. A case starts with "case <name>"; its lines are either actions (an input
// or an event for the translator), settings (configuration, model, mode) or expectations that
// belong to the action before them:
//
//   case reported button
//   config code3=24
//   report plain b=0x08
//   becomes plain b=0
//   post kind=0 bits=0x8
//
// After an action, the rewritten input must equal "becomes" (or the input itself when no
// "becomes" follows), and the posted records and the timer arms must be exactly those listed,
// in order. '#' starts a comment. What each verb means is up to the table's runner; this file
// only reads the text and compares outcomes.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace eventtable {

struct Line {
    int number = 0;
    std::string verb;
    std::vector<std::string> words;
};

struct Case {
    std::string name;
    std::string file;
    int line = 0;
    std::vector<Line> lines;
};

using Record = std::array<std::uint8_t, 57>;

// What one action produced.
struct Outcome {
    std::vector<std::uint8_t> output;
    std::vector<Record> posts;
    std::vector<std::uint32_t> arms;
};

// Reads every case of a fixture file; a file that cannot be read gives a test failure.
std::vector<Case> loadCases(const std::filesystem::path& file);

// Integer in decimal or 0x hexadecimal, with an optional sign. Throws std::invalid_argument.
long long parseInt(const std::string& text);

// Hexadecimal bytes ("01 a0 ff"); a word "..N" pads with zeros up to N bytes.
std::vector<std::uint8_t> parseBytes(const std::vector<std::string>& words, std::size_t first = 0);

// "key=value" words into a map; words without '=' are refused (std::invalid_argument).
std::map<std::string, std::string> parseFields(const std::vector<std::string>& words, std::size_t first = 0);

// The 57-byte record a "post" line describes: kind, bits, wheel, x, y, tilt as fields, then
// optionally the word "copy" and the report bytes at offset 24. Unnamed fields are 0.
Record parseRecord(const std::vector<std::string>& words);

std::string hex(const std::uint8_t* data, std::size_t size);
inline std::string hex(const std::vector<std::uint8_t>& bytes) { return hex(bytes.data(), bytes.size()); }
inline std::string hex(const Record& record) { return hex(record.data(), record.size()); }

// Drives one translator. apply() performs a setting or an action line and returns whether the
// line was an action (then `outcome` holds what it produced and `input` the bytes it was given).
class Runner {
public:
    virtual ~Runner() = default;
    // Called at the start of each case: a fresh device with the default configuration.
    virtual void reset() = 0;
    virtual bool apply(const Line& line, std::vector<std::uint8_t>& input, Outcome& outcome) = 0;
    // The bytes a "becomes" line describes, given the input of the action.
    virtual std::vector<std::uint8_t> expectedOutput(const Line& line, const std::vector<std::uint8_t>& input) = 0;
    // Checks an expectation line other than becomes/post/arm (for example the model code);
    // returns false for an unknown verb.
    virtual bool check(const Line&) { return false; }
    // Formats rewritten input for failure messages.
    virtual std::string describe(const std::vector<std::uint8_t>& bytes) { return hex(bytes); }
};

// Runs every case of the file through the runner, reporting each mismatch with the case name
// and the line of the fixture.
void runFile(const std::filesystem::path& file, Runner& runner);

} // namespace eventtable
