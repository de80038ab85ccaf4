/*
 * Runs the executive as a process. startUp takes the single-instance lock, finds the install
 * folder and initialises the executive with its settings and preferences. It then opens the
 * channels already present, shows the tray icon, registers for device notices and starts the IPC
 * server. Notices from other threads become queued events, and runLoop or handlePending hands them
 * one at a time to handle on the main thread. destroy shuts the executive down and stops the loop;
 * finish runs once and undoes what startUp did, and endEarly is finish on a failed start-up.
 */
#include "executive/shell/ExecutiveProcess.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/ApplicationSettings.h"
#include "common/system/LogManager.h"
#include "common/util/Utilities.h"

#include <cstdlib>

using namespace VelmoraGeneric;

namespace {

// A path of the drivers' raw devices: at least 6 bytes, holding "VLMMOU" in any case.
bool isChannelPath(const std::string& path)
{
    // Six bytes is the marker's own length, so a shorter path cannot hold it.
    if (path.size() < 6)
        return false;
    // Upper-cases a copy by ASCII letters only, so "vlmMou" matches as "VLMMOU" does; other bytes
    // stay as they are.
    std::string upper = path;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper.find("VLMMOU") != std::string::npos;
}

// A notice of the drivers' raw devices: other classes' interfaces (volumes, HID collections) are
// not channels, whatever their paths hold.
bool isChannelNotice(const std::string& interfaceClass, const std::string& path)
{
    return iequals(interfaceClass, ExecutiveProcess::kChannelInterfaceClass) && isChannelPath(path);
}

// Lets handle pass one lambda per event kind to std::visit; the deduction guide lets the braces
// build an Overloaded of the lambdas' types.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

// The server and the watcher are given the executive built from the moved options; the watcher
// keeps references to the shell's foreground probe, its sleeper and flags_, so these must outlive
// it.
ExecutiveProcess::ExecutiveProcess(Options options)
    : shell_(std::move(options.shell))
    , clock_(options.executive.clock != nullptr ? *options.executive.clock : platform::systemClock())
    , executive_(std::make_unique<VLExecutive>(std::move(options.executive)))
    , server_(std::make_unique<IPCCommunication>(executive_.get(), std::move(options.ipc)))
    , watcher_(std::make_unique<ForegroundWatcher>(*executive_, *shell_.foreground, *shell_.watcherSleeper, flags_))
    , events_(clock_, kOpenWait)
{
}

// finish stops the watcher and the server while the executive still exists; the watcher is then
// destroyed before the executive it refers to.
ExecutiveProcess::~ExecutiveProcess()
{
    finish();
    watcher_.reset();
    executive_.reset();
    server_.reset();
}

// A failed start-up already ran finish through endEarly, so only a running start-up reaches the
// loop; after a normal end, finish's 0 is the exit code.
int ExecutiveProcess::run(const std::vector<std::string>& arguments)
{
    const int code = startUp(arguments);
    if (code != kRunning)
        return code;
    runLoop();
    return finish();
}

int ExecutiveProcess::startUp(const std::vector<std::string>& arguments)
{
    int error = 0;
    const platform::LockResult lock = shell_.locks->take(kLockName, error);
    // Only Failed is logged with its error; a lock held elsewhere ends quietly with the same code.
    if (lock != platform::LockResult::Taken) {
        if (lock == platform::LockResult::Failed)
            logMessage('E', "The executive's lock cannot be made (error %d)\n", error);
        return endEarly(kAlreadyRunning);
    }
    // From here on, finish releases the lock, and resetting power_ there ends the resume notices.
    lockTaken_ = true;
    power_ = shell_.power->registerForSuspendResume(*this);

    std::string path(kModulePathBuffer, '\0');
    const std::uint32_t length = shell_.modulePath->fileName(path.data(), kModulePathBuffer);
    // With a buffer of 10239 bytes, any length from 10238 up is taken as a cut-off path and ends
    // with kPathTooLong.
    if (length >= kModulePathBuffer - 1) {
        logMessage('E', "%s: %s\n", "VelmoraLabs agent error",
                   "Cannot handle the specified installation path of the program. The path contains is too long.");
        return endEarly(kPathTooLong);
    }
    path.resize(length);
    // Keeps everything up to and including the last '/' or '\\': "/opt/app/bin/agent" gives
    // "/opt/app/bin/". A path without a separator gives an empty folder.
    const std::size_t separator = path.find_last_of("/\\");
    installFolder_ = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);

