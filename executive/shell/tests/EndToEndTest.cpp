// The executive across real processes: the driver host with a simulated Drevano mouse and a
// keyboard, the executive program, the simulator and a configuration-program-side IPC client.
// The two roads (a button press into injected input; a changed setting into the driver's
// configuration), the device list, resume, and one executive per user.

#include "common/ipc/IPCClient.h"
#include "common/ipc/IPCMessage.h"
#include "common/ipc/IPCPrefsUpdateMessage.h"
#include "common/ipc/IPCResponseConnectedDevices.h"
#include "drivers/channel/ControlCodes.h"
#include "drivers/channel/DeviceEvent.h"
#include "platform/devices/DriverChannel.h"
#include "platform/errors/Win32Error.h"
#include "platform/sockets/LocalSocketLayer.h"
#include "tools/devicesim/ControlClient.h"

#include "ExecutiveRun.h"
#include "HostProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using executiverun::ExecutiveRun;

constexpr auto kGuard = 30s;

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds pause = 20ms)
{
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

// The configuration program's end of the socket: it keeps every device list it receives.
class ListClient final : public IPCClient {
public:
    explicit ListClient(std::string path) : IPCClient(IPCClientServices {nullptr, nullptr, [path] { return path; }})
    {
    }
    ~ListClient() override { stop(); }

    // Waits for a list received after the `seen`-th that satisfies `accept`.
    bool waitForList(std::size_t seen, const std::function<bool(const std::vector<ConnectedDeviceInfo>&)>& accept,
                     std::vector<ConnectedDeviceInfo>& found, std::chrono::milliseconds guard = kGuard)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, guard, [&] {
            for (std::size_t i = seen; i < lists_.size(); ++i)
                if (accept(lists_[i])) {
                    found = lists_[i];
                    return true;
                }
            return false;
        });
    }
    // Asks for the device list until an answer satisfies `accept`, waiting up to a second for each
    // answer; `before` runs ahead of each request.
    bool askUntil(const std::function<bool(const std::vector<ConnectedDeviceInfo>&)>& accept,
                  std::vector<ConnectedDeviceInfo>& found, const std::function<void()>& before = {})
    {
        return eventually([&] {
            if (before)
                before();
            const std::size_t seen = listCount();
            sendMessage(IPCMessage(IPCMessageType::RequestConnectedDevices));
            return waitForList(seen, accept, found, 1s);
        }, 100ms);
    }
    std::size_t listCount()
    {
        std::lock_guard lock(mutex_);
        return lists_.size();
    }
    // The list received last (none: an empty one).
    std::vector<ConnectedDeviceInfo> lastList()
    {
        std::lock_guard lock(mutex_);
        return lists_.empty() ? std::vector<ConnectedDeviceInfo> {} : lists_.back();
    }
    bool connected()
    {
        std::lock_guard lock(mutex_);
        return connected_;
    }

protected:
    void onMessage(const std::uint8_t* frame, std::size_t size) override
    {
        IPCResponseConnectedDevices list;
        if (!list.fromBytes(frame, size))
            return;
        std::lock_guard lock(mutex_);
        lists_.push_back(list.getDevices());
        changed_.notify_all();
    }
    void onConnected() override
    {
        std::lock_guard lock(mutex_);
        connected_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<ConnectedDeviceInfo>> lists_;
    bool connected_ = false;
};

// The list's entry of a model (display names are not sent).
const ConnectedDeviceInfo* named(const std::vector<ConnectedDeviceInfo>& list, std::int32_t model)
{
    for (const ConnectedDeviceInfo& info : list)
        if (info.deviceModel == model)
            return &info;
    return nullptr;
}

constexpr std::int32_t kMouse = 7;     // Drevano Kelvo
constexpr std::int32_t kKeyboard = 16; // the mid-size keyboard
const std::vector<std::string> kCtrlC {"key down 0xa2 lctrl", "key down 0x43 C", "key up 0x43 C", "key up 0xa2 lctrl"};
const std::vector<std::string> kCtrlV {"key down 0xa2 lctrl", "key down 0x56 V", "key up 0x56 V", "key up 0xa2 lctrl"};

// The middle button of the Drevano Kelvo copies in every program and pastes in the editor.
const std::string kBindings = R"({"MajorVersion": 1, "MinorVersion": 2,
 "AppContextConfigurations": [{"ConfigName": "Editor", "ProgramContextPath": "/usr/bin/editor"}],
 "CustomPreferences": {"Actions": [
   {"DeviceType": "drevano", "DeviceModel": "drevanokelvo", "DeviceButton": "MOUSEBUTTON_3",
    "ActionType": "keypress", "KeyCode": "KEY_C", "UseCtrl": true},
   {"DeviceType": "drevano", "DeviceModel": "drevanokelvo", "DeviceButton": "MOUSEBUTTON_3",
    "ActionType": "keypress", "KeyCode": "KEY_V", "UseCtrl": true, "AppContextConfig": "Editor"}]}})";

