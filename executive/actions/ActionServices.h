#pragma once
// The services a run of an action calls on. The scheduler hands them to every step; tests pass
// fakes. The services of the actions that start programs, ask the system or read the foreground
// window may be absent (null): such an action then does nothing.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Clock;
class ForegroundInfo;
class InputSink;
class ProcessLauncher;
class ProcessRunner;
class SessionControl;
class Sleeper;
} // namespace platform

namespace VelmoraGeneric {

struct ActionServices {
    // Where every injected key and mouse input goes.
    platform::InputSink& input;
    // The pauses a run makes on its own thread (the Bluetooth keyboard pause, a macro's waits).
    // Never woken early by anyone, so it must not be the runner's own sleeper.
    platform::Sleeper& pause;
    // The scheduler's time: its steady clock, read in milliseconds.
    platform::Clock& clock;
    // Starts the programs of RunCommand and OpenCalculator.
    platform::ProcessLauncher* launcher = nullptr;
    // Runs the brightness actions' queries to their end.
    platform::ProcessRunner* runner = nullptr;
    // Whether a foreground program takes the scroll actions' wheel events.
    platform::ForegroundInfo* foreground = nullptr;
    // Locks the session (LockComputer).
    platform::SessionControl* session = nullptr;
    // The folder relative program paths are resolved against; empty: the process's current folder.
    std::function<std::string()> currentFolder{};
};

// The scheduler's "now" in milliseconds: the clock's steady time, which never goes back, so a
// change of the wall clock neither stalls nor hurries pending runs.
std::uint64_t actionTimeMs(platform::Clock& clock);

// The process's services: the injected-input journal (logging each batch), a system sleeper, the
// system clock, the process launcher and runner, the journal's foreground (always one) and the
// logged session lock. Built on first use, never destroyed.
ActionServices& defaultActionServices();

} // namespace VelmoraGeneric
