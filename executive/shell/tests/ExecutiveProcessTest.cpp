// The executive program: start-up and its exit codes, the first scan, arrivals and removals, the
// tray menu and the start of the configuration program, resume from sleep, and the end.

#include "executive/shell/ExecutiveProcess.h"

#include "RegistryTestSupport.h"
#include "TempDir.h"

#include "common/ipc/IPCResponseConnectedDevices.h"
#include "common/ipc/IPCSocketPath.h"
#include "platform/devices/fakes/FakeDeviceInterfaceEnumerator.h"
#include "platform/devices/fakes/FakeDeviceNotifications.h"
#include "platform/desktop/fakes/FakeForegroundProbe.h"
#include "platform/files/fakes/FakeInstanceLock.h"
#include "platform/process/fakes/FakeModulePath.h"
#include "platform/process/fakes/FakePowerEvents.h"
#include "platform/process/fakes/FakeProcessLauncher.h"
#include "platform/time/fakes/FakeSleeper.h"
#include "platform/desktop/fakes/FakeTrayHost.h"

#include <gtest/gtest.h>

using namespace registrytest;
using Launch = platform::FakeProcessLauncher::Launch;

namespace {

// The class string is read from the process's own constant, so these checks follow whatever class
// the process treats as a channel. kHidClass is a second class, used to show that arrivals and
// removals of other classes are passed over.
const std::string kChannel = ExecutiveProcess::kChannelInterfaceClass;
const std::string kHidClass = "{4d1e55b2-f16f-11cf-88cb-001111000030}";

// Builds one ExecutiveProcess wired to the recording objects below, so a check can drive it and
// read back what it did. It is kept apart from the gtest fixture so that the early-end check can
// build a fresh rig for each case inside one test.
struct ShellRig {
    testsupport::TempDir dir;
    // The socket lies in the rig's own temporary folder, so rigs built one after another in a loop
    // each listen on a path of their own.
    std::string socketPath = ipcSocketPathIn(dir.str());
    std::string userDir = (dir / "user").string();

    fakes::FakeDeviceLayer layer;
    platform::FakeClock clock;
    ScriptedIds ids;
    PreferencesManager store;
    ApplicationSettings settings;
    RecordingCloud cloud;

    platform::FakeInstanceLock locks;
    platform::FakeModulePath modulePath;
    platform::FakePowerEvents power;
    platform::FakeDeviceInterfaceEnumerator interfaces;
    platform::FakeDeviceNotifications notifications;
    platform::FakeTrayHost tray;
    platform::FakeForegroundProbe foreground;
    platform::FakeProcessLauncher launcher;
    // watcherSleeper is left held so a check can wait until the watcher is asleep. The other two
    // are released in the constructor so the resume and opening pauses pass at once, while their
    // durations are still recorded.
    platform::FakeSleeper watcherSleeper;
    platform::FakeSleeper resumeSleeper;
    platform::FakeSleeper openWait;
    // Set by the stop callback handed over in options.shell; the first check reads it after the
    // loop has ended.
    bool deviceLayerStopped = false;

    std::unique_ptr<ExecutiveProcess> process;

    ShellRig()
    {
        // The install folder is this path cut after its last slash, keeping the slash, and the
        // configuration program is looked for there.
        modulePath.path = "/opt/Velmora Labs/VelmoraLabsExecutive2";
        resumeSleeper.release();
        openWait.release();
        ExecutiveProcess::Options options;
        // userDir is where the default configuration is read from at start-up; the first check
        // writes a file under "user" and finds its context in the store.
        options.executive = {&store, &settings, &layer.callbacks, &cloud, &clock, &ids, [] {}, [this] { return userDir; }};
        options.ipc = {nullptr, nullptr, [this] { return socketPath; }};
        options.shell = {&locks, &modulePath, &power, &interfaces, &notifications, &tray, &foreground, &launcher,
                         &watcherSleeper, &resumeSleeper, {}, [this] { deviceLayerStopped = true; }, &openWait};
        process = std::make_unique<ExecutiveProcess>(std::move(options));
        // Attached only after the process exists, because the device layer reports to the
        // executive that the process owns.
        layer.attach(process->executive());
    }

