// The notification manager on a fake clock and a worker wait the test drives: the polling cadence,
// interval changes, merging fetches into the store, the cache merges that follow, marking read,
// the subscribers, and going away while work is under way.

#include "cloud/cache/CacheManager.h"
#include "cloud/notifications/NotificationImagePath.h"
#include "cloud/notifications/NotificationManager.h"
#include "common/util/Utilities.h"
#include "platform/time/fakes/FakeClock.h"
#include "platform/time/fakes/FakeSleeper.h"

#include "NotificationTestSupport.h"

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace notiftest;
using namespace std::chrono_literals;
using cloudservice::Answer;

namespace {

// The worker's wait: every wait blocks until the test ticks (its time has come) or the manager
// wakes it; a wake-up given while no one waits ends the next wait at once, as the system's does.
// Unlike the platform's fake sleeper, such a wait is not counted: the procedures' reports wake the
// worker while it is busy starting them, and the test counts only the waits the worker blocks in,
// each of which follows a complete pass.
class DrivenSleeper final : public platform::Sleeper {
public:
    // A wake-up left over from earlier ends this wait at once and is used up; such a wait is not
    // recorded and does not mark the worker asleep.
    void sleepFor(std::chrono::milliseconds duration) override
    {
        std::unique_lock lock(mutex_);
        if (woken_) {
            woken_ = false;
            return;
        }
        durations_.push_back(duration);
        asleep_ = true;
        changed_.notify_all();
        // The tick count is taken under the lock, so only a tick after this point ends the wait.
        const std::size_t ticks = ticks_;
        changed_.wait(lock, [&] { return woken_ || ticks_ != ticks; });
        asleep_ = false;
        // Clearing woken_ here keeps a wake-up that ended this wait from also ending the next one.
        woken_ = false;
    }
    void wake() override
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
        changed_.notify_all();
    }
    // Ends the current wait as if its time had passed.
    void tick()
    {
        std::lock_guard lock(mutex_);
        ++ticks_;
        changed_.notify_all();
    }
    // Waits until the worker is blocked in its `count`-th wait (counting waits that blocked).
    bool waitForWait(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        // Needs both asleep_ and enough recorded waits, because the count alone still holds after
        // the worker has left its wait. Returns false after 20 s.
        return changed_.wait_for(lock, 20s, [&] { return asleep_ && durations_.size() >= count; });
    }
    std::vector<std::chrono::milliseconds> durations()
    {
        std::lock_guard lock(mutex_);
        return durations_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::chrono::milliseconds> durations_;
    std::size_t ticks_ = 0;
    bool woken_ = false;
    bool asleep_ = false;
};

class CountingCache final : public CacheManager {
public:
    // Counts every cache request handed in, then passes it to the real cache manager so it still
    // runs.
    void addNewRequest(std::shared_ptr<BasicCacheDataRequest> request) override
    {
        ++requests;
        CacheManager::addNewRequest(std::move(request));
    }
    std::atomic<int> requests{0};
};

// One call of the subscriber: the ids in the map's ascending order, the flag, and the map itself,
// whose models stay shared.
struct Call {
    std::vector<int> ids;
    bool afterCacheSync;
    NotificationMap map;
};

class RecordingSubscriber final : public NotificationInterface {
public:
    void notificationsUpdate(NotificationMap notifications, bool afterCacheSync) override
    {
        std::lock_guard lock(mutex_);
        std::vector<int> ids;
        for (const auto& [id, model] : notifications)
            ids.push_back(id);
        calls_.push_back(Call{ids, afterCacheSync, std::move(notifications)});
        changed_.notify_all();
    }
    std::vector<Call> calls()
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    // Waits until `count` calls after a cache merge (`after` true) or otherwise were made.
    bool waitForCalls(bool after, std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s, [&] {
            // Only calls with the asked flag count, so calls of the other kind in between do not
            // end the wait early.
            return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
                       return c.afterCacheSync == after;
                   })) >= count;
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
};

