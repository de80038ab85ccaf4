// The device registry on a fake device layer: keys, identifiers, readers, removal and reaping,
// the connected-device list, command routing, reloads and shutdown.

#include "RegistryTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace registrytest;
using fakes::FakeDevice;
using fakes::FakeDeviceLayer;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> listedKeys(VelmoraGeneric::VLExecutive& executive)
{
    std::vector<std::string> keys;
    for (const ConnectedDeviceInfo& info : executive.connectedDevices())
        keys.push_back(info.devicePath);
    return keys;
}

struct RegistryTest : testing::Test, Rig {};

} // namespace

TEST_F(RegistryTest, ARawDeviceIsRegisteredOnceUnderItsLowerCasePathAndModelCode)
{
    layer.plug("/bus/vlmmou_btm#a", {.code = 26});
    FakeDevice* device = static_cast<FakeDevice*>(executive.addDevice("/BUS/VLMMOU_BTM#A", 0, nullptr));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(executive.registeredKeys(), std::vector<std::string> {"/bus/vlmmou_btm#a_26"});
    EXPECT_EQ(broadcasts.count, 1);
    // The reader applies the profile once at its start.
    EXPECT_TRUE(layer.waitUntil([&] { return device->appliedContexts == 1; }));

    // A scan and an arrival both report it: the second finds it registered and opens nothing.
    EXPECT_EQ(executive.addDevice("/bus/vlmmou_btm#a", 0, nullptr), nullptr);
    // Neither a channel that cannot be opened nor a model code without a device registers.
    EXPECT_EQ(executive.addDevice("/bus/absent", 0, nullptr), nullptr);
    layer.plug("/bus/unknown", {.code = 30});
    EXPECT_EQ(executive.addDevice("/bus/unknown", 0, nullptr), nullptr);
    EXPECT_EQ(executive.deviceCount(), 1u);
    EXPECT_EQ(broadcasts.count, 1);
    EXPECT_EQ(layer.events(), (std::vector<std::string> {"open /bus/vlmmou_btm#a"}));
}

// A configuration program takes a device listed under an identifier it saw leave for that device
// (back after a resume), so an identifier is never handed out twice in a run while others remain.
TEST_F(RegistryTest, IdentifiersAreDrawnAgainForZeroForOnesInUseAndForOnesHandedOutBefore)
{
    ids.script = {0, 7, 7, 0, 9};
    FakeDevice* first = add("/bus/a");
    FakeDevice* second = add("/bus/b");
    EXPECT_EQ(first->identifier, 7u);
    EXPECT_EQ(second->identifier, 9u);

    // The source draws the removed device's identifier again: it goes to nobody.
    ASSERT_TRUE(executive.removeDevice(first->key()));
    ids.script = {9, 7, 12};
    EXPECT_EQ(add("/bus/c")->identifier, 12u);
    ASSERT_TRUE(executive.removeDevice(second->key()));
    ids.script = {7, 9, 12, 13};
    EXPECT_EQ(add("/bus/e")->identifier, 13u);
}

// Once every number has been handed out, a new round hands out again those not in use.
TEST_F(RegistryTest, IdentifiersComeAgainOnlyOnceEveryOneWasHandedOut)
{
    ids.top = 3;
    ids.script = {1, 2};
    FakeDevice* a = add("/bus/a");
    FakeDevice* b = add("/bus/b");
    ASSERT_TRUE(executive.removeDevice(a->key()));
    ids.script = {1, 2, 3};
    FakeDevice* c = add("/bus/c");
    EXPECT_EQ(c->identifier, 3u);
    ASSERT_TRUE(executive.removeDevice(c->key()));
    // 1 and 3 are free again; 2 is b's.
    ids.script = {2, 3};
    EXPECT_EQ(add("/bus/d")->identifier, 3u);
    EXPECT_EQ(b->identifier, 2u);
}