struct ExecutiveEndToEnd : testing::Test {
    // The driver host's devices (tests/data).
    virtual std::string deviceFile() const { return "devices.json"; }

    testsupport::TempDir dir;
    fs::path runtime = dir / "runtime";
    fs::path data = dir / "data";
    fs::path preferences = data / "VelmoraLabsSoftware" / "velmora_default.json";
    fs::path journal = runtime / "injected-input.log";
    std::unique_ptr<testsupport::ScopedEnv> env[5];
    std::unique_ptr<devicesim::HostProcess> host;
    devicesim::ControlClient simulator;

    void SetUp() override
    {
        fs::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        fs::create_directories(preferences.parent_path());
        env[0] = std::make_unique<testsupport::ScopedEnv>("XDG_RUNTIME_DIR", runtime.string());
        env[1] = std::make_unique<testsupport::ScopedEnv>("XDG_DATA_HOME", data.string());
        env[2] = std::make_unique<testsupport::ScopedEnv>("HOME", dir.str());
        env[3] = std::make_unique<testsupport::ScopedEnv>("VELMORA_INPUT_JOURNAL", std::nullopt);
        env[4] = std::make_unique<testsupport::ScopedEnv>("TMPDIR", dir.str());
        host = std::make_unique<devicesim::HostProcess>(VELMORA_DRIVER_HOST,
                                                        (testsupport::testDataDir() / deviceFile()).string(),
                                                        (runtime / "vlmbus").string(), (runtime / "vlmsim").string());
        ASSERT_TRUE(host->ready()) << host->output();
        ASSERT_EQ(simulator.connect((runtime / "vlmsim").string()), 0);
    }

    std::unique_ptr<ExecutiveRun> startExecutive()
    {
        auto run = std::make_unique<ExecutiveRun>(VELMORA_EXECUTIVE, (dir / "executive.log").string());
        EXPECT_GT(run->pid(), 0);
        // Ready once it serves its socket.
        EXPECT_TRUE(executiverun::waitUntilServing((runtime / "vlmlisten").string(), kGuard)) << log();
        return run;
    }

    std::unique_ptr<ListClient> connectClient()
    {
        auto client = std::make_unique<ListClient>((runtime / "vlmlisten").string());
        client->start();
        EXPECT_TRUE(eventually([&] { return client->connected(); }));
        return client;
    }

    std::vector<std::string> simulate(const std::string& line)
    {
        const devicesim::Answer answer = simulator.execute(line);
        EXPECT_TRUE(answer.ok) << line << ": " << answer.error;
        return answer.lines;
    }
    // A line of the driver's configuration of `device` (e.g. "wheel speed 10").
    bool configHolds(const std::string& device, const std::string& line)
    {
        for (const std::string& held : simulate("config " + device))
            if (held == line)
                return true;
        return false;
    }

    std::vector<std::string> journalLines()
    {
        std::vector<std::string> lines;
        std::string text = testsupport::readFile(journal);
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t end = text.find('\n', pos);
            lines.push_back(text.substr(pos, end - pos));
            pos = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }
    // Clicks the mouse's middle button on an empty journal; the four lines injected for it.
    std::vector<std::string> clickMiddle()
    {
        fs::resize_file(journal, 0);
        simulate("click mouse 2");
        std::vector<std::string> lines;
        eventually([&] { return (lines = journalLines()).size() >= 4; });
        return lines;
    }
    // The channel path of a simulated device, as the simulator lists it.
    std::string channelOf(const std::string& name)
    {
        const std::string marker = " channel=";
        for (const std::string& line : simulate("list")) {
            const std::size_t at = line.find(marker);
            if (line.rfind(name + " ", 0) == 0 && at != std::string::npos)
                return line.substr(at + marker.size(), line.find(' ', at + marker.size()) - at - marker.size());
        }
        return {};
    }
    // The action code the driver of `device` holds for `slot`; -1 when it cannot be read.
    int actionCode(const std::string& device, std::size_t slot)
    {
        static const std::string prefix = "action codes ";
        for (const std::string& held : simulate("config " + device)) {
            if (held.rfind(prefix, 0) != 0)
                continue;
            std::istringstream codes(held.substr(prefix.size()));
            int code = -1;
            for (std::size_t i = 0; i <= slot && codes >> code;)
                ++i;
            return code;
        }
        return -1;
    }
    // Waits until the journal holds at least `count` lines; the lines.
    std::vector<std::string> waitForJournal(std::size_t count)
    {
        std::vector<std::string> lines;
        eventually([&] { return (lines = journalLines()).size() >= count; });
        return lines;
    }
    std::string log() { return testsupport::readFile(dir / "executive.log"); }
    void savePreferences(const std::string& text) { dir.write("data/VelmoraLabsSoftware/velmora_default.json", text); }

