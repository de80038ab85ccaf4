// The device of a driver channel on fake raw devices, under a real registry: opening and
// identity, the proxy table, failures, the links between collections and with receivers, the
// order of control requests, reading and closing.

#include "DeviceTestSupport.h"

#include "drivers/channel/DeviceEvent.h"
#include "executive/actions/MouseButtonActions.h"
#include "executive/device/DeviceConfigurations.h"
#include "executive/device/WindowsDeviceProxy.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

using namespace VelmoraGeneric;
using devicetest::bluetoothPath;
using devicetest::channelPath;
using devicetest::DeviceRig;
using platform::FakeDriverChannel;
using namespace std::chrono_literals;

namespace {

// A keyboard over Bluetooth: its special-key collection (secondary, the primary one of the
// keyboards, "4"), its main collection on the HID Bluetooth driver, and a second main one.
const std::string kKeys = bluetoothPath("vlmmou_btmk", "b1b2b3b4b5b6", 58, 's', "40001");
const std::string kMain = bluetoothPath("vlmmoubt_h", "b1b2b3b4b5b6", 58, 'm', "10001");
const std::string kMain2 = bluetoothPath("vlmmou_btm", "b1b2b3b4b5b6", 58, 'm', "20001");
const std::string kMouse = bluetoothPath("vlmmou_btm", "a1b2c3d4e5f6", 40, 'm', "30001");
const std::string kReceiver = channelPath("vlmmou_usb", "vlw_1a2b3c4d_34_1_5");
const std::string kReceiver2 = channelPath("vlmmou_usb", "vlw_1a2b3c4d_34_2_6");
const std::string kChild = kReceiver + "_7f3a";

std::set<Device*> setOf(const DeviceList& list)
{
    return {list.begin(), list.end()};
}

std::string keyOf(const Device& device)
{
    return device.devicePath() + "_" + std::to_string(device.driverModelCode.load());
}

std::vector<std::uint8_t> openedRecord()
{
    const auto bytes = encodeConfiguration(mouseBaseConfiguration(SettingPreference{}, true));
    return {bytes.begin(), bytes.end()};
}

std::size_t countOf(const FakeDriverChannel::Device& raw, FakeDriverChannel::Call::Kind kind, std::uint32_t code = 0)
{
    const auto calls = raw.calls();
    return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const FakeDriverChannel::Call& call) {
        return call.kind == kind && (kind != FakeDriverChannel::Call::Kind::Control || call.code == code);
    }));
}

std::vector<std::uint8_t> record(std::uint8_t kind, std::uint32_t bits, std::int8_t wheel, std::int32_t x,
                                 std::int32_t y, std::uint32_t tilt)
{
    DEVICE_EVENT event{};
    event.kind = kind;
    event.bits = bits;
    event.wheel = wheel;
    event.x = x;
    event.y = y;
    event.tilt = tilt;
    for (std::size_t i = 0; i < event.report.size(); ++i)
        event.report[i] = static_cast<std::uint8_t>(0xA0 + i);
    std::vector<std::uint8_t> bytes(DEVICE_EVENT::kSize);
    event.encode(std::span<std::uint8_t, DEVICE_EVENT::kSize>(bytes.data(), bytes.size()));
    return bytes;
}

} // namespace