    // A channel on the fake bus, listed by enumeration.
    void plug(const std::string& path, fakes::RawTraits traits = {})
    {
        // Puts the device on the bus and also lists it under the channel class, so the first scan
        // finds it. Checks that call layer.plug alone get a device that only an explicit arrival
        // event can register.
        layer.plug(path, traits);
        interfaces.add(kChannel, path);
    }
    std::vector<std::string> keys() { return process->executive().registeredKeys(); }
    // Returns the first connected device whose path contains the name, with its uuid string parsed
    // as a number. 0 means that no device matched, which the tray check asserts against.
    std::uint32_t identifierOf(const std::string& name)
    {
        for (const ConnectedDeviceInfo& info : process->executive().connectedDevices())
            if (info.devicePath.find(name) != std::string::npos)
                return static_cast<std::uint32_t>(std::stoul(info.uuid));
        return 0;
    }
    void startUp() { ASSERT_EQ(process->startUp({}), ExecutiveProcess::kRunning); }
};

// Each TEST_F gets a fresh rig, and with it a fresh process, temporary folder and socket.
struct Shell : ShellRig, testing::Test {};

} // namespace

TEST_F(Shell, StartsUpServesAndEndsEverythingInOrder)
{
    // The default file and the extra file passed after -c each add one context; both must be found
    // in the store after start-up.
    dir.write("user/velmora_default.json",
              R"({"MajorVersion": 1, "MinorVersion": 2, "AppContextConfigurations": [{"ConfigName": "Word", "ProgramContextPath": "/w"}]})");
    const std::string extra =
        dir.write("extra.json", R"({"MajorVersion": 1, "MinorVersion": 2, "AppContextConfigurations": [{"ConfigName": "Mail", "ProgramContextPath": "/m"}]})")
            .string();
    plug("/bus/vlmmou_mouse", {.code = 26});
    plug("/bus/vlmmou_pad", {.code = 60});
    // Listed under the channel class but without the driver's name in its path, and never put on
    // the bus. Like the HID entry below, it must not become a key.
    interfaces.add(kChannel, "/bus/other"); // not a driver's channel
    interfaces.add(kHidClass, "/bus/vlmmou_hid");

    ASSERT_EQ(process->startUp({"-c", extra, "-d"}), ExecutiveProcess::kRunning);
    // Start-up takes the single-instance lock exactly once, and it is released last at the end.
    EXPECT_EQ(locks.calls, std::vector<std::string> {"take VelmoraLabsAgentMutex"});
    EXPECT_EQ(power.registrations(), 1u);
    EXPECT_EQ(process->installFolder(), "/opt/Velmora Labs/");
    EXPECT_EQ(store.getAppContexts().count("Word"), 1u);
    EXPECT_EQ(store.getAppContexts().count("Mail"), 1u);
    // A key is the path with "_" and the device code appended; for example, /bus/vlmmou_pad with
    // code 60 gives /bus/vlmmou_pad_60.
    EXPECT_EQ(keys(), (std::vector<std::string> {"/bus/vlmmou_mouse_26", "/bus/vlmmou_pad_60"}));
    EXPECT_EQ(openWait.durations(), std::vector<std::chrono::milliseconds> {ExecutiveProcess::kOpenWait})
        << "one pause before the channels are opened, not one per channel";
    EXPECT_TRUE(process->watcherFlags().running) << "the first scan found devices";
    EXPECT_EQ(tray.calls(), std::vector<std::string> {"add Velmora Personalization App"});
    EXPECT_EQ(notifications.registrations(), 1u);
    ASSERT_TRUE(process->server().isRunning());

    // A configuration program asks for the list.
    platform::PosixLocalSocketLayer sockets;
    int error = 0;
    const platform::SocketHandle client = sockets.create(error);
    ASSERT_EQ(sockets.connect(client, socketPath), 0);
    const auto request = IPCMessage(IPCMessageType::RequestConnectedDevices).toBytes();
    ASSERT_EQ(sockets.sendAll(client, request.data(), request.size()), 0);
    std::vector<std::uint8_t> answer(4096);
    ASSERT_EQ(sockets.waitReadable(client, std::chrono::seconds(10), error), platform::SocketWait::Readable);
    const auto n = sockets.receive(client, answer.data(), answer.size(), error);
    IPCResponseConnectedDevices list;
    ASSERT_TRUE(list.fromBytes(answer.data(), static_cast<std::size_t>(n)));
    EXPECT_EQ(list.getDevices().size(), 2u);

    // The end: the stop signal's event ends the loop; everything is let go.
    process->post(executiveevents::Destroy {});
    process->runLoop();
    EXPECT_TRUE(process->executive().isShuttingDown());
    EXPECT_TRUE(deviceLayerStopped);
    EXPECT_EQ(process->finish(), 0);
    EXPECT_FALSE(process->watcherFlags().running);
    EXPECT_FALSE(process->server().isRunning());
    // A receive that returns 0 means the server has closed the connection from its side.
    EXPECT_EQ(sockets.receive(client, answer.data(), answer.size(), error), 0);
    sockets.close(client);
    EXPECT_TRUE(layer.happened("close /bus/vlmmou_mouse_26"));
    EXPECT_EQ(tray.calls().back(), "remove");
    EXPECT_EQ(notifications.registrations(), 0u);
    EXPECT_EQ(power.registrations(), 0u);
    EXPECT_EQ(locks.calls.back(), "release VelmoraLabsAgentMutex");
}