    // initialised_ comes only after init, and it lets shutdownExecutive call stopDeviceLayer.
    // Settings are reloaded before the user data folder's preferences, and the command line is
    // applied last.
    executive_->init();
    initialised_ = true;
    executive_->reloadSettings();
    executive_->store().loadDirectory(executive_->userDataDirectory());
    executive_->loadPreferencesFromArguments(arguments);
    // The device layer is installed after init and the preferences, and before the first scan
    // opens any device.
    if (shell_.installDeviceLayer)
        shell_.installDeviceLayer(*executive_);

    // What the hidden window's creation did: the first scan.
    openPresentChannels();
    // With true, the watcher starts only if the scan registered at least one device.
    startWatcher(true);

    if (!shell_.tray->addIcon(std::string(kDisplayName).substr(0, 127), *this)) {
        logMessage('E', "Show notification icon: icon is null\n");
        return endEarly(kNoTrayIcon);
    }
    trayShown_ = true;

    std::uint32_t noticeError = 0;
    // notices_ holds the registration; resetting it in finish ends the notices that reach
    // deviceInterfaceChanged on their own thread.
    notices_ = shell_.notifications->registerForAllInterfaces(*this, noticeError);
    if (!notices_)
        logMessage('W', "No device arrival and removal notices (error %u): only the scans find devices\n", noticeError);

    // The executive gets the server before it starts. stop first means start begins from a stopped
    // server, and a failed start is logged while the program goes on.
    executive_->setIpcServer(server_.get());
    server_->stop();
    if (!server_->start())
        logMessage('W', "The executive runs without its IPC server\n");
    return kRunning;
}

int ExecutiveProcess::endEarly(int code)
{
    finish();
    return code;
}

void ExecutiveProcess::runLoop()
{
    // take blocks, so the loop wakes only for an event. quit_ is set only through destroy inside
    // handle, so the loop ends right after the event that asked for the end and leaves later
    // events queued.
    while (!quit_)
        handle(events_.take());
}

bool ExecutiveProcess::handlePending()
{
    ExecutiveEvent event;
    // Stops at the first event that sets quit_; events behind it stay in the queue.
    while (!quit_ && events_.tryTake(event))
        handle(event);
    return !quit_;
}

void ExecutiveProcess::post(ExecutiveEvent event)
{
    // A Destroy also wakes the open wait, so an openPresentChannels pausing in sleepFor(kOpenWait)
    // does not hold up the end.
    const bool end = std::holds_alternative<executiveevents::Destroy>(event);
    events_.post(std::move(event));
    if (end)
        shell_.openWait->wake();
}

int ExecutiveProcess::finish()
{
    // exchange lets only the first of the destructor's, endEarly's and run's calls do the work;
    // any later call returns 0 at once.
    if (ended_.exchange(true))
        return 0;
    shutdownExecutive();
    // A resume in progress ends its wait at once, and the notices end before the watcher, which a
    // resume keeps alive.
    shell_.resumeSleeper->wake();
    power_.reset();
    notices_.reset();
    watcher_->stop();
    server_->stop();
    // Each flag is cleared after its undo, so nothing that startUp never reached is removed or
    // released.
    if (trayShown_)
        shell_.tray->removeIcon();
    trayShown_ = false;
    if (lockTaken_)
        shell_.locks->release(kLockName);
    lockTaken_ = false;
    return 0;
}

void ExecutiveProcess::shutdownExecutive()
{
    // flags_.running is cleared on every call, even after the executive was already stopped; the
    // rest runs once.
    flags_.running = false;
    if (executiveStopped_)
        return;
    executiveStopped_ = true;
    // The device layer's helpers stop before the executive's shutdown, and only when init ran, the
    // point from which installDeviceLayer may have made them.
    if (initialised_ && shell_.stopDeviceLayer)
        shell_.stopDeviceLayer();
    executive_->shutdown();
}

// --- Events -------------------------------------------------------------------------------------

