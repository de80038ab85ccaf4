#pragma once
// Runs a recorded macro: a list of steps, each an action (or none) and a pause after it.
//
// Every run of a press copy runs all steps in order; each step performs at once what a press
// and a release of its action would (a click class a full click, a key its down and up, a tap
// its tap), then the macro pauses for the step's wait code on the running thread. A step without
// an action only pauses. A release does nothing. The macro owns its step actions: every copy
// has clones of its own.

#include "executive/actions/WindowsAction.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

struct MacroStep {
    std::unique_ptr<WindowsAction> action; // may be absent
    std::int32_t waitCode = 0;             // 0 to 14; see macroPause
};

// The pause of a wait code: 0 and 14 none, 1 to 13 the wait time of that row of the macro wait
// times (1 ms to 10 s); none for any other code.
std::chrono::milliseconds macroPause(std::int32_t waitCode);

class RunMacro final : public WindowsLeaf<RunMacro> {
public:
    explicit RunMacro(std::vector<MacroStep> steps = {}) : steps_(std::move(steps)) {}
    RunMacro(const RunMacro& other);

    void execute(VelmoraGeneric::ActionDevice& device, VelmoraGeneric::ActionServices& services) override;
    std::uint8_t nativeCode(const VelmoraGeneric::ActionDevice&) const override { return nativecode::kReport; }

    const std::vector<MacroStep>& steps() const { return steps_; }

private:
    std::vector<MacroStep> steps_;
};
