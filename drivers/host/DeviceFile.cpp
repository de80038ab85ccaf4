/*
 * Reads the JSON device file into DeviceEntry records and refuses the whole file with one readable
 * message at the first problem. readDeviceFile loads at most kMaxFileSize bytes and hands the text
 * to parseDeviceFile. That function checks the top-level shape and the device count, then lets a
 * Reader validate each entry in order, writing its message into the caller's error string. Entries
 * are checked per driver kind: paired devices carry a model and a receiver, wired devices a model
 * and a serial, and the three filter drivers an instance id. After each entry, the parser checks
 * that names are unique and that a paired device's receiver is an earlier wired entry with a
 * different model.
 */
#include "drivers/host/DeviceFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace driverhost {
namespace {

using json = nlohmann::json;

constexpr std::size_t kMaxNameLength = 32;
constexpr std::size_t kMaxInstanceIdLength = 200;
constexpr std::size_t kMaxDevices = 64;
// readDeviceFile asks for one byte more than this, so a file of exactly this size is read whole
// and anything longer is detected without reading all of it.
constexpr std::size_t kMaxFileSize = 256 * 1024;

struct DriverName {
    const char* name;
    DriverKind kind;
};
// The table is used in both directions: the parser finds a kind by its name, and driverName finds
// the name by the kind, taking the first match.
constexpr DriverName kDrivers[] = {
    {"VlmMouInternalBTDriver", DriverKind::MouseInternalBt},
    {"VlmMouHIDBtDriver", DriverKind::MouseHidBt},
    {"VlmMouKeyInternalBTDriver", DriverKind::KeyboardInternalBt},
    {"wired", DriverKind::Wired},
    {"paired", DriverKind::Paired},
};

// Only bytes from 0x21 to 0x7E pass, so unlike the control server's check this one refuses blanks,
// tabs and every byte above 0x7E.
bool printable(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// Only ASCII letters, digits and '_' pass, plus '-' when allowDash is set. Empty text passes too,
// so callers check for emptiness themselves.
bool nameCharacters(const std::string& text, bool allowDash)
{
    return std::all_of(text.begin(), text.end(), [allowDash](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               (allowDash && c == '-');
    });
}

// Reads one device description, or says what is wrong with it.
class Reader {
public:
    // The Reader keeps a reference to the caller's error string, so it must not outlive it. Every
    // failing check stores its message there and returns false.
    explicit Reader(std::string& error) : error_(error) {}

    bool fail(const std::string& what)
    {
        error_ = what;
        return false;
    }

    // where prefixes the message, as in "device 2: unknown member \"colour\""; the first unknown
    // key found ends the check.
    bool onlyMembers(const json& object, std::initializer_list<const char*> names, const std::string& where)
    {
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            if (std::find_if(names.begin(), names.end(), [&](const char* name) { return key == name; }) == names.end())
                return fail(where + ": unknown member \"" + key + "\"");
        }
        return true;
    }

    // An unsigned number up to `max`, written as a number or as "0x" hexadecimal text.
    bool number(const json& value, std::uint32_t max, std::uint32_t& out, const std::string& what)
    {
        // Negative numbers and floats fail is_number_unsigned. An unsigned number above max skips
        // the text branch and reaches the error.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() <= max) {
            out = static_cast<std::uint32_t>(value.get<std::uint64_t>());
            return true;
        }
        if (value.is_string()) {
            const std::string text = value.get<std::string>();
            // The text must be "0x" with one to eight hex digits, so stoull cannot overflow and a
            // sign or a bare "0x" is refused. "0x1F" with a maximum of 255 gives 31.
            if (text.size() > 2 && text.size() <= 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
                std::all_of(text.begin() + 2, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
                const unsigned long long parsed = std::stoull(text.substr(2), nullptr, 16);
                if (parsed <= max) {
                    out = static_cast<std::uint32_t>(parsed);
                    return true;
                }
            }
        }
        return fail(what + " must be a number from 0 to " + std::to_string(max));
    }

    // productId is required. vendorId, version and interface are optional and, when absent, keep
    // whatever out already holds.
    bool hid(const json& value, const std::string& where, HidEntry& out)
    {
        if (!value.is_object())
            return fail(where + ": \"hid\" must be an object");
        if (!onlyMembers(value, {"vendorId", "productId", "version", "interface"}, where + ".hid"))
            return false;
        std::uint32_t number32 = 0;
        if (value.contains("vendorId")) {
            if (!number(value["vendorId"], 0xFFFF, number32, where + ".hid.vendorId"))
                return false;
            out.vendorId = static_cast<std::uint16_t>(number32);
        }
        if (!value.contains("productId"))
            return fail(where + ".hid: \"productId\" is missing");
        if (!number(value["productId"], 0xFFFF, number32, where + ".hid.productId"))
            return false;
        out.productId = static_cast<std::uint16_t>(number32);
        if (value.contains("version")) {
            if (!number(value["version"], 0xFFFF, number32, where + ".hid.version"))
                return false;
            out.version = static_cast<std::uint16_t>(number32);
        }
        if (value.contains("interface")) {
            const json& interface = value["interface"];
            if (!interface.is_string() || interface.get<std::string>().empty() ||
                interface.get<std::string>().size() > 16 || !nameCharacters(interface.get<std::string>(), false))
                return fail(where + ".hid.interface must be 1 to 16 letters, digits or '_'");
            out.interface = interface.get<std::string>();
        }
        return true;
    }

    bool device(const json& value, std::size_t index, DeviceEntry& out)
    {
        // Entries are numbered from 1 in messages until the name is known; after that, the name
        // identifies the entry.
        std::string where = "device " + std::to_string(index + 1);
        if (!value.is_object())
            return fail(where + " must be an object");
        if (!onlyMembers(value,
                         {"name", "driver", "instanceId", "model", "serial", "collection", "receiver", "hid", "plugged"},
                         where))
            return false;
        if (!value.contains("name") || !value["name"].is_string())
            return fail(where + ": \"name\" is missing");
        out.name = value["name"].get<std::string>();
        if (out.name.empty() || out.name.size() > kMaxNameLength || !nameCharacters(out.name, true))
            return fail(where + ": a name is 1 to 32 letters, digits, '-' or '_'");
        where = "device \"" + out.name + "\"";

        if (!value.contains("driver") || !value["driver"].is_string())
            return fail(where + ": \"driver\" is missing");
        const std::string driver = value["driver"].get<std::string>();
        const auto known = std::find_if(std::begin(kDrivers), std::end(kDrivers),
                                        [&](const DriverName& d) { return driver == d.name; });
        if (known == std::end(kDrivers))
            return fail(where + ": unknown driver \"" + driver + "\"");
        out.driver = known->kind;

        // Members are checked against the driver kind before any value is read, so a wrongly
        // placed member is named directly.
        if (out.driver != DriverKind::Paired && value.contains("receiver"))
            return fail(where + ": only a paired device names a \"receiver\"");
        if (out.driver == DriverKind::Paired) {
            // A paired device may not hold any of these four members.
            for (const char* member : {"instanceId", "serial", "collection", "hid"})
                if (value.contains(member))
                    return fail(where + ": a paired device has no \"" + member + "\" (it reaches the system "
                                "through its receiver)");
            if (!value.contains("model"))
                return fail(where + ": \"model\" is missing");
            if (!number(value["model"], 255, out.model, where + ".model"))
                return false;
            if (out.model == 0)
                return fail(where + ".model must be a driver model code from 1 to 255");
            if (!value.contains("receiver") || !value["receiver"].is_string())
                return fail(where + ": \"receiver\" is missing");
            out.receiver = value["receiver"].get<std::string>();
        } else if (out.driver == DriverKind::Wired) {
            if (value.contains("instanceId"))
                return fail(where + ": a wired device has no \"instanceId\"");
            // When model is present but invalid, number has already stored its message, so false
            // is returned as is; only a missing model gets a new message.
            if (!value.contains("model") || !number(value["model"], 255, out.model, where + ".model"))
                return value.contains("model") ? false : fail(where + ": \"model\" is missing");
            if (out.model == 0)
                return fail(where + ".model must be a driver model code from 1 to 255");
            if (!value.contains("serial") || !value["serial"].is_string())
                return fail(where + ": \"serial\" is missing");
            out.serial = value["serial"].get<std::string>();
            // nameCharacters without the dash, plus the '_' test, leaves exactly 8 ASCII letters
            // or digits.
            if (out.serial.size() != 8 || !nameCharacters(out.serial, false) || out.serial.find('_') != std::string::npos)
                return fail(where + ".serial must be 8 letters or digits");
            // collection is optional for a wired device and, when present, ranges from 0 to 9.
            if (value.contains("collection") && !number(value["collection"], 9, out.collection, where + ".collection"))
                return false;
        } else {
            // The three filter drivers are the remaining kinds; for them an instanceId is
            // required, and model, serial and collection are refused.
            if (value.contains("model") || value.contains("serial") || value.contains("collection"))
                return fail(where + ": a filter driver learns model, serial and collection from \"instanceId\"");
            if (!value.contains("instanceId") || !value["instanceId"].is_string())
                return fail(where + ": \"instanceId\" is missing");
            out.instanceId = value["instanceId"].get<std::string>();
            if (out.instanceId.empty() || out.instanceId.size() > kMaxInstanceIdLength || !printable(out.instanceId))
                return fail(where + ".instanceId must be 1 to 200 printable characters without blanks");
        }
        if (value.contains("hid")) {
            // The optional is filled before parsing. A failure leaves it partly set, but the whole
            // file is refused then anyway.
            out.hid.emplace();
            if (!hid(value["hid"], where, *out.hid))
                return false;
        }
        // An absent plugged member keeps the entry's default.
        if (value.contains("plugged")) {
            if (!value["plugged"].is_boolean())
                return fail(where + ".plugged must be true or false");
            out.plugged = value["plugged"].get<bool>();
        }
        return true;
    }

private:
    std::string& error_;
};

// Returning nullopt_t lets a function with an optional result write "return refuse(error, ...)".
std::nullopt_t refuse(std::string& error, std::string reason)
{
    error = std::move(reason);
    return std::nullopt;
}

} // namespace