TEST_F(Shell, EveryEarlyEndShutsTheExecutiveDownAndStopsTheServer)
{
    // initialised marks the cases that fail after the executive has been set up. For those, the
    // cloud has seen calls and the first scan had already opened the mouse.
    struct Case {
        const char* what;
        std::function<void(ShellRig&)> arrange;
        int code;
        bool initialised;
    };
    const std::vector<Case> cases {
        {"another executive runs", [](ShellRig& r) { r.locks.heldElsewhere.insert("VelmoraLabsAgentMutex"); },
         ExecutiveProcess::kAlreadyRunning, false},
        {"the lock cannot be made", [](ShellRig& r) { r.locks.failure = EACCES; }, ExecutiveProcess::kAlreadyRunning, false},
        {"a path of 10,238 bytes", [](ShellRig& r) { r.modulePath.path = "/" + std::string(10237, 'p'); },
         ExecutiveProcess::kPathTooLong, false},
        {"no tray icon", [](ShellRig& r) { r.tray.failIcon = true; }, ExecutiveProcess::kNoTrayIcon, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellRig rig;
        rig.plug("/bus/vlmmou_mouse", {.code = 26});
        c.arrange(rig);
        // In each case the process must still end fully: the executive is shutting down, the
        // server is stopped, the watcher is stopped and the power registration is undone.
        EXPECT_EQ(rig.process->startUp({}), c.code);
        EXPECT_TRUE(rig.process->ended());
        EXPECT_TRUE(rig.process->executive().isShuttingDown());
        EXPECT_FALSE(rig.process->server().isRunning());
        EXPECT_FALSE(rig.process->watcherFlags().running);
        EXPECT_EQ(rig.power.registrations(), 0u);
        EXPECT_EQ(rig.cloud.calls.empty(), !c.initialised);
        if (c.initialised) { // the first scan had opened the mouse and started the watcher
            EXPECT_TRUE(rig.layer.happened("close /bus/vlmmou_mouse_26"));
        }
    }
}

TEST_F(Shell, AcceptsAProgramPathJustBelowTheLimit)
{
    modulePath.path = "/" + std::string(10234, 'p') + "/x"; // 10,237 bytes
    startUp();
    // 1 + 10,234 + 2 = 10,237 bytes; dropping the final "x" leaves a folder of 10,236 bytes.
    EXPECT_EQ(process->installFolder().size(), 10236u);
}

TEST_F(Shell, TakesArrivalsOfTheChannelClassOnlyAndRemovesByPath)
{
    startUp();
    CountingBroadcaster broadcasts;
    process->executive().setIpcServer(&broadcasts);
    EXPECT_FALSE(process->watcherFlags().running) << "no device at the first scan";
    // These devices are on the bus but not listed, so the first scan saw none and only the events
    // below bring them in.
    layer.plug("/bus/vlmmou_a", {.code = 26});
    layer.plug("/bus/vlmmou_b", {.code = 27});
    layer.plug("/bus/vlm", {.code = 27});

    struct Step {
        const char* what;
        ExecutiveEvent event;
        std::vector<std::string> keys;
        int broadcasts;
    };
    using namespace executiveevents;
    const std::vector<Step> steps {
        {"a HID interface whose path holds the name is no channel", DeviceArrived {kHidClass, "/bus/vlmmou_a"}, {}, 0},
        {"a channel arrives (class in upper case)", DeviceArrived {"{940DB7B1-7470-4F79-ACC2-38E2698B9D5E}", "/bus/VLMMOU_A"},
         {"/bus/vlmmou_a_26"}, 1},
        {"the same again", DeviceArrived {kChannel, "/bus/vlmmou_a"}, {"/bus/vlmmou_a_26"}, 1},
        {"a path without the name", DeviceArrived {kChannel, "/bus/vlm"}, {"/bus/vlmmou_a_26"}, 1},
        {"a second channel", DeviceArrived {kChannel, "/bus/vlmmou_b"}, {"/bus/vlmmou_a_26", "/bus/vlmmou_b_27"}, 2},
        {"another class's removal", DeviceRemoved {kHidClass, "/bus/vlmmou_a"}, {"/bus/vlmmou_a_26", "/bus/vlmmou_b_27"}, 2},
        {"a registered channel goes", DeviceRemoved {kChannel, "/BUS/VLMMOU_A"}, {"/bus/vlmmou_b_27"}, 3},
        {"an unknown channel goes: the list only", DeviceRemoved {kChannel, "/bus/vlmmou_z"}, {"/bus/vlmmou_b_27"}, 4},
    };
    // handle carries out an event at once, so the keys can be checked after each step without
    // advancing the clock. The broadcast count grows for each new channel and each channel
    // removal, even an unknown one, but not for a duplicate arrival or another class's event.
    // Paths are matched without regard to case.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        process->handle(step.event);
        EXPECT_EQ(keys(), step.keys);
        EXPECT_EQ(broadcasts.count, step.broadcasts);
    }
    EXPECT_TRUE(process->watcherFlags().running) << "started by an arrival";
    process->executive().setIpcServer(nullptr);
}

