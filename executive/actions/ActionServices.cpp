/*
 * Reads the scheduler's time from a clock and builds the process-wide action services once.
 * defaultActionServices wires a journal input sink that forwards its messages to the log, and a
 * system sleeper for pauses. It also supplies the system clock, launcher and runner, a journal
 * foreground reader and a session control that logs its lock, leaving currentFolder empty.
 */
#include "executive/actions/ActionServices.h"

#include "common/system/LogManager.h"
#include "platform/time/Clock.h"
#include "platform/desktop/ForegroundInfo.h"
#include "platform/input/JournalInputSink.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/process/ProcessRunner.h"
#include "platform/input/SessionControl.h"
#include "platform/time/Sleeper.h"

namespace VelmoraGeneric {

std::uint64_t actionTimeMs(platform::Clock& clock)
{
    const auto sinceEpoch = clock.steadyNow().time_since_epoch();
    // duration_cast truncates to whole milliseconds since the steady clock's epoch; e.g. 1234.9 ms
    // gives 1234.
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

ActionServices& defaultActionServices()
{
    // Never destroyed: actions may still run on threads that outlive static destruction.
    static ActionServices* const services = [] {
        auto* sink = new platform::JournalInputSink(platform::inputJournalPath(), [](char level, const std::string& text) {
            logMessage(level, "%s", text.c_str());
        });
        auto* session = new platform::LoggingSessionControl([](const std::string& text) { logMessage('I', "%s\n", text.c_str()); });
        return new ActionServices{*sink,
                                  *new platform::SystemSleeper,
                                  platform::systemClock(),
                                  &platform::systemProcessLauncher(),
                                  &platform::systemProcessRunner(),
                                  new platform::JournalForegroundInfo,
                                  session,
                                  {}};
    }();
    return *services;
}

} // namespace VelmoraGeneric
