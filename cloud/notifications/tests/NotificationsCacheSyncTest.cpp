// Merging notifications with the cache table against a temporary database: the merge cases,
// failures that end in Failed with nothing half-written, and 64-bit update times.

#include "cloud/cache/SqliteCacheStorageProvider.h"
#include "cloud/cache/SqliteConnection.h"
#include "cloud/notifications/NotificationsCacheSyncRequest.h"
#include "common/system/DataFolders.h"
#include "platform/time/fakes/FakeSleeper.h"

#include "TempDataFolders.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace std::chrono_literals;

// The three columns compared. active holds the read flag as 0 or 1, as store passes active == 1 as
// read. The defaulted == and PrintTo let EXPECT_EQ compare rows and print them on failure.
struct Row {
    int id;
    int active;
    std::string title;
    bool operator==(const Row&) const = default;
};

struct Given {
    int id;
    bool read;
    std::string title;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << "{" << row.id << ", " << row.active << ", " << row.title << "}";
}

// A text notification with a link per id and a fixed update time. store builds its rows from the
// same helper, so a row and a same-titled notification match.
std::shared_ptr<NotificationModel> notification(int id, bool read, const std::string& title,
                                                std::int64_t updateTime = 1700000000)
{
    auto m = std::make_shared<NotificationModel>();
    m->setId(id);
    m->setType(NotificationTypeText);
    m->setPlatformToApplyNotification(1);
    m->setTitle(title);
    m->setUrlLink("https://example.com/" + std::to_string(id));
    m->setUpdateTime(updateTime);
    m->setRead(read);
    return m;
}

// Keeps every state reported, so a test can check that exactly one final report arrives.
class RecordingSubscriber final : public CacheDataSubscriber {
public:
    void cacheRequestUpdate(BasicCacheDataRequest* request) override { states.push_back(request->getState()); }
    std::vector<int> states;
};

class NotificationCacheSyncTest : public testing::Test {
protected:
    NotificationCacheSyncTest() { pause.release(); }

    void createTables()
    {
        SqliteConnection db(cacheDbPath());
        // ASSERT_TRUE here returns only from this helper, not from the test.
        ASSERT_TRUE(db.exec(SqliteCacheStorageProvider::kCreateCacheNotifications));
    }

    void store(const std::vector<Row>& rows)
    {
        SqliteConnection db(cacheDbPath());
        for (const Row& row : rows) {
            const auto m = notification(row.id, row.active == 1, row.title);
            // The ten columns are given by position. ?1 to ?5 fill id, active, title, link and
            // update time; the rest are constants.
            SqliteStatement insert(db, "INSERT INTO cacheNotifications VALUES (?1, ?2, '', '', 1, ?3, 1, ?4, '', ?5);");
            ASSERT_TRUE(insert.bind(1, row.id) && insert.bind(2, row.active) && insert.bind(3, row.title) &&
                        insert.bind(4, m->getUrlLink()) && insert.bind(5, m->getUpdateTime()));
            ASSERT_EQ(insert.step(), SQLITE_DONE);
        }
    }

    std::vector<Row> rows()
    {
        SqliteConnection db(cacheDbPath());
        // ORDER BY id makes the result comparable with expectations listed in id order.
        SqliteStatement select(db, "SELECT id, active, title FROM cacheNotifications ORDER BY id;");
        std::vector<Row> out;
        while (select.step() == SQLITE_ROW)
            out.push_back(Row{static_cast<int>(select.columnInt64(0)), static_cast<int>(select.columnInt64(1)),
                              select.columnText(2)});
        return out;
    }

    // Runs a merge of `notifications` on this thread; the state it ended in.
    int merge(const NotificationMap& notifications, bool keepLocalRead,
              std::chrono::milliseconds busyTimeout = SqliteConnection::kDefaultBusyTimeout)
    {
        // A new request per merge, all sharing one sleeper, so pause.durations() accumulates
        // across every merge of a test.
        request = std::make_shared<NotificationsCacheSyncRequest>(&pause, busyTimeout);
        request->addSubscriber(subscription);
        request->setNotifications(notifications);
        request->setKeepLocalRead(keepLocalRead);
        // Captures stdout so the failure cases can look for an "E: " log line.
        testing::internal::CaptureStdout();
        request->execute();
        log = testing::internal::GetCapturedStdout();
        return request->getState();
    }

