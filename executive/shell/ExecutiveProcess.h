#pragma once
// The background executive as a program: start-up in its order and its exit codes, the event loop
// on the main thread (device scans, arrivals and removals, the tray icon and menu, resume from
// sleep, the end), the start of the configuration program, and the end in its order.
//
// Start-up: the single-instance lock, resume notices, the install folder, the executive's services
// and settings, the preferences of the user data folder and of the command line ("-d <folder>",
// "-c <file>"), the device layer, the first scan (which starts the foreground watcher when it
// found devices), the tray icon, device notices, the IPC server. The loop then handles one event
// at a time until the end is asked for. However the program ends, once the executive was
// initialised it is shut down, the watcher joined and the IPC server stopped.

#include "executive/ipc/IPCCommunication.h"
#include "executive/registry/VLExecutive.h"
#include "executive/shell/ExecutiveEvents.h"
#include "executive/watcher/ForegroundWatcher.h"

#include "platform/devices/DeviceInterfaceEnumerator.h"
#include "platform/devices/DeviceNotifications.h"
#include "platform/desktop/ForegroundProbe.h"
#include "platform/files/InstanceLock.h"
#include "platform/process/ModulePath.h"
#include "platform/process/PowerEvents.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/time/Sleeper.h"
#include "platform/desktop/TrayHost.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The system services the program runs on; the program builds them in SystemShell, tests pass
// fakes. Every pointer must be set.
struct ShellServices {
    platform::InstanceLock* locks = nullptr;
    platform::ModulePath* modulePath = nullptr;
    platform::PowerEvents* power = nullptr;
    platform::DeviceInterfaceEnumerator* interfaces = nullptr;
    platform::DeviceNotifications* notifications = nullptr;
    platform::TrayHost* tray = nullptr;
    platform::ForegroundProbe* foreground = nullptr;
    platform::ProcessLauncher* launcher = nullptr;
    platform::Sleeper* watcherSleeper = nullptr; // the watcher's 500 ms
    platform::Sleeper* resumeSleeper = nullptr;  // the 5 s between a resume and the new scan
    // Fills the registry's hooks with the device layer, once the executive is initialised (empty:
    // the hooks stay as the executive's services gave them).
    std::function<void(VelmoraGeneric::VLExecutive&)> installDeviceLayer;
    // Stops what the device layer runs beside the devices, before the executive shuts down.
    std::function<void()> stopDeviceLayer;
};

class ExecutiveProcess final : public platform::PowerEventSink,
                               public platform::TrayIconSink,
                               public platform::DeviceNotificationSink {
public:
    // Exit codes.
    static constexpr int kAlreadyRunning = -2; // another executive holds the lock, or it cannot be made
    static constexpr int kPathTooLong = -1;    // the program's path is 10,238 bytes or longer
    static constexpr int kNoTrayIcon = 1;      // the tray icon cannot be shown
    // startUp's answer while the program is to go on running.
    static constexpr int kRunning = INT_MIN;

    static constexpr const char* kLockName = "VelmoraLabsAgentMutex";
    static constexpr const char* kDisplayName = "Velmora Personalization App";
    // The configuration program, in the install folder.
    static constexpr const char* kUiProgramName = "velmoraUi";
    // The drivers' raw devices' interface class.
    static constexpr const char* kChannelInterfaceClass = "{940db7b1-7470-4f79-acc2-38e2698b9d5e}";
    static constexpr std::uint32_t kModulePathBuffer = 10239;
    static constexpr std::chrono::milliseconds kResumeRescanDelay {5000};
    // launchUi without a device.
    static constexpr std::uint32_t kNoDevice = 0xFFFFFFFFu;
    // Tray menu items and commands.
    static constexpr std::uint32_t kMenuOpen = 1;
    static constexpr std::uint32_t kMenuExit = 2;
    static constexpr std::uint32_t kMenuDeviceBase = 1000;
    static constexpr int kCommandAbout = 104;
    static constexpr int kCommandExit = 105;

    struct Options {
        VelmoraGeneric::ExecutiveServices executive;
        IPCServerServices ipc;
        ShellServices shell;
    };

    explicit ExecutiveProcess(Options options);
    // Ends what still runs (finish), then destroys the executive before the server.
    ~ExecutiveProcess() override;
    ExecutiveProcess(const ExecutiveProcess&) = delete;
    ExecutiveProcess& operator=(const ExecutiveProcess&) = delete;

    // The whole program: startUp, the loop, finish; the exit code.
    int run(const std::vector<std::string>& arguments);
    // Start-up; kRunning when the loop is to run, else the exit code (everything already ended).
    int startUp(const std::vector<std::string>& arguments);
    // Handles events until the end is asked for.
    void runLoop();
    // Handles the events that wait, without waiting; false once the end was asked for.
    bool handlePending();
    // Joins the watcher, stops the IPC server, takes the notices and the tray icon away; 0. A second
    // call does nothing.
    int finish();

    // Queues an event for the main thread; from any thread.
    void post(ExecutiveEvent event) { events_.post(std::move(event)); }
    // Handles one event; on the main thread.
    void handle(const ExecutiveEvent& event);

    // Starts the configuration program, for the device whose identifier is `deviceId` (its model
    // and identifier as arguments) or without arguments (kNoDevice). Nothing for an unknown device.
    void launchUi(std::uint32_t deviceId);
    // The tray menu: the display name, every listed device but receivers, "Exit".
    std::vector<platform::TrayMenuItem> buildTrayMenu();

    VelmoraGeneric::VLExecutive& executive() { return *executive_; }
    IPCCommunication& server() { return *server_; }
    VelmoraGeneric::WatcherFlags& watcherFlags() { return flags_; }
    const std::string& installFolder() const { return installFolder_; }
    bool ended() const { return ended_.load(); }

    // The system's notices (on their own threads): they become events.
    void resumedAutomatic() override;
    void trayIconClicked(platform::TrayClick click) override;
    void deviceInterfaceChanged(const platform::DeviceInterfaceNotice& notice) override;

private:
    // An end before the loop: everything started so far is ended; `code`.
    int endEarly(int code);
    void scan();
    // Starts the watcher unless it runs; with `needDevices`, only when a device is registered.
    void startWatcher(bool needDevices);
    void openTrayMenu();
    // WM_DESTROY: the watcher is told to end, the executive shuts down, the loop ends.
    void destroy();
    // Stops the device layer's helpers and shuts the executive down, once.
    void shutdownExecutive();

    ShellServices shell_;
    std::unique_ptr<VelmoraGeneric::VLExecutive> executive_;
    std::unique_ptr<IPCCommunication> server_;
    VelmoraGeneric::WatcherFlags flags_;
    std::unique_ptr<VelmoraGeneric::ForegroundWatcher> watcher_;
    ExecutiveEventQueue events_;

    std::unique_ptr<platform::PowerRegistration> power_;
    std::unique_ptr<platform::DeviceNotificationRegistration> notices_;
    bool lockTaken_ = false;
    bool initialised_ = false;
    bool executiveStopped_ = false;
    bool trayShown_ = false;
    bool quit_ = false;
    std::atomic<bool> ended_ {false};
    std::string installFolder_;
};