// A device that comes and goes in quick succession: its notices are merged (the queue stays at
// two events), the loop goes on while an arrival waits for its pause, the channel is opened once
// it has settled, and the end overtakes whatever waits.
TEST_F(Shell, AFlappingDeviceIsOpenedOnceItSettlesAndHoldsNothingUp)
{
    startUp();
    using namespace executiveevents;
    const std::string path = "/bus/vlmmou_a";
    layer.plug(path, {.code = 26});
    const auto opens = [&] {
        // Counts "open" entries in the layer's log, so the check sees how many times the channel
        // was really opened, not just whether it is registered.
        const auto events = layer.events();
        return std::count(events.begin(), events.end(), "open " + path);
    };

    std::size_t mostWaiting = 0;
    // Ten thousand removal and arrival pairs must be merged into at most two waiting events.
    for (int i = 0; i < 10'000; ++i) {
        process->post(DeviceRemoved {kChannel, path});
        process->post(DeviceArrived {kChannel, path});
        mostWaiting = std::max(mostWaiting, process->pendingEvents());
    }
    EXPECT_LE(mostWaiting, 2u);
    // The arrival waits for its pause; a tray click behind it is handled meanwhile.
    tray.choices = {0};
    // A left-up click opens the menu; choice 0 picks nothing, so only the "menu" call shows up
    // while the arrival is still waiting.
    ASSERT_TRUE(tray.click(platform::TrayClick::LeftUp));
    EXPECT_TRUE(process->handlePending());
    EXPECT_EQ(tray.calls().back().rfind("menu ", 0), 0u);
    EXPECT_TRUE(keys().empty());
    // One millisecond short of kOpenWait the channel is still closed; only once the full pause has
    // passed is it opened, and then just once.
    clock.advance(ExecutiveProcess::kOpenWait - std::chrono::milliseconds(1));
    EXPECT_TRUE(process->handlePending());
    EXPECT_TRUE(keys().empty());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(process->handlePending());
    EXPECT_EQ(keys(), std::vector<std::string> {"/bus/vlmmou_a_26"});
    EXPECT_EQ(opens(), 1);

    // Registered now: it goes and comes again. The removal is carried out at once, the arrival
    // once the pause is over; a last removal voids the arrival that waits.
    process->post(DeviceRemoved {kChannel, path});
    process->post(DeviceArrived {kChannel, path});
    EXPECT_TRUE(process->handlePending());
    EXPECT_TRUE(keys().empty());
    clock.advance(ExecutiveProcess::kOpenWait);
    EXPECT_TRUE(process->handlePending());
    EXPECT_EQ(keys(), std::vector<std::string> {"/bus/vlmmou_a_26"});
    process->post(DeviceRemoved {kChannel, path});
    process->post(DeviceArrived {kChannel, path});
    // The last removal voids the arrival that waits, so after the pause no key appears and the
    // open count stays at 2.
    process->post(DeviceRemoved {kChannel, path});
    clock.advance(ExecutiveProcess::kOpenWait);
    EXPECT_TRUE(process->handlePending());
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(opens(), 2);

    // The end overtakes what waits: none of the clicks before it is handled.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(tray.click(platform::TrayClick::LeftDoubleClick));
    process->post(DeviceArrived {kChannel, path});
    process->post(Destroy {});
    EXPECT_FALSE(process->handlePending());
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_TRUE(process->executive().isShuttingDown());
}

