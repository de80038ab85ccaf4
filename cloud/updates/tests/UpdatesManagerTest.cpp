// The updates manager with procedures the tests drive state by state and a clock they move: the
// queue, the firmware rule, answers, the abort, the observers and the procedures' lifetime; then
// once with real procedures against the web-service stand-in.

#include "cloud/updates/FirmwareUpgradeProcedure.h"
#include "cloud/updates/UpdateManagerNotifyInterface.h"
#include "cloud/updates/UpdateProcedure.h"
#include "cloud/updates/UpdatesManager.h"
#include "common/util/Utilities.h"
#include "platform/time/fakes/FakeClock.h"
#include "platform/process/fakes/FakeInstallerLauncher.h"

#include "DrivenProcedure.h"
#include "UpdateTestSupport.h"

using namespace std::chrono_literals;

namespace {

using cloudtest::Driven;
using DrivenUpdate = Driven<UpdateProcedure>;
using DrivenFirmware = Driven<FirmwareUpgradeProcedure>;

// One call an observer received: the kind of procedure it came from, with its state and progress.
// The defaulted equality lets whole call lists be compared.
struct Forwarded {
    char kind; // 'u' software update, 'f' firmware
    int state;
    int progress;
    bool operator==(const Forwarded&) const = default;
};

// Records every forwarded report in the order it arrives.
class RecordingObserver final : public UpdateManagerNotifyInterface {
public:
    void updateStateUpdate(int state, int progress) override { calls.push_back({'u', state, progress}); }
    void firmwareUpgradeStateUpdate(int state, int progress) override { calls.push_back({'f', state, progress}); }
    std::vector<Forwarded> calls;
};

// The procedures the manager makes are moved from state to state by the tests through `moveTo` and
// share `clock`, so the manager's timing rules are checked without waiting.
struct UpdatesManagerTest : testing::Test {
    UpdatesManagerTest()
    {
        requests.shutdown(); // the driven procedures send nothing
        manager->subscribe(&observer);
    }

    // The factories the manager calls for each check keep only weak pointers to what they make, so
    // a test can ask whether the manager has let a procedure go without keeping it alive.
    UpdatesManager::Services services()
    {
        UpdatesManager::Services s;
        s.makeUpdateProcedure = [this](const std::string& version, const std::string& platform, const std::string& build) {
            auto p = makeProcedure<DrivenUpdate>(requests, version, platform, build, launcher, &clock);
            updates.push_back(p);
            return p;
        };
        s.makeFirmwareProcedure = [this] {
            auto p = makeProcedure<DrivenFirmware>(requests, &clock);
            firmwares.push_back(p);
            return p;
        };
        // The manager reads time from the same clock, and the five-second firmware rule depends on
        // it.
        s.clock = &clock;
        return s;
    }
    void checkSoftware(bool manual = true) { manager->checkForSoftwareUpdates("1.2.3", "Win", "100", manual); }
    // Whether the check's states will be reported.
    bool checkFirmware() { return manager->checkForFirmwareUpdates("1.2.3", "Win", "100", false, {{0x2001, "1.5", false}}); }
    // The n-th procedure made of each kind (failing the test when it is gone).
    std::shared_ptr<DrivenUpdate> update(std::size_t n)
    {
        // A destroyed or never-made procedure yields null, and the expectation below then fails
        // the test.
        auto p = n < updates.size() ? updates[n].lock() : nullptr;
        EXPECT_NE(p, nullptr) << "software procedure " << n;
        return p;
    }
    std::shared_ptr<DrivenFirmware> firmware(std::size_t n)
    {
        auto p = n < firmwares.size() ? firmwares[n].lock() : nullptr;
        EXPECT_NE(p, nullptr) << "firmware procedure " << n;
        return p;
    }
    // `at` throws for an index that no procedure was made for.
    bool destroyed(const auto& made, std::size_t n) const { return made.at(n).expired(); }