const char* driverName(DriverKind driver)
{
    for (const DriverName& d : kDrivers)
        if (d.kind == driver)
            return d.name;
    // "?" is returned for a kind that has no row in kDrivers.
    return "?";
}

std::optional<std::vector<DeviceEntry>> parseDeviceFile(const std::string& text, std::string& error)
{
    // With exceptions off, nlohmann::json reports malformed text as a discarded value instead of
    // throwing.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded())
        return refuse(error, "the device file is not valid JSON");
    Reader reader(error);
    // onlyMembers writes error itself when it fails, so a non-empty error here means a member was
    // rejected; otherwise the document was no object.
    if (!document.is_object() || !reader.onlyMembers(document, {"devices"}, "the device file"))
        return refuse(error, error.empty() ? "the device file must be an object" : error);
    if (!document.contains("devices") || !document["devices"].is_array())
        return refuse(error, "the device file has no \"devices\" list");
    const json& list = document["devices"];
    if (list.size() > kMaxDevices)
        return refuse(error, "the device file lists more than 64 devices");

    std::vector<DeviceEntry> devices;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        DeviceEntry entry;
        // The Reader has already written the message, so plain nullopt is returned.
        if (!reader.device(list[i], i, entry))
            return std::nullopt;
        if (!names.insert(entry.name).second)
            return refuse(error, "the name \"" + entry.name + "\" is given twice");
        if (entry.driver == DriverKind::Paired) {
            // Only entries already accepted are searched, so a receiver must appear earlier in the
            // file. It must also be a wired device, so a paired device cannot serve as a receiver.
            const auto receiver = std::find_if(devices.begin(), devices.end(),
                                               [&](const DeviceEntry& d) { return d.name == entry.receiver; });
            if (receiver == devices.end() || receiver->driver != DriverKind::Wired)
                return refuse(error, "device \"" + entry.name + "\": its receiver \"" + entry.receiver +
                                         "\" is no wired device listed before it");
            if (receiver->model == entry.model)
                return refuse(error, "device \"" + entry.name + "\": its model is its receiver's own");
        }
        devices.push_back(std::move(entry));
    }
    return devices;
}

std::optional<std::vector<DeviceEntry>> readDeviceFile(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return refuse(error, "cannot read " + path);
    // A 300 KiB file fills all 262145 bytes, leaves gcount at 262145 and is refused, while a 10
    // KiB file shrinks the text to 10240 bytes.
    std::string text(kMaxFileSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileSize)
        return refuse(error, path + " is larger than 256 KiB");
    return parseDeviceFile(text, error);
}

} // namespace driverhost
