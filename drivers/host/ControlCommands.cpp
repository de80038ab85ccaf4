/*
 * Turns one text line of the control protocol into an answer. The line is split into
 * blank-separated words and the first word picks the command; device commands look up the named
 * device on the host and call the matching SimulatedDevice method. Every path yields an Answer
 * holding output lines and at most one error. runControlCommand runs the parsing and the device
 * call under the host's command lock, so commands run one at a time. Only after releasing the lock
 * does it format the lines and add a final ok or error line. Arguments are parsed strictly:
 * integers must fit a stated range, bytes come as whole hexadecimal pairs, and a parse failure
 * returns a usage error before the device is called.
 */
#include "drivers/host/ControlCommands.h"

#include "drivers/host/ControlProtocol.h"
#include "drivers/host/DriverHost.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>
#include <vector>

namespace driverhost {
namespace {

// Upper bound for the keys command: after the verb and the name, 1 to 32 packet words are
// accepted.
constexpr std::size_t kMaxPackets = 32;

// help returns these lines as they stand, in this order. They are not generated from deviceVerbs,
// so a new verb must be added to both.
const char* kHelp[] = {
    "list",
    "plug NAME | unplug NAME (a paired device: switched on or off)",
    "press NAME SLOT | release NAME SLOT | click NAME SLOT",
    "wheel NAME STEPS | tilt NAME left|right|center | move NAME DX DY",
    "status NAME [battery=N] [firmware=MAJOR.MINOR] [dpi=N] [announce=N] [model=N]",
    "report NAME BYTES... | keys NAME make:0x1e break:e0:0x5b ... | record NAME BYTES...",
    "config NAME | commands NAME",
};

// An empty error means success. Lines may be present either way; with click, for example, the
// press's output stays beside the release's error.
struct Answer {
    std::vector<std::string> lines;
    std::string error;
};

Answer fail(std::string error)
{
    return Answer{{}, std::move(error)};
}

// Splits on any run of whitespace, so leading, trailing and repeated blanks or tabs yield no empty
// words: "a  b" gives "a" and "b".
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string word;
    while (in >> word)
        out.push_back(word);
    return out;
}

// A decimal or "0x" hexadecimal integer within [min, max].
bool parseInteger(const std::string& text, long long min, long long max, long long& out)
{
    // Twenty characters fit a sign with the nineteen decimal digits of long long's range, or a
    // sign, "0x" and sixteen hex digits.
    if (text.empty() || text.size() > 20)
        return false;
    std::size_t at = 0;
    const bool negative = text[0] == '-';
    if (negative)
        ++at;
    int base = 10;
    // The prefix counts only when something follows it, so "0x" alone stays base 10 and then fails
    // on the 'x'.
    if (text.size() > at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    // A lone "-" stops here with no digits.
    if (at == text.size())
        return false;
    long long value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // The value is checked before multiplying so that value * base + digit cannot exceed long
        // long's maximum; an over-long number is refused instead of wrapping.
        if (digit >= base || value > (std::numeric_limits<long long>::max() - digit) / base)
            return false;
        value = value * base + digit;
    }
    // The magnitude is built as a positive number and negated afterwards, so the most negative
    // long long is out of reach; no caller's range needs it.
    out = negative ? -value : value;
    // The range is checked only after parsing, so "0x1ff" with a maximum of 255 is well-formed but
    // still refused.
    return out >= min && out <= max;
}

// Hexadecimal bytes, in words of whole bytes ("01 02" or "0102").
bool parseBytes(const std::vector<std::string>& args, std::size_t from, std::vector<std::uint8_t>& out)
{
    out.clear();
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Odd-length words are refused outright, so "010" is not read as 01 followed by 0.
        if (word.empty() || word.size() % 2 != 0)
            return false;
        for (std::size_t at = 0; at < word.size(); at += 2) {
            long long value = 0;
            // Each pair is rebuilt as "0x" text for parseInteger, so "1f" becomes "0x1f", which is
            // 31. A sign or any other character inside a pair fails there.
            if (!parseInteger("0x" + word.substr(at, 2), 0, 255, value))
                return false;
            out.push_back(static_cast<std::uint8_t>(value));
        }
    }
    // A command with a name but no bytes is an error, not an empty report.
    return !out.empty();
}

// "make:0x1e", "break:e0:0x5b".
bool parsePacket(const std::string& text, KEYBOARD_INPUT_DATA& packet)
{
    // The packet is reset first so that a parse failure leaves no flags behind from an earlier
    // packet.
    packet = {};
    std::string rest;
    // rfind with position 0 is a prefix test; "make:" and "break:" pick the direction flag.
    if (text.rfind("make:", 0) == 0) {
        packet.Flags = KEY_MAKE;
        rest = text.substr(5);
    } else if (text.rfind("break:", 0) == 0) {
        packet.Flags = KEY_BREAK;
        rest = text.substr(6);
    } else {
        return false;
    }
    // The optional "e0:" sits between the direction and the code: "break:e0:0x5b" sets KEY_BREAK |
    // KEY_E0 and MakeCode 0x5b.
    if (rest.rfind("e0:", 0) == 0) {
        packet.Flags |= KEY_E0;
        rest = rest.substr(3);
    }
    long long code = 0;
    // Decimal is accepted too, and the 0xFFFF limit keeps the code within the 16-bit MakeCode.
    if (!parseInteger(rest, 0, 0xFFFF, code))
        return false;
    packet.MakeCode = static_cast<std::uint16_t>(code);
    return true;
}

