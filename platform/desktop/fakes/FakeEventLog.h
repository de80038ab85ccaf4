/*
 * Stands in for the event log. Each successful registration takes the next number from a counter
 * and is entered into `registered`. report records an event only while its source is in that set,
 * so deregistering a source silences it. Every register and deregister call is logged in `calls`,
 * failed ones included, in call order.
 */
#pragma once
// Event log for tests: registers sources by name (an empty name or `failRegistration` fails),
// records registrations, deregistrations and events.

#include "platform/desktop/EventLog.h"

#include <set>

namespace platform {

class FakeEventLog final : public EventLog {
public:
    struct Event {
        EventSource source;
        EventType type;
        std::uint32_t eventId;
        std::vector<std::string> strings;
    };
    bool failRegistration = false;
    std::vector<std::string> calls; // "register <name> -> <source>", "deregister <source>"
    std::vector<Event> events;
    std::set<EventSource> registered;

    EventSource registerSource(const std::string& name) override
    {
        // A refused registration does not advance the counter, so the next good one gets the
        // number it would have had; the first good one gets 1.
        const EventSource source = failRegistration || name.empty() ? kNoEventSource : next_++;
        calls.push_back("register " + name + " -> " + std::to_string(source));
        if (source != kNoEventSource)
            registered.insert(source);
        return source;
    }
    void deregisterSource(EventSource source) override
    {
        calls.push_back("deregister " + std::to_string(source));
        registered.erase(source);
    }
    bool report(EventSource source, EventType type, std::uint32_t eventId,
                const std::vector<std::string>& strings) override
    {
        if (registered.count(source) == 0)
            return false;
        events.push_back({source, type, eventId, strings});
        return true;
    }

private:
    EventSource next_ = 1;
};

} // namespace platform