TEST_F(Shell, TrayMenuListsDevicesButReceiversAndStartsTheConfigurationProgram)
{
    // Each device takes the next scripted identifier, and a menu item's id is that identifier plus
    // 1000.
    ids.script = {101, 202, 303};
    plug("/bus/vlmmou_ferrando", {.code = 29});
    plug("/bus/vlmmou_quarnel", {.code = 19});
    plug("/bus/vlmmou_receiver", {.code = 34});
    startUp();
    const std::uint32_t ferrando = identifierOf("ferrando");
    const std::uint32_t quarnel = identifierOf("quarnel");
    const std::uint32_t receiver = identifierOf("receiver");
    ASSERT_TRUE(ferrando && quarnel && receiver);

    const std::vector<platform::TrayMenuItem> menu = process->buildTrayMenu();
    // Four items for three devices: the code-34 receiver has no entry between the program item (id
    // 1) and Exit (id 2).
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu.front(), (platform::TrayMenuItem {1, "Velmora Personalization App"}));
    EXPECT_EQ(menu[1].id, ferrando + 1000);
    EXPECT_EQ(menu[2].id, quarnel + 1000);
    EXPECT_EQ(menu.back(), (platform::TrayMenuItem {2, "Exit"}));

    const std::string program = "/opt/Velmora Labs/velmoraUi";
    const std::string folder = "/opt/Velmora Labs/";
    // Each left-up or right-up click opens the menu and takes the next choice. The three device
    // choices launch with model and identifier; even the receiver's id works when chosen. Choice 1
    // gives an empty launch, while choice 0 and the Other click launch nothing. The double-click
    // gives the second empty launch.
    tray.choices = {ferrando + 1000, quarnel + 1000, receiver + 1000, 1, 0};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(tray.click(i % 2 == 0 ? platform::TrayClick::LeftUp : platform::TrayClick::RightUp));
    ASSERT_TRUE(tray.click(platform::TrayClick::Other));
    ASSERT_TRUE(tray.click(platform::TrayClick::LeftDoubleClick));
    EXPECT_TRUE(process->handlePending());
    EXPECT_EQ(launcher.launches,
              (std::vector<Launch> {
                  {program, {"-devModel", "1", "-devId", std::to_string(ferrando)}, folder},
                  {program, {"-devModel", "11", "-devId", std::to_string(quarnel)}, folder},
                  {program, {"-devModel", "14", "-devId", std::to_string(receiver)}, folder},
                  {program, {}, folder},
                  {program, {}, folder},
              }));

    process->launchUi(9999);
    EXPECT_EQ(launcher.launches.size(), 5u) << "an unknown device starts nothing";

    // "Exit" ends the program.
    tray.choices = {2};
    // Choosing id 2 ends the loop, so handlePending returns false.
    ASSERT_TRUE(tray.click(platform::TrayClick::LeftUp));
    EXPECT_FALSE(process->handlePending());
    EXPECT_TRUE(process->executive().isShuttingDown());
}

