// The executive's update-check thread on the web-service stand-in, a fake clock and waits the test
// drives: the permission, the interval, the update toast and its click, and shutdown during a
// check.

#include "cloud/updates/UpdateStates.h"
#include "tools/cloudservice/UpdateRoutes.h"

#include "ExecutiveCloudRig.h"

#include <gtest/gtest.h>

#include <future>

using namespace exectest;
using cloudservice::SoftwareRelease;

namespace {

constexpr auto kDay = std::chrono::hours(24);
// Any fixed checksum will do here because the executive never downloads the file.
const std::string kChecksum = "0123456789abcdef0123456789abcdef";
// The fixed update title with the suffix that showNotification appends.
const std::string kUpdateTitle = "A new update is available. Do you want to update now? - Velmora";

struct UpdateCheck : testing::Test {
    // A null poll leaves the rig on its own PollSleeper; StalledUpdateCheck passes a sleeper it
    // controls.
    explicit UpdateCheck(platform::Sleeper* poll = nullptr) : rig(poll) {}

    // The stand-in answers every version check with `version` (the running one is 3.3.0, build 116).
    void answerWith(const std::string& version, const std::string& build = "116")
    {
        // Gives every check one release for "Win" with the given version and build; the running
        // build is 116, so only the version decides whether it is newer.
        cloudservice::answerSoftwareCheck(rig.service,
                                          {SoftwareRelease {version, rig.service.baseUrl() + "/files/p.msi",
                                                            "Win", kChecksum, build, "25-07-2023 10:00:00"}});
    }
    // Each POST to the version path is one update check made by the executive.
    std::size_t checks() const
    {
        return cloudtest::requestsTo(rig.service, "POST", cloudservice::kSoftwareVersionPath).size();
    }
    // Waits until the thread has begun its `n`-th wait for the permission or the interval.
    void waitForWaits(std::size_t n) { rig.updateWait.waitForSleeps(n); }
    // The length the thread asked for in its latest wait.
    std::chrono::milliseconds lastWait() { return rig.updateWait.durations().back(); }
    // The interval's time passes: the clock moves on and the wait ends.
    void pass(std::chrono::milliseconds time)
    {
        // The clock moves first, so the thread sees the time as gone when tick ends its wait.
        rig.clock.advance(time);
        rig.updateWait.tick();
    }
    std::vector<std::string> toastTitles() const
    {
        std::vector<std::string> titles;
        for (const platform::Toast& toast : rig.sink.accepted())
            titles.push_back(toast.firstLine);
        return titles;
    }

    ExecutiveCloudRig rig;
};

} // namespace

TEST_F(UpdateCheck, NoCheckWhileThePermissionIsOffAndACheckAtOnceWhenItIsSwitchedOn)
{
    answerWith("3.3.0");
    rig.writeSettings("CheckForUpdatesPermission=0\nCheckForNotificationsInterval=0\n");
    rig.executive.init();
    waitForWaits(1);
    // With the permission off the thread waits in steps of 86,400,000 ms, which is 24 hours.
    EXPECT_EQ(lastWait(), std::chrono::milliseconds(86'400'000)) << "waits for the permission, a day at a time";
    EXPECT_EQ(checks(), 0u);

    rig.writeSettings("CheckForUpdatesPermission=1\nCheckForUpdatesInterval=43200\n");
    // The reload ends the permission wait, so the check runs at once and the thread then begins
    // its second wait.
    rig.executive.reloadSettings();
    waitForWaits(2);
    ASSERT_EQ(checks(), 1u);
    const auto body = nlohmann::json::parse(
        cloudtest::requestsTo(rig.service, "POST", cloudservice::kSoftwareVersionPath)[0].body.c_str());
    EXPECT_EQ(body["currentVersion"], "3.3.0");
    EXPECT_EQ(body["currentPlatform"], "Win");
    EXPECT_EQ(body["currentBuildNo"], "116");
    // 43200 s from the settings is 43,200,000 ms.
    EXPECT_EQ(lastWait(), std::chrono::milliseconds(43'200'000)) << "then the interval";
    EXPECT_TRUE(rig.sink.shown().empty()) << "the running version is the newest";
    // The check ran and found nothing newer, and no UI is shown for it.
    EXPECT_EQ(rig.updates.currentUpdateProcedure()->getState(), UpdateState_AlreadyUpdatedNoUi);
}