// Polls `condition` (work that ends on other threads) for up to 20 s.
template <typename Condition>
bool eventually(Condition condition)
{
    // 20000 steps of 1 ms, about 20 s, then one last look.
    for (int i = 0; i < 20000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

std::vector<int> idsOf(const NotificationMap& map)
{
    std::vector<int> ids;
    for (const auto& [id, model] : map)
        ids.push_back(id);
    return ids;
}

NotificationMap fetched(std::initializer_list<std::pair<int, const char*>> notifications)
{
    NotificationMap map;
    for (const auto& [id, title] : notifications) {
        auto model = std::make_shared<NotificationModel>();
        // Each model is read from the support's notification element, as a fetch would read it.
        EXPECT_TRUE(model->fromJson(notificationJson(id, title)));
        map[id] = model;
    }
    return map;
}

struct NotificationManagerTest : NotificationServiceTest {
    NotificationManagerTest()
    {
        // mergePause is released so that cache merges pass their pause before writing at once;
        // only the last test holds a pause of its own.
        cache.initialise();
        mergePause.release();
    }
    // The manager goes first, while the fakes and services it uses are still alive.
    ~NotificationManagerTest() override { manager.reset(); }

    // A manager with the configuration program's filters on `http` (the stand-in's by default).
    void build(HttpRequestManager* http = nullptr)
    {
        // Each build replaces the manager and gives it the fixture's current DrivenSleeper, so a
        // test that builds again makes a new worker first.
        manager = std::make_unique<NotificationManager>(NotificationManager::Services{
            http != nullptr ? http : &requests, &cache, &clock, worker.get(), &mergePause, 5s});
        manager->setPlatformsFilter(1);
        manager->setTypesFilter({1, 2, 3});
        manager->subscribe(subscriber);
    }
    bool idle() const { return manager->queuedCount() == 0 && manager->runningCount() == 0; }
    std::int64_t t(std::int64_t offset) const { return kStart + offset; }

    static constexpr std::int64_t kStart = 1700000000;
    platform::FakeClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(kStart))};
    std::unique_ptr<DrivenSleeper> worker = std::make_unique<DrivenSleeper>();
    platform::FakeSleeper mergePause;
    CountingCache cache;
    std::shared_ptr<RecordingSubscriber> subscriber = std::make_shared<RecordingSubscriber>();
    std::unique_ptr<NotificationManager> manager;
};