    // Starts at a fixed time so that advances are exact.
    platform::FakeClock clock{std::chrono::system_clock::time_point(1700000000s)};
    HttpRequestManager requests{CloudEnvironment::Local, ServiceEndpoints::builtIn()};
    platform::FakeInstallerLauncher launcher;
    std::vector<std::weak_ptr<DrivenUpdate>> updates;
    std::vector<std::weak_ptr<DrivenFirmware>> firmwares;
    RecordingObserver observer;
    // Declared last, so every member that `services()` captures already exists when the manager is
    // built, and the manager is destroyed first, before the clock, the launcher and the lists it
    // reports into.
    std::unique_ptr<UpdatesManager> manager = std::make_unique<UpdatesManager>(services());
};

TEST_F(UpdatesManagerTest, ChecksRunOneAtATimeAndReplacedProceduresGoOnceNotInUse)
{
    checkSoftware();
    checkSoftware();
    EXPECT_EQ(update(0)->getState(), 1);
    // The second procedure is made at once but waits in the queue in state 0.
    EXPECT_EQ(update(1)->getState(), 0);
    EXPECT_EQ(manager->queuedCount(), 1u);

    update(0)->moveTo(2);
    EXPECT_EQ(update(1)->getState(), 0);
    update(0)->moveTo(13); // final: the next one starts on this report
    EXPECT_EQ(update(1)->getState(), 1);
    EXPECT_EQ(manager->currentUpdateProcedure(), update(1));
    // The ended procedure is kept as finished, not destroyed, when the next one starts.
    EXPECT_EQ(manager->finishedCount(), 1u);

    // A replaced procedure's reports reach no observer, and it is kept while it reports.
    update(0)->moveTo(12);
    update(0)->retain(); // as while a listener is being called
    update(1)->moveTo(2);
    // A retained procedure survives the current procedure's report.
    EXPECT_FALSE(destroyed(updates, 0));
    update(0)->release();
    // After the release, the next report from the current procedure lets the manager drop the
    // finished one.
    update(1)->moveTo(3);
    EXPECT_TRUE(destroyed(updates, 0));
    EXPECT_EQ(manager->finishedCount(), 0u);

    // The replaced procedure's 12 is absent, and every progress is 0 since nothing reported
    // progress.
    EXPECT_EQ(observer.calls, (std::vector<Forwarded>{{'u', 1, 0}, {'u', 2, 0}, {'u', 13, 0}, {'u', 1, 0},
                                                      {'u', 2, 0}, {'u', 3, 0}}));
}

TEST_F(UpdatesManagerTest, AFirmwareCheckIsRefusedWhileAnotherWaits)
{
    checkSoftware();
    EXPECT_TRUE(checkFirmware()); // behind a software check: it runs once that one ends
    // A second firmware check while one already waits is refused with false.
    EXPECT_FALSE(checkFirmware());
    EXPECT_FALSE(destroyed(firmwares, 0));
    EXPECT_TRUE(destroyed(firmwares, 1)); // refused: destroyed at once, never started
    EXPECT_EQ(manager->queuedCount(), 1u);

    // The software check ending with 9 starts the queued firmware procedure within the same call,
    // and its first state is forwarded as a firmware report.
    update(0)->moveTo(9);
    EXPECT_EQ(firmware(0)->getState(), 1);
    EXPECT_EQ(observer.calls.back(), (Forwarded{'f', 1, 0}));
}

TEST_F(UpdatesManagerTest, AFirmwareCheckWithinFiveSecondsOfTheCurrentFirmwareProceduresLastChangeIsRefused)
{
    EXPECT_TRUE(checkFirmware());
    // The firmware procedure's last change is its final state, at the clock's start time.
    firmware(0)->moveTo(13);
    clock.advance(4s);
    // Four seconds after that change, the check is refused and its procedure destroyed.
    EXPECT_FALSE(checkFirmware());
    EXPECT_TRUE(destroyed(firmwares, 1));
    clock.advance(1s);
    // At exactly five seconds it is accepted and, with nothing running, started at once.
    EXPECT_TRUE(checkFirmware());
    EXPECT_EQ(firmware(2)->getState(), 1);
    EXPECT_EQ(manager->queuedCount(), 0u);
}

TEST_F(UpdatesManagerTest, AQueuedFirmwareCheckIsDroppedWhenTheRunningOneFinishesAndTheNextCheckStartsAtOnce)
{
    checkFirmware();
    firmware(0)->moveTo(2);
    // Puts the running procedure's last change ten seconds in the past.
    clock.advance(10s);
    // Queued, as the running one's last change is 10 s old; but its end will drop it, so its
    // caller learns that it will not be reported.
    EXPECT_FALSE(checkFirmware());
    checkSoftware();  // queued behind it
    EXPECT_EQ(manager->queuedCount(), 2u);

    firmware(0)->moveTo(13); // a change right now: the queued firmware check is dropped
    EXPECT_TRUE(destroyed(firmwares, 1));
    EXPECT_EQ(update(0)->getState(), 1); // and the software check does not wait for a report
    EXPECT_EQ(manager->queuedCount(), 0u);
    // The dropped firmware check never reported anything.
    EXPECT_EQ(observer.calls, (std::vector<Forwarded>{{'f', 1, 0}, {'f', 2, 0}, {'f', 13, 0}, {'u', 1, 0}}));
}

TEST_F(UpdatesManagerTest, ASoftwareCheckWaitsWhileAFirmwareProcedureAsksTheUser)
{
    checkFirmware();
    // 3 and 6 are the questions; a software check made meanwhile stays in state 0.
    firmware(0)->moveTo(3);
    checkSoftware();
    firmware(0)->moveTo(6);
    EXPECT_EQ(update(0)->getState(), 0);
    firmware(0)->moveTo(7);
    firmware(0)->moveTo(14);
    // It starts once the firmware procedure reaches its final state 14.
    EXPECT_EQ(update(0)->getState(), 1);
}

TEST_F(UpdatesManagerTest, AnAnswerGoesToTheQuestionTheCurrentProcedureAsks)
{
    struct Case {
        bool firmwareKind;
        int state;
        bool answer;
        int after;
    };
    // An answer moves the current procedure only in a question state: yes at 3 gives 4, yes at 6
    // gives 7, and no at either gives 12. In any other state (2, 4, 5, 14) it stays where it was.
    const Case cases[] = {
        {false, 3, true, 4}, {false, 3, false, 12}, {false, 6, true, 7}, {false, 6, false, 12},
        {false, 5, true, 5}, {false, 2, false, 2},  {true, 3, true, 4},  {true, 3, false, 12},
        {true, 6, true, 7},  {true, 6, false, 12},  {true, 4, true, 4},  {true, 14, false, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firmwareKind ? "firmware" : "software") + " in " + std::to_string(c.state));
        // Cleared so that index 0 names the procedure made by this case's manager.
        updates.clear();
        firmwares.clear();
        // A fresh manager for each case, with no observer subscribed.
        UpdatesManager fresh(services());
        fresh.setDownloadPermission(true);
        if (c.firmwareKind)
            fresh.checkForFirmwareUpdates("1.2.3", "Win", "100", false, {});
        else
            fresh.checkForSoftwareUpdates("1.2.3", "Win", "100", false);
        if (c.firmwareKind)
            firmware(0)->moveTo(c.state);
        else
            update(0)->moveTo(c.state);

        fresh.userResponse(c.answer);
        EXPECT_EQ(c.firmwareKind ? firmware(0)->getState() : update(0)->getState(), c.after);
    }
    // Without a current procedure nothing happens.
    UpdatesManager empty(services());
    empty.userResponse(true);
    empty.abortUpdate();
    EXPECT_TRUE(empty.getFirmwareUpdates(true).empty());
    EXPECT_EQ(empty.currentUpdateProcedure(), nullptr);
}