// A resume drops every device and the rescan registers them again: each one back under its key,
// a receiver's child too, has the identifier it had, so that a configuration program knows it for
// the device it had. Until then no other device draws those identifiers. A device removed
// otherwise (unplugged) draws a new one when it comes again, and so does one that comes back only
// once nothing waits any more for the resume (31 s).
TEST_F(RegistryTest, ADeviceBackAfterAResumeHasItsIdentifierAgain)
{
    ids.script = {11, 12, 13};
    FakeDevice* mouse = add("/bus/mouse", {.code = 26});
    FakeDevice* receiver = add("/bus/r", {.code = 34});
    ASSERT_NE(addChild("/bus/r_c", 27, receiver), nullptr);
    EXPECT_EQ(mouse->identifier, 11u);

    executive.onResume();
    advance(5s);
    // A device that was not there before draws past the identifiers kept for the others.
    ids.script = {13, 12, 11, 21};
    EXPECT_EQ(add("/bus/new", {.code = 26})->identifier, 21u);
    FakeDevice* mouseBack = static_cast<FakeDevice*>(executive.addDevice("/bus/mouse", 0, nullptr));
    FakeDevice* receiverBack = static_cast<FakeDevice*>(executive.addDevice("/bus/r", 0, nullptr));
    ASSERT_NE(mouseBack, nullptr);
    ASSERT_NE(receiverBack, nullptr);
    FakeDevice* childBack = addChild("/bus/r_c", 27, receiverBack);
    ASSERT_NE(childBack, nullptr);
    EXPECT_EQ(mouseBack->identifier, 11u);
    EXPECT_EQ(receiverBack->identifier, 12u);
    EXPECT_EQ(childBack->identifier, 13u);

    // The child removed and registered again draws.
    ASSERT_TRUE(executive.removeDevice(childBack->key()));
    ids.script = {22};
    EXPECT_EQ(addChild("/bus/r_c", 27, receiverBack)->identifier, 22u);

    // Back only after the resume's time: drawn anew.
    executive.onResume();
    advance(31s);
    ids.script = {23};
    FakeDevice* late = static_cast<FakeDevice*>(executive.addDevice("/bus/mouse", 0, nullptr));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->identifier, 23u);
}

TEST_F(RegistryTest, AReadThatFailsEndsTheReaderWhichRemovesItsDevice)
{
    FakeDevice* device = add("/bus/a");
    const std::string key = device->key();
    ASSERT_TRUE(deliver("/bus/a", device, 0x4));
    layer.unplug("/bus/a");
    EXPECT_TRUE(eventually([&] { return executive.deviceCount() == 0; }));
    EXPECT_TRUE(layer.happened("close " + key));
    EXPECT_EQ(broadcasts.count, 2);
}

// Removal, reaping and the faults of the old order: the stale handle of a removed device was
// closed only when the device was deleted, 30 s after a resume, which ended the driver's client
// state for the handle the rescan had opened meanwhile.
TEST_F(RegistryTest, AResumeWithASurvivingRawDeviceKeepsDeliveringRecords)
{
    FakeDevice* before = add("/bus/a");
    const std::string key = before->key();
    ASSERT_TRUE(deliver("/bus/a", before, 0x1));

    executive.onResume();
    EXPECT_EQ(executive.deviceCount(), 0u);
    // The rescan five seconds later opens the same raw device as a new device.
    advance(5s);
    FakeDevice* after = static_cast<FakeDevice*>(executive.addDevice("/bus/a", 0, nullptr));
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after, before);
    // The old channel was closed before the new one was opened.
    const auto events = layer.events();
    const auto closed = std::find(events.begin(), events.end(), "close " + key);
    ASSERT_NE(closed, events.end());
    EXPECT_EQ(std::count(closed, events.end(), "open /bus/a"), 1);
    ASSERT_TRUE(deliver("/bus/a", after, 0x2));

    // Long after the resume the old object is deleted (once its reader has ended); the new
    // channel keeps its records.
    ASSERT_TRUE(eventually([&] { return !before->runningFlag; }));
    advance(40s);
    executive.reapRemovedDevices();
    EXPECT_TRUE(layer.happened("delete " + key));
    EXPECT_TRUE(layer.isActive("/bus/a"));
    EXPECT_TRUE(deliver("/bus/a", after, 0x3));
}