TEST_F(UpdateCheck, SwitchedOffDuringTheIntervalNoFurtherCheckIsMade)
{
    answerWith("3.3.0");
    rig.writeSettings("CheckForUpdatesPermission=1\nCheckForUpdatesInterval=43200\nCheckForNotificationsInterval=0\n");
    rig.executive.init();
    waitForWaits(1);
    ASSERT_EQ(checks(), 1u);

    // The permission is switched off while the thread sits in its 12-hour interval wait.
    rig.writeSettings("CheckForUpdatesPermission=0\n");
    rig.executive.reloadSettings();
    // The interval ends, and the thread must find the permission off and wait a day instead of
    // checking.
    pass(12h);
    waitForWaits(2);
    EXPECT_EQ(lastWait(), std::chrono::milliseconds(86'400'000)) << "waiting for the permission again";
    // A week of permission waits still gives no second check.
    pass(7 * kDay);
    waitForWaits(3);
    EXPECT_EQ(checks(), 1u);
}

TEST_F(UpdateCheck, ANewerVersionGivesAToastAfterEveryIntervalWithOneProcedureCurrentAndNoneQueued)
{
    answerWith("3.4.0");
    // 172800 s is two days, longer than the one-day limit on a single wait.
    rig.writeSettings("CheckForUpdatesPermission=1\nCheckForUpdatesInterval=172800\nCheckForNotificationsInterval=0\n");
    rig.executive.init();
    waitForWaits(1);
    EXPECT_EQ(checks(), 1u);
    EXPECT_EQ(toastTitles(), std::vector<std::string> {kUpdateTitle});
    EXPECT_EQ(rig.updates.currentUpdateProcedure()->getState(), UpdateState_WaitForUserToAllowDownloadUpdate);

    // Two days, in waits of at most one day; the deadline stays when a wait ends early.
    EXPECT_EQ(lastWait(), std::chrono::milliseconds(86'400'000));
    // One of the two days goes by, and the next wait is for the day that remains.
    pass(kDay);
    waitForWaits(2);
    EXPECT_EQ(lastWait(), std::chrono::milliseconds(86'400'000));
    // Waking without moving the clock ends the wait early, but the deadline stays one day ahead,
    // so no check is made.
    rig.updateWait.wake();
    waitForWaits(3);
    EXPECT_EQ(checks(), 1u);
    // The second day goes by, the deadline is reached, and the second check runs.
    pass(kDay);
    waitForWaits(4);

    EXPECT_EQ(checks(), 2u);
    EXPECT_EQ(toastTitles(), (std::vector<std::string> {kUpdateTitle, kUpdateTitle}));
    EXPECT_EQ(rig.updates.currentUpdateProcedure()->getState(), UpdateState_WaitForUserToAllowDownloadUpdate);
    // The new procedure replaces the old one as current instead of queueing behind it.
    EXPECT_EQ(rig.updates.queuedCount(), 0u);
    EXPECT_TRUE(rig.installer.launches().empty()) << "the executive never downloads or installs";

    // The toast's click starts the configuration program on its update hand-over.
    rig.sink.click(1);
    EXPECT_EQ(rig.launcher.launches, (std::vector<platform::FakeProcessLauncher::Launch> {
                                         {kUiProgram, {"-updateDriver"}, "/opt/Velmora Labs/"}}));
}

namespace {

// The looks at a running check block until shutdown wakes them.
struct StalledUpdateCheck : UpdateCheck {
    // The base keeps only the address of poll, and the tests use it after construction.
    StalledUpdateCheck() : UpdateCheck(&poll) {}
    platform::FakeSleeper poll;
};

} // namespace

TEST_F(StalledUpdateCheck, ShutdownDuringACheckReturnsAtOnce)
{
    rig.service.setAnswer("POST", cloudservice::kSoftwareVersionPath,
                                cloudservice::Answer::stalled(R"({"result":"success","softwareVersions":[]})", 5));
    rig.writeSettings("CheckForUpdatesPermission=1\nCheckForNotificationsInterval=0\n");
    rig.executive.init();
    ASSERT_TRUE(rig.service.waitForStalls(1));
    poll.waitForSleeps(1);
    // The check thread's first look at the running check asks for 100 ms, and this poll does not
    // end it.
    EXPECT_EQ(poll.durations().front(), std::chrono::milliseconds(100));

    // Shutdown runs on another thread so the test can limit the time it may take.
    auto shutdown = std::async(std::launch::async, [&] { rig.executive.shutdown(); });
    const bool ended = shutdown.wait_for(20s) == std::future_status::ready;
    EXPECT_TRUE(ended) << "shutdown waited for the stalled check";
    // Frees the blocked look so a late shutdown can finish and the test does not hang.
    if (!ended)
        poll.release();
    shutdown.wait();
    // The stalled check gave no answer, so no update toast was shown.
    EXPECT_TRUE(rig.sink.shown().empty());
}
