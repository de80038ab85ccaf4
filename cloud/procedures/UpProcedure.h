#pragma once
// The base every procedure of the cloud services shares with the managers that run it: its type,
// the in-use counter that keeps it alive while a listener is being called, and the time of its
// last state change. Every member may be read from any thread without a lock.
//
// A procedure is a small state machine that owns at most one HTTP request at a time (see
// ProcedureBase.h for the common implementation the concrete procedures derive from).

#include <atomic>
#include <cstdint>

namespace platform {
class Clock;
} // namespace platform

// The managers dispatch on these numbers.
enum class ProcedureType : std::int32_t {
    SoftwareUpdate = 0,            // UpdateProcedure
    FirmwareUpgrade = 1,           // FirmwareUpgradeProcedure
    NotificationUpdate = 2,        // NotificationUpdateProcedure
    NotificationDownloadImage = 3, // NotificationDownloadImageProcedure
    ConfigSync = 4,                // ConfigSyncProcedure
};

class UpProcedure {
public:
    // `clock` stamps the state changes; the system clock when null.
    explicit UpProcedure(ProcedureType type, platform::Clock* clock = nullptr);
    virtual ~UpProcedure() = default;
    UpProcedure(const UpProcedure&) = delete;
    UpProcedure& operator=(const UpProcedure&) = delete;

    // Begins the procedure (the base does nothing).
    virtual void start() {}
    // Between its first state and a final one, waiting for the user included (base: false).
    virtual bool isRunning() const { return false; }
    // Created and never started (base: false).
    virtual bool isIdle() const { return false; }
    // No listener call is under way: the in-use counter is 0.
    virtual bool isReleasable() const { return inUse_.load() <= 0; }
    virtual void retain() { ++inUse_; }
    // Counts down, never below 0.
    virtual void release();

    ProcedureType getType() const { return type_; }
    // Seconds since 1970 of the last stamped state change; 0 before the first.
    std::int64_t getStateTime() const { return stateTime_.load(); }

protected:
    // Stamps the time of the last state change with the current time.
    void markStateChanged();

private:
    const ProcedureType type_;
    platform::Clock& clock_;
    std::atomic<std::int32_t> inUse_{0};
    std::atomic<std::int64_t> stateTime_{0};
};