TEST_F(UpdatesManagerTest, NewSoftwareProceduresStartWithTheManagersPermissionsAndAnswersDoNotChangeThem)
{
    // `flags` reads as download permission, install permission and manual check, in that order.
    manager->setDownloadPermission(true);
    checkSoftware(true);
    EXPECT_EQ(update(0)->flags(), std::make_tuple(true, false, true));
    update(0)->moveTo(6);
    // Answering yes only moves the procedure; the manager's stored permissions are set explicitly
    // below.
    manager->userResponse(true);
    update(0)->moveTo(14);

    manager->setDownloadPermission(false);
    manager->setInstallPermission(true);
    checkSoftware(false);
    EXPECT_EQ(update(1)->flags(), std::make_tuple(false, true, false));
    checkFirmware(); // firmware procedures ask either way
    update(1)->moveTo(13);
    // The firmware procedure starts once the software one ends, with all three flags false
    // whatever the manager holds.
    EXPECT_EQ(firmware(0)->flags(), std::make_tuple(false, false, false));
}

TEST_F(UpdatesManagerTest, AbortReachesTheCurrentSoftwareProcedure)
{
    manager->abortUpdate(); // none yet
    checkSoftware();
    update(0)->moveTo(5);
    // Queued behind the software procedure, which is in state 5.
    checkFirmware();
    manager->abortUpdate();
    EXPECT_EQ(update(0)->getState(), 12);
    EXPECT_EQ(firmware(0)->getState(), 1); // the abort ended it; the queued firmware check started
    // The abort's 12 is forwarded before the firmware procedure's first report.
    EXPECT_EQ(observer.calls, (std::vector<Forwarded>{{'u', 1, 0}, {'u', 5, 0}, {'u', 12, 0}, {'f', 1, 0}}));
}

