// The configuration sync manager with procedures the tests drive state by state: the queue, the
// sign-in and permission test, answers, the abort, the subscribers and the cloud record; then
// with real procedures against the web-service stand-in.

#include "cloud/sync/ConfigSyncManager.h"
#include "cloud/sync/ConfigSyncManagerNotifyInterface.h"
#include "common/system/ApplicationSettings.h"

#include "DrivenProcedure.h"
#include "SyncTestSupport.h"

using namespace synctest;

namespace {

using DrivenSync = cloudtest::Driven<ConfigSyncProcedure>;

// One report as a subscriber received it; the defaulted comparison lets a test compare a whole
// sequence of reports with one EXPECT_EQ.
struct Forwarded {
    int state;
    int progress;
    bool operator==(const Forwarded&) const = default;
};

// Keeps every report in the order it arrived; the mutex is needed because reports come on the
// procedures' threads while the test thread reads them.
class RecordingSubscriber : public ConfigSyncManagerNotifyInterface {
public:
    void configSyncStateUpdate(int state, int progress) override
    {
        std::lock_guard lock(mutex);
        calls.push_back({state, progress});
    }
    // Returns a copy taken under the lock, so the caller can compare it while further reports keep
    // arriving.
    std::vector<Forwarded> all() const
    {
        std::lock_guard lock(mutex);
        return calls;
    }

private:
    mutable std::mutex mutex;
    std::vector<Forwarded> calls;
};

// Each test starts with sync permitted, a token source and the recording subscriber in place, so
// startSync passes the manager's sign-in and permission test.
struct ConfigSyncManagerTest : SyncFixture {
    ConfigSyncManagerTest()
    {
        settings.setConfigSyncPermission(true);
        manager->setAccessTokenProvider(&tokens);
        manager->subscribe(&subscriber);
    }

    // Services whose factory makes driven procedures and keeps a weak pointer to each in `made`,
    // in the order made; because the pointers are weak, a test can see when the manager has let a
    // procedure go.
    ConfigSyncManager::Services driven()
    {
        ConfigSyncManager::Services s;
        s.makeProcedure = [this] {
            auto p = makeProcedure<DrivenSync>(requests, store, writer);
            made.push_back(p);
            return p;
        };
        s.settings = &settings;
        s.preferences = &store;
        return s;
    }
    // The n-th procedure made (failing the test when it is gone).
    std::shared_ptr<DrivenSync> sync(std::size_t n)
    {
        auto p = n < made.size() ? made[n].lock() : nullptr;
        EXPECT_NE(p, nullptr) << "procedure " << n;
        return p;
    }