    // The executive started on kBindings with the configuration program's end connected, once
    // the mouse's middle button copies (the driver holds the binding; one click on an empty
    // journal shows it).
    void startWithTheMiddleButtonCopying(std::unique_ptr<ExecutiveRun>& executive, std::unique_ptr<ListClient>& client)
    {
        savePreferences(kBindings);
        executive = startExecutive();
        client = connectClient();
        ASSERT_TRUE(eventually([&] { return actionCode("mouse", 2) == 24; })) << log();
        ::close(::open(journal.c_str(), O_WRONLY | O_CREAT, 0600));
        ASSERT_EQ(clickMiddle(), kCtrlC) << log();
    }
};

} // namespace

TEST_F(ExecutiveEndToEnd, AButtonPressBecomesTheBoundKeysAndFollowsTheProgramInFront)
{
    savePreferences(kBindings);
    auto executive = startExecutive();
    // The driver reports the middle button to the executive instead of clicking.
    ASSERT_TRUE(eventually([&] {
        return configHolds("mouse", "action codes 2 3 24 0 0 24 24 24 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    })) << log();
    ::close(::open(journal.c_str(), O_WRONLY | O_CREAT, 0600));
    EXPECT_EQ(clickMiddle(), kCtrlC) << log();

    // The editor comes to the front: within a look or two of the watcher its profile pastes.
    std::string output;
    ASSERT_EQ(devicesim::runProgram({VELMORA_SIM, "foreground", "7", "/usr/bin/editor", "notes.txt", "-", "Editor"}, output), 0);
    std::vector<std::string> lines;
    EXPECT_TRUE(eventually([&] { return (lines = clickMiddle()) == kCtrlV; }, 100ms)) << testing::PrintToString(lines);

    // Nothing in front: every program's binding again.
    ASSERT_EQ(devicesim::runProgram({VELMORA_SIM, "foreground", "none"}, output), 0);
    EXPECT_TRUE(eventually([&] { return (lines = clickMiddle()) == kCtrlC; }, 100ms)) << testing::PrintToString(lines);
}

TEST_F(ExecutiveEndToEnd, AnotherProgramOpeningTheMouseTakesNoBindingAway)
{
    savePreferences(kBindings);
    auto executive = startExecutive();
    ::close(::open(journal.c_str(), O_WRONLY | O_CREAT, 0600));
    ASSERT_TRUE(eventually([&] { return clickMiddle() == kCtrlC; }, 100ms)) << log();

    // Another program of the user opens the mouse's raw device and closes it again. The host
    // handles a device's connections in order: once a later handle is open, the end of the
    // earlier one has been seen.
    const std::string path = channelOf("mouse");
    ASSERT_FALSE(path.empty());
    platform::PosixDriverChannel channel((runtime / "vlmbus").string());
    std::uint32_t error = 0;
    auto other = channel.open(path, error);
    ASSERT_TRUE(other) << error;
    other->close();
    auto later = channel.open(path, error);
    ASSERT_TRUE(later) << error;

    EXPECT_TRUE(configHolds("mouse", "client active"));
    EXPECT_EQ(clickMiddle(), kCtrlC) << "the bound action still runs\n" << log();
}

TEST_F(ExecutiveEndToEnd, ASavedChangeAnnouncedByTheClientReachesTheDriver)
{
    auto executive = startExecutive();
    ASSERT_TRUE(eventually([&] { return configHolds("mouse", "wheel speed 10"); })) << log();
    auto client = connectClient();

    // The configuration program saves a slower scroll speed and announces it (type 3).
    savePreferences(R"({"MajorVersion": 1, "MinorVersion": 2, "CustomPreferences": {"Settings": [
        {"DeviceType": "drevano", "DeviceModel": "drevanokelvo", "ScrollSpeed": 3}]}})");
    client->sendMessage(IPCPrefsUpdateMessage());
    EXPECT_TRUE(eventually([&] { return configHolds("mouse", "wheel speed 3"); })) << log();

    // And a binding of the middle button, after which the driver reports it.
    savePreferences(kBindings);
    client->sendMessage(IPCPrefsUpdateMessage());
    EXPECT_TRUE(eventually([&] {
        return configHolds("mouse", "action codes 2 3 24 0 0 24 24 24 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    })) << log();
    EXPECT_TRUE(configHolds("mouse", "wheel speed 10")) << "the whole folder is loaded afresh";
}

TEST_F(ExecutiveEndToEnd, TheDeviceListCarriesStatusReportsAndLosesAnUnpluggedDevice)
{
    auto executive = startExecutive();
    auto client = connectClient();

    // The keyboard reports its status once the executive reads it.
    std::vector<ConnectedDeviceInfo> list;
    ASSERT_TRUE(client->askUntil([](const auto& l) {
        const ConnectedDeviceInfo* keyboard = named(l, kKeyboard);
        return named(l, kMouse) != nullptr && keyboard != nullptr && keyboard->batteryLevel == 80;
    }, list, [&] { simulate("status keyboard battery=80 firmware=1.2 dpi=3"); })) << log();
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(named(list, kKeyboard)->firmwareVersion, 1 * 256 + 2);
    EXPECT_EQ(named(list, kKeyboard)->dpiLevel, 3);

    // Unplugged: a new list comes by itself, without the mouse.
    const std::size_t seen = client->listCount();
    simulate("unplug mouse");
    simulate("unplug mouse-buttons");
    EXPECT_TRUE(client->waitForList(seen, [](const auto& l) { return named(l, kMouse) == nullptr && l.size() == 1; },
                                    list)) << log();
}

TEST_F(ExecutiveEndToEnd, AfterAResumeTheDevicesComeBackAndTheirButtonsWork)
{
    savePreferences(kBindings);
    auto executive = startExecutive();
    auto client = connectClient();
    ::close(::open(journal.c_str(), O_WRONLY | O_CREAT, 0600));
    ASSERT_TRUE(eventually([&] { return clickMiddle() == kCtrlC; }, 100ms)) << log();

    // The raw devices survive the sleep; the executive drops its devices, then scans again (5 s
    // later) and opens them afresh.
    const std::size_t seen = client->listCount();
    executive->signal(SIGUSR1);
    std::vector<ConnectedDeviceInfo> list;
    ASSERT_TRUE(client->waitForList(seen, [](const auto& l) { return l.empty(); }, list)) << log();
    ASSERT_TRUE(client->waitForList(seen, [](const auto& l) { return named(l, kMouse) != nullptr; }, list)) << log();
    std::vector<std::string> lines;
    EXPECT_TRUE(eventually([&] { return (lines = clickMiddle()) == kCtrlC; }, 100ms)) << testing::PrintToString(lines);
}

TEST_F(ExecutiveEndToEnd, AKeyOfALinkedBluetoothKeyboardRunsItsActionOnce)
{
    // The keyboard's key collection ("keys", the keyboard class filter on Col04) is linked to its
    // main collection ("keyboard"): its records reach both, and act on the collection that read them.
    // Win+D reports slot 10 (F11), Win+S slot 11 (F12).
    savePreferences(R"({"MajorVersion": 1, "MinorVersion": 2, "CustomPreferences": {"Actions": [
        {"DeviceType": "velmorakeyboard", "DeviceModel": "velmorakeyboardmid", "DeviceButton": "Keyboard_F11",
         "ActionType": "keypress", "KeyCode": "KEY_C", "UseCtrl": true},
        {"DeviceType": "velmorakeyboard", "DeviceModel": "velmorakeyboardmid", "DeviceButton": "Keyboard_F12",
         "ActionType": "keypress", "KeyCode": "KEY_V", "UseCtrl": true}]}})");
    auto executive = startExecutive();
    ASSERT_TRUE(eventually([&] { return actionCode("keys", 10) == 24 && actionCode("keys", 11) == 24; })) << log();
    ::close(::open(journal.c_str(), O_WRONLY | O_CREAT, 0600));

    simulate("keys keys make:e0:0x5b make:0x20 break:0x20 break:e0:0x5b");
    // The same reader handles the next record only after the first: once its action is in the
    // journal, every action of the first is there too.
    simulate("keys keys make:e0:0x5b make:0x1f break:0x1f break:e0:0x5b");
    std::vector<std::string> lines = waitForJournal(8);
    std::vector<std::string> once = kCtrlC;
    once.insert(once.end(), kCtrlV.begin(), kCtrlV.end());
    EXPECT_EQ(lines, once) << log();
}

struct ExecutiveWithReceiver : ExecutiveEndToEnd {
    std::string deviceFile() const override { return "receiver.json"; }

    // The copy button of the Tarnel, a mouse paired with the receiver, copies.
    void bindTheTarnelsCopyButton()
    {
        savePreferences(R"({"MajorVersion": 1, "MinorVersion": 2, "CustomPreferences": {"Actions": [
            {"DeviceType": "drevano", "DeviceModel": "drevanotarnel3", "DeviceButton": "MOUSEBUTTON_Copy",
             "ActionType": "keypress", "KeyCode": "KEY_C", "UseCtrl": true}]}})");
    }
    // Clicks the Tarnel's copy button on an empty journal; the four lines injected for it.
    std::vector<std::string> clickTheTarnelsCopyButton()
    {
        fs::resize_file(journal, 0);
        simulate("click tarnel 5");
        return waitForJournal(4);
    }
    // The executive started with the Tarnel's copy button bound and the configuration program's
    // end connected, once the receiver has announced the Tarnel (the list holds it) and the button
    // copies.
    void startWithTheTarnelCopying(std::unique_ptr<ExecutiveRun>& executive, std::unique_ptr<ListClient>& client)
    {
        bindTheTarnelsCopyButton();
        executive = startExecutive();
        client = connectClient();
        std::vector<ConnectedDeviceInfo> list;
        ASSERT_TRUE(client->askUntil([](const auto& l) { return named(l, 4) != nullptr; }, list)) << log();
        ::close(::open(journal.c_str(), O_WRONLY | O_CREAT, 0600));
        ASSERT_EQ(clickTheTarnelsCopyButton(), kCtrlC) << log();
    }
};

