/*
 * Adapts the event log to a line writer. Sources are names kept in a map under a mutex, and
 * report() turns each event into a single line handed to the writer.
 */
#include "platform/desktop/EventLog.h"

namespace platform {

PosixEventLog::PosixEventLog(LineWriter writeLine)
    : writeLine_(std::move(writeLine))
{
}

EventSource PosixEventLog::registerSource(const std::string& name)
{
    // An empty name gets no source, so every registered source has a name to begin its lines with.
    if (name.empty())
        return kNoEventSource;
    std::lock_guard lock(mutex_);
    // Ids count up from 1, so the first sources never equal kNoEventSource.
    const EventSource source = next_++;
    sources_.emplace(source, name);
    return source;
}

void PosixEventLog::deregisterSource(EventSource source)
{
    std::lock_guard lock(mutex_);
    sources_.erase(source);
}

bool PosixEventLog::report(EventSource source, EventType type, std::uint32_t /*eventId*/,
                           const std::vector<std::string>& strings)
{
    // The name is copied under the lock, and the line is built and written outside it, so a slow
    // writer does not hold up other callers.
    std::string line;
    {
        std::lock_guard lock(mutex_);
        const auto it = sources_.find(source);
        if (it == sources_.end())
            return false;
        line = it->second + ":";
    }
    const char* separator = " ";
    for (std::string text : strings) {
        // Trailing breaks and blanks are trimmed: source "setup" with texts {"a\r\n", "b "} gives
        // "setup: a | b".
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        line += separator + text;
        separator = " | ";
    }
    if (writeLine_)
        writeLine_(type == EventType::Error ? 'E' : 'W', line);
    return true;
}

} // namespace platform
