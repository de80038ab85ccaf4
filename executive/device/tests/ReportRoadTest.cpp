// The report road of the executive as event tables (tests/data/report_*.txt): the preferences a
// case stores, the devices it plugs, the 57-byte records their raw devices deliver, and the
// injected input and system acceleration writes each record must produce. The devices run under
// the real registry, each on its own reader thread, over fake raw devices.
//
// Verbs of a case (see the fixture files for examples):
//   device <code> [main]      a raw device answering <code>; "main" makes it the main collection of
//                             the Bluetooth device before it (same address), else an address of
//                             its own (a receiver for 34 and 56)
//   action <button> <type> [Member=value ...]   a stored action (JSON members of the preference
//                             file) for the family and model of device 1, or of device N with on=N
//   setting [Member=value ...] [on=N]           a stored setting, the same way
//   context <name> <path>     a stored program context
//   cursor <x> <y>, monitor <left> <top> <right> <bottom>   the fake screen
// Actions, each followed by what it must produce (nothing listed: nothing at all):
//   start                     stores the preferences and registers the devices in order; each
//                             reader applies its profile and waits for a record
//   record [on=N] [from=C] <fields>   device N's raw device delivers a record (fields as in the
//                             driver tables: kind, bits, wheel, x, y, tilt, then "copy" and the
//                             status report bytes at offset 24); waits until it was handled. With
//                             from=C its driver names model code C as the record's sender (the
//                             answer of its model code query from then on, as a receiver's
//                             driver answers for the device that sent the record)
//   apply [program=<path>]    stores the preferences again and applies every device's profile
//   drift                     one pass of the cursor drift thread
// Expectations:
//   sends [<n>*] <batch>      the next injected batch (n times), as the input journal writes it
//   mouse <t1> <t2> <acc>     the next write of the system's mouse acceleration
// Checks, at any point:
//   status <code> [firmware= battery= dpi= wired=]   the registered device of that model code
//   registered <n>, active <code>

#include "DeviceTestSupport.h"
#include "EventTable.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/catalogue/KeyCatalogue.h"
#include "common/preferences/PreferenceJsonInterface.h"
#include "executive/device/MouseAcceleration.h"
#include "executive/device/WindowsDeviceProxy.h"

#include <optional>

#include <gtest/gtest.h>

using namespace VelmoraGeneric;
using devicetest::bluetoothPath;
using devicetest::channelPath;

namespace {

struct PluggedDevice {
    std::string path;
    std::uint32_t code = 0;
    DeviceType type = DeviceType::All;
    DeviceModel model = DeviceModel::None;
    std::size_t reads = 1; // the reads its reader keeps in flight
};

std::string where(const eventtable::Case& c, const eventtable::Line& line)
{
    return c.file + ":" + std::to_string(line.number) + " (case \"" + c.name + "\")";
}

// A JSON member value from fixture text: an integer, a boolean, or else the text.
json memberValue(const std::string& text)
{
    if (text == "true" || text == "false")
        return text == "true";
    try {
        return eventtable::parseInt(text);
    } catch (const std::exception&) {
        return text;
    }
}

std::string joined(const std::vector<std::string>& words, std::size_t first)
{
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i)
        text += (text.empty() ? "" : " ") + words[i];
    return text;
}

std::string mouseWrite(const platform::AccelerationTriple& values)
{
    return std::to_string(values[0]) + " " + std::to_string(values[1]) + " " + std::to_string(values[2]);
}

class RoadRunner {
public:
    explicit RoadRunner(const eventtable::Case& c) : case_(c)
    {
        rig_ = std::make_unique<devicetest::DeviceRig>();
        // The pauses of runs (a Bluetooth keyboard waits before each) pass at once.
        rig_->pause.release();
    }