TEST_F(ExecutiveWithReceiver, ARecordOfAReceiverActsOnTheOneDeviceThatSentIt)
{
    // Both paired mice bind their copy button (slot 5): the Tarnel copies, the Vesker pastes.
    savePreferences(R"({"MajorVersion": 1, "MinorVersion": 2, "CustomPreferences": {"Actions": [
        {"DeviceType": "drevano", "DeviceModel": "drevanotarnel3", "DeviceButton": "MOUSEBUTTON_Copy",
         "ActionType": "keypress", "KeyCode": "KEY_C", "UseCtrl": true},
        {"DeviceType": "drevano", "DeviceModel": "drevanovesker", "DeviceButton": "MOUSEBUTTON_Copy",
         "ActionType": "keypress", "KeyCode": "KEY_V", "UseCtrl": true}]}})");
    auto executive = startExecutive();
    auto client = connectClient();
    // The receiver announces both once the executive reads it; the list then holds them.
    std::vector<ConnectedDeviceInfo> list;
    ASSERT_TRUE(client->askUntil([](const auto& l) { return named(l, 4) != nullptr && named(l, 3) != nullptr; }, list))
        << log();
    EXPECT_FALSE(named(list, 4)->isWired);
    ::close(::open(journal.c_str(), O_WRONLY | O_CREAT, 0600));

    // One press of each, on the one reader of the receiver, in this order.
    simulate("click tarnel 5");
    simulate("click vesker 5");
    std::vector<std::string> lines = waitForJournal(8);
    std::vector<std::string> once = kCtrlC;
    once.insert(once.end(), kCtrlV.begin(), kCtrlV.end());
    EXPECT_EQ(lines, once) << log();
}

