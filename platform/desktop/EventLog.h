#pragma once
// The system's event log, where a program without a window (an installer run, for example)
// reports what went wrong for an administrator to read later.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// A registered source of events; 0 is none.
using EventSource = std::uint32_t;
constexpr EventSource kNoEventSource = 0;

enum class EventType { Error, Warning };

class EventLog {
public:
    virtual ~EventLog() = default;

    // Registers the source `name` (the name readers see the events under); kNoEventSource when
    // that fails.
    virtual EventSource registerSource(const std::string& name) = 0;
    // Ends a source; nothing for kNoEventSource or a source that is not registered.
    virtual void deregisterSource(EventSource source) = 0;
    // Reports one event with its texts; false when the source is not registered or the event
    // could not be written.
    virtual bool report(EventSource source, EventType type, std::uint32_t eventId,
                        const std::vector<std::string>& strings) = 0;
};

// This system has no event log: an event becomes one line handed to `writeLine` with the level
// 'E' (error) or 'W' (warning): the source's name, a colon, and the texts joined by " | ", each
// without the line ends and blanks at its end. The programs pass their log.
class PosixEventLog final : public EventLog {
public:
    using LineWriter = std::function<void(char level, const std::string& line)>;

    explicit PosixEventLog(LineWriter writeLine);

    EventSource registerSource(const std::string& name) override;
    void deregisterSource(EventSource source) override;
    bool report(EventSource source, EventType type, std::uint32_t eventId,
                const std::vector<std::string>& strings) override;

private:
    LineWriter writeLine_;
    std::mutex mutex_;
    std::map<EventSource, std::string> sources_;
    EventSource next_ = 1;
};

} // namespace platform