TEST_F(NotificationManagerTest, TheWorkerLooksEveryHalfIntervalAndFetchesOnceTheIntervalHasPassed)
{
    // No request is ever performed: the fetches stay started, and the passes are all there is.
    HttpRequestManager stopped(CloudEnvironment::Local, services.endpoints(), services.settings());
    stopped.shutdown();
    struct Case {
        int interval;
        std::chrono::seconds wait;
        std::vector<std::int64_t> stampAfterPass; // offset of the last fetch after each pass
    };
    const Case cases[] = {
        {300, 150s, {150, 150, 150, 600, 600, 600, 1050}},
        {100, 60s, {60, 60, 180, 180, 300, 300, 420}},
        {600, 300s, {300, 300, 300, 1200, 1200, 1200, 2100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        clock.set(std::chrono::system_clock::time_point(std::chrono::seconds(kStart)));
        worker = std::make_unique<DrivenSleeper>();
        build(&stopped);
        manager->setCheckInterval(c.interval, false);
        manager->start();
        // The worker must be blocked in its first wait before the clock moves.
        ASSERT_TRUE(worker->waitForWait(1));
        std::vector<std::int64_t> stamps;
        for (std::size_t pass = 1; pass <= c.stampAfterPass.size(); ++pass) {
            clock.advance(c.wait);
            worker->tick();
            // pass + 1, because the wait before the loop is the first.
            ASSERT_TRUE(worker->waitForWait(pass + 1));
            stamps.push_back(manager->lastUpdateTime() - kStart);
        }
        EXPECT_EQ(stamps, c.stampAfterPass);
        // Every wait, the first included, lasts half the interval.
        EXPECT_EQ(worker->durations(), std::vector<std::chrono::milliseconds>(c.stampAfterPass.size() + 1, c.wait));
        const std::set<std::int64_t> fetches(stamps.begin(), stamps.end());
        // Fetches on a shut-down request manager never finish, so each distinct stamp is one fetch
        // still running.
        EXPECT_EQ(manager->runningCount(), fetches.size());
        // The manager goes before the next case builds one on a fresh worker.
        manager.reset();
    }
}

TEST_F(NotificationManagerTest, WithoutPollingTheWorkerOnlyWaitsAndUpdateNowStillFetches)
{
    HttpRequestManager stopped(CloudEnvironment::Local, services.endpoints(), services.settings());
    stopped.shutdown();
    // 0 and -1 both mean no polling: every wait is kIdleWait, and even 48 h bring no fetch.
    for (const int interval : {0, -1}) {
        SCOPED_TRACE(interval);
        worker = std::make_unique<DrivenSleeper>();
        build(&stopped);
        manager->setCheckInterval(interval, false);
        manager->start();
        ASSERT_TRUE(worker->waitForWait(1));
        clock.advance(48h);
        worker->tick();
        ASSERT_TRUE(worker->waitForWait(2));
        EXPECT_EQ(manager->lastUpdateTime(), 0);
        EXPECT_EQ(manager->runningCount(), 0u);

        // updateNow still fetches: one procedure is running after the next pass.
        manager->updateNow();
        ASSERT_TRUE(worker->waitForWait(3));
        EXPECT_EQ(manager->runningCount(), 1u);
        EXPECT_EQ(worker->durations(), std::vector<std::chrono::milliseconds>(3, NotificationManager::kIdleWait));
        manager.reset();
    }
}

TEST_F(NotificationManagerTest, AnIntervalChangedWithWakeUpEndsTheWaitAndAppliesAtOnce)
{
    HttpRequestManager stopped(CloudEnvironment::Local, services.endpoints(), services.settings());
    stopped.shutdown();
    build(&stopped);
    manager->setCheckInterval(300, false);
    // updateNow before start makes the first pass fetch at kStart and then wait 150 s.
    manager->updateNow();
    manager->start();
    ASSERT_TRUE(worker->waitForWait(1));
    EXPECT_EQ(manager->lastUpdateTime(), t(0));

    // With wake-up the current wait ends at once, and the next wait is half the new interval, 300
    // s.
    manager->setCheckInterval(600, true);
    ASSERT_TRUE(worker->waitForWait(2));
    manager->setCheckInterval(600, false); // unchanged: no effect
    // Interval 0 with wake-up: the next wait is kIdleWait.
    manager->setCheckInterval(0, true);
    ASSERT_TRUE(worker->waitForWait(3));
    EXPECT_EQ(worker->durations(), (std::vector<std::chrono::milliseconds>{150s, 300s, NotificationManager::kIdleWait}));
    EXPECT_EQ(manager->lastUpdateTime(), t(0)); // no time passed: no fetch
    EXPECT_EQ(manager->runningCount(), 1u);
}

TEST_F(NotificationManagerTest, AFetchIsMergedImagesFollowAndAnUnchangedFetchOnlyReportsTheCacheMerge)
{
    const std::string image = "image bytes";
    catalogue.addImage("one.png", image);
    catalogue.setNotifications(nlohmann::json::array(
        {notificationJson(1, "One", "one.png", md5OfString(image)), notificationJson(2, "Two")}));
    build();
    manager->start();
    manager->updateNow();

    // The store, then two image procedures and the cache merge, in any order.
    ASSERT_TRUE(subscriber->waitForCalls(true, 1));
    // true counts the cache merge's report and false counts the others; the store's own report is
    // the first call.
    ASSERT_TRUE(subscriber->waitForCalls(false, 3));
    ASSERT_TRUE(eventually([&] { return idle(); }));
    const auto first = subscriber->calls();
    EXPECT_EQ(first.front().ids, (std::vector<int>{1, 2}));
    EXPECT_FALSE(first.front().afterCacheSync);
    // The downloaded image lands at the path notificationImagePath gives for its name, with the
    // served bytes.
    EXPECT_EQ(testsupport::readFile(*notificationImagePath("one.png")), image);
    EXPECT_EQ(requestsTo("/files/notificationImage/").size(), 1u);
    // One cache merge followed the fetch.
    EXPECT_EQ(cache.requests, 1);

    subscriber->clear();
    services.http.clearRequests();
    // The same answer again: the store does not change, so only the cache merge reports and no
    // image is fetched.
    manager->updateNow();
    ASSERT_TRUE(subscriber->waitForCalls(true, 1));
    ASSERT_TRUE(eventually([&] { return idle(); }));
    const auto second = subscriber->calls();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(second[0].afterCacheSync);
    EXPECT_EQ(second[0].ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(requestsTo("").size(), 1u); // the check only
    // A cache merge is still queued for the unchanged fetch.
    EXPECT_EQ(cache.requests, 2);

    // Stopped procedures are dropped by the first pass more than a minute after the last purge.
    EXPECT_GT(manager->finishedCount(), 0u);
    clock.advance(61s);
    manager->setCheckInterval(0, true); // a pass without a fetch
    ASSERT_TRUE(eventually([&] { return manager->finishedCount() == 0; }));
}

TEST_F(NotificationManagerTest, ANotificationTheServiceNoLongerReturnsGoesUnlessTheTypesFilterChangedMeanwhile)
{
    catalogue.setNotifications(nlohmann::json::array({notificationJson(1, "One")}));
    for (const bool filterChanged : {false, true}) {
        SCOPED_TRACE(filterChanged);
        build();
        // The store holds 1 and 2 while the service answers only 1.
        manager->applyNotifications(fetched({{1, "One"}, {2, "Two"}}), true);
        manager->updateNow();
        // Changing the types filter after the fetch was asked for keeps 2 in the store.
        if (filterChanged)
            manager->setTypesFilter({1});
        subscriber->clear();
        manager->start();

        ASSERT_TRUE(subscriber->waitForCalls(true, 1));
        // Expected ids in ascending order, as std::map iterates.
        const std::vector<int> expected = filterChanged ? std::vector<int>{1, 2} : std::vector<int>{1};
        EXPECT_EQ(idsOf(manager->getNotifications()), expected);
        EXPECT_EQ(subscriber->calls().back().ids, expected);
        // Reset before the next round builds a new manager on the same worker.
        manager.reset();
    }
}

TEST_F(NotificationManagerTest, AFailedFetchLeavesTheStoreAsItWas)
{
    // Every check is answered with HTTP 503, so each fetch fails.
    services.http.setAnswer("POST", cloudservice::NotificationCatalogue::kCheckPath, Answer::json("", 503));
    build();
    manager->applyNotifications(fetched({{1, "One"}, {2, "Two"}}), true);
    manager->updateNow();
    manager->start();

    // Waits until nothing is queued or running and three procedures have finished.
    ASSERT_TRUE(eventually([&] { return idle() && manager->finishedCount() == 3; }));
    EXPECT_EQ(idsOf(manager->getNotifications()), (std::vector<int>{1, 2}));
    // No merge follows a failed fetch, and every report still shows the old store.
    EXPECT_EQ(cache.requests, 0);
    for (const Call& call : subscriber->calls()) {
        EXPECT_FALSE(call.afterCacheSync);
        EXPECT_EQ(call.ids, (std::vector<int>{1, 2}));
    }
}

TEST_F(NotificationManagerTest, MarkingReadQueuesACacheMergeOnlyForFlagsThatChanged)
{
    build();
    manager->applyNotifications(fetched({{1, "One"}, {2, "Two"}}), true);
    subscriber->clear();

    // Both flags change: one merge is queued and one report follows once it has settled.
    manager->markAllNotifAsRead();
    EXPECT_EQ(cache.requests, 1);
    ASSERT_TRUE(subscriber->waitForCalls(true, 1));
    for (const auto& [id, model] : manager->getNotifications())
        EXPECT_TRUE(model->isRead()) << id;

    // None of these three calls changes a flag: no merge and no report.
    manager->markAllNotifAsRead();
    manager->markNotifMapAsRead({});
    manager->markNotifMapAsRead(manager->getNotifications());
    EXPECT_EQ(cache.requests, 1);
    EXPECT_EQ(subscriber->calls().size(), 1u);

    // The executive's shown toasts.
    const NotificationMap shown = fetched({{7, "Seven"}});
    // A map of models outside the store: they are marked read and merged too.
    manager->markNotifMapAsRead(shown);
    EXPECT_TRUE(shown.at(7)->isRead());
    EXPECT_EQ(cache.requests, 2);
}

TEST_F(NotificationManagerTest, AMergeThatFailedIsNotReportedAsSettled)
{
    build();
    manager->applyNotifications(fetched({{1, "One"}}), true);
    subscriber->clear();
    // Without the cache folder the merge cannot open the database.
    std::filesystem::remove_all(cacheDbDir());
    testing::internal::CaptureStdout();
    manager->markAllNotifAsRead();
    // A failed merge reports with afterCacheSync false, and only once.
    const bool told = subscriber->waitForCalls(false, 1);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(told);
    EXPECT_EQ(subscriber->calls().size(), 1u);
    // The merge's log line reaches stdout with the "E:" prefix.
    EXPECT_NE(log.find("E: Can't open database"), std::string::npos) << log;
}

TEST_F(NotificationManagerTest, EachSubscriberGetsItsOwnMapOfTheSameModels)
{
    build();
    auto other = std::make_shared<RecordingSubscriber>();
    // A second subscription of the same subscriber and a null one add no calls: each real
    // subscriber hears once.
    manager->subscribe(other);
    manager->subscribe(other);
    manager->subscribe(nullptr);
    manager->applyNotifications(fetched({{1, "One"}, {2, "Two"}}), true);

    const auto a = subscriber->calls();
    const auto b = other->calls();
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // Maps of shared pointers compare by pointer, so equal maps hold the same model objects.
    EXPECT_EQ(a[0].map, b[0].map); // the same model objects
    EXPECT_EQ(a[0].map, manager->getNotifications());

    manager->unsubscribe(other);
    // After unsubscribing, only the fixture's subscriber hears the new report.
    manager->notifySubscribers(false);
    EXPECT_EQ(other->calls().size(), 1u);
    EXPECT_EQ(subscriber->calls().size(), 2u);
}

TEST_F(NotificationManagerTest, AChangedNotificationKeepsItsReadFlagAndFetchesItsImageAgain)
{
    build();
    manager->applyNotifications(fetched({{1, "One"}}), true);
    const auto stored = manager->getNotifications().at(1);
    // The read flag is set on the stored model directly.
    stored->setRead(true);
    const std::size_t queued = manager->queuedCount();

    // Same content: nothing changes and nothing is queued.
    EXPECT_FALSE(manager->applyNotifications(fetched({{1, "One"}}), true));
    EXPECT_EQ(manager->queuedCount(), queued);
    // Changed content: true and one more procedure queued; the stored model takes the new title
    // and keeps its read flag.
    EXPECT_TRUE(manager->applyNotifications(fetched({{1, "One, changed"}}), true));
    EXPECT_EQ(manager->queuedCount(), queued + 1);
    EXPECT_EQ(manager->getNotifications().at(1), stored); // the same model, updated
    EXPECT_EQ(stored->getTitle(), "One, changed");
    EXPECT_TRUE(stored->isRead());
}

TEST_F(NotificationManagerTest, GoingAwayWhileAFetchAndAMergeAreUnderWay)
{
    // The check's answer stalls until released, keeping the fetch under way.
    services.http.setAnswer("POST", cloudservice::NotificationCatalogue::kCheckPath,
                            Answer::stalled(R"({"result":"success","notifications":[]})", 5));
    platform::FakeSleeper heldPause; // the merge stops before writing until released
    manager = std::make_unique<NotificationManager>(
        NotificationManager::Services{&requests, &cache, &clock, worker.get(), &heldPause, 5s});
    manager->subscribe(subscriber);
    manager->applyNotifications(fetched({{1, "One"}}), true);
    // Queues a merge that the held pause stops before its write.
    manager->markAllNotifAsRead();
    manager->start();
    manager->updateNow();
    ASSERT_TRUE(services.http.waitForStalls(1));
    // Both are now under way: the check is stalled and the merge is inside its pause.
    heldPause.waitForSleeps(1);

    // The manager stops and goes while both still run.
    manager->stop();
    manager.reset();
    subscriber->clear();
    // The merge and the request end after the manager is gone; they reach no one.
    heldPause.release();
    services.http.releaseStalls();
    requests.shutdown();
    cache.provider().addNewRequest(nullptr);
    // The cache's requests end on their own threads; none of them may reach the subscriber of the
    // gone manager.
    EXPECT_TRUE(eventually([&] { return cache.provider().runningCount() == 0; }));
    EXPECT_TRUE(subscriber->calls().empty());
}

} // namespace