// The example desk: a Bluetooth mouse (the Drevano Kelvo), a keyboard with its key collection,
// and a receiver with a Tarnel 3 and a VESKER paired with it.
struct ExecutiveAtTheDesk : ExecutiveEndToEnd {
    std::string deviceFile() const override { return "desk.json"; }

    static constexpr std::int32_t kTarnel = 4;
    static constexpr std::int32_t kVesker = 3;
    static constexpr std::int32_t kReceiver = 14;

    // Each listed device's id, by model.
    static std::map<std::int32_t, std::string> idsByModel(const std::vector<ConnectedDeviceInfo>& list)
    {
        std::map<std::int32_t, std::string> ids;
        for (const ConnectedDeviceInfo& info : list)
            ids[info.deviceModel] = info.uuid;
        return ids;
    }
    // Whether `list` holds every device of the desk, once each.
    static bool whole(const std::vector<ConnectedDeviceInfo>& list)
    {
        const auto ids = idsByModel(list);
        return list.size() == 5 && ids.size() == 5 && ids.count(kMouse) && ids.count(kKeyboard) &&
               ids.count(kReceiver) && ids.count(kTarnel) && ids.count(kVesker);
    }
    // A resume: `client` receives an empty list, then one of the whole desk, put in `list`.
    void resume(ExecutiveRun& executive, ListClient& client, std::vector<ConnectedDeviceInfo>& list)
    {
        const std::size_t seen = client.listCount();
        executive.signal(SIGUSR1);
        ASSERT_TRUE(client.waitForList(seen, [](const auto& l) { return l.empty(); }, list)) << log();
        ASSERT_TRUE(client.waitForList(client.listCount(), whole, list)) << log();
    }
};

