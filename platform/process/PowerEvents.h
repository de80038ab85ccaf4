#pragma once
// Suspend and resume notices, in place of PowerRegisterSuspendResumeNotification with a callback
// (PBT_APMRESUMEAUTOMATIC). Nothing here sleeps, so a resume is what someone asks for: the
// signal SIGUSR1 stands for the machine coming back from sleep.

#include <memory>

namespace platform {

class PowerEventSink {
public:
    virtual ~PowerEventSink() = default;
    // The system resumed from sleep (PBT_APMRESUMEAUTOMATIC); on the notifier's thread, which may
    // be kept busy as long as the sink needs.
    virtual void resumedAutomatic() = 0;
};

// Notices flow while it exists; its destructor stops them and returns once none is being
// delivered (so it must not be destroyed from inside the sink).
class PowerRegistration {
public:
    virtual ~PowerRegistration() = default;
};

class PowerEvents {
public:
    virtual ~PowerEvents() = default;
    // Registers `sink` for resume notices; null when they cannot be had.
    virtual std::unique_ptr<PowerRegistration> registerForSuspendResume(PowerEventSink& sink) = 0;
};

// Each SIGUSR1 the process receives is one resume, delivered on a thread of the registration's
// own. One registration at a time (the signal belongs to the process): a second one while the
// first lives gets null. The signal's former handling comes back with the registration's end.
class SignalPowerEvents final : public PowerEvents {
public:
    std::unique_ptr<PowerRegistration> registerForSuspendResume(PowerEventSink& sink) override;
};

} // namespace platform