TEST_F(RegistryTest, ASlowReaderDoesNotRemoveTheDeviceThatTookItsKey)
{
    FakeDevice* slow = add("/bus/a");
    const std::string key = slow->key();
    // The reader is busy with a record while the device is removed and registered again.
    layer.holdReports(true);
    layer.post("/bus/a", 0x1);
    ASSERT_TRUE(layer.waitForHeldReports(1));
    executive.onResume();
    FakeDevice* successor = static_cast<FakeDevice*>(executive.addDevice("/bus/a", 0, nullptr));
    ASSERT_NE(successor, nullptr);
    EXPECT_TRUE(layer.happened("close " + key)) << "the stale channel is closed before the new open";

    layer.holdReports(false);
    ASSERT_TRUE(eventually([&] { return !slow->runningFlag; }));
    EXPECT_EQ(executive.registeredKeys(), std::vector<std::string> {key});
    EXPECT_TRUE(deliver("/bus/a", successor, 0x2));
}

TEST_F(RegistryTest, ALeavingDeviceIsUnlinkedBeforeItCanBeDeleted)
{
    FakeDevice* receiver = add("/bus/r", {.code = 34});
    FakeDevice* child = addChild("/bus/r_c1", 19, receiver);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->appliedContexts, 1) << "a child takes its profile at once; it has no reader";
    {
        const VelmoraGeneric::DeviceList linked = receiver->linkedDevices();
        ASSERT_EQ(linked.size(), 1u);
        ASSERT_TRUE(executive.removeDevice(child->key()));
        // The list taken before the removal keeps the child alive...
        EXPECT_TRUE(receiver->linkedDevices().empty());
        advance(12s);
        executive.reapRemovedDevices();
        EXPECT_FALSE(layer.happened("delete /bus/r_c1_19"));
    }
    // ...and once it is gone, the child is deleted.
    executive.reapRemovedDevices();
    EXPECT_TRUE(layer.happened("delete /bus/r_c1_19"));
    EXPECT_TRUE(receiver->linkedDevices().empty());
}

TEST_F(RegistryTest, AReceiverTakesItsChildrenAlongAndAChildNeedsARegisteredParent)
{
    FakeDevice* receiver = add("/bus/r", {.code = 34});
    FakeDevice* child = addChild("/bus/r_c1", 19, receiver);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(executive.addDevice("/bus/r_c1", 19, receiver), nullptr) << "registered already";

    ASSERT_TRUE(executive.removeDevice("/BUS/R_34"));
    EXPECT_EQ(executive.deviceCount(), 0u);
    // Nothing reads a child's channel, so it is closed at once.
    EXPECT_TRUE(layer.happened("close /bus/r_c1_19"));
    EXPECT_EQ(executive.addDevice("/bus/r_c2", 19, receiver), nullptr) << "the parent left the registry";
    EXPECT_FALSE(executive.removeDevice("/bus/r_34"));
}