// At a resume the executive registers the Bluetooth devices again on its main thread while the
// receiver's reader announces the paired mice: lists go out from both threads at once. After each
// resume, a second after the devices are back, the list the configuration program's end received
// last is the one the executive serves.
TEST_F(ExecutiveAtTheDesk, AfterEveryResumeTheLastListIsTheOneTheExecutiveServes)
{
    auto executive = startExecutive();
    auto client = connectClient();
    std::vector<ConnectedDeviceInfo> served;
    ASSERT_TRUE(client->askUntil(whole, served)) << log();
    for (int resume = 1; resume <= 6; ++resume) {
        SCOPED_TRACE("resume " + std::to_string(resume));
        std::vector<ConnectedDeviceInfo> list;
        ASSERT_NO_FATAL_FAILURE(this->resume(*executive, *client, list));
        std::this_thread::sleep_for(1s);
        const std::vector<ConnectedDeviceInfo> last = client->lastList();
        ASSERT_TRUE(client->askUntil(whole, served)) << log();
        EXPECT_EQ(idsByModel(last), idsByModel(served)) << log();
    }
}

// After a resume every device is listed again under the id it had, which tells a configuration
// program that it is the device it had (and no new connection); a Bluetooth mouse unplugged and
// plugged in, and the receiver unplugged and plugged in (its raw device keeps its path), with the
// mice paired with it, are listed under new ids.
TEST_F(ExecutiveAtTheDesk, AfterAResumeEachDeviceHasItsIdAgainAndAPluggedInOneANewOne)
{
    auto executive = startExecutive();
    auto client = connectClient();
    std::vector<ConnectedDeviceInfo> before;
    ASSERT_TRUE(client->askUntil(whole, before)) << log();
    auto ids = idsByModel(before);
    for (int resume = 1; resume <= 2; ++resume) {
        SCOPED_TRACE("resume " + std::to_string(resume));
        std::vector<ConnectedDeviceInfo> list;
        ASSERT_NO_FATAL_FAILURE(this->resume(*executive, *client, list));
        EXPECT_EQ(idsByModel(list), ids) << log();
    }

    struct Plugged {
        const char* device;
        std::vector<std::int32_t> models; // what goes with it
    };
    for (const Plugged& plugged : {Plugged {"mouse", {kMouse}}, Plugged {"receiver", {kReceiver, kTarnel, kVesker}}}) {
        SCOPED_TRACE(plugged.device);
        const std::size_t seen = client->listCount();
        simulate(std::string("unplug ") + plugged.device);
        std::vector<ConnectedDeviceInfo> list;
        ASSERT_TRUE(client->waitForList(seen, [&](const auto& l) { return l.size() == 5 - plugged.models.size(); },
                                        list)) << log();
        const std::size_t gone = client->listCount();
        simulate(std::string("plug ") + plugged.device);
        ASSERT_TRUE(client->waitForList(gone, whole, list)) << log();
        auto now = idsByModel(list);
        auto others = ids;
        for (const std::int32_t model : plugged.models) {
            EXPECT_NE(now[model], ids.at(model)) << "model " << model << " plugged in has a new id";
            now.erase(model);
            others.erase(model);
        }
        EXPECT_EQ(now, others);
        ids = idsByModel(list);
    }
}

TEST_F(ExecutiveEndToEnd, OneExecutivePerUserAndNothingStaleAfterACrash)
{
    auto first = startExecutive();
    ExecutiveRun second(VELMORA_EXECUTIVE, (dir / "second.log").string());
    EXPECT_EQ(second.waitForExit(kGuard), 254) << "-2: another executive runs";

    first->crash();
    auto again = startExecutive(); // neither the lock file nor the socket file stands in its way
    auto client = connectClient();
    std::vector<ConnectedDeviceInfo> list;
    client->sendMessage(IPCMessage(IPCMessageType::RequestConnectedDevices));
    EXPECT_TRUE(client->waitForList(0, [](const auto& l) { return named(l, kMouse) != nullptr; }, list)) << log();

    // Ended by SIGTERM as by the menu's "Exit": status 0.
    again->signal(SIGTERM);
    EXPECT_EQ(again->waitForExit(kGuard), 0);
}