TEST_F(Shell, AResumeRemovesEveryDeviceAndTheRescanBringsThemBackWorking)
{
    // More identifiers are scripted than the first scan needs; after the rescan the device must
    // still keep its old one rather than take a fresh one.
    ids.script = {11, 12, 21, 22};
    plug("/bus/vlmmou_a", {.code = 26});
    plug("/bus/vlmmou_b", {.code = 27});
    startUp();
    const std::uint32_t before = identifierOf("vlmmou_a");
    ASSERT_TRUE(process->watcherFlags().running);
    // Waiting for the watcher's first sleep makes sure the resume arrives while the watcher is
    // idle, not while it is counting devices.
    watcherSleeper.waitForSleeps(1); // the watcher has looked at the device count and waits

    power.resume(); // the power notice's own thread is this one here; its wait is let through
    EXPECT_TRUE(keys().empty()) << "every device removed at once";
    EXPECT_TRUE(process->watcherFlags().running) << "the watcher outlives the devices during a resume";
    EXPECT_TRUE(process->handlePending()); // the resume broadcast, then the new scan
    EXPECT_TRUE(keys().empty()) << "found again, opened once the pause is over";
    clock.advance(ExecutiveProcess::kOpenWait);
    EXPECT_TRUE(process->handlePending());
    EXPECT_EQ(keys(), (std::vector<std::string> {"/bus/vlmmou_a_26", "/bus/vlmmou_b_27"}));
    EXPECT_EQ(identifierOf("vlmmou_a"), before) << "the identifier it had: a configuration program knows it";
    // Exactly one pause of kResumeRescanDelay passes before the rescan.
    EXPECT_EQ(resumeSleeper.durations(), std::vector<std::chrono::milliseconds> {ExecutiveProcess::kResumeRescanDelay});

    // The new channel is read: a record reaches the new device.
    auto* device = static_cast<fakes::FakeDevice*>(process->executive().devicesMatchingKey({"vlmmou_a"}, 26).front());
    layer.post("/bus/vlmmou_a", 4);
    // Polls until the record posted on the bus, with buttons 4, reaches the device, which shows
    // that the reopened channel is being read.
    EXPECT_TRUE(layer.waitUntil([&] { return !device->reports.empty() && device->reports.back().buttons == 4; }));
}

TEST_F(Shell, TheAboutCommandOnlyLogsAndTheExitCommandEndsTheLoop)
{
    plug("/bus/vlmmou_a", {.code = 26});
    startUp();
    process->post(executiveevents::Command {ExecutiveProcess::kCommandAbout});
    // An unknown command number is passed over like the About command; neither of them shuts the
    // executive down.
    process->post(executiveevents::Command {7});
    EXPECT_TRUE(process->handlePending());
    EXPECT_FALSE(process->executive().isShuttingDown());
    process->post(executiveevents::Command {ExecutiveProcess::kCommandExit});
    // Queued behind Exit; since the loop has already ended, it is never carried out.
    process->post(executiveevents::Scan {}); // never handled: the loop has ended
    EXPECT_FALSE(process->handlePending());
    EXPECT_TRUE(process->executive().isShuttingDown());
    EXPECT_FALSE(process->watcherFlags().running);
}