    void run()
    {
        const eventtable::Line* action = nullptr;
        std::vector<const eventtable::Line*> expectations;
        for (const eventtable::Line& line : case_.lines) {
            try {
                if (line.verb == "sends" || line.verb == "mouse") {
                    if (action == nullptr)
                        ADD_FAILURE() << "expectation without an action at " << where(case_, line);
                    expectations.push_back(&line);
                    continue;
                }
                if (action != nullptr)
                    compare(*action, expectations);
                action = nullptr;
                expectations.clear();
                if (apply(line))
                    action = &line;
            } catch (const std::exception& e) {
                ADD_FAILURE() << "bad fixture line at " << where(case_, line) << ": " << e.what();
            }
        }
        if (action != nullptr)
            compare(*action, expectations);
    }

private:
    // Performs a line; true when it was an action whose outcome the next lines state.
    bool apply(const eventtable::Line& line)
    {
        const std::vector<std::string>& w = line.words;
        if (line.verb == "device") {
            plug(static_cast<std::uint32_t>(eventtable::parseInt(w.at(0))), w.size() > 1 && w[1] == "main");
            return false;
        }
        if (line.verb == "action" || line.verb == "setting") {
            storeRecord(line);
            return false;
        }
        if (line.verb == "context") {
            contexts_.push_back({{"ConfigName", w.at(0)}, {"ProgramContextPath", w.at(1)}});
            return false;
        }
        if (line.verb == "cursor") {
            rig_->screen.setCursor({static_cast<std::int32_t>(eventtable::parseInt(w.at(0))),
                                    static_cast<std::int32_t>(eventtable::parseInt(w.at(1)))});
            return false;
        }
        if (line.verb == "monitor") {
            platform::ScreenRect r;
            r.left = static_cast<std::int32_t>(eventtable::parseInt(w.at(0)));
            r.top = static_cast<std::int32_t>(eventtable::parseInt(w.at(1)));
            r.right = static_cast<std::int32_t>(eventtable::parseInt(w.at(2)));
            r.bottom = static_cast<std::int32_t>(eventtable::parseInt(w.at(3)));
            rig_->screen.setMonitors({r});
            return false;
        }
        if (check(line))
            return false;

        rig_->input.clear();
        writesBefore_ = rig_->mouseParameters.writes().size();
        if (line.verb == "start") {
            storePreferences();
            for (PluggedDevice& device : devices_) {
                const std::uint64_t profiles = rig_->executive.contextResets();
                auto* added = dynamic_cast<WindowsDevice*>(rig_->executive.addDevice(device.path, 0, nullptr));
                if (added == nullptr)
                    throw std::runtime_error("the device of code " + std::to_string(device.code) + " was not added");
                // Its reader gives it its first profile before it reads on (its first read waits already).
                if (!registrytest::eventually([&] { return rig_->executive.contextResets() > profiles; }))
                    throw std::runtime_error("the reader of code " + std::to_string(device.code) + " did not start");
                device.reads = added->readsKeptInFlight();
                if (!rig_->channel.addDevice(device.path).waitForReads(device.reads))
                    throw std::runtime_error("the reader of code " + std::to_string(device.code) + " does not read");
            }
        } else if (line.verb == "record") {
            std::vector<std::string> fields;
            std::size_t on = 1;
            std::optional<std::uint32_t> sender;
            for (const std::string& word : w) {
                if (word.rfind("on=", 0) == 0)
                    on = static_cast<std::size_t>(eventtable::parseInt(word.substr(3)));
                else if (word.rfind("from=", 0) == 0)
                    sender = static_cast<std::uint32_t>(eventtable::parseInt(word.substr(5)));
                else
                    fields.push_back(word);
            }
            const eventtable::Record record = eventtable::parseRecord(fields);
            auto& raw = rig_->channel.addDevice(devices_.at(on - 1).path);
            if (!raw.waitForReads(1))
                throw std::runtime_error("no read waits for the record");
            if (sender)
                raw.answer(IOCTL_GET_DEVICE_ID, platform::ERROR_SUCCESS, devicetest::u32Bytes(*sender));
            raw.postRecord({record.begin(), record.end()});
            // The record was taken at once; its read begins again once it has been handled.
            if (!raw.waitForReads(devices_.at(on - 1).reads))
                throw std::runtime_error("the record was not handled");
        } else if (line.verb == "apply") {
            const std::map<std::string, std::string> fields = eventtable::parseFields(w);
            storePreferences();
            rig_->executive.applyContextToAll({}, fields.count("program") ? fields.at("program") : std::string());
        } else if (line.verb == "drift") {
            rig_->drift.runOnce();
        } else {
            throw std::invalid_argument("unknown verb " + line.verb);
        }
        return true;
    }