TEST(WindowsDevice, OpeningIdentifiesTheDeviceFromItsDriverAndPath)
{
    const struct {
        std::string path;
        std::uint32_t code;
        std::int32_t type, model;
        bool bluetooth, secondary, hidBluetooth, wired, primary;
        const char* serial;
        std::int32_t collection;
        std::vector<std::string> requests;
        bool drift;
    } cases[] = {
        // A mouse is sent its first configuration at once; its collection "3" is the mice's primary.
        {kMouse, 40, 2, 7, true, false, false, false, true, "a1b2c3d4e5f6", -1, {"dev id", "dev mode 1", "dev config"}, true},
        // A keyboard is sent nothing yet and starts no cursor drift.
        {kKeys, 58, 5, 16, true, true, false, false, true, "b1b2b3b4b5b6", -1, {"dev id"}, false},
        {kMain, 58, 5, 16, true, false, true, false, false, "b1b2b3b4b5b6", -1, {"dev id"}, false},
        // A Bluetooth path without an instance id: no serial, no collection.
        {channelPath("VLMMOU_BTM", "HID_COLLECTION_3"), 19, 4, 0, true, false, false, false, false, "", -1,
         {"dev id", "dev mode 1", "dev config"}, true},
        {kReceiver, 34, 6, 14, false, false, false, true, false, "1a2b3c4d", 1, {"dev id"}, true},
        {channelPath("vlmmou_usb", "vlw_5e6f7a8b_60_2_0"), 60, 3, 18, false, false, false, true, false, "5e6f7a8b", 2,
         {"dev id", "dev mode 1", "dev config"}, true},
    };
    for (const auto& c : cases) {
        DeviceRig rig;
        auto& raw = rig.plug(c.path, c.code, "dev");
        std::uint32_t code = 0;
        WindowsDevice* device = createWindowsDevice(c.path, code, nullptr, rig.services);
        ASSERT_NE(device, nullptr) << c.path;
        const std::unique_ptr<WindowsDevice> owned(device);
        EXPECT_EQ(code, c.code) << c.path;
        EXPECT_EQ(device->driverModelCode, c.code) << c.path;
        EXPECT_EQ(device->type, c.type) << c.path;
        EXPECT_EQ(device->model, c.model) << c.path;
        EXPECT_EQ(device->bluetooth, c.bluetooth) << c.path;
        EXPECT_EQ(device->secondary, c.secondary) << c.path;
        EXPECT_EQ(device->hidBluetooth, c.hidBluetooth) << c.path;
        EXPECT_EQ(device->wired, c.wired) << c.path;
        EXPECT_EQ(device->primaryCollection, c.primary) << c.path;
        EXPECT_EQ(device->serial, c.serial) << c.path;
        EXPECT_EQ(device->collectionNumber, c.collection) << c.path;
        EXPECT_EQ(device->devicePath(), c.path);
        EXPECT_EQ(rig.recorder.requests(), c.requests) << c.path;
        if (c.requests.size() == 3) {
            EXPECT_EQ(raw.inputsOf(IOCTL_SET_CONFIGURATION).at(0), openedRecord()) << "every action code 24";
        }
        EXPECT_EQ(rig.cursorDriftStarts, c.drift ? 1 : 0) << c.path;
        EXPECT_EQ(raw.openHandles(), 1);
    }
}

TEST(WindowsDevice, TheProxyTableGivesKindFamilyAndModelAndNothingForOtherCodes)
{
    std::map<std::uint32_t, std::vector<std::string>> table;
    for (const devicetest::FixtureLine& line : devicetest::readFixture("proxies.txt"))
        table[static_cast<std::uint32_t>(std::stoul(line.left))] = devicetest::words(line.right);
    ASSERT_FALSE(table.empty());

    DeviceRig rig;
    for (std::uint32_t code = 0; code <= 70; ++code) {
        const std::string path = channelPath("vlmmou_usb", "code_" + std::to_string(code));
        auto& raw = rig.plug(path, code);
        std::uint32_t given = 0;
        const auto row = table.find(code);
        if (row == table.end()) {
            try {
                WindowsDevice device(path, given, nullptr, rig.services);
                ADD_FAILURE() << "code " << code << " made a device";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), "Unknown device id: " + std::to_string(code));
            }
            EXPECT_EQ(raw.openHandles(), 0) << "code " << code;
            continue;
        }
        WindowsDevice device(path, given, nullptr, rig.services);
        const std::vector<std::string>& expected = row->second;
        const std::string kind = dynamic_cast<GenericVelmoraMouse*>(device.proxy())  ? "mouse"
                                 : dynamic_cast<KeyboardDevice*>(device.proxy()) ? "keyboard"
                                 : dynamic_cast<WirelessDongle*>(device.proxy()) ? "receiver"
                                                                                 : "?";
        EXPECT_EQ(kind, expected[0]) << "code " << code;
        EXPECT_EQ(device.proxy()->isKeyboard(), kind == "keyboard") << "code " << code;
        EXPECT_EQ(device.type, std::stoi(expected[1])) << "code " << code;
        EXPECT_EQ(device.model, std::stoi(expected[2])) << "code " << code;
    }
}