TEST_F(UpdatesManagerTest, ObserversHearProgressOnceEachUntilTheyUnsubscribe)
{
    RecordingObserver second;
    manager->subscribe(&second);
    // A repeated subscription is ignored, as is a null observer, so `second` hears each report
    // once.
    manager->subscribe(&second);
    manager->subscribe(nullptr);
    checkSoftware();
    update(0)->moveTo(5);
    // Progress is forwarded together with the state the procedure is in.
    update(0)->reportProgress(420);
    manager->unsubscribe(&observer);
    // Unsubscribing null changes nothing; `observer` misses only the reports that come after its
    // own unsubscription.
    manager->unsubscribe(nullptr);
    update(0)->moveTo(6);

    EXPECT_EQ(observer.calls, (std::vector<Forwarded>{{'u', 1, 0}, {'u', 5, 0}, {'u', 5, 420}}));
    EXPECT_EQ(second.calls, (std::vector<Forwarded>{{'u', 1, 0}, {'u', 5, 0}, {'u', 5, 420}, {'u', 6, 0}}));
}

TEST_F(UpdatesManagerTest, DestroyingTheManagerLetsGoOfItsProceduresAndDetachesFromTheOnesStillHeld)
{
    checkSoftware();
    checkFirmware();
    // The caller's shared pointer keeps the current procedure alive after the manager is gone.
    const std::shared_ptr<UpdateProcedure> held = manager->currentUpdateProcedure();
    ASSERT_EQ(held, update(0));
    manager.reset();
    // Only the manager held the queued firmware procedure.
    EXPECT_TRUE(destroyed(firmwares, 0));
    update(0)->moveTo(13); // reports to nobody
    // Only the report from before the destruction was forwarded.
    EXPECT_EQ(observer.calls, (std::vector<Forwarded>{{'u', 1, 0}}));
}

