#pragma once
// Makes the devices' profiles follow the program in front. While devices are registered, a thread
// looks at the foreground window every 500 ms; when its root owner window or that window's program
// changed, every device takes the profile of that program and window title. A changed title alone
// never re-applies the profile.
//
// When devices took the all-programs profile for another reason (a device's first context, a
// resume, a reload of the preferences), the next look applies the program in front again, so a
// program with a profile of its own keeps it without the user switching windows.
//
// Before each look, the devices whose session another program held ask for it again
// (VLExecutive::retryHeldSessions), so they act again within a look of that program letting go.

#include "platform/desktop/ForegroundProbe.h"
#include "platform/time/Sleeper.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace VelmoraGeneric {

class VLExecutive;

// The flags the watcher shares with the rest of the executive.
struct WatcherFlags {
    // Set while a watcher thread runs; clearing it asks the watcher to end.
    std::atomic<bool> running {false};
    // Set by the resume path while it has removed every device and waits to scan again: the
    // watcher then keeps running without devices.
    std::atomic<bool> resumeInProgress {false};
};

class ForegroundWatcher {
public:
    static constexpr std::chrono::milliseconds kPeriod {500};
    // The longest program path and window title handed on, in bytes.
    static constexpr std::size_t kMaxText = 1023;

    // `sleeper` paces the thread; stop() wakes it.
    ForegroundWatcher(VLExecutive& executive, platform::ForegroundProbe& probe, platform::Sleeper& sleeper,
                      WatcherFlags& flags);
    // Stops the thread and joins it.
    ~ForegroundWatcher();
    ForegroundWatcher(const ForegroundWatcher&) = delete;
    ForegroundWatcher& operator=(const ForegroundWatcher&) = delete;

    // Starts a watcher thread unless one runs (a thread that ended is joined first). The running
    // flag is set before the thread starts, so a second call right after never starts another.
    // True when one was started.
    bool start();
    // Clears the running flag, cuts the current sleep short and joins the thread.
    void stop();

    // The thread's body (start() sets the running flag first): every 500 ms the held sessions
    // are asked for again and the window in front is looked at. Ends when the running flag is
    // clear, or when no device is registered, except while a resume is in progress, and once the
    // executive shuts down; clears the running flag when it ends.
    void run();
    // One look at the window in front; true when the devices took a profile.
    bool tick();

private:
    VLExecutive& executive_;
    platform::ForegroundProbe& probe_;
    platform::Sleeper& sleeper_;
    WatcherFlags& flags_;

    std::mutex threadMutex_;
    std::thread thread_;

    // The watcher thread's own state, reset when a thread starts.
    platform::WindowId lastWindow_ = 0;
    std::string lastPath_;
    std::uint64_t seenResets_ = 0;
};

} // namespace VelmoraGeneric