    bool check(const eventtable::Line& line)
    {
        const std::vector<std::string>& w = line.words;
        const std::string at = where(case_, line);
        if (line.verb == "registered") {
            EXPECT_EQ(rig_->executive.deviceCount(), static_cast<std::size_t>(eventtable::parseInt(w.at(0)))) << at;
            return true;
        }
        if (line.verb == "active") {
            EXPECT_EQ(rig_->executive.activeDevice(), static_cast<std::uint32_t>(eventtable::parseInt(w.at(0)))) << at;
            return true;
        }
        if (line.verb != "status")
            return false;
        const auto code = static_cast<std::int32_t>(eventtable::parseInt(w.at(0)));
        const std::vector<ConnectedDeviceInfo> connected = rig_->executive.connectedDevices();
        const auto found = std::find_if(connected.begin(), connected.end(),
                                        [&](const ConnectedDeviceInfo& info) { return info.driverDeviceId == code; });
        if (found == connected.end()) {
            ADD_FAILURE() << "no registered device of code " << code << " at " << at;
            return true;
        }
        for (const auto& [key, value] : eventtable::parseFields(w, 1)) {
            if (key == "firmware")
                EXPECT_EQ(found->firmwareVersion, eventtable::parseInt(value)) << at;
            else if (key == "battery")
                EXPECT_EQ(found->batteryLevel, eventtable::parseInt(value)) << at;
            else if (key == "dpi")
                EXPECT_EQ(found->dpiLevel, eventtable::parseInt(value)) << at;
            else if (key == "wired")
                EXPECT_EQ(found->isWired, value == "true") << at;
            else
                throw std::invalid_argument("unknown status field " + key);
        }
        return true;
    }

    void compare(const eventtable::Line& action, const std::vector<const eventtable::Line*>& expectations)
    {
        std::vector<std::string> sends;
        std::vector<std::string> mouse;
        for (const eventtable::Line* e : expectations) {
            if (e->verb == "mouse") {
                mouse.push_back(joined(e->words, 0));
                continue;
            }
            std::size_t times = 1;
            std::size_t first = 0;
            if (!e->words.empty() && e->words[0].size() > 1 && e->words[0].back() == '*') {
                times = static_cast<std::size_t>(eventtable::parseInt(e->words[0].substr(0, e->words[0].size() - 1)));
                first = 1;
            }
            sends.insert(sends.end(), times, joined(e->words, first));
        }
        const std::string at = where(case_, action);
        const std::vector<std::string> sent = rig_->input.batchTexts();
        EXPECT_EQ(sent.size(), sends.size()) << "number of injected batches at " << at;
        for (std::size_t i = 0; i < std::min(sent.size(), sends.size()); ++i) {
            if (sent[i] != sends[i]) {
                ADD_FAILURE() << "injected batch " << i + 1 << " at " << at << "\n  sent:     " << sent[i]
                              << "\n  expected: " << sends[i];
                break;
            }
        }
        std::vector<std::string> written;
        const auto writes = rig_->mouseParameters.writes();
        for (std::size_t i = writesBefore_; i < writes.size(); ++i)
            written.push_back(mouseWrite(writes[i].values));
        EXPECT_EQ(written, mouse) << "mouse acceleration writes at " << at;
    }