bool parseStatus(const std::vector<std::string>& args, StatusFields& fields, std::string& error)
{
    // Fields start after the name, so "status NAME" alone passes an empty StatusFields through. A
    // repeated key overwrites its earlier value.
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::size_t equals = args[i].find('=');
        const std::string key = args[i].substr(0, equals);
        // A word without '=' becomes the whole key with an empty value; every known key then
        // refuses that empty value.
        const std::string value = equals == std::string::npos ? std::string() : args[i].substr(equals + 1);
        long long number = 0;
        if (key == "firmware") {
            // "1.20" gives major 1 and minor 20, while "1.2.3" fails because "2.3" is not an
            // integer.
            const std::size_t dot = value.find('.');
            long long minor = 0;
            if (dot == std::string::npos || !parseInteger(value.substr(0, dot), 0, 255, number) ||
                !parseInteger(value.substr(dot + 1), 0, 255, minor)) {
                error = "firmware=MAJOR.MINOR, each 0 to 255";
                return false;
            }
            fields.firmwareMajor = static_cast<std::uint8_t>(number);
            fields.firmwareMinor = static_cast<std::uint8_t>(minor);
        } else if (key == "model") {
            if (!parseInteger(value, 1, 255, number)) {
                error = "model=N, 1 to 255";
                return false;
            }
            fields.model = static_cast<std::uint32_t>(number);
        } else if (key == "battery" || key == "dpi" || key == "announce") {
            if (!parseInteger(value, 0, 255, number)) {
                error = key + "=N, 0 to 255";
                return false;
            }
            (key == "battery" ? fields.battery : key == "dpi" ? fields.dpi : fields.announce) =
                static_cast<std::uint8_t>(number);
        } else {
            error = "unknown status field \"" + key + "\"";
            return false;
        }
    }
    return true;
}

std::string hexLine(const char* label, const std::vector<std::uint8_t>& bytes)
{
    std::string line = label;
    // Four bytes hold a blank, two hex digits and the terminator, so each byte adds exactly " xx".
    char byte[4];
    for (const std::uint8_t b : bytes) {
        std::snprintf(byte, sizeof byte, " %02x", b);
        line += byte;
    }
    return line;
}

Answer fromOutcome(InputOutcome outcome)
{
    return Answer{std::move(outcome.lines), std::move(outcome.error)};
}

Answer list(DriverHost& host)
{
    Answer answer;
    for (const auto& device : host.devices()) {
        // Paths are appended only when non-empty. A paired device also gets its receiver's name
        // and its model.
        std::string line = device->entry().name + " " + driverName(device->entry().driver) + " " +
                           (device->plugged() ? "plugged" : "unplugged");
        if (!device->channelPath().empty())
            line += " channel=" + device->channelPath();
        if (!device->hidPath().empty())
            line += " hid=" + device->hidPath();
        if (device->entry().driver == DriverKind::Paired)
            line += " receiver=" + device->entry().receiver + " model=" + std::to_string(device->entry().model);
        answer.lines.push_back(line);
    }
    return answer;
}

Answer commands(const SimulatedDevice& device)
{
    Answer answer;
    for (const DeviceCommand& command : device.commands()) {
        // Any command kind other than OutputReport or Feature is printed as "write".
        const char* label = command.kind == DeviceCommand::Kind::OutputReport ? "output"
                            : command.kind == DeviceCommand::Kind::Feature    ? "feature"
                                                                              : "write";
        answer.lines.push_back(hexLine(label, command.bytes));
    }
    return answer;
}