TEST(WindowsDevice, AChannelThatFailsOrCannotBeIdentifiedMakesNoDevice)
{
    const std::string truncated = "\\\\?\\{716f58a6-f57c-48d2-86b7-d27a268a8d62}#vlmmou_btm#btser_a1b2c3d4e5f6_40";
    const std::string noNumber = channelPath("vlmmou_usb", "vlw_1a2b3c4d_34_x_5");
    const struct {
        const char* what;
        std::string path;
        std::uint32_t code;
        std::function<void(FakeDriverChannel&, FakeDriverChannel::Device&)> script;
    } cases[] = {
        {"open refused", kMouse, 40, [](FakeDriverChannel& c, FakeDriverChannel::Device&) { c.failNextOpen(kMouse, platform::ERROR_ACCESS_DENIED); }},
        {"model code query fails", kMouse, 40, [](FakeDriverChannel&, FakeDriverChannel::Device& d) { d.failNext(IOCTL_GET_DEVICE_ID, platform::ERROR_GEN_FAILURE); }},
        {"first configuration fails", kMouse, 40, [](FakeDriverChannel&, FakeDriverChannel::Device& d) { d.failNext(IOCTL_SET_CONFIGURATION, platform::ERROR_GEN_FAILURE); }},
        {"no proxy for the code", kMouse, 30, [](FakeDriverChannel&, FakeDriverChannel::Device&) {}},
        {"Bluetooth instance id cut short", truncated, 40, [](FakeDriverChannel&, FakeDriverChannel::Device&) {}},
        {"receiver instance id without a number", noNumber, 34, [](FakeDriverChannel&, FakeDriverChannel::Device&) {}},
    };
    for (const auto& c : cases) {
        DeviceRig rig;
        auto& raw = rig.plug(c.path, c.code);
        c.script(rig.channel, raw);
        EXPECT_EQ(rig.executive.addDevice(c.path, 0, nullptr), nullptr) << c.what;
        EXPECT_EQ(rig.executive.deviceCount(), 0u) << c.what;
        EXPECT_EQ(raw.openHandles(), 0) << c.what;
    }

    // The errors name what failed.
    DeviceRig rig;
    rig.plug(kMouse, 30);
    rig.channel.failNextOpen(kMouse, platform::ERROR_ACCESS_DENIED);
    std::uint32_t code = 0;
    try {
        WindowsDevice device(kMouse, code, nullptr, rig.services);
        ADD_FAILURE();
    } catch (const std::filesystem::filesystem_error& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot open device file!"), std::string::npos) << e.what();
        EXPECT_EQ(e.code().value(), static_cast<int>(platform::ERROR_ACCESS_DENIED));
        EXPECT_EQ(e.path1(), kMouse);
    }
}

TEST(WindowsDevice, BluetoothCollectionsLinkInEitherArrivalOrderOnce)
{
    // The secondary primary collection passes its records to the main collections, which send
    // their requests through it first.
    const std::vector<std::vector<std::string>> orders = {{kKeys, kMain, kMain2}, {kMain, kKeys, kMain2}, {kMain, kMain2, kKeys}};
    for (const auto& order : orders) {
        DeviceRig rig;
        std::map<std::string, WindowsDevice*> devices;
        for (const std::string& path : order)
            ASSERT_NE(devices[path] = rig.add(path, 58), nullptr);
        // The same channel found again by a scan is not added twice.
        EXPECT_EQ(rig.executive.addDevice(kKeys, 0, nullptr), nullptr);
        // Another address does not link.
        WindowsDevice* other = rig.add(bluetoothPath("vlmmoubt_h", "c1c2c3c4c5c6", 58, 'm', "10001"), 58);
        ASSERT_NE(other, nullptr);

        WindowsDevice* keys = devices[kKeys];
        EXPECT_EQ(setOf(keys->linkedDevices()), (std::set<Device*>{devices[kMain], devices[kMain2]}));
        EXPECT_TRUE(keys->partners().empty());
        for (const std::string& main : {kMain, kMain2}) {
            EXPECT_EQ(setOf(devices[main]->partners()), std::set<Device*>{keys});
            EXPECT_TRUE(devices[main]->linkedDevices().empty());
        }
        EXPECT_TRUE(other->partners().empty());
        EXPECT_TRUE(other->linkedDevices().empty());

        // Removing the secondary collection takes the main ones along.
        EXPECT_TRUE(rig.executive.removeDevice(keyOf(*keys)));
        EXPECT_EQ(rig.executive.registeredKeys(), std::vector<std::string>{keyOf(*other)});
    }
}