// The manager with real procedures: the firmware files reach an observer inside its report and
// the interface thread afterwards, and a software update goes through to the installer.
struct UpdatesManagerWithService : updatetest::UpdateFixture {
    // Calls back into the manager from inside the firmware report in state 6 and keeps the files
    // it got, so the test can compare them with a later call from its own thread.
    class FirmwareReader final : public UpdateManagerNotifyInterface {
    public:
        explicit FirmwareReader(UpdatesManager& manager) : manager_(manager) {}
        void updateStateUpdate(int state, int) override { reports.record(state, 0); }
        void firmwareUpgradeStateUpdate(int state, int) override
        {
            if (state == 6)
                filesInReport = manager_.getFirmwareUpdates(false); // this thread holds both mutexes
            firmwareReports.record(state, 0);
        }
        updatetest::Reports reports;
        updatetest::Reports firmwareReports;
        std::vector<DeviceFirmwareInfo> filesInReport;

    private:
        UpdatesManager& manager_;
    };

    // Real procedures on the fixture's local (HTTP) manager, sharing `launcher`; no clock is set
    // here.
    UpdatesManager::Services realProcedures()
    {
        UpdatesManager::Services s;
        s.makeUpdateProcedure = [this](const std::string& v, const std::string& p, const std::string& b) {
            return makeProcedure<UpdateProcedure>(local, v, p, b, launcher);
        };
        s.makeFirmwareProcedure = [this] { return makeProcedure<FirmwareUpgradeProcedure>(local); };
        return s;
    }

    platform::FakeInstallerLauncher launcher;
};

TEST_F(UpdatesManagerWithService, FirmwareFilesAndASoftwareUpdateThroughTheManager)
{
    const std::string firmwareUrl = release(services.http, "fw.bin", "firmware 2.0");
    // One firmware release with its matching digest, for the same device number the check below
    // reports.
    cloudservice::answerFirmwareCheck(services.http,
                                      {{"2.0", 3, firmwareUrl, "2023-07-25", md5OfString("firmware 2.0"), 0x2001}});
    const std::string packageUrl = release(services.http, "package.msi", "package 1.2.4");
    cloudservice::answerSoftwareCheck(
        services.http, {{"1.2.4", packageUrl, "Win", md5OfString("package 1.2.4"), "1", "25-07-2023 10:00:00"}});

    UpdatesManager manager(realProcedures());
    FirmwareReader reader(manager);
    manager.subscribe(&reader);
    // A manual firmware check for one device at version 1.9, lower than the offered 2.0.
    manager.checkForFirmwareUpdates("1.2.3", "Win", "100", true, {{0x2001, "1.9", false}});
    ASSERT_TRUE(reader.firmwareReports.waitForAny({3}));
    // Yes to the download question, state 3.
    manager.userResponse(true);
    ASSERT_TRUE(reader.firmwareReports.waitForAny({6}));
    ASSERT_EQ(reader.filesInReport.size(), 1u);
    // The downloaded firmware lies in the cache folder under its digest, as a software package
    // does.
    EXPECT_EQ(reader.filesInReport[0].localPath, cached(md5OfString("firmware 2.0")));
    // A call from the test thread returns the same list as the call made inside the report.
    EXPECT_EQ(manager.getFirmwareUpdates(true), reader.filesInReport);
    // Yes to the question in state 6.
    manager.userResponse(true);
    // After the download (5), the procedure passes through 4 again before asking in 6.
    EXPECT_EQ(reader.firmwareReports.states(), (std::vector<int>{1, 2, 3, 4, 5, 4, 6, 7, 14}));

    // With both permissions the software update asks nothing.
    manager.setDownloadPermission(true);
    manager.setInstallPermission(true);
    manager.checkForSoftwareUpdates("1.2.3", "Win", "100", true);
    ASSERT_TRUE(reader.reports.waitForEnd());
    EXPECT_EQ(reader.reports.states(), (std::vector<int>{1, 2, 4, 5, 7, 8, 14}));
    EXPECT_EQ(launcher.launches(), std::vector<std::string>{cached(md5OfString("package 1.2.4"))});
    // The last firmware procedure stays current until a newer one replaces it.
    EXPECT_EQ(manager.getFirmwareUpdates(true).size(), 1u);
    // `reader` is destroyed before `manager`, so it is unsubscribed first.
    manager.unsubscribe(&reader);
}

} // namespace