void ExecutiveProcess::handle(const ExecutiveEvent& event)
{
    using namespace executiveevents;
    // A scan queues the found channels as arrivals instead of opening them here, so each passes
    // the arrival handler's checks in queue order after the events already waiting.
    std::visit(Overloaded {
                   [&](const Scan&) {
                       // Each channel found is opened as an arrival is, once its pause is over.
                       for (std::string& path : presentChannels())
                           events_.post(DeviceArrived {kChannelInterfaceClass, std::move(path)});
                       // When no device was registered before, this call finds none yet and does
                       // nothing; the queued arrivals' startWatcher(false) starts the watcher
                       // then.
                       startWatcher(true);
                   },
                   [&](const DeviceArrived& arrived) {
                       if (!iequals(arrived.interfaceClass, kChannelInterfaceClass))
                           return;
                       // An arrival of the channel class whose path lacks the marker opens
                       // nothing, but it still starts the watcher without needing a device.
                       if (isChannelPath(arrived.path))
                           executive_->addDevice(arrived.path, 0, nullptr);
                       startWatcher(false);
                   },
                   [&](const DeviceRemoved& removed) {
                       if (!isChannelNotice(removed.interfaceClass, removed.path))
                           return;
                       // A known path is removed by its key. An unknown one leaves the registry as
                       // it is, but the connected devices are broadcast again.
                       if (const auto key = executive_->keyOfChannel(removed.path))
                           executive_->removeDevice(*key);
                       else
                           executive_->broadcastConnectedDevices();
                   },
                   [&](const TrayIconClicked& clicked) {
                       // A release of either button opens the menu, a double click opens the
                       // configuration program with no device, and other clicks do nothing.
                       switch (clicked.click) {
                       case platform::TrayClick::LeftUp:
                       case platform::TrayClick::RightUp:
                           openTrayMenu();
                           break;
                       case platform::TrayClick::LeftDoubleClick:
                           launchUi(kNoDevice);
                           break;
                       case platform::TrayClick::Other:
                           break;
                       }
                   },
                   [&](const PowerResumed&) {
                       // A resume during shutdown leaves the devices' contexts alone.
                       if (!executive_->isShuttingDown())
                           executive_->resetContextOfAll();
                   },
                   [&](const Command& command) {
                       // The About box: nothing to show it on here but the log.
                       if (command.id == kCommandAbout)
                           logMessage('I', "%s %s", kDisplayName, executive_->settings().versionString().c_str());
                       else if (command.id == kCommandExit)
                           destroy();
                   },
                   [&](const Destroy&) { destroy(); },
               },
               event);
}

// quit_ ends runLoop after this event; finish still runs afterwards, in run or in the destructor.
void ExecutiveProcess::destroy()
{
    shutdownExecutive();
    quit_ = true;
}

std::vector<std::string> ExecutiveProcess::presentChannels()
{
    std::vector<std::string> paths;
    // A non-zero answer from the enumerator is a failure and gives no paths, so the scan then
    // opens nothing.
    if (shell_.interfaces->presentInterfaces(kChannelInterfaceClass, paths) != 0)
        return {};
    std::erase_if(paths, [](const std::string& path) { return !isChannelPath(path); });
    return paths;
}

void ExecutiveProcess::openPresentChannels()
{
    std::vector<std::string> paths = presentChannels();
    // Channels already registered are dropped, so no path is added twice; with none left there is
    // no pause.
    std::erase_if(paths, [&](const std::string& path) { return executive_->keyOfChannel(path).has_value(); });
    if (paths.empty())
        return;
    // The pause comes once before all the opens, not before each; a Destroy posted meanwhile wakes
    // it early.
    shell_.openWait->sleepFor(kOpenWait);
    for (const std::string& path : paths)
        executive_->addDevice(path, 0, nullptr);
}

void ExecutiveProcess::startWatcher(bool needDevices)
{
    // Nothing happens while flags_.running is set or the executive shuts down. With needDevices,
    // the first scan that found no device also starts nothing.
    if (flags_.running || executive_->isShuttingDown())
        return;
    if (needDevices && executive_->deviceCount() == 0)
        return;
    watcher_->start();
}

// --- Tray and the configuration program ---------------------------------------------------------