TEST(WindowsDevice, AReceiverChildJoinsItsReceiverAndAReturningReceiverTakesItOver)
{
    DeviceRig rig;
    WindowsDevice* receiver = rig.add(kReceiver, 34);
    ASSERT_NE(receiver, nullptr);
    // The child is reached through the receiver: nothing of its own is opened.
    auto* child = static_cast<WindowsDevice*>(rig.executive.addDevice(kChild, 40, receiver));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(rig.channel.addDevice(kChild).opens(), 0);
    EXPECT_EQ(child->type, 2);
    EXPECT_EQ(child->model, 7);
    EXPECT_FALSE(child->wired) << "given its code, a child has reported through its receiver";
    EXPECT_TRUE(child->ownStatusSeen);
    EXPECT_EQ(child->serial, "1a2b3c4d");
    EXPECT_EQ(setOf(child->parent()), std::set<Device*>{receiver});
    EXPECT_EQ(setOf(child->partners()), std::set<Device*>{receiver});
    EXPECT_EQ(setOf(receiver->linkedDevices()), std::set<Device*>{child});

    // A second entry of the receiver arrives after the child and takes it over.
    WindowsDevice* second = rig.add(kReceiver2, 34);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(setOf(child->parent()), std::set<Device*>{second});
    EXPECT_EQ(setOf(child->partners()), (std::set<Device*>{receiver, second}));
    EXPECT_EQ(setOf(second->linkedDevices()), std::set<Device*>{child});
    EXPECT_TRUE(second->partners().empty());

    // A receiver takes its children along when it goes.
    EXPECT_TRUE(rig.executive.removeDevice(keyOf(*second)));
    EXPECT_EQ(rig.executive.registeredKeys(), std::vector<std::string>{keyOf(*receiver)});
}

// A resume replaces every device object, the receiver's too. The rescan's receiver announces its
// mouse again, which is registered under the key it had (the key names the receiver's channel,
// not its object) and so has the identifier it had.
TEST(WindowsDevice, AReceiversChildHasItsIdentifierAgainAfterAResume)
{
    DeviceRig rig;
    // The receiver's driver names the mouse of model code 40 in a status record; the mouse's id,
    // once it is listed.
    const auto announceTheMouse = [&] {
        auto& raw = rig.channel.addDevice(kReceiver);
        EXPECT_TRUE(raw.waitForReads(1));
        DEVICE_EVENT status{};
        status.kind = DEVICE_EVENT::kKindVendorStatus;
        status.bits = 40;
        std::vector<std::uint8_t> bytes(DEVICE_EVENT::kSize);
        status.encode(std::span<std::uint8_t, DEVICE_EVENT::kSize>(bytes.data(), bytes.size()));
        raw.postRecord(bytes);
        std::string id;
        EXPECT_TRUE(registrytest::eventually([&] {
            for (const ConnectedDeviceInfo& info : rig.executive.connectedDevices())
                if (info.driverDeviceId == 40)
                    id = info.uuid;
            return !id.empty();
        }));
        return id;
    };
    ASSERT_NE(rig.add(kReceiver, 34), nullptr);
    const std::string before = announceTheMouse();

    rig.executive.onResume();
    rig.clock.advance(5s);
    ASSERT_NE(rig.add(kReceiver, 34), nullptr);
    EXPECT_EQ(announceTheMouse(), before);
}