    void plug(std::uint32_t code, bool mainCollection)
    {
        const auto row = proxyTable().find(code);
        if (row == proxyTable().end())
            throw std::invalid_argument("no device has code " + std::to_string(code));
        PluggedDevice device;
        device.code = code;
        device.type = static_cast<DeviceType>(row->second.type);
        device.model = static_cast<DeviceModel>(row->second.model);
        const std::string address = "a1b2c3d4e5f" + std::to_string(mainCollection ? devices_.size() - 1 : devices_.size());
        if (row->second.kind == ProxyKind::Receiver)
            device.path = channelPath("vlmmou_usb", "vlw_1a2b3c4d_" + std::to_string(code) + "_1_5");
        else if (mainCollection)
            device.path = bluetoothPath("vlmmoubt_h", address, code, 'm', "10001");
        else if (row->second.kind == ProxyKind::Keyboard)
            device.path = bluetoothPath("vlmmou_btmk", address, code, 's', "40001");
        else
            device.path = bluetoothPath("vlmmou_btm", address, code, 'm', "30001");
        rig_->plug(device.path, code);
        devices_.push_back(device);
    }

    // An action or setting element of the preference file, for the family and model of the device
    // named by on=N (device 1 by default) unless the line names them.
    void storeRecord(const eventtable::Line& line)
    {
        json element = json::object();
        std::size_t first = 0;
        if (line.verb == "action") {
            element["DeviceButton"] = line.words.at(0);
            element["ActionType"] = line.words.at(1);
            first = 2;
        }
        std::size_t on = 1;
        for (const auto& [key, value] : eventtable::parseFields(line.words, first)) {
            if (key == "on")
                on = static_cast<std::size_t>(eventtable::parseInt(value));
            else
                element[key] = memberValue(value);
        }
        const PluggedDevice& device = devices_.at(on - 1);
        if (!element.contains("DeviceType"))
            element["DeviceType"] = deviceTypeName(device.type);
        if (!element.contains("DeviceModel"))
            element["DeviceModel"] = deviceModelName(device.model);
        (line.verb == "action" ? actions_ : settings_).push_back(std::move(element));
    }

    void storePreferences()
    {
        json document = {{"MajorVersion", 1},
                         {"MinorVersion", 2},
                         {"Comment", "report road"},
                         {"AppContextConfigurations", contexts_},
                         {"Macros", json::array()},
                         {"CustomPreferences", {{"Settings", settings_}, {"Actions", actions_}}}};
        rig_->store.clear(false);
        if (!rig_->store.applyRoot(document))
            throw std::runtime_error("the store refused the preferences");
    }

    const eventtable::Case& case_;
    std::unique_ptr<devicetest::DeviceRig> rig_;
    std::vector<PluggedDevice> devices_;
    json actions_ = json::array();
    json settings_ = json::array();
    json contexts_ = json::array();
    std::size_t writesBefore_ = 0;
};

void runTable(const std::string& name)
{
    fillKeyCodeByName();
    for (const eventtable::Case& c : eventtable::loadCases(testsupport::testDataDir() / name)) {
        SCOPED_TRACE(c.file + ": " + c.name);
        RoadRunner(c).run();
    }
}

} // namespace

TEST(ReportRoad, PressesReleasesAndProfiles) { runTable("report_buttons.txt"); }
TEST(ReportRoad, WheelAndCursorDrift) { runTable("report_motion.txt"); }
TEST(ReportRoad, StatusRecordsChildrenAndAcceleration) { runTable("report_status.txt"); }

