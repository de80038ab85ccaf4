/*
 * Builds the key-name table once, together with an array that holds, for each byte-sized code, the
 * first name carrying it, and puts both behind an atomic flag. Until fillKeyCodeByName forces the
 * build and sets the flag, currentKeyNames hands out an empty table. In that state keyCodeByName
 * is empty, keyCodeForName gives 0 and keyNameForCode gives "". All three readers go through
 * currentKeyNames.
 */
#include "common/catalogue/KeyCatalogue.h"

#include "common/util/TableLookup.h"

#include <array>
#include <atomic>
#include <utility>

namespace {

// Codes of the keys named by a word.
constexpr std::pair<const char*, std::int32_t> kNamedKeys[] = {
    {"MULTIPLY", 0x6A},      {"ADD", 0x6B},            {"SEPARATOR", 0x6C},
    {"SUBSTRACT", 0x6D},     {"DECIMAL", 0x6E},        {"DIVIDE", 0x6F},
    {"NUMLOCK", 0x90},       {"NUMPADENTER", 0x0A},    {"APPS", 0x5D},
    {"TAB", 0x09},           {"ENTER", 0x0D},          {"SCROLLLOCK", 0x91},
    {"ESCAPE", 0x1B},        {"SNAPSHOT", 0x2C},       {"PAUSE", 0x13},
    {"HELP", 0x2F},          {"EXECUTE", 0x2B},        {"SELECT", 0x29},
    {"CLEAR", 0x0C},         {"PLAY", 0xFA},           {"VOLUMEUP", 0xAF},
    {"VOLUMEDOWN", 0xAE},    {"MUTE", 0xAD},           {"ZOOM", 0xFB},
    {"ERASEEOF", 0xF9},      {"ATTN", 0xF6},           {"CRSEL", 0xF7},
    {"EXSEL", 0xF8},         {"PA1", 0xFD},            {"LAUNCHMAIL", 0xB4},
    {"BROWSERBACK", 0xA6},   {"BROWSERFORWARD", 0xA7}, {"BROWSERREFRESH", 0xA8},
    {"BROWSERSTOP", 0xA9},   {"BROWSERSEARCH", 0xAA},  {"BROWSERFAVORITES", 0xAB},
    {"BROWSERHOME", 0xAC},   {"MEDIAPLAYPAUSE", 0xB3}, {"MEDIASTOP", 0xB2},
    {"MEDIANEXT", 0xB0},     {"MEDIAPREV", 0xB1},      {"CAPSLOCK", 0x14},
    {"SPACE", 0x20},         {"UP", 0x26},             {"DOWN", 0x28},
    {"LEFT", 0x25},          {"RIGHT", 0x27},          {"PAGEUP", 0x21},
    {"PAGEDOWN", 0x22},      {"HOME", 0x24},           {"END", 0x23},
    {"INSERT", 0x2D},        {"DELETE", 0x2E},         {"BACK", 0x08},
    // The punctuation keys of the US layout (; = , - . / ` [ \ ] '), so a key stroke such as
    // Ctrl+, is stored with its key. Files without these names read them as no key, as before.
    {"OEM_1", 0xBA},         {"OEM_PLUS", 0xBB},       {"OEM_COMMA", 0xBC},
    {"OEM_MINUS", 0xBD},     {"OEM_PERIOD", 0xBE},     {"OEM_2", 0xBF},
    {"OEM_3", 0xC0},         {"OEM_4", 0xDB},          {"OEM_5", 0xDC},
    {"OEM_6", 0xDD},         {"OEM_7", 0xDE},
};

// Every code of the table fits in a byte.
constexpr std::size_t kCodeRange = 256;

// The array holds pointers into byName's nodes. A move or the elided return from buildKeyNames
// keeps them valid; a copy would point into the source's map.
struct KeyNames {
    KeyCodeTable byName;
    // For each code, the first name in byName's order that has it.
    std::array<const std::string*, kCodeRange> firstNameByCode{};
};

KeyNames buildKeyNames()
{
    KeyNames names;
    KeyCodeTable& t = names.byName;
    const std::string prefix = "KEY_";
    // Each printable character maps to its own code, e.g. "KEY_A" to 65. The next two loops give
    // "KEY_F1" 112 and "KEY_NUMPAD0" 144 (0x90).
    for (int c = '!'; c <= '~'; ++c)
        t.emplace(prefix + static_cast<char>(c), c);
    for (int n = 1; n <= 24; ++n)
        t.emplace(prefix + "F" + std::to_string(n), n + 111);
    for (char d = '0'; d <= '9'; ++d)
        t.emplace(prefix + "NUMPAD" + d, d + 96);
    for (const auto& [word, code] : kNamedKeys)
        t.emplace(prefix + word, code);

    // The map iterates in byte order and only the first name per code is kept, so a shared code
    // resolves to the smallest name. For example, 0x90 belongs to both KEY_NUMLOCK and
    // KEY_NUMPAD0, and KEY_NUMLOCK wins because 'L' sorts before 'P'.
    for (const auto& [name, code] : t) {
        const auto index = static_cast<std::size_t>(code);
        if (index < kCodeRange && !names.firstNameByCode[index])
            names.firstNameByCode[index] = &name;
    }
    return names;
}

const KeyNames& filledKeyNames()
{
    static const KeyNames names = buildKeyNames();
    return names;
}

const KeyNames& emptyKeyNames()
{
    static const KeyNames names;
    return names;
}

// Set once the filled table is built; until then readers see the empty one.
std::atomic<bool> keyNamesFilled{false};

const KeyNames& currentKeyNames()
{
    return keyNamesFilled.load(std::memory_order_acquire) ? filledKeyNames() : emptyKeyNames();
}

} // namespace

const KeyCodeTable& keyCodeByName()
{
    return currentKeyNames().byName;
}

// The build finishes before the release store, and currentKeyNames loads with acquire, so a reader
// that sees the flag set sees a complete table. A second call finds the static already built and
// stores true again.
void fillKeyCodeByName()
{
    filledKeyNames();
    keyNamesFilled.store(true, std::memory_order_release);
}

std::int32_t keyCodeForName(std::string_view name)
{
    if (name.empty())
        return 0;
    const std::int32_t* code = tablelookup::findRow(currentKeyNames().byName, name);
    return code ? *code : 0;
}

const std::string& keyNameForCode(std::int32_t code)
{
    const auto index = static_cast<std::uint32_t>(code);
    // The unsigned index makes negative codes fail the range test, along with codes of 256 and up.
    if (code == 0 || index >= kCodeRange)
        return tablelookup::emptyString();
    const std::string* name = currentKeyNames().firstNameByCode[index];
    return name ? *name : tablelookup::emptyString();
}