TEST(WindowsDevice, AReceiverChildIsSetUpBeforeAnotherThreadCanRemoveAndReapIt)
{
    // The first list broadcast after a status record made the child comes from the receiver's
    // reader thread, once the registry lock is released: there the child is removed and, a clock
    // jump of 12 s later, reaped. The reader must not touch the child after that.
    struct Reaper final : ConnectedDevicesBroadcaster {
        VLExecutive& executive;
        platform::FakeClock& clock;
        std::atomic<bool> reaped {false};
        Reaper(VLExecutive& e, platform::FakeClock& c) : executive(e), clock(c) {}
        void broadcastConnectedDevices() override
        {
            for (const std::string& key : executive.registeredKeys()) {
                if (reaped || key.size() < 3 || key.compare(key.size() - 3, 3, "_40") != 0)
                    continue;
                reaped = true;
                executive.removeDevice(key);
                clock.advance(12s);
                executive.reapRemovedDevices();
            }
        }
    };
    DeviceRig rig;
    WindowsDevice* receiver = rig.add(kReceiver, 34);
    ASSERT_NE(receiver, nullptr);
    auto& raw = rig.channel.addDevice(kReceiver);
    ASSERT_TRUE(raw.waitForReads(1));
    Reaper reaper(rig.executive, rig.clock);
    rig.executive.setIpcServer(&reaper);

    DEVICE_EVENT status{};
    status.kind = DEVICE_EVENT::kKindVendorStatus;
    status.bits = 40;
    status.report[0] = 5;
    status.report[5] = 80;
    std::vector<std::uint8_t> bytes(DEVICE_EVENT::kSize);
    status.encode(std::span<std::uint8_t, DEVICE_EVENT::kSize>(bytes.data(), bytes.size()));
    raw.postRecord(bytes);
    ASSERT_TRUE(raw.waitForReads(1)) << "the record was handled";
    EXPECT_TRUE(reaper.reaped);
    EXPECT_EQ(rig.executive.registeredKeys(), std::vector<std::string>{keyOf(*receiver)});
    rig.executive.setIpcServer(nullptr);
}

TEST(WindowsDevice, RequestsGoToPartnersFirstSkipStoppedOnesAndAChildsReachOnlyItsReceiver)
{
    // Built outside the registry (no readers), linked as the registry would link them.
    DeviceRig rig;
    rig.services.registry = nullptr;
    rig.plug(kKeys, 58, "keys");
    rig.plug(kMain, 58, "main");
    std::uint32_t code = 0;
    WindowsDevice keys(kKeys, code, nullptr, rig.services);
    code = 0;
    WindowsDevice main(kMain, code, nullptr, rig.services);
    keys.addLinked(&main);
    main.addPartner(&keys);

    rig.recorder.clear();
    main.proxy()->sendConfiguration();
    EXPECT_EQ(rig.recorder.requests(), (std::vector<std::string>{"keys mode 1", "main mode 1", "keys config", "main config"}));

    keys.stopFlag = true;
    rig.recorder.clear();
    main.proxy()->sendConfiguration();
    EXPECT_EQ(rig.recorder.requests(), (std::vector<std::string>{"main mode 1", "main config"}));

    // A receiver child: its first configuration and later ones reach the receiver's channel
    // only, with the child's own record.
    auto& rawReceiver = rig.plug(kReceiver, 34, "receiver");
    code = 0;
    WindowsDevice receiver(kReceiver, code, nullptr, rig.services);
    rig.recorder.clear();
    code = 40;
    WindowsDevice child(kChild, code, &receiver, rig.services);
    EXPECT_EQ(rig.recorder.requests(), (std::vector<std::string>{"receiver mode 1", "receiver config"}));
    EXPECT_EQ(rawReceiver.inputsOf(IOCTL_SET_CONFIGURATION).back(), openedRecord());
    rig.recorder.clear();
    child.actionSlots[0] = std::make_unique<LeftClick>(false);
    child.proxy()->sendConfiguration();
    EXPECT_EQ(rig.recorder.requests(), (std::vector<std::string>{"receiver mode 1", "receiver config"}));
    EXPECT_EQ(rawReceiver.inputsOf(IOCTL_SET_CONFIGURATION).back().at(5), 2) << "the child's slot 0: system button 0";
    // Its queries are answered by the receiver.
    rig.recorder.clear();
    EXPECT_EQ(child.queryDeviceId(), 34u);
    EXPECT_EQ(rig.recorder.requests(), std::vector<std::string>{"receiver id"});
}