TEST(RegistryReaping, DeletesOnlyLongRemovedDevicesWhoseReaderEndedAndNotSoonAfterAResume)
{
    struct Case {
        const char* name;
        bool resume;               // removed by a resume rather than one by one
        std::chrono::seconds wait; // from the removal to the reaping
        bool readerBusy;           // the reader is still in the middle of a record
        bool deleted;
    };
    const Case cases[] = {
        {"10 s after removal", false, 10s, false, false},
        {"11 s after removal", false, 11s, false, true},
        {"a reader still running", false, 60s, true, false},
        {"30 s after a resume", true, 30s, false, false},
        {"31 s after a resume", true, 31s, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        FakeDevice* device = rig.add("/bus/a");
        const std::string key = device->key();
        if (c.readerBusy) {
            rig.layer.holdReports(true);
            rig.layer.post("/bus/a", 0x1);
            ASSERT_TRUE(rig.layer.waitForHeldReports(1));
        }
        if (c.resume) {
            rig.executive.onResume();
        } else {
            ASSERT_TRUE(rig.executive.removeDevice(key));
        }
        if (!c.readerBusy) {
            ASSERT_TRUE(eventually([&] { return !device->runningFlag; }));
        }
        rig.advance(c.wait);
        rig.executive.reapRemovedDevices();
        EXPECT_EQ(rig.layer.happened("delete " + key), c.deleted);
        rig.layer.holdReports(false);
    }
}

TEST_F(RegistryTest, ReceiversArePairedInTheListAndHiddenDevicesAreNotListed)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::uint32_t>> devices; // path and model code, in key order
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"one receiver as two entries", {{"/a", 34}, {"/b", 34}, {"/c", 19}}, {"/b_34", "/c_19"}},
        {"four entries of one model", {{"/a", 34}, {"/b", 34}, {"/c", 34}, {"/d", 34}}, {"/b_34", "/d_34"}},
        {"three entries of one model", {{"/a", 34}, {"/b", 34}, {"/c", 34}}, {"/b_34"}},
        {"single receivers go last, 14 before 15", {{"/a", 56}, {"/b", 34}, {"/c", 19}}, {"/c_19", "/b_34", "/a_56"}},
        {"family 0 is registered but not listed", {{"/a", 99}, {"/b", 26}}, {"/b_26"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        for (const auto& [path, code] : c.devices)
            ASSERT_NE(rig.add(path, {.code = code}), nullptr);
        EXPECT_EQ(rig.executive.deviceCount(), c.devices.size());
        EXPECT_EQ(listedKeys(rig.executive), c.listed);
    }

    // A secondary collection is read but never listed.
    add("/s", {.code = 19, .bluetooth = true, .secondary = true});
    FakeDevice* main = add("/m", {.code = 19, .bluetooth = true});
    EXPECT_EQ(listedKeys(executive), std::vector<std::string> {"/m_19"});
    const ConnectedDeviceInfo info = executive.connectedDevices().at(0);
    EXPECT_EQ(info.uuid, std::to_string(main->identifier));
    EXPECT_EQ(info.displayName, "QUARNEL");
    EXPECT_FALSE(info.isWired);
    EXPECT_EQ(info.batteryLevel, -1);
    EXPECT_EQ(info.driverDeviceId, 19);
}

TEST_F(RegistryTest, DeviceCommandsGoToTheDeviceNamedByItsIdentifier)
{
    ids.script = {11, 12, 13, 14};
    add("/wired", {.code = 26});                                        // 11
    add("/bt_main", {.code = 27, .bluetooth = true});                   // 12
    add("/bt_hid", {.code = 27, .bluetooth = true, .hidBluetooth = true}); // 13
    add("/bt_lone", {.code = 19, .bluetooth = true});                   // 14
    struct Case {
        std::string name;
        std::vector<std::uint8_t> command;
        std::string reaches; // "" for none
    };
    const Case cases[] = {
        {"11", {1, 2}, "command /wired_26 1 2"},
        {"12", {3}, "command /bt_hid_27 3"}, // a Bluetooth device: through its HID Bluetooth channel
        {"14", {4}, ""},                     // no HID Bluetooth channel of that code
        {"99", {5}, ""},
        {"011", {6}, ""},                    // the decimal text exactly
        {"", {7}, ""},
        {"11", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = layer.events().size();
        executive.sendFirmwareCommand(c.name, c.command);
        const auto events = layer.events();
        const std::vector<std::string> sent(events.begin() + static_cast<std::ptrdiff_t>(before), events.end());
        EXPECT_EQ(sent, c.reaches.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.reaches});
    }
}

TEST_F(RegistryTest, DevicesMatchingKeyNeedEveryPartAndACode)
{
    add("/bus/btser_aabbccddeeff_19_m", {.code = 19});
    add("/bus/btser_aabbccddeeff_19_s", {.code = 19});
    add("/bus/btser_112233445566_19_m", {.code = 19});
    EXPECT_EQ(executive.devicesMatchingKey({"btser_", "aabbccddeeff", "_19"}, 19).size(), 2u);
    EXPECT_EQ(executive.devicesMatchingKey({"btser_", "AABBCCDDEEFF"}, 19).size(), 0u) << "no case folding";
    EXPECT_TRUE(executive.devicesMatchingKey({}, 19).empty());
    EXPECT_TRUE(executive.devicesMatchingKey({"btser_"}, 0).empty());
}