TEST(ReportRoad, AccelerationLevelsFollowTheSettingInQuarters)
{
    const struct {
        int acceleration;
        std::optional<platform::AccelerationTriple> values;
    } cases[] = {
        {-10, std::nullopt}, {0, std::nullopt},         {1, {{10, 128, 1}}},  {25, {{10, 128, 1}}},
        {26, {{7, 64, 1}}},  {50, {{7, 64, 1}}},        {51, {{1, 10, 2}}},   {75, {{1, 10, 2}}},
        {76, {{2, 6, 2}}},   {100, {{2, 6, 2}}},        {1000, {{2, 6, 2}}},  {2147483647, {{2, 6, 2}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MouseAcceleration::valuesFor(c.acceleration), c.values) << c.acceleration;

    // Only the thresholds are compared; a system whose values cannot be read is written.
    platform::FakeMouseParameters system;
    MouseAcceleration acceleration(system);
    EXPECT_TRUE(acceleration.pending());
    system.set({7, 64, 9});
    EXPECT_TRUE(acceleration.apply(50));
    EXPECT_FALSE(acceleration.pending());
    EXPECT_TRUE(system.writes().empty());
    system.failGet(true);
    EXPECT_TRUE(acceleration.apply(50));
    const std::vector<platform::FakeMouseParameters::Write> written = {{{7, 64, 1}, true, true}};
    EXPECT_EQ(system.writes(), written);
    system.failSet(true);
    EXPECT_FALSE(acceleration.apply(100)) << "a failed write is the result";
}

TEST(ReportRoad, PointerMovesScaleWithTheSensitivityAndAFailedMoveChangesTheConfiguration)
{
    devicetest::DeviceRig rig;
    const std::string path = bluetoothPath("vlmmou_btm", "a1b2c3d4e5f6", 40, 'm', "30001");
    auto& raw = rig.plug(path, 40);
    std::uint32_t code = 0;
    WindowsDevice device(path, code, nullptr, rig.services);
    const auto configurations = [&] { return raw.inputsOf(IOCTL_SET_CONFIGURATION).size(); };
    const std::size_t sentAtOpening = configurations();

    SettingPreference setting;
    const struct {
        int sensitivity;
        std::int32_t dx, dy;
        const char* move;
    } cases[] = {
        {50, 10, -3, "mouse move 10 -3"},
        {100, 10, -3, "mouse move 20 -6"},
        {0, 10, -30, "mouse move 2 -6"},      // at least a tenth: scale 0.2
        {25, 3, 3, "mouse move 1 1"},         // scale 0.5, cut towards zero
        {2000, 2000000000, 0, "mouse move 2147483647 0"}, // held within 32 bits
    };
    for (const auto& c : cases) {
        setting.setSensitivity(c.sensitivity);
        device.setSetting(setting);
        rig.input.clear();
        device.movePointer(c.dx, c.dy);
        EXPECT_EQ(rig.input.batchTexts(), std::vector<std::string>{c.move}) << c.sensitivity;
    }
    EXPECT_EQ(configurations(), sentAtOpening) << "moves that succeed change nothing";

    // A move the system refuses clears the pointer-injection flag, which the driver learns at once.
    rig.input.acceptAtMost(0);
    device.movePointer(1, 1);
    EXPECT_FALSE(device.pointerInjection);
    EXPECT_EQ(configurations(), sentAtOpening + 1);
    device.movePointer(1, 1);
    EXPECT_EQ(configurations(), sentAtOpening + 1);
    rig.input.acceptAtMost(std::nullopt);
    device.movePointer(1, 1);
    EXPECT_TRUE(device.pointerInjection);
    EXPECT_EQ(configurations(), sentAtOpening + 2);
    device.close();
}

TEST(ReportRoad, ADriftThatWouldNotMoveThePointerWaitsAsNoDriftDoes)
{
    // A direction with a speed of 0 moves nothing: the drift thread waits for a real drift
    // instead of passing again at once.
    devicetest::DeviceRig rig;
    rig.drift.setCursorDrift(1, 0);
    rig.drift.runOnce();
    EXPECT_EQ(rig.driftIdle.durations(), std::vector<std::chrono::milliseconds>{CursorDrift::kIdleWait});
    EXPECT_TRUE(rig.input.batchTexts().empty());

    // A drift that moves waits for nothing (here it starts at the edge: one step).
    rig.drift.setCursorDrift(1, 5);
    rig.screen.setCursor({1915, 500});
    rig.drift.runOnce();
    EXPECT_EQ(rig.driftIdle.durations().size(), 1u);
    EXPECT_EQ(rig.input.batchTexts(), std::vector<std::string>{"mouse move 5 0"});
}
