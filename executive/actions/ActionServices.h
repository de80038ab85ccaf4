#pragma once
// The services a run of an action calls on. The scheduler hands them to every step; tests pass
// fakes. Actions that start programs or read the foreground window add their services here.

#include <cstdint>

namespace platform {
class Clock;
class InputSink;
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
};

// The scheduler's "now" in milliseconds: the clock's steady time, which never goes back, so a
// change of the wall clock neither stalls nor hurries pending runs.
std::uint64_t actionTimeMs(platform::Clock& clock);

// The process's services: the injected-input journal (logging each batch), a system sleeper and
// the system clock. Built on first use, never destroyed.
ActionServices& defaultActionServices();

} // namespace VelmoraGeneric
