// The cache database and the runner of cache requests: the tables, at most five requests at once,
// reports, and the lifetime of requests and their threads.

#include "cloud/cache/CacheManager.h"
#include "cloud/cache/SqliteCacheStorageProvider.h"
#include "cloud/cache/SqliteConnection.h"

#include "TempDataFolders.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>

namespace {

// Holds requests inside their work until the test lets them go on.
class Gate {
public:
    void enter()
    {
        std::unique_lock lock(mutex_);
        // Each entry is counted and announced before the wait, so waitForEntered() sees a request
        // already blocked here. Each pass from open() lets exactly one waiting request through.
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return passes_ > 0; });
        --passes_;
    }
    void open(int passes = 1)
    {
        std::lock_guard lock(mutex_);
        // Passes accumulate, so open(5) releases up to five requests, whether they wait now or
        // arrive later.
        passes_ += passes;
        changed_.notify_all();
    }
    // Waits until `count` requests have entered; false after 20 s.
    bool waitForEntered(int count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return entered_ >= count; });
    }
    int entered()
    {
        std::lock_guard lock(mutex_);
        return entered_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    int passes_ = 0;
};

// Reports Working without notifying, blocks in the gate, then reports Done with notification. The
// optional promise is fulfilled from the destructor, so a test can see when the request is
// destroyed.
class GateRequest final : public BasicCacheDataRequest {
public:
    explicit GateRequest(Gate& gate, std::promise<void>* destroyed = nullptr)
        : BasicCacheDataRequest(NotificationsSync), gate_(gate), destroyed_(destroyed)
    {
    }
    ~GateRequest() override
    {
        if (destroyed_ != nullptr)
            destroyed_->set_value();
    }
    void execute() override
    {
        // With false, as the subscription test shows, no subscriber hears of this state, so
        // subscribers only ever hear Done.
        setState(Working, false);
        gate_.enter();
        setState(Done, true);
    }

private:
    Gate& gate_;
    std::promise<void>* destroyed_;
};

