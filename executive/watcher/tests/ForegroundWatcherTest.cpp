// The foreground watcher: which looks at the window in front re-apply the profile, the
// re-application after a reset made elsewhere, and the thread's life.

#include "executive/watcher/ForegroundWatcher.h"

#include "RegistryTestSupport.h"

#include "platform/desktop/fakes/FakeForegroundProbe.h"
#include "platform/time/fakes/FakeSleeper.h"

#include <gtest/gtest.h>

using namespace VelmoraGeneric;
using registrytest::Rig;

namespace {

struct WatcherRig : Rig {
    platform::FakeForegroundProbe probe;
    platform::FakeSleeper sleeper;
    WatcherFlags flags;
    ForegroundWatcher watcher {executive, probe, sleeper, flags};
    fakes::FakeDevice* device = nullptr;

    WatcherRig()
    {
        device = add("/bus/mouse");
        // The device's first context, on its reader thread, counted once it is over.
        EXPECT_TRUE(registrytest::eventually([&] { return executive.contextResets() == 1; }));
    }

    // The profiles the device took after its first one.
    std::vector<std::string> contexts()
    {
        std::lock_guard lock(layer.mutex);
        return {device->contexts.begin() + 1, device->contexts.end()};
    }
};

struct Look {
    const char* what;
    platform::WindowId window;
    std::string path;
    std::string title;
    std::vector<std::string> applied; // what the device takes at this look ("<path>|<title>")
};

} // namespace

TEST(ForegroundWatcher, AppliesTheProfileWhenTheRootWindowOrItsProgramChanges)
{
    const std::string longPath = "/opt/" + std::string(1100, 'p');
    const std::vector<Look> looks {
        {"nothing in front at first", 0, "", "", {}},
        {"a window comes to the front", 1, "/usr/bin/editor", "a.txt", {"/usr/bin/editor|a.txt"}},
        {"its title changes", 1, "/usr/bin/editor", "b.txt", {}},
        {"another window of the same program", 2, "/usr/bin/editor", "c.txt", {"/usr/bin/editor|c.txt"}},
        {"the same window, another program", 2, "/usr/bin/mail", "Inbox", {"/usr/bin/mail|Inbox"}},
        {"no window in front", 0, "", "", {"|"}},
        {"still none", 0, "", "", {}},
        {"a process that cannot be opened", 3, "", "Admin", {"|Admin"}},
        {"it stays", 3, "", "Admin", {}},
        {"a path and title beyond 1,023 bytes are cut", 4, longPath, std::string(2000, 't'),
         {longPath.substr(0, 1023) + "|" + std::string(1023, 't')}},
        {"the same long path again", 4, longPath, "t", {}},
    };
    WatcherRig rig;
    std::vector<std::string> expected;
    for (const Look& look : looks) {
        SCOPED_TRACE(look.what);
        rig.probe.show(look.window, look.path, look.title);
        EXPECT_EQ(rig.watcher.tick(), !look.applied.empty());
        expected.insert(expected.end(), look.applied.begin(), look.applied.end());
        EXPECT_EQ(rig.contexts(), expected);
    }
}

TEST(ForegroundWatcher, AppliesTheProgramInFrontAgainAfterEveryResetMadeElsewhere)
{
    WatcherRig rig;
    rig.probe.show(7, "/usr/bin/game", "Game");
    ASSERT_TRUE(rig.watcher.tick());

    // A reload of the preferences gives every device the all-programs profile ...
    rig.executive.reloadPreferences();
    EXPECT_EQ(rig.contexts(), (std::vector<std::string> {"/usr/bin/game|Game", "|"}));
    // ... and the next look gives the game its own again, once.
    EXPECT_TRUE(rig.watcher.tick());
    EXPECT_FALSE(rig.watcher.tick());

    // A device that arrives takes its first context on its reader: every device takes the
    // program in front again.
    const std::uint64_t resets = rig.executive.contextResets();
    fakes::FakeDevice* second = rig.add("/bus/keyboard");
    ASSERT_TRUE(registrytest::eventually([&] { return rig.executive.contextResets() > resets; }));
    EXPECT_TRUE(rig.watcher.tick());
    {
        std::lock_guard lock(rig.layer.mutex);
        EXPECT_EQ(second->contexts, (std::vector<std::string> {"|", "/usr/bin/game|Game"}));
    }

    // The resume path's reset, with nothing in front: nothing further to apply.
    rig.probe.show(0);
    ASSERT_TRUE(rig.watcher.tick());
    rig.executive.resetContextOfAll();
    EXPECT_FALSE(rig.watcher.tick());
    EXPECT_EQ(rig.contexts(), (std::vector<std::string> {"/usr/bin/game|Game", "|", "/usr/bin/game|Game",
                                                         "/usr/bin/game|Game", "|", "|"}));
}

TEST(ForegroundWatcher, RunsWhileDevicesAreRegisteredOrAResumeIsInProgress)
{
    WatcherRig rig;
    rig.probe.show(1, "/usr/bin/a", "A");
    ASSERT_TRUE(rig.watcher.start());
    EXPECT_TRUE(rig.flags.running);
    EXPECT_FALSE(rig.watcher.start()) << "one watcher at a time";
    rig.sleeper.waitForSleeps(1);
    rig.sleeper.tick();
    rig.sleeper.waitForSleeps(2);
    EXPECT_EQ(rig.contexts(), std::vector<std::string> {"/usr/bin/a|A"});
    EXPECT_EQ(rig.sleeper.durations().front(), ForegroundWatcher::kPeriod);

    // While a resume is in progress the watcher outlives the devices ...
    rig.flags.resumeInProgress = true;
    ASSERT_TRUE(rig.executive.removeDevice(rig.device->key()));
    rig.sleeper.tick();
    rig.sleeper.waitForSleeps(3);
    EXPECT_TRUE(rig.flags.running);
    // ... and ends after its sleep once the resume is over and no device came back.
    rig.flags.resumeInProgress = false;
    rig.sleeper.tick();
    ASSERT_TRUE(registrytest::eventually([&] { return !rig.flags.running; }));

    // A new one starts (the ended thread joined first), and stop ends its sleep at once.
    rig.add("/bus/other");
    ASSERT_TRUE(rig.watcher.start());
    rig.sleeper.waitForSleeps(4);
    rig.watcher.stop();
    EXPECT_FALSE(rig.flags.running);
}