TEST(WindowsDevice, TheModelCodeQueryIsAnsweredByTheDevicesOwnChannelAndLeavesAPartnersReadAlone)
{
    DeviceRig rig;
    WindowsDevice* keys = rig.add(kKeys, 58, "keys");
    WindowsDevice* main = rig.add(kMain, 58, "main");
    ASSERT_TRUE(keys && main);
    auto& rawKeys = rig.channel.addDevice(kKeys);
    // The secondary collection's reader waits for a record.
    ASSERT_TRUE(rawKeys.waitForReads(keys->readsKeptInFlight()));
    // So does the main one's, once it has applied its profile (and sent its configuration).
    ASSERT_TRUE(rig.channel.addDevice(kMain).waitForReads(main->readsKeptInFlight()));

    rig.recorder.clear();
    EXPECT_EQ(main->queryDeviceId(), 58u);
    EXPECT_EQ(rig.recorder.requests(), std::vector<std::string>{"main id"});
    EXPECT_EQ(rawKeys.readsInFlight(), keys->readsKeptInFlight());
    EXPECT_EQ(countOf(rawKeys, FakeDriverChannel::Call::Kind::Control, IOCTL_GET_DEVICE_ID), 1u) << "its own, at opening";
    EXPECT_EQ(rig.executive.deviceCount(), 2u);
}