std::vector<platform::TrayMenuItem> ExecutiveProcess::buildTrayMenu()
{
    // Item ids are kMenuOpen, then each device's numeric uuid plus kMenuDeviceBase, then
    // kMenuExit. uuid "7" gives 1007, which openTrayMenu maps back to device 7; a uuid atoi cannot
    // read gives 1000.
    std::vector<platform::TrayMenuItem> items {{kMenuOpen, kDisplayName}};
    for (const ConnectedDeviceInfo& device : executive_->connectedDevices()) {
        // Receivers of both models are left out of the menu.
        if (device.deviceModel == static_cast<std::int32_t>(DeviceModel::Receiver) ||
            device.deviceModel == static_cast<std::int32_t>(DeviceModel::ReceiverUSBC))
            continue;
        items.push_back({static_cast<std::uint32_t>(std::atoi(device.uuid.c_str())) + kMenuDeviceBase,
                         device.displayName});
    }
    items.push_back({kMenuExit, "Exit"});
    return items;
}

void ExecutiveProcess::openTrayMenu()
{
    const std::uint32_t chosen = shell_.tray->showMenu(buildTrayMenu());
    // Device ids are tested first because all of them are at or above kMenuDeviceBase; an answer
    // matching none of the three does nothing.
    if (chosen >= kMenuDeviceBase)
        launchUi(chosen - kMenuDeviceBase);
    else if (chosen == kMenuExit)
        destroy();
    else if (chosen == kMenuOpen)
        launchUi(kNoDevice);
}

void ExecutiveProcess::launchUi(std::uint32_t deviceId)
{
    std::vector<std::string> arguments;
    bool found = false;
    // Finds the device by the same atoi of its uuid that buildTrayMenu used, so a menu id leads
    // back to the same record.
    for (const ConnectedDeviceInfo& device : executive_->connectedDevices()) {
        if (static_cast<std::uint32_t>(std::atoi(device.uuid.c_str())) != deviceId)
            continue;
        std::int32_t model = device.deviceModel;
        // Two device types pass their left model as -devModel instead of the listed one; any
        // Ferrando device passes FerrandoLeft.
        if (device.deviceType == static_cast<std::int32_t>(DeviceType::Ferrando))
            model = static_cast<std::int32_t>(DeviceModel::FerrandoLeft);
        else if (device.deviceType == static_cast<std::int32_t>(DeviceType::QUARNEL))
            model = static_cast<std::int32_t>(DeviceModel::QUARNELLeft);
        arguments = {"-devModel", std::to_string(model), "-devId", std::to_string(static_cast<std::int32_t>(deviceId))};
        found = true;
        break;
    }
    // An id that matches no connected device ends here; kNoDevice goes on with the empty argument
    // list.
    if (!found && deviceId != kNoDevice)
        return;
    // An absolute path and an argument vector: nothing in a device's record can reach a shell.
    const int error = shell_.launcher->launchDetached(installFolder_ + kUiProgramName, arguments, installFolder_);
    if (error != 0)
        logMessage('W', "The configuration program could not be started (error %d)\n", error);
}

// --- Notices from other threads -----------------------------------------------------------------

void ExecutiveProcess::resumedAutomatic()
{
    // Runs on the power notice's thread and blocks it for kResumeRescanDelay. PowerResumed is
    // queued first so the main thread resets the contexts, then onResume runs here. After the
    // sleep, which finish can cut short, a Scan reopens the channels. resumeInProgress is set for
    // the whole wait.
    post(executiveevents::PowerResumed {});
    flags_.resumeInProgress = true;
    executive_->onResume();
    shell_.resumeSleeper->sleepFor(kResumeRescanDelay);
    post(executiveevents::Scan {});
    flags_.resumeInProgress = false;
}

void ExecutiveProcess::trayIconClicked(platform::TrayClick click)
{
    post(executiveevents::TrayIconClicked {click});
}

void ExecutiveProcess::deviceInterfaceChanged(const platform::DeviceInterfaceNotice& notice)
{
    // Only channels' notices are queued: nothing else can fill the queue.
    if (!isChannelNotice(notice.interfaceClass, notice.interfacePath))
        return;
    // Any kind other than Arrival is queued as a removal.
    if (notice.kind == platform::DeviceInterfaceNotice::Kind::Arrival)
        post(executiveevents::DeviceArrived {notice.interfaceClass, notice.interfacePath});
    else
        post(executiveevents::DeviceRemoved {notice.interfaceClass, notice.interfacePath});
}
