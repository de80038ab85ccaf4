#pragma once
// Actions that ask the system instead of injecting input: the display brightness up and down by
// 10 (through two PowerShell runs, as the system's own tools would be asked), the calculator, and
// locking the session. Each acts on press only and reports nothing when the system refuses; an
// action whose service is absent does nothing.

#include "executive/actions/WindowsAction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The command line that prints the current brightness of the displays, one per line.
inline constexpr std::string_view kBrightnessQuery =
    "powershell.exe -WindowStyle Hidden \"(Get-WmiObject -Namespace root/WMI -Class WmiMonitorBrightness).CurrentBrightness\"";
// The command line that sets the brightness; every "%1" becomes the new value in percent.
inline constexpr std::string_view kBrightnessSetTemplate =
    "powershell.exe -WindowStyle Hidden \"(Get-WmiObject -Namespace root/WMI -Class WmiMonitorBrightnessMethods).WmiSetBrightness(1, %1)\"";
inline constexpr std::int32_t kBrightnessStep = 10;

// The decimal integer at the start of the query's output (leading white space and a sign
// allowed, anything after the number ignored); nothing when the text does not start with a
// number or the number does not fit in 32 bits.
std::optional<std::int32_t> parseBrightness(std::string_view output);

// The new brightness for a current value and a step of +10 or -10, held within 0 to 100; nothing
// when the current value is -1 (no display answered).
std::optional<std::int32_t> nextBrightness(std::int32_t current, std::int32_t step);

template <class Derived, int Step>
class BrightnessAction : public WindowsLeaf<Derived> {
public:
    // Press: reads the brightness, then sets it Step further.
    void execute(VelmoraGeneric::ActionDevice& device, VelmoraGeneric::ActionServices& services) override;
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return nativecode::kReport; }
};

class BrightnessUp final : public BrightnessAction<BrightnessUp, kBrightnessStep> {};
class BrightnessDown final : public BrightnessAction<BrightnessDown, -kBrightnessStep> {};

extern template class BrightnessAction<BrightnessUp, kBrightnessStep>;
extern template class BrightnessAction<BrightnessDown, -kBrightnessStep>;

// Opens the system's calculator ("calc.exe") on press.
class OpenCalculator final : public WindowsLeaf<OpenCalculator> {
public:
    static constexpr const char* kProgram = "calc.exe";
    void execute(VelmoraGeneric::ActionDevice& device, VelmoraGeneric::ActionServices& services) override;
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return nativecode::kReport; }
};

// Locks the session on press.
class LockComputer final : public WindowsLeaf<LockComputer> {
public:
    void execute(VelmoraGeneric::ActionDevice& device, VelmoraGeneric::ActionServices& services) override;
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return nativecode::kReport; }
};