// Another program identified itself on a channel before the executive and reads it: its driver
// refuses the device's mode and configuration. The device is built all the same, says once that
// the session is held elsewhere, and each retry identifies and asks for the mode again; once the
// mode is taken it identifies once more, says it has the session, and sends its configuration
// and those of the devices it reads for.
TEST(WindowsDevice, ASessionHeldByAnotherProgramIsNotedOnceAndAskedForUntilItIsTheDevices)
{
    const struct {
        const char* what;
        std::string held;     // the channel another program holds
        std::uint32_t code;
        std::string name;     // the device's name in the warning
        std::string linked;   // a main collection the held channel reads for ("": none)
        std::vector<std::string> taken; // the requests of the retry that takes the session
    } cases[] = {
        {"a mouse", kMouse, 40, "Drevano Kelvo", "",
         {"held id", "held mode 1", "held id", "held mode 1", "held config"}},
        {"a receiver, sent the mode only", kReceiver, 34, "Generic Device", "",
         {"held id", "held mode 1", "held id", "held mode 1"}},
        {"a keyboard's key collection and the main collection it reads for", kKeys, 58, "Halvern Mid-Size Keyboard",
         kMain,
         {"held id", "held mode 1", "held id", "held mode 1", "held config", "held mode 1", "main mode 1",
          "held config", "main config"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceRig rig;
        auto& raw = rig.plug(c.held, c.code, "held");
        raw.answer(IOCTL_SET_MODE, platform::ERROR_SHARING_VIOLATION);
        raw.answer(IOCTL_SET_CONFIGURATION, platform::ERROR_SHARING_VIOLATION);
        testing::internal::CaptureStdout();
        WindowsDevice* device = rig.add(c.held, c.code);
        ASSERT_NE(device, nullptr) << "a refused first configuration still makes a device";
        ASSERT_TRUE(raw.waitForReads(device->readsKeptInFlight())) << "its reads wait meanwhile";
        if (!c.linked.empty()) {
            WindowsDevice* main = rig.add(c.linked, c.code, "main");
            ASSERT_NE(main, nullptr);
            ASSERT_TRUE(rig.channel.addDevice(c.linked).waitForReads(main->readsKeptInFlight()));
            EXPECT_FALSE(main->sessionHeldElsewhere()) << "only the channel that refused is held";
        }
        EXPECT_TRUE(device->sessionHeldElsewhere());
        device->applyContext(rig.store, {}, {}); // refused once more

        rig.recorder.clear();
        rig.executive.retryHeldSessions();
        EXPECT_EQ(rig.recorder.requests(), (std::vector<std::string>{"held id", "held mode 1"})) << "still held";
        EXPECT_TRUE(device->sessionHeldElsewhere());

        raw.answer(IOCTL_SET_MODE, platform::ERROR_SUCCESS);
        raw.answer(IOCTL_SET_CONFIGURATION, platform::ERROR_SUCCESS);
        rig.recorder.clear();
        rig.executive.retryHeldSessions();
        EXPECT_EQ(rig.recorder.requests(), c.taken);
        EXPECT_FALSE(device->sessionHeldElsewhere());
        rig.recorder.clear();
        rig.executive.retryHeldSessions();
        EXPECT_EQ(rig.recorder.requests(), std::vector<std::string>{}) << "nothing more to ask for";

        const std::string logged = testing::internal::GetCapturedStdout();
        const std::string warning = "W: Another program holds the session of " + c.name + " (" + c.held + ")";
        const std::size_t first = logged.find(warning);
        EXPECT_NE(first, std::string::npos) << logged;
        EXPECT_EQ(logged.find(warning, first + 1), std::string::npos) << "one warning: " << logged;
        EXPECT_NE(logged.find("I: " + c.name + " (" + c.held + ") is this executive's again"), std::string::npos)
            << logged;
    }
}

TEST(WindowsDevice, RemovalAndShutdownCancelThePendingReadAndAwaitItBeforeClosing)
{
    for (const bool shutdown : {false, true}) {
        DeviceRig rig;
        WindowsDevice* mouse = rig.add(kMouse, 40);
        ASSERT_NE(mouse, nullptr);
        auto& raw = rig.channel.addDevice(kMouse);
        ASSERT_TRUE(raw.waitForReads(mouse->readsKeptInFlight()));

        if (shutdown)
            rig.executive.shutdown();
        else
            EXPECT_TRUE(rig.executive.removeDevice(keyOf(*mouse)));
        ASSERT_TRUE(registrytest::eventually([&] { return !mouse->runningFlag; }));
        // The reads were cancelled while their channel was open (closing first would have ended
        // them without a cancel), then the channel was closed once.
        EXPECT_EQ(countOf(raw, FakeDriverChannel::Call::Kind::Cancel), mouse->readsKeptInFlight())
            << (shutdown ? "shutdown" : "removal");
        EXPECT_EQ(raw.readsInFlight(), 0u);
        EXPECT_EQ(raw.closes(), 1);
        EXPECT_TRUE(mouse->isClosed());
    }
}

TEST(WindowsDevice, AFailingReadEndsTheReaderAndRemovesTheDevice)
{
    DeviceRig rig;
    WindowsDevice* mouse = rig.add(kMouse, 40);
    ASSERT_NE(mouse, nullptr);
    auto& raw = rig.channel.addDevice(kMouse);
    ASSERT_TRUE(raw.waitForReads(1));
    testing::internal::CaptureStdout();
    raw.unplug();
    ASSERT_TRUE(registrytest::eventually([&] { return rig.executive.deviceCount() == 0; }));
    EXPECT_EQ(raw.openHandles(), 0);
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("W: Reading " + kMouse + " ended: "), std::string::npos) << logged;
}

TEST(WindowsDevice, AReadItsDriverCancelsEndsTheReaderWithoutAWarning)
{
    // The device is leaving (its driver host stops): its pending read is cancelled.
    DeviceRig rig;
    ASSERT_NE(rig.add(kMouse, 40), nullptr);
    auto& raw = rig.channel.addDevice(kMouse);
    ASSERT_TRUE(raw.waitForReads(1));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(raw.failRead(platform::ERROR_OPERATION_ABORTED));
    ASSERT_TRUE(registrytest::eventually([&] { return rig.executive.deviceCount() == 0; }));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(WindowsDevice, ReadsParseOnlyTheInputRecordsOfTheDevicesKind)
{
    DeviceRig rig;
    // Only an input record of the device's own kind gives a report to process: a status
    // record, another kind's record or a receiver's record gives none (and the report stays
    // all zero), so that nothing counts as every button let go.
    const struct {
        std::string path;
        std::uint32_t code;
        std::uint8_t kind;
        bool parsed;
    } cases[] = {
        {kMouse, 40, DEVICE_EVENT::kKindPointer, true},
        {kMouse, 40, DEVICE_EVENT::kKindVendorStatus, false},
        {kMouse, 40, DEVICE_EVENT::kKindSpecialKeys, false},
        {kMain, 58, DEVICE_EVENT::kKindSpecialKeys, true},
        {kMain, 58, DEVICE_EVENT::kKindPointer, false},
        {kReceiver, 34, DEVICE_EVENT::kKindPointer, false},
    };
    for (const auto& c : cases) {
        auto& raw = rig.plug(c.path, c.code);
        std::uint32_t code = 0;
        WindowsDevice device(c.path, code, nullptr, rig.services);
        const std::vector<std::uint8_t> bytes = record(c.kind, c.kind == DEVICE_EVENT::kKindVendorStatus ? c.code : 0x80000005,
                                                       -3, -7, 9, 0x42);
        raw.postRecord(bytes);
        DeviceReport report;
        report.dx = 1234;
        EXPECT_EQ(device.readNextReport(report), c.parsed) << c.path << " kind " << int(c.kind);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), device.eventRecord.begin())) << "the record is kept";
        DeviceReport expected;
        if (c.parsed) {
            expected.dx = -7;
            expected.dy = 9;
            expected.wheelSteps = -3;
            expected.driftBits = 0x42;
            expected.buttons = 0x80000005;
            for (std::size_t i = 0; i < expected.vendorBytes.size(); ++i)
                expected.vendorBytes[i] = static_cast<std::uint8_t>(0xA0 + i);
        } else if (c.kind == DEVICE_EVENT::kKindVendorStatus) {
            expected.dx = 1234; // not parsed at all
        }
        EXPECT_EQ(report.dx, expected.dx);
        EXPECT_EQ(report.dy, expected.dy);
        EXPECT_EQ(report.wheelSteps, expected.wheelSteps);
        EXPECT_EQ(report.driftBits, expected.driftBits);
        EXPECT_EQ(report.buttons, expected.buttons);
        EXPECT_EQ(report.vendorBytes, expected.vendorBytes);
    }
}