    cloudtest::TempDataFolders folders;
    platform::FakeSleeper pause;
    RecordingSubscriber subscriber;
    // Aliasing constructor with an empty owner: a shared_ptr to the member subscriber that owns
    // nothing, so it never deletes it.
    std::shared_ptr<CacheDataSubscriber> subscription{std::shared_ptr<void>(), &subscriber};
    std::shared_ptr<NotificationsCacheSyncRequest> request;
    std::string log;
};

TEST_F(NotificationCacheSyncTest, MergeCases)
{
    struct Case {
        const char* what;
        std::vector<Row> before;
        std::vector<Given> given;
        bool keepLocalRead;
        std::vector<Row> after;
        std::vector<bool> readAfter; // of the given notifications, in order
        std::int64_t written;
    };
    // With keepLocalRead true, new rows are stored unread and the cache's flag wins. With false,
    // the given flags are stored. Changed content always resets the row and the given model to
    // unread. written counts only rows inserted or changed.
    const Case cases[] = {
        {"new notifications are stored unread", {}, {{1, true, "A"}, {2, false, "B"}, {3, false, "C"}}, true,
         {{1, 0, "A"}, {2, 0, "B"}, {3, 0, "C"}}, {false, false, false}, 3},
        {"new notifications keep their flag when the given flags win", {}, {{1, true, "A"}}, false,
         {{1, 1, "A"}}, {true}, 1},
        {"the cache's read flag wins", {{1, 1, "A"}}, {{1, false, "A"}}, true, {{1, 1, "A"}}, {true}, 0},
        {"changed content is unread again", {{1, 1, "A"}}, {{1, true, "A2"}}, true, {{1, 0, "A2"}}, {false}, 1},
        {"changed content is unread again whoever's flag wins", {{1, 1, "A"}}, {{1, true, "A2"}}, false,
         {{1, 0, "A2"}}, {false}, 1},
        {"the user's read flag is stored", {{1, 0, "A"}}, {{1, true, "A"}}, false, {{1, 1, "A"}}, {true}, 1},
        {"rows equal to the notifications write nothing", {{1, 1, "A"}, {2, 0, "B"}},
         {{1, true, "A"}, {2, false, "B"}}, false, {{1, 1, "A"}, {2, 0, "B"}}, {true, false}, 0},
        {"rows of other ids are never touched", {{1, 0, "A"}, {9, 0, "Z"}}, {{1, true, "A"}}, false,
         {{1, 1, "A"}, {9, 0, "Z"}}, {true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new database file.
        std::filesystem::remove(cacheDbPath());
        createTables();
        store(c.before);
        NotificationMap given;
        for (const Given& g : c.given)
            given[g.id] = notification(g.id, g.read, g.title);
        subscriber.states.clear();

        EXPECT_EQ(merge(given, c.keepLocalRead), BasicCacheDataRequest::Done) << log;
        EXPECT_EQ(subscriber.states, std::vector<int>{BasicCacheDataRequest::Done});
        EXPECT_EQ(rows(), c.after);
        EXPECT_EQ(request->rowsWritten(), c.written);
        std::vector<bool> read;
        for (const Given& g : c.given)
            read.push_back(given[g.id]->isRead());
        EXPECT_EQ(read, c.readAfter);
    }
    // Each merge paused once before writing.
    EXPECT_EQ(pause.durations(), std::vector<std::chrono::milliseconds>(std::size(cases), 1000ms));
}

TEST_F(NotificationCacheSyncTest, AnEmptySetIsDoneWithoutTouchingTheDatabase)
{
    // With the database folder gone, an empty set returns Done and creates no folder.
    std::filesystem::remove_all(cacheDbDir());
    EXPECT_EQ(merge({}, true), BasicCacheDataRequest::Done);
    EXPECT_FALSE(std::filesystem::exists(cacheDbDir()));
}

TEST_F(NotificationCacheSyncTest, FailuresToOpenReadOrWriteEndInFailedAndLeaveTheTableAsItWas)
{
    struct Case {
        const char* what;
        std::function<void(NotificationCacheSyncTest&)> setUp;
        std::vector<Row> after;
    };
    // Another connection holding the database: the merge gives up after its (short) busy timeout.
    std::unique_ptr<SqliteConnection> other;
    // Each setUp opens a second connection and begins a transaction on it. other is captured by
    // reference, so the lock outlives setUp and is released by reset after the merge.
    const auto holdWith = [&](const char* begin) {
        return [&other, begin](NotificationCacheSyncTest&) {
            other = std::make_unique<SqliteConnection>(cacheDbPath());
            ASSERT_TRUE(other->exec(begin));
        };
    };
    // EXCLUSIVE blocks reading and IMMEDIATE blocks writing. The trigger aborts the insert of id 3
    // after rows 1 and 2 were handled, and row 1 staying unread shows nothing of the batch
    // remains.
    const Case cases[] = {
        {"no database folder", [](NotificationCacheSyncTest&) { std::filesystem::remove_all(cacheDbDir()); }, {}},
        {"no table", [](NotificationCacheSyncTest&) { std::filesystem::remove(cacheDbPath()); }, {}},
        {"another connection writes (no reading)", holdWith("BEGIN EXCLUSIVE;"), {{1, 0, "A"}}},
        {"another connection is about to write (no writing)", holdWith("BEGIN IMMEDIATE;"), {{1, 0, "A"}}},
        {"a statement of the batch fails",
         [](NotificationCacheSyncTest&) {
             SqliteConnection db(cacheDbPath());
             ASSERT_TRUE(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON cacheNotifications WHEN NEW.id = 3 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
         },
         {{1, 0, "A"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(cacheDbDir());
        std::filesystem::remove(cacheDbPath());
        createTables();
        store({{1, 0, "A"}});
        c.setUp(*this);
        subscriber.states.clear();

        // The batch would update 1 and insert 2 and 3.
        const NotificationMap given{{1, notification(1, true, "A")}, {2, notification(2, false, "B")},
                                    {3, notification(3, false, "C")}};
        // A 10 ms busy timeout keeps the locked cases short.
        EXPECT_EQ(merge(given, false, 10ms), BasicCacheDataRequest::Failed);
        EXPECT_EQ(subscriber.states, std::vector<int>{BasicCacheDataRequest::Failed});
        EXPECT_NE(log.find("E: "), std::string::npos);
        other.reset();
        // Rows are compared only where a table holding row 1 is expected.
        if (std::filesystem::exists(cacheDbDir()) && !c.after.empty()) {
            EXPECT_EQ(rows(), c.after);
        }
        // Zero even in the trigger case, where the batch got past ids 1 and 2.
        EXPECT_EQ(request->rowsWritten(), 0);
    }
}

TEST_F(NotificationCacheSyncTest, UpdateTimesAfter2038SurviveTheRoundTrip)
{
    createTables();
    // Larger than 2^31-1 (2147483647), so it fits only in a 64-bit column value.
    const std::int64_t later = 4102444800; // 2100-01-01
    NotificationMap given{{1, notification(1, false, "A", later)}};
    ASSERT_EQ(merge(given, true), BasicCacheDataRequest::Done);
    {
        SqliteConnection db(cacheDbPath());
        SqliteStatement select(db, "SELECT update_time FROM cacheNotifications WHERE id = 1;");
        ASSERT_EQ(select.step(), SQLITE_ROW);
        EXPECT_EQ(select.columnInt64(0), later);
    }
    // Read back, the row equals the notification: nothing is written, the flag stays.
    given[1]->setRead(true);
    // This merge stores the new read flag. The next finds the stored row, with its 64-bit time,
    // equal to the notification and writes nothing.
    ASSERT_EQ(merge(given, false), BasicCacheDataRequest::Done);
    ASSERT_EQ(merge(given, true), BasicCacheDataRequest::Done);
    EXPECT_EQ(request->rowsWritten(), 0);
    EXPECT_TRUE(given[1]->isRead());
}

} // namespace
