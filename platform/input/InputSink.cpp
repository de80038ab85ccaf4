/*
 * Builds the one-line journal text for an injected input. describeInput picks describeKey or
 * describeMouse by kind, and both append to a single string. A key prints up or down, its code in
 * hex and, when one exists, a short name from a 256-entry table built at compile time. A mouse
 * input prints each known flag as a phrase in a fixed order, then any leftover bits in hex.
 */
#include "platform/input/InputSink.h"
#include "platform/input/VirtualKeys.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace platform {
namespace {

// Names of the keys a person reading the journal meets most; other codes show as hex only.
std::string_view keyName(std::uint16_t code)
{
    // Built once by a constexpr lambda. Slots left unset stay empty string_views, which
    // describeKey reads as "no name".
    static constexpr auto names = [] {
        std::array<std::string_view, 256> n{};
        n[vk::Back] = "backspace";
        n[vk::Tab] = "tab";
        n[vk::Return] = "enter";
        n[vk::Shift] = "shift";
        n[vk::Control] = "ctrl";
        n[vk::Menu] = "alt";
        n[vk::Pause] = "pause";
        n[vk::Capital] = "capslock";
        n[vk::Escape] = "escape";
        n[vk::Space] = "space";
        n[vk::Prior] = "pageup";
        n[vk::Next] = "pagedown";
        n[vk::End] = "end";
        n[vk::Home] = "home";
        n[vk::Left] = "left";
        n[vk::Up] = "up";
        n[vk::Right] = "right";
        n[vk::Down] = "down";
        n[vk::Snapshot] = "printscreen";
        n[vk::Insert] = "insert";
        n[vk::Delete] = "delete";
        constexpr std::string_view digits = "0123456789";
        for (std::size_t i = 0; i < digits.size(); ++i)
            n['0' + i] = digits.substr(i, 1);
        constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        for (std::size_t i = 0; i < letters.size(); ++i)
            n['A' + i] = letters.substr(i, 1);
        n[vk::LWin] = "lwin";
        n[vk::RWin] = "rwin";
        n[vk::Apps] = "apps";
        constexpr std::string_view numpad[] = {"numpad0", "numpad1", "numpad2", "numpad3", "numpad4",
                                               "numpad5", "numpad6", "numpad7", "numpad8", "numpad9"};
        // Numpad and function keys are assumed to have consecutive codes starting at Numpad0 and
        // F1.
        for (std::size_t i = 0; i < 10; ++i)
            n[vk::Numpad0 + i] = numpad[i];
        constexpr std::string_view functionKeys[] = {"f1",  "f2",  "f3",  "f4",  "f5",  "f6",  "f7",  "f8",
                                                     "f9",  "f10", "f11", "f12", "f13", "f14", "f15", "f16",
                                                     "f17", "f18", "f19", "f20", "f21", "f22", "f23", "f24"};
        for (std::size_t i = 0; i < 24; ++i)
            n[vk::F1 + i] = functionKeys[i];
        n[vk::NumLock] = "numlock";
        n[vk::Scroll] = "scrolllock";
        n[vk::LShift] = "lshift";
        n[vk::RShift] = "rshift";
        n[vk::LControl] = "lctrl";
        n[vk::RControl] = "rctrl";
        n[vk::LMenu] = "lalt";
        n[vk::RMenu] = "ralt";
        n[vk::VolumeMute] = "volumemute";
        n[vk::VolumeDown] = "volumedown";
        n[vk::VolumeUp] = "volumeup";
        n[vk::MediaNextTrack] = "nexttrack";
        n[vk::MediaPrevTrack] = "prevtrack";
        n[vk::MediaStop] = "mediastop";
        n[vk::MediaPlayPause] = "playpause";
        n[vk::OemPlus] = "plus";
        n[vk::OemComma] = "comma";
        n[vk::OemMinus] = "minus";
        n[vk::OemPeriod] = "period";
        return n;
    }();
    // Codes of 256 and above get no name instead of reading past the table.
    return code < names.size() ? names[code] : std::string_view{};
}

void appendHex(std::string& out, std::uint32_t value)
{
    char buffer[16];
    // %02x pads to at least two digits ("0x0d"). A 32-bit value needs at most 10 characters plus
    // the NUL, so the 16-byte buffer always holds the whole text and n is its length.
    const int n = std::snprintf(buffer, sizeof buffer, "0x%02x", static_cast<unsigned>(value));
    out.append(buffer, static_cast<std::size_t>(n));
}

void describeKey(std::string& out, const InjectedInput& input)
{
    // Only the key-up bit chooses the word; any other flag bits are reported separately below.
    out += (input.flags & kKeyEventKeyUp) ? "key up " : "key down ";
    appendHex(out, input.virtualKey);
    if (const std::string_view name = keyName(input.virtualKey); !name.empty()) {
        out += ' ';
        out += name;
    }
    // Example: flags 0x0003 print "key up" and then " flags 0x01".
    if (const std::uint32_t other = input.flags & ~kKeyEventKeyUp) {
        out += " flags ";
        appendHex(out, other);
    }
}

void describeMouse(std::string& out, const InjectedInput& input)
{
    out += "mouse";
    // Each bit is cleared from rest once it is printed, so whatever remains at the end is unknown
    // flags.
    std::uint32_t rest = input.flags;
    bool first = true;
    const auto part = [&](std::uint32_t flag, const std::string& text) {
        if (!(rest & flag))
            return;
        rest &= ~flag;
        out += first ? " " : ", ";
        out += text;
        first = false;
    };
    // The data value is shared by the side-button and wheel texts: flags 0x0080 with data 1 print
    // "mouse x1 down".
    const std::string data = std::to_string(input.data);
    part(mouseevent::Move, "move " + std::to_string(input.dx) + ' ' + std::to_string(input.dy));
    part(mouseevent::LeftDown, "left down");
    part(mouseevent::LeftUp, "left up");
    part(mouseevent::RightDown, "right down");
    part(mouseevent::RightUp, "right up");
    part(mouseevent::MiddleDown, "middle down");
    part(mouseevent::MiddleUp, "middle up");
    part(mouseevent::XDown, 'x' + data + " down");
    part(mouseevent::XUp, 'x' + data + " up");
    part(mouseevent::Wheel, "wheel " + data);
    part(mouseevent::HWheel, "hwheel " + data);
    part(mouseevent::Absolute, "absolute");
    // Leftover bits are shown in hex, and so are flags of zero, which would otherwise print a bare
    // "mouse". Flags 0 give "mouse flags 0x00".
    if (rest != 0 || input.flags == 0) {
        out += first ? " flags " : ", flags ";
        appendHex(out, rest);
    }
}

} // namespace

std::string describeInput(const InjectedInput& input)
{
    std::string out;
    // Any kind other than Keyboard is described as a mouse input.
    if (input.kind == InputKind::Keyboard)
        describeKey(out, input);
    else
        describeMouse(out, input);
    return out;
}

} // namespace platform
