#pragma once
// Injected input: every key and mouse event the programs make goes through an InputSink, one
// batch per call. The inputs of a batch reach the input stream together, in order; input from
// elsewhere may fall between two batches.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Flag of a keyboard input: the key goes up (without it the key goes down).
inline constexpr std::uint32_t kKeyEventKeyUp = 0x0002;

// Flags of a mouse input; one input may carry several.
namespace mouseevent {
inline constexpr std::uint32_t Move = 0x0001; // relative move by dx, dy
inline constexpr std::uint32_t LeftDown = 0x0002;
inline constexpr std::uint32_t LeftUp = 0x0004;
inline constexpr std::uint32_t RightDown = 0x0008;
inline constexpr std::uint32_t RightUp = 0x0010;
inline constexpr std::uint32_t MiddleDown = 0x0020;
inline constexpr std::uint32_t MiddleUp = 0x0040;
inline constexpr std::uint32_t XDown = 0x0080; // side button: data 1 (fourth) or 2 (fifth)
inline constexpr std::uint32_t XUp = 0x0100;
inline constexpr std::uint32_t Wheel = 0x0800;  // data: wheel delta, 120 per notch, positive away from the user
inline constexpr std::uint32_t HWheel = 0x1000; // data: horizontal wheel delta
inline constexpr std::uint32_t Absolute = 0x8000;
} // namespace mouseevent

// The side-button numbers carried in a mouse input's data.
inline constexpr std::int32_t kXButton1 = 1;
inline constexpr std::int32_t kXButton2 = 2;

enum class InputKind : std::uint8_t { Keyboard, Mouse };

// One input. A keyboard input uses `virtualKey` and `flags` (0 or kKeyEventKeyUp); a mouse input
// uses `flags` (mouseevent bits), `dx`, `dy` and `data`. Unused fields are 0.
struct InjectedInput {
    InputKind kind = InputKind::Keyboard;
    std::uint16_t virtualKey = 0;
    std::uint32_t flags = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t data = 0;

    static constexpr InjectedInput key(std::uint16_t virtualKey, bool up)
    {
        return {InputKind::Keyboard, virtualKey, up ? kKeyEventKeyUp : 0u, 0, 0, 0};
    }
    static constexpr InjectedInput mouse(std::uint32_t flags, std::int32_t data = 0, std::int32_t dx = 0,
                                         std::int32_t dy = 0)
    {
        return {InputKind::Mouse, 0, flags, dx, dy, data};
    }

    friend bool operator==(const InjectedInput&, const InjectedInput&) = default;
};

class InputSink {
public:
    virtual ~InputSink() = default;

    // Injects the inputs in order as one batch; returns how many were injected (a prefix of the
    // batch). Callable from any thread.
    virtual std::size_t send(std::span<const InjectedInput> inputs) = 0;
};

// One readable line for an input, as the injected-input journal writes it:
//   "key down 0x11 ctrl", "key up 0x43 C", "key down 0xe8" (a code without a name),
//   "mouse left down", "mouse x1 up", "mouse wheel -120", "mouse move 5 -3",
//   several mouse flags joined with ", " ("mouse move 1 0, left down").
std::string describeInput(const InjectedInput& input);

} // namespace platform