// Records the state carried by each report, in order, so a test can compare the whole sequence of
// reports.
class CountingSubscriber final : public CacheDataSubscriber {
public:
    void cacheRequestUpdate(BasicCacheDataRequest* request) override
    {
        std::lock_guard lock(mutex_);
        states_.push_back(request->getState());
        changed_.notify_all();
    }
    std::vector<int> states()
    {
        std::lock_guard lock(mutex_);
        return states_;
    }
    bool waitForCalls(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return states_.size() >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> states_;
};

class CacheStorageTest : public testing::Test {
protected:
    cloudtest::TempDataFolders folders;
};

TEST_F(CacheStorageTest, InitialisingCreatesTheThreeTablesAndASecondStartKeepsTheirRows)
{
    {
        SqliteCacheStorageProvider provider;
        provider.initialise();
        provider.initialise(); // no second worker, no harm
    }
    {
        SqliteConnection db(cacheDbPath());
        ASSERT_TRUE(db.isOpen());
        // SQLite keeps each table's statement as it was given, less "IF NOT EXISTS" and the ";".
        for (const std::string statement : {SqliteCacheStorageProvider::kCreateVersionTables,
                                            SqliteCacheStorageProvider::kCreateCacheSettings,
                                            SqliteCacheStorageProvider::kCreateCacheNotifications}) {
            // 27 is the length of "CREATE TABLE IF NOT EXISTS ", so the name runs from there up to
            // the first '('; for example, the first statement yields "versionTables".
            const std::string name = statement.substr(27, statement.find('(') - 27);
            SCOPED_TRACE(name);
            SqliteStatement select(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1;");
            ASSERT_TRUE(select.bind(1, name));
            ASSERT_EQ(select.step(), SQLITE_ROW);
            // substr(27, size - 28) drops both the 27-character prefix and the trailing ';'.
            EXPECT_EQ(select.columnText(0), "CREATE TABLE " + statement.substr(27, statement.size() - 28));
        }
        // A row written now must survive a second provider's initialise(), because the statements
        // only create tables that are missing.
        ASSERT_TRUE(db.exec("INSERT INTO cacheNotifications (id, active) VALUES (7, 1);"));
    }
    SqliteCacheStorageProvider second;
    second.initialise();
    SqliteConnection db(cacheDbPath());
    SqliteStatement select(db, "SELECT id, active FROM cacheNotifications;");
    ASSERT_EQ(select.step(), SQLITE_ROW);
    EXPECT_EQ(select.columnInt64(0), 7);
    EXPECT_EQ(select.columnInt64(1), 1);
    EXPECT_EQ(select.step(), SQLITE_DONE);
}

TEST_F(CacheStorageTest, OfSixRequestsFiveRunAndTheSixthStartsWhenOneEnds)
{
    Gate gate;
    CacheManager cache;
    cache.initialise();
    // A null request only wakes the worker, so nothing is queued.
    cache.addNewRequest(nullptr);
    EXPECT_EQ(cache.provider().queuedCount(), 0u);

    CountingSubscriber subscriber;
    // An aliasing shared_ptr with an empty owner points at the stack subscriber without owning it,
    // so nothing deletes the subscriber when the last copy goes.
    const auto subscription = std::shared_ptr<CacheDataSubscriber>(std::shared_ptr<void>(), &subscriber);
    std::vector<std::shared_ptr<GateRequest>> requests;
    for (int i = 0; i < 6; ++i) {
        requests.push_back(std::make_shared<GateRequest>(gate));
        requests.back()->addSubscriber(subscription);
        cache.addNewRequest(requests.back());
    }
    // Only five can enter, and the gate keeps them working, so all their slots stay taken.
    ASSERT_TRUE(gate.waitForEntered(5));
    // Five hold the slots, so the worker cannot take the sixth.
    EXPECT_EQ(cache.provider().runningCount(), 5u);
    EXPECT_EQ(cache.provider().queuedCount(), 1u);
    EXPECT_EQ(gate.entered(), 5);
    // The sixth has never started, so its state is still New.
    EXPECT_EQ(requests[5]->getState(), BasicCacheDataRequest::New);

    // One released request reports Done, which frees its slot, and the worker then starts the
    // sixth.
    gate.open();
    ASSERT_TRUE(gate.waitForEntered(6));
    EXPECT_EQ(cache.provider().queuedCount(), 0u);
    gate.open(5);
    // Six reports arrive, all of them Done, since Working is set without notifying.
    ASSERT_TRUE(subscriber.waitForCalls(6));
    EXPECT_EQ(subscriber.states(), std::vector<int>(6, BasicCacheDataRequest::Done));
}

TEST_F(CacheStorageTest, SubscribersAreListedOnceAndHearOfAChangedStateOnly)
{
    CountingSubscriber subscriber;
    const auto subscription = std::shared_ptr<CacheDataSubscriber>(std::shared_ptr<void>(), &subscriber);
    BasicCacheDataRequest request(BasicCacheDataRequest::NotificationsSync);
    request.addSubscriber(subscription);
    // The duplicate and the null subscriber leave one listing, so one change gives one report.
    request.addSubscriber(subscription);
    request.addSubscriber(nullptr);

    // The second Done is no change, and Failed is set without notifying, so the subscriber hears
    // only the first Done.
    request.setState(BasicCacheDataRequest::Done, true);
    request.setState(BasicCacheDataRequest::Done, true);
    request.setState(BasicCacheDataRequest::Failed, false);
    EXPECT_EQ(subscriber.states(), std::vector<int>{BasicCacheDataRequest::Done});
    EXPECT_FALSE(request.isRunning());
    request.setState(BasicCacheDataRequest::Working, false);
    EXPECT_TRUE(request.isRunning());
    // A request held by no shared pointer has no thread to start.
    EXPECT_FALSE(request.startThread());
}

TEST_F(CacheStorageTest, ADatabaseThatCannotBeOpenedIsLoggedAndTheWorkerStillRuns)
{
    // Without its directory the database cannot open, which initialise() must log while still
    // starting the worker.
    std::filesystem::remove_all(cacheDbDir());
    Gate gate;
    SqliteCacheStorageProvider provider;
    testing::internal::CaptureStdout();
    provider.initialise();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("E: Can't open database: unable to open database file"), std::string::npos) << log;

    provider.addNewRequest(std::make_shared<GateRequest>(gate));
    EXPECT_TRUE(gate.waitForEntered(1));
    gate.open();
}

TEST_F(CacheStorageTest, ARequestWhoseThreadHoldsItLastIsDestroyedThereWithoutJoiningItself)
{
    Gate gate;
    std::promise<void> destroyed;
    auto done = destroyed.get_future();
    {
        // When this scope ends, only the request's own thread still holds the request, so the
        // request is destroyed when that thread ends. The promise, set in the destructor, shows
        // that the destruction happened.
        auto request = std::make_shared<GateRequest>(gate, &destroyed);
        ASSERT_TRUE(request->startThread());
        EXPECT_FALSE(request->startThread()); // once only
        ASSERT_TRUE(gate.waitForEntered(1));
    }
    gate.open();
    EXPECT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

} // namespace
