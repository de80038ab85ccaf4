/*
 * Deep-copies and runs macros. Each copy clones every step's action, and on press each step is
 * driven through a full press and release before its pause.
 */
#include "executive/actions/RunMacro.h"
#include "executive/actions/ActionServices.h"

#include "common/catalogue/ActionCatalogue.h"
#include "platform/time/Sleeper.h"

#include <algorithm>

namespace {

constexpr std::int32_t kNoWaitCode = 14;

} // namespace

std::chrono::milliseconds macroPause(std::int32_t waitCode)
{
    if (waitCode == kNoWaitCode)
        return std::chrono::milliseconds(0);
    const auto& waits = macroWaitTimes();
    const auto row = waits.find(waitCode);
    // A code with no row, or a row with a negative delay, gives no pause.
    return std::chrono::milliseconds(row == waits.end() ? 0 : std::max(row->second.delayRepeat, 0));
}

RunMacro::RunMacro(const RunMacro& other) : WindowsLeaf<RunMacro>(other)
{
    steps_.reserve(other.steps_.size());
    for (const MacroStep& step : other.steps_) {
        std::unique_ptr<WindowsAction> action;
        if (step.action)
            action.reset(static_cast<WindowsAction*>(step.action->clone().release()));
        steps_.push_back({std::move(action), step.waitCode});
    }
}

void RunMacro::execute(VelmoraGeneric::ActionDevice& device, VelmoraGeneric::ActionServices& services)
{
    if (!isPressed())
        return;
    for (const MacroStep& step : steps_) {
        if (step.action) {
            step.action->setPressed(true);
            step.action->execute(device, services);
            step.action->setPressed(false);
            step.action->execute(device, services);
            // Leaves the step action marked pressed, as a press copy, so each run starts it from
            // the same state.
            step.action->setPressed(true);
        }
        const std::chrono::milliseconds pause = macroPause(step.waitCode);
        if (pause.count() > 0)
            services.pause.sleepFor(pause);
    }
}

static_assert(sizeof(RunMacro) <= VelmoraGeneric::Action::kPooledSize, "copies of RunMacro come from the action pool");