    platform::FakeAtomicFileWriter settingsWriter;
    ApplicationSettings settings{settingsWriter};
    std::vector<std::weak_ptr<DrivenSync>> made;
    RecordingSubscriber subscriber;
    // Declared last, so it is built after the settings, `made` and the subscriber that its
    // services and subscription use, and destroyed before them.
    std::unique_ptr<ConfigSyncManager> manager = std::make_unique<ConfigSyncManager>(driven());
};

// Two syncs are asked for at once: the second waits at state 0 in the queue until the first
// reaches a final state; a question state such as 3 does not free the queue.
TEST_F(ConfigSyncManagerTest, SyncsRunOneAfterTheOtherAndReplacedOnesGoOnceNotInUse)
{
    manager->startSync(true);
    manager->startSync(false);
    EXPECT_EQ(sync(0)->getState(), 1);
    EXPECT_EQ(sync(1)->getState(), 0);
    EXPECT_EQ(manager->queuedCount(), 1u);

    sync(0)->moveTo(3); // waiting for the user: still running
    EXPECT_EQ(sync(1)->getState(), 0);
    // 13 is final: the manager starts the queued procedure from within this report and counts the
    // first among the finished ones.
    sync(0)->moveTo(13); // final: the next one starts on this report
    EXPECT_EQ(sync(1)->getState(), 1);
    EXPECT_EQ(manager->currentProcedure(), sync(1));
    EXPECT_EQ(manager->finishedCount(), 1u);

    // A replaced procedure's reports reach no subscriber, and it is kept while it reports.
    sync(0)->moveTo(17);
    // retain pins the finished procedure, so the current one's report at 2 does not free it yet;
    // after release, the next report (progress 250) does, and the finished count drops to 0.
    sync(0)->retain(); // as while a listener is being called
    sync(1)->moveTo(2);
    EXPECT_FALSE(made[0].expired());
    sync(0)->release();
    sync(1)->reportProgress(250);
    EXPECT_TRUE(made[0].expired());
    EXPECT_EQ(manager->finishedCount(), 0u);

    // The list ends with the progress report, forwarded together with its state as {2, 250}.
    EXPECT_EQ(subscriber.all(),
              (std::vector<Forwarded>{{1, 0}, {3, 0}, {13, 0}, {1, 0}, {2, 0}, {2, 250}}));
}

// document(40) loads as version 1.2 and is sent as 1 * 100 + 2 = 102, with "Win" and the settings'
// version string, the JSON followed by a zero byte; the scripted 500 ends the real procedure in 14
// after that single request.
TEST_F(ConfigSyncManagerTest, EachSyncSendsTheLoadedVersionThePlatformAndTheSoftwareVersion)
{
    useLocal(document(40)); // version 1.2
    ASSERT_EQ(store.loadedVersion(), 102);
    service.script("POST", cloudservice::kConfigInfoPath, Answer::json("", 500));
    ConfigSyncManager::Services real = driven();
    // Only the factory changes: the real procedures share the fixture's requests, store and
    // writer.
    real.makeProcedure = [this] { return makeProcedure<ConfigSyncProcedure>(requests, store, writer); };
    ConfigSyncManager withRealProcedures(real);
    withRealProcedures.setAccessTokenProvider(&tokens);
    withRealProcedures.startSync(false);
    ASSERT_TRUE(eventually([&] { return withRealProcedures.currentProcedure()->getState() == 14; }));
    ASSERT_EQ(service.requestCount(), 1u);
    EXPECT_EQ(service.requests()[0].body,
              std::string(R"({"configVersion":"102","platform":"Win","softwareVersion":")")
                  + settings.versionString() + "\"}" + '\0');
}

// Each missing condition (token source, sign-in or permission) makes both a manual and an
// automatic start log the error and create no procedure at all.
TEST_F(ConfigSyncManagerTest, SignedOutOrNotPermittedNothingIsQueued)
{
    struct Case {
        const char* what;
        bool provider;
        bool signedIn;
        bool permitted;
    };
    const Case cases[] = {
        {"no token source", false, true, true},
        {"signed out", true, false, true},
        {"sync not permitted", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tokens.signedIn = c.signedIn;
        settings.setConfigSyncPermission(c.permitted);
        ConfigSyncManager fresh(driven());
        fresh.setAccessTokenProvider(c.provider ? &tokens : nullptr);
        for (const bool manual : {false, true}) {
            testing::internal::CaptureStdout();
            fresh.startSync(manual);
            const std::string log = testing::internal::GetCapturedStdout();
            EXPECT_NE(log.find("E: User is not authenticated or auto sync is not allowed"), std::string::npos) << log;
        }
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(fresh.queuedCount(), 0u);
        EXPECT_EQ(fresh.currentProcedure(), nullptr);
    }
}

// Each row gives the state the procedure is put in, the answer, and the state expected afterwards;
// states that ask nothing (5, 2, 9, 13, 18) keep their state under either answer, because the
// manager passes one answer to whichever question the current procedure asks.
TEST_F(ConfigSyncManagerTest, AnAnswerGoesToTheQuestionTheCurrentProcedureAsks)
{
    struct Case {
        int state;
        bool answer;
        int after;
    };
    const Case cases[] = {
        {3, true, 4},   {3, false, 7},  {6, true, 8},   {6, false, 17}, {7, true, 8},   {7, false, 17},
        {10, true, 4},  {10, false, 17}, {11, true, 12}, {11, false, 17}, {5, true, 5},  {5, false, 5},
        {2, true, 2},   {9, false, 9},   {13, true, 13}, {18, false, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + (c.answer ? " yes" : " no"));
        made.clear();
        ConfigSyncManager fresh(driven());
        fresh.setAccessTokenProvider(&tokens);
        fresh.startSync(true);
        sync(0)->moveTo(c.state);
        fresh.userResponse(c.answer);
        EXPECT_EQ(sync(0)->getState(), c.after);
    }
    // Without a current procedure nothing happens.
    ConfigSyncManager empty(driven());
    empty.userResponse(true);
    empty.abortSynchronization();
    EXPECT_EQ(empty.getCloudConfig(true), UserConfigModel());
}

TEST_F(ConfigSyncManagerTest, AbortReachesTheCurrentProcedureAndUnsubscribedObserversHearNothing)
{
    RecordingSubscriber second;
    manager->subscribe(&second);
    // Subscribing the same observer twice and subscribing null are both tolerated: `second` hears
    // each report once, as its list shows.
    manager->subscribe(&second);
    manager->subscribe(nullptr);
    manager->startSync(true);
    sync(0)->moveTo(5);
    manager->unsubscribe(&second);
    manager->abortSynchronization();
    EXPECT_EQ(sync(0)->getState(), 17);
    EXPECT_EQ(second.all(), (std::vector<Forwarded>{{1, 0}, {5, 0}}));
    EXPECT_EQ(subscriber.all().back(), (Forwarded{17, 0}));

    // A procedure still held elsewhere does not report to a manager that is gone.
    const std::shared_ptr<DrivenSync> kept = sync(0);
    manager.reset();
    kept->moveTo(13);
    EXPECT_EQ(subscriber.all().back(), (Forwarded{17, 0}));
}

// With real procedures on the stand-in: the cloud record as the interface reads it.
struct ConfigSyncManagerOnTheService : SyncFixture {
    ConfigSyncManagerOnTheService()
    {
        settings.setConfigSyncPermission(true);
        ConfigSyncManager::Services s;
        s.makeProcedure = [this] { return makeProcedure<ConfigSyncProcedure>(requests, store, writer); };
        s.settings = &settings;
        s.preferences = &store;
        manager = std::make_unique<ConfigSyncManager>(s);
        manager->setAccessTokenProvider(&tokens);
        // The sender reaches the procedures the manager makes; sender.calls counts the times
        // preferences are sent after a copy is applied.
        manager->setPreferencesSender(&sender);
        manager->subscribe(&subscriber);
    }
    // Waits until the subscriber heard one of `states`.
    bool waitForState(std::initializer_list<int> states)
    {
        return eventually([&] {
            for (const Forwarded& f : subscriber.all())
                if (std::find(states.begin(), states.end(), f.state) != states.end())
                    return true;
            return false;
        });
    }

    platform::FakeAtomicFileWriter settingsWriter;
    ApplicationSettings settings{settingsWriter};
    // Reads the cloud record from inside every report, as an observer may.
    class Reader final : public RecordingSubscriber {
    public:
        explicit Reader(ConfigSyncManagerOnTheService& test) : test_(test) {}
        // Reads the record inside the report, with lock false as a listener must, so the test can
        // compare what an observer sees during question 3 with what is read afterwards.
        void configSyncStateUpdate(int state, int progress) override
        {
            inReport = test_.manager->getCloudConfig(false); // this thread holds both mutexes
            RecordingSubscriber::configSyncStateUpdate(state, progress);
        }
        UserConfigModel inReport;

    private:
        ConfigSyncManagerOnTheService& test_;
    } subscriber{*this};
    std::unique_ptr<ConfigSyncManager> manager;
};

// With the copies equal, the manager hands out the default record, config version -1. A differing
// copy stored as version 101 yields its record at question 3, the same inside the report as after
// it, and taking it applies sensitivity 60 and sends the preferences once.
TEST_F(ConfigSyncManagerOnTheService, TheCloudRecordIsTheDefaultOneUnlessTheCopiesDiffer)
{
    const std::string local = document(40);
    useLocal(local);
    routes.storeCopy(local);
    manager->startSync(false);
    ASSERT_TRUE(waitForState({18}));
    EXPECT_EQ(manager->getCloudConfig(true), UserConfigModel());
    EXPECT_EQ(manager->getCloudConfig(true).getConfigVersion(), -1);

    const cloudservice::CloudConfigRecord record = routes.storeCopy(document(60), 101);
    manager->startSync(true);
    ASSERT_TRUE(waitForState({3}));
    const UserConfigModel asked = manager->getCloudConfig(true);
    EXPECT_EQ(asked.getChecksum(), record.checksum);
    EXPECT_EQ(asked.getConfigVersion(), 101);
    EXPECT_EQ(asked.getLastUpdateDate(), record.lastUpdateDate);
    EXPECT_EQ(subscriber.inReport, asked);

    manager->userResponse(true);
    ASSERT_TRUE(waitForState({13, 15}));
    EXPECT_EQ(subscriber.all().back(), (Forwarded{13, 0}));
    EXPECT_EQ(storedSensitivity(), 60);
    EXPECT_EQ(sender.calls, 1);
}

} // namespace
