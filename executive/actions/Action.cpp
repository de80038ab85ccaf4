#include "executive/actions/Action.h"
#include "executive/actions/ActionServices.h"

namespace VelmoraGeneric {

Action::Action(const Action& other)
    : repeatCount_(other.repeatCount_),
      startDelay_(other.startDelay_),
      repeatDelay_(other.repeatDelay_),
      runCount_(other.runCount_),
      pressed_(other.pressed_),
      nextDueTime_(other.nextDueTime_),
      stopped_(other.isStopped())
{
}

std::unique_ptr<Action> Action::releaseCopy() const
{
    std::unique_ptr<Action> copy = clone();
    copy->pressed_ = false;
    copy->setRepeat(1, 0, 0);
    return copy;
}

void Action::run(ActionDevice& device, ActionServices& services)
{
    beforeExecute(device, services);
    ++runCount_;
    execute(device, services);
}

bool Action::finish()
{
    stopped_.store(true, std::memory_order_relaxed);
    return false;
}

bool Action::burst(ActionDevice& device, ActionServices& services)
{
    for (std::uint32_t i = 0; i < kBurstRuns && !isStopped() && runsRemain(); ++i)
        run(device, services);
    return runsRemain() ? true : finish();
}

bool Action::step(ActionDevice& device, ActionServices& services)
{
    if (isStopped())
        return false;

    if (nextDueTime_ == 0) {
        if (startDelay_ > 0) {
            nextDueTime_ = actionTimeMs(services.clock) + static_cast<std::uint32_t>(startDelay_);
            return true;
        }
        run(device, services);
        if (!runsRemain())
            return finish();
        if (repeatDelay_ != 0) {
            nextDueTime_ = actionTimeMs(services.clock) + repeatDelay_;
            return true;
        }
        return burst(device, services);
    }

    const std::uint64_t now = actionTimeMs(services.clock);
    if (now < nextDueTime_)
        return true;
    if (repeatDelay_ != 0) {
        nextDueTime_ = now + repeatDelay_;
        run(device, services);
        return runsRemain() ? true : finish();
    }
    if (!runsRemain())
        return finish();
    return burst(device, services);
}

} // namespace VelmoraGeneric