namespace {

// Another program of the user on a device's raw device while the executive reads it: it opens the
// device, identifies itself as the executive does, keeps 64 reads parked and, in the end, closes.
// Before, meanwhile and after, each click of a bound button acts exactly once: `click` clicks on an
// empty journal and returns the lines injected for it. None of the other program's reads takes a
// record.
void anotherProgramIdentifiesReadsAndCloses(ExecutiveEndToEnd& test, const std::string& device,
                                            const std::function<std::vector<std::string>()>& click,
                                            const std::vector<std::string>& action)
{
    const std::string path = test.channelOf(device);
    ASSERT_FALSE(path.empty());
    platform::PosixDriverChannel channel((test.runtime / "vlmbus").string());
    std::uint32_t error = 0;
    auto other = channel.open(path, error);
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(other->ioControl(IOCTL_GET_INTERFACE_VERSION, {}, 4).error, 0u);
    EXPECT_EQ(other->ioControl(IOCTL_GET_DEVICE_ID, {}, 4).error, 0u);
    std::vector<std::unique_ptr<platform::ChannelRequest>> reads;
    for (int i = 0; i < 64; ++i) {
        reads.push_back(other->startRead(DEVICE_EVENT::kSize, error));
        ASSERT_TRUE(reads.back()) << error;
    }

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(click(), action) << "click " << i << " while the other program reads\n" << test.log();
    for (const auto& read : reads)
        EXPECT_FALSE(read->wait(0ms)) << "the other program's read took a record";

    // Once a later handle is open, the host has seen the end of the earlier one.
    other->close();
    auto later = channel.open(path, error);
    ASSERT_TRUE(later) << error;
    for (const auto& read : reads)
        EXPECT_EQ(read->result().error, platform::ERROR_OPERATION_ABORTED);
    EXPECT_TRUE(test.configHolds(device, "client active"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(click(), action) << "click " << i << " after the other program closed\n" << test.log();
}

} // namespace

TEST_F(ExecutiveEndToEnd, AnotherProgramThatIdentifiesAndReadsTakesNoClickOfTheMouse)
{
    std::unique_ptr<ExecutiveRun> executive;
    std::unique_ptr<ListClient> client;
    ASSERT_NO_FATAL_FAILURE(startWithTheMiddleButtonCopying(executive, client));

    anotherProgramIdentifiesReadsAndCloses(*this, "mouse", [&] { return clickMiddle(); }, kCtrlC);
}

TEST_F(ExecutiveWithReceiver, AnotherProgramThatIdentifiesAndReadsTakesNoClickOfTheReceiver)
{
    std::unique_ptr<ExecutiveRun> executive;
    std::unique_ptr<ListClient> client;
    ASSERT_NO_FATAL_FAILURE(startWithTheTarnelCopying(executive, client));

    anotherProgramIdentifiesReadsAndCloses(*this, "receiver", [&] { return clickTheTarnelsCopyButton(); }, kCtrlC);
}

namespace {

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Another program of the user opens a device's raw device while the executive is away (in the
// 5 s after a resume, when the executive has dropped its devices and waits to scan again),
// identifies itself as the executive does and keeps reads waiting: the session is that program's.
// The executive, back, warns once that another program holds the device, and its bindings do
// nothing (`bound` stays false). Once that program closes, the executive takes the session at
// its next look, and each click of the bound button acts once.
void anotherProgramHoldsTheDeviceAfterAResume(ExecutiveEndToEnd& test, ExecutiveRun& executive, ListClient& client,
                                             const std::string& device, const std::function<bool()>& bound,
                                             const std::function<std::vector<std::string>()>& click,
                                             const std::vector<std::string>& action)
{
    const std::string path = test.channelOf(device);
    ASSERT_FALSE(path.empty());
    const std::size_t seen = client.listCount();
    executive.signal(SIGUSR1);
    std::vector<ConnectedDeviceInfo> list;
    ASSERT_TRUE(client.waitForList(seen, [](const auto& l) { return l.empty(); }, list)) << test.log();

    platform::PosixDriverChannel channel((test.runtime / "vlmbus").string());
    std::uint32_t error = 0;
    auto other = channel.open(path, error);
    ASSERT_TRUE(other) << error;
    ASSERT_EQ(other->ioControl(IOCTL_GET_DEVICE_ID, {}, 4).error, 0u);
    std::vector<std::unique_ptr<platform::ChannelRequest>> reads;
    for (int i = 0; i < 8; ++i) {
        reads.push_back(other->startRead(DEVICE_EVENT::kSize, error));
        ASSERT_TRUE(reads.back()) << error;
    }

    const std::string warning = "W: Another program holds the session of ";
    ASSERT_TRUE(eventually([&] { return test.log().find(warning) != std::string::npos; })) << test.log();
    EXPECT_NE(test.log().find(path), std::string::npos) << "the warning names the device's channel";
    EXPECT_FALSE(bound()) << "the executive's bindings are not in force while the other program holds the device";

    other->close();
    ASSERT_TRUE(eventually([&] { return test.log().find("is this executive's again") != std::string::npos; }))
        << test.log();
    ASSERT_TRUE(eventually(bound)) << test.log();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(click(), action) << "click " << i << " after the other program closed\n" << test.log();
    EXPECT_EQ(occurrences(test.log(), warning), 1u) << test.log();
}

} // namespace

TEST_F(ExecutiveEndToEnd, AProgramThatHeldTheMouseThroughAResumeGivesItBackWhenItCloses)
{
    std::unique_ptr<ExecutiveRun> executive;
    std::unique_ptr<ListClient> client;
    ASSERT_NO_FATAL_FAILURE(startWithTheMiddleButtonCopying(executive, client));

    anotherProgramHoldsTheDeviceAfterAResume(
        *this, *executive, *client, "mouse", [&] { return actionCode("mouse", 2) == 24; },
        [&] { return clickMiddle(); }, kCtrlC);
}

TEST_F(ExecutiveWithReceiver, AProgramThatHeldTheReceiverThroughAResumeGivesItBackWhenItCloses)
{
    bindTheTarnelsCopyButton();
    auto executive = startExecutive();
    auto client = connectClient();
    // The Tarnel is listed once the receiver has announced it to the executive.
    const auto tarnelListed = [&] {
        std::vector<ConnectedDeviceInfo> list;
        const std::size_t seen = client->listCount();
        client->sendMessage(IPCMessage(IPCMessageType::RequestConnectedDevices));
        return client->waitForList(seen, [](const auto&) { return true; }, list, 1s) && named(list, 4) != nullptr;
    };
    ASSERT_TRUE(eventually(tarnelListed)) << log();
    ::close(::open(journal.c_str(), O_WRONLY | O_CREAT, 0600));
    const auto clickCopy = [&] { return clickTheTarnelsCopyButton(); };
    ASSERT_EQ(clickCopy(), kCtrlC) << log();

    anotherProgramHoldsTheDeviceAfterAResume(*this, *executive, *client, "receiver", tarnelListed, clickCopy, kCtrlC);
}

namespace {

// Another program of the user opens a device's raw device and, once the executive has opened the
// device again after a resume, waits for the executive's configuration to reach the driver and
// identifies itself at once, as the executive does: the moment between the executive's last
// configuration and its reader's first read. It holds its handle a while and closes. With nothing
// in front, no window change and no further resume, each click of the bound button acts once
// after that program's close, round after round. `configured` tells whether the executive's
// configuration is in the driver, `dropped` whether the driver has let the executive's former
// handle go.
void anotherProgramIdentifiesRightAfterTheConfiguration(ExecutiveEndToEnd& test, ExecutiveRun& executive,
                                                        ListClient& client, const std::string& device,
                                                        const std::function<bool()>& configured,
                                                        const std::function<bool()>& dropped,
                                                        const std::function<std::vector<std::string>()>& click,
                                                        const std::vector<std::string>& action)
{
    const std::string path = test.channelOf(device);
    ASSERT_FALSE(path.empty());
    platform::PosixDriverChannel channel((test.runtime / "vlmbus").string());
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::uint32_t error = 0;
        auto other = channel.open(path, error);
        ASSERT_TRUE(other) << error;
        const std::size_t seen = client.listCount();
        executive.signal(SIGUSR1);
        std::vector<ConnectedDeviceInfo> list;
        ASSERT_TRUE(client.waitForList(seen, [](const auto& l) { return l.empty(); }, list)) << test.log();
        ASSERT_TRUE(eventually(dropped)) << test.log();
        ASSERT_TRUE(eventually(configured, 0ms)) << test.log();
        ASSERT_EQ(other->ioControl(IOCTL_GET_DEVICE_ID, {}, 4).error, 0u);
        std::this_thread::sleep_for(200ms);
        other->close();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(click(), action) << "click " << i << " after the other program closed\n" << test.log();
    }
}

} // namespace

TEST_F(ExecutiveEndToEnd, AProgramThatIdentifiesRightAfterTheMousesConfigurationTakesNothingWithItsClose)
{
    std::unique_ptr<ExecutiveRun> executive;
    std::unique_ptr<ListClient> client;
    ASSERT_NO_FATAL_FAILURE(startWithTheMiddleButtonCopying(executive, client));

    anotherProgramIdentifiesRightAfterTheConfiguration(
        *this, *executive, *client, "mouse", [&] { return actionCode("mouse", 2) == 24; },
        [&] { return actionCode("mouse", 2) != 24; }, [&] { return clickMiddle(); }, kCtrlC);
}

TEST_F(ExecutiveWithReceiver, AProgramThatIdentifiesRightAfterTheReceiversConfigurationTakesNothingWithItsClose)
{
    std::unique_ptr<ExecutiveRun> executive;
    std::unique_ptr<ListClient> client;
    ASSERT_NO_FATAL_FAILURE(startWithTheTarnelCopying(executive, client));

    // The receiver's mode goes with its configuration, after it.
    anotherProgramIdentifiesRightAfterTheConfiguration(
        *this, *executive, *client, "receiver", [&] { return configHolds("receiver", "mode 1"); },
        [&] { return configHolds("receiver", "mode 0"); }, [&] { return clickTheTarnelsCopyButton(); }, kCtrlC);
}