TEST(WindowsDevice, AMouseRecordAsksTheDriverForItsModelCodeUnlessTheMouseFilterServesTheChannel)
{
    // The Bluetooth mouse filter identifies its device once, so its answer at opening holds for
    // good; every other driver is asked again with each mouse record (a receiver's answer
    // follows its active device).
    const struct {
        std::string path;
        bool asksPerRecord;
    } cases[] = {
        {kMouse, false},
        {bluetoothPath("vlmmoubt_h", "a1b2c3d4e5f6", 40, 'm', "10001"), true},
        {channelPath("vlmmou_usb", "vlw_9a8b7c6d_40_1_0"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        DeviceRig rig;
        auto& raw = rig.plug(c.path, 40);
        std::uint32_t code = 0;
        WindowsDevice device(c.path, code, nullptr, rig.services);
        for (std::uint32_t buttons : {1U, 0U, 1U}) {
            raw.postRecord(record(DEVICE_EVENT::kKindPointer, buttons, 0, 0, 0, 0));
            DeviceReport report;
            EXPECT_TRUE(device.readNextReport(report));
            EXPECT_EQ(report.buttons, buttons);
        }
        EXPECT_EQ(countOf(raw, FakeDriverChannel::Call::Kind::Control, IOCTL_GET_DEVICE_ID), c.asksPerRecord ? 4u : 1u);
        // A second read in flight only where no question follows a record: a driver asked for
        // the sender of a record answers for the record it delivered last.
        EXPECT_EQ(device.readsKeptInFlight(), c.asksPerRecord ? 1u : WindowsDevice::kReadsInFlight);
        EXPECT_EQ(rig.executive.activeDevice(), 40u);
    }
}

TEST(WindowsDevice, ClosingDropsTheDevicesPendingActions)
{
    DeviceRig rig;
    std::uint32_t code = 0;
    rig.plug(kMouse, 40);
    WindowsDevice device(kMouse, code, nullptr, rig.services);
    auto repeating = std::make_unique<LeftClick>(false);
    repeating->setRepeat(-1, 0, 100);
    EXPECT_TRUE(rig.scheduler.runActionForDevice(device, std::move(repeating)));
    EXPECT_EQ(rig.scheduler.pendingCount(), 1u);
    device.close();
    EXPECT_EQ(rig.scheduler.pendingCount(), 0u);
}

TEST(WindowsDevice, ReapingDropsReceiverChildrenSilentForThirtySeconds)
{
    // Nothing calls it (a child is heard of only when built); its rule as it stands.
    DeviceRig rig;
    WindowsDevice* receiver = rig.add(kReceiver, 34);
    auto* child = static_cast<WindowsDevice*>(rig.executive.addDevice(kChild, 40, receiver));
    ASSERT_TRUE(receiver && child);
    rig.clock.advance(30s);
    EXPECT_TRUE(child->reapChildren());
    EXPECT_TRUE(receiver->reapChildren());
    EXPECT_EQ(rig.executive.deviceCount(), 2u);
    rig.clock.advance(1s);
    EXPECT_FALSE(child->reapChildren());
    EXPECT_TRUE(receiver->reapChildren());
    EXPECT_EQ(rig.executive.registeredKeys(), std::vector<std::string>{keyOf(*receiver)});
    EXPECT_TRUE(receiver->linkedDevices().empty());
}