// The commands that name a device; `args` is the whole line, args[1] the device.
Answer onDevice(SimulatedDevice& device, const std::vector<std::string>& args)
{
    const std::string& verb = args[0];
    long long a = 0;
    long long b = 0;
    // These four verbs take the name only; any further word is a usage error.
    if (verb == "plug" || verb == "unplug" || verb == "config" || verb == "commands") {
        if (args.size() != 2)
            return fail(verb + " NAME");
        if (verb == "plug")
            return fail(device.plug());
        if (verb == "unplug") {
            // Unplugging a device that is already unplugged is an error, not a silent no-op.
            if (!device.plugged())
                return fail("it is not plugged in");
            device.unplug();
            return {};
        }
        if (verb == "config")
            return Answer{device.describeConfiguration(), {}};
        return commands(device);
    }
    if (verb == "press" || verb == "release" || verb == "click") {
        if (args.size() != 3 || !parseInteger(args[2], 0, 31, a))
            return fail(verb + " NAME SLOT, a slot from 0 to 31");
        const auto slot = static_cast<unsigned>(a);
        if (verb != "click")
            return fromOutcome(device.press(slot, verb == "press"));
        // If the press fails, the release is skipped. Otherwise the release's output follows the
        // press's, and the release's error, if any, becomes the answer's error.
        InputOutcome down = device.press(slot, true);
        if (!down.error.empty())
            return fromOutcome(std::move(down));
        InputOutcome up = device.press(slot, false);
        down.lines.insert(down.lines.end(), up.lines.begin(), up.lines.end());
        down.error = up.error;
        return fromOutcome(std::move(down));
    }
    if (verb == "wheel") {
        if (args.size() != 3 || !parseInteger(args[2], -127, 127, a))
            return fail("wheel NAME STEPS, -127 to 127");
        return fromOutcome(device.wheel(static_cast<int>(a)));
    }
    if (verb == "tilt") {
        if (args.size() != 3 || (args[2] != "left" && args[2] != "right" && args[2] != "center"))
            return fail("tilt NAME left|right|center");
        // left, right and center map to -1, 1 and 0.
        return fromOutcome(device.tilt(args[2] == "left" ? -1 : args[2] == "right" ? 1 : 0));
    }
    if (verb == "move") {
        if (args.size() != 4 || !parseInteger(args[2], -32768, 32767, a) || !parseInteger(args[3], -32768, 32767, b))
            return fail("move NAME DX DY, each -32768 to 32767");
        return fromOutcome(device.move(static_cast<int>(a), static_cast<int>(b)));
    }
    if (verb == "status") {
        StatusFields fields;
        std::string error;
        if (!parseStatus(args, fields, error))
            return fail(error);
        return fromOutcome(device.status(fields));
    }
    if (verb == "report" || verb == "record") {
        std::vector<std::uint8_t> bytes;
        if (!parseBytes(args, 2, bytes))
            return fail(verb + " NAME BYTES..., in hexadecimal");
        if (verb == "report")
            return fromOutcome(device.report(bytes));
        // The size check must come first, because the fixed-extent span built below requires
        // bytes.size() to equal DEVICE_EVENT::kSize.
        if (bytes.size() != DEVICE_EVENT::kSize)
            return fail("a record is 57 bytes");
        return fromOutcome(
            device.record(DEVICE_EVENT::decode(std::span<const std::uint8_t, DEVICE_EVENT::kSize>(bytes.data(), bytes.size()))));
    }
    if (verb == "keys") {
        // Packets are the words after the name, so a valid line has 3 to 34 words. The vector is
        // sized up front and each packet is parsed in place.
        if (args.size() < 3 || args.size() - 2 > kMaxPackets)
            return fail("keys NAME PACKET..., 1 to 32 packets");
        std::vector<KEYBOARD_INPUT_DATA> packets(args.size() - 2);
        for (std::size_t i = 2; i < args.size(); ++i)
            if (!parsePacket(args[i], packets[i - 2]))
                return fail("a packet is make:CODE or break:CODE, with e0: before the code for an extended key");
        return fromOutcome(device.keys(std::move(packets)));
    }
    return fail("unknown command \"" + verb + "\"");
}

Answer run(DriverHost& host, const std::string& line)
{
    const std::vector<std::string> args = words(line);
    if (args.empty())
        return fail("empty command (try help)");
    if (args[0] == "help")
        return Answer{{std::begin(kHelp), std::end(kHelp)}, {}};
    // list is the only command besides help that needs no device.
    if (args[0] == "list")
        return args.size() == 1 ? list(host) : fail("list takes no arguments");
    // The verb is checked against this list before the device lookup, so an unknown verb gets its
    // own error even without a name. The list must hold the same verbs that onDevice handles.
    const char* const deviceVerbs[] = {"plug",   "unplug", "press",  "release", "click",  "wheel",  "tilt",
                                       "move",   "status", "report", "record",  "keys",   "config", "commands"};
    if (std::find(std::begin(deviceVerbs), std::end(deviceVerbs), args[0]) == std::end(deviceVerbs))
        return fail("unknown command \"" + args[0] + "\" (try help)");
    if (args.size() < 2)
        return fail("which device? (try list)");
    SimulatedDevice* device = host.find(args[1]);
    if (!device)
        return fail("no device named \"" + args[1] + "\"");
    return onDevice(*device, args);
}

} // namespace

std::string runControlCommand(DriverHost& host, const std::string& line)
{
    Answer answer;
    {
        // The lock covers only the command itself; formatting the answer happens after it is
        // released.
        std::lock_guard lock(host.commandMutex());
        answer = run(host, line);
    }
    std::string text;
    for (const std::string& output : answer.lines)
        text += output + "\n";
    // A two-line answer ends "...\n...\nok\n", and a failure ends, for example, "error: it is not
    // plugged in\n".
    text += answer.error.empty() ? std::string(kAnswerOk) : kAnswerErrorPrefix + answer.error;
    text += "\n";
    return text;
}

} // namespace driverhost
