/*
 * Stands in for the platform's suspend and resume notices in tests. Registering adds the sink to a
 * list kept in a shared State and returns a Registration whose destructor takes that sink back
 * out, so dropping the handle unregisters it. resume() copies the list under the lock and calls
 * each sink outside it, so a sink may register or drop its registration during the call without
 * deadlock. Because State is shared, a Registration that outlives the fake still finds its list.
 */
#pragma once
// Power notices for tests: resume() reaches every registered sink at once on the test's thread;
// registering can be made to fail.

#include "platform/process/PowerEvents.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class FakePowerEvents final : public PowerEvents {
public:
    bool failRegistration = false;

    std::unique_ptr<PowerRegistration> registerForSuspendResume(PowerEventSink& sink) override
    {
        if (failRegistration)
            return nullptr;
        std::lock_guard lock(state_->mutex);
        state_->sinks.push_back(&sink);
        return std::make_unique<Registration>(state_, &sink);
    }

    void resume()
    {
        std::vector<PowerEventSink*> sinks;
        {
            std::lock_guard lock(state_->mutex);
            sinks = state_->sinks;
        }
        for (PowerEventSink* sink : sinks)
            sink->resumedAutomatic();
    }

    std::size_t registrations() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->sinks.size();
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<PowerEventSink*> sinks;
    };
    struct Registration final : PowerRegistration {
        Registration(std::shared_ptr<State> state, PowerEventSink* sink) : state(std::move(state)), sink(sink) {}
        ~Registration() override
        {
            std::lock_guard lock(state->mutex);
            // std::remove drops every entry equal to this sink, so a sink registered twice loses
            // both entries when either registration ends.
            state->sinks.erase(std::remove(state->sinks.begin(), state->sinks.end(), sink), state->sinks.end());
        }
        std::shared_ptr<State> state;
        PowerEventSink* sink;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace platform