TEST_F(RegistryTest, ShutdownClosesEveryDeviceOnceAndStopsTheRegistry)
{
    FakeDevice* a = add("/bus/a");
    FakeDevice* r = add("/bus/r", {.code = 34});
    ASSERT_NE(addChild("/bus/r_c", 19, r), nullptr);
    const int broadcastsBefore = broadcasts.count;

    executive.shutdown();
    executive.shutdown();
    for (const std::string key : {"/bus/a_19", "/bus/r_34", "/bus/r_c_19"}) {
        const auto events = layer.events();
        EXPECT_EQ(std::count(events.begin(), events.end(), "close " + key), 1) << key;
    }
    ASSERT_TRUE(eventually([&] { return !a->runningFlag && !r->runningFlag; }));
    layer.plug("/bus/b");
    EXPECT_EQ(executive.addDevice("/bus/b", 0, nullptr), nullptr);
    EXPECT_FALSE(executive.removeDevice("/bus/a_19"));
    EXPECT_TRUE(executive.connectedDevices().empty());
    executive.sendFirmwareCommand(std::to_string(a->identifier), {1});
    EXPECT_FALSE(layer.happened("command /bus/a_19 1"));
    EXPECT_EQ(broadcasts.count, broadcastsBefore);
    EXPECT_EQ(executive.deviceCount(), 3u) << "the devices stay registered until the executive is destroyed";
}

TEST_F(RegistryTest, TheActiveDeviceTellsWhetherItChanged)
{
    EXPECT_EQ(executive.activeDevice(), 0u);
    EXPECT_TRUE(executive.setActiveDevice(26));
    EXPECT_FALSE(executive.setActiveDevice(26));
    EXPECT_EQ(executive.activeDevice(), 26u);
}

// A reload empties the store and loads the user data folder again, then the folders and files of
// the command line, then re-applies every device. The command-line preferences used to vanish
// at the configuration program's first connection.
TEST_F(RegistryTest, AReloadKeepsThePreferencesOfTheCommandLine)
{
    auto document = [](const std::string& context) {
        return R"({"MajorVersion": 1, "MinorVersion": 2, "AppContextConfigurations": [{"ConfigName": ")" + context +
               R"(", "ProgramContextPath": "/opt/)" + context + R"("}]})";
    };
    testsupport::TempDir dir;
    dir.write("user/velmora_default.json", document("Word"));
    dir.write("extra/velmora_default.json", document("Mail"));
    const std::string file = dir.write("one.json", document("Draw")).string();
    userDir = (dir / "user").string();
    ASSERT_TRUE(store.loadDirectory(userDir));
    executive.loadPreferencesFromArguments({"-x", "-d", (dir / "extra").string(), "-c", file, "-d"});
    FakeDevice* device = add("/bus/a");
    ASSERT_TRUE(layer.waitUntil([&] { return device->appliedContexts == 1; }));

    dir.write("user/velmora_default.json", document("Edit"));
    executive.reloadPreferences();
    const auto contexts = store.getAppContexts();
    EXPECT_EQ(contexts.count("Word"), 0u);
    for (const char* name : {"Edit", "Mail", "Draw"})
        EXPECT_EQ(contexts.count(name), 1u) << name;
    EXPECT_TRUE(layer.waitUntil([&] { return device->appliedContexts == 2; }));
}

TEST_F(RegistryTest, InitStartsTheCloudServicesAndSettingsReloadsPassChangesOn)
{
    bool pathsSet = false;
    initPaths = [&] { pathsSet = true; };
    executive.init();
    EXPECT_TRUE(pathsSet);
    EXPECT_EQ(cloud.calls, (std::vector<std::string> {"cache", "http", "notifications 1 1001 1002 1003 1004 1005 every 300"}));

    executive.reloadSettings();
    EXPECT_EQ(cloud.calls.size(), 3u) << "an unchanged interval is not passed on";
    EXPECT_EQ(cloud.subscriber, &executive);

    // The notification worker ends before the update check, the HTTP client after both.
    executive.shutdown();
    EXPECT_EQ(cloud.stops, (std::vector<std::string> {"notifications", "http"}));
}
