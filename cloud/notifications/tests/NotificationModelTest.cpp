// The notification model: validity, reading a notification of the check's answer, content keys,
// copying, and the read flag with its subscribers.

#include "cloud/notifications/NotificationModel.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>
#include <set>

namespace {

// Central European time with its summer time: the update times below are read in it.
class FixedTimeZone {
public:
    // Sets TZ for the fixture's lifetime and calls tzset so that local-time conversions reread it:
    // UTC+1, or UTC+2 between the last Sundays of March and October.
    FixedTimeZone() : tz_("TZ", std::string("CET-1CEST,M3.5.0,M10.5.0/3")) { ::tzset(); }
    ~FixedTimeZone() { ::tzset(); }

private:
    testsupport::ScopedEnv tz_;
};

// Builds a model through its setters only, so the URL link, description, update time and read flag
// keep their defaults.
std::shared_ptr<NotificationModel> model(int id, int type, int platforms, const std::string& title,
                                         const std::string& image, const std::string& checksum)
{
    auto m = std::make_shared<NotificationModel>();
    m->setId(id);
    m->setType(type);
    m->setPlatformToApplyNotification(platforms);
    m->setTitle(title);
    m->setImageFileName(image);
    m->setImageChecksum(checksum);
    return m;
}

TEST(NotificationModelTest, ValidityFollowsWhatEachTypeNeeds)
{
    // A default-constructed model has id -1, is not valid and is unread. The id alone already
    // fails the "id 0" rule in the table below.
    const NotificationModel fresh;
    EXPECT_EQ(fresh.getId(), -1);
    EXPECT_FALSE(fresh.isValid());
    EXPECT_FALSE(fresh.isRead());

    struct Case {
        const char* what;
        int id, type, platforms;
        const char *title, *image, *checksum;
        bool valid;
    };
    // Each row sets what one type needs. Type 1 needs a title. Type 2 needs an image name and
    // checksum, with the title optional. Type 3 needs all three. Types 7 and 1000 are never valid.
    // A platform mask of 0 or an id of 0 fails any type.
    const Case cases[] = {
        {"title only", 1, 1, 1, "T", "", "", true},
        {"type 1 without a title", 1, 1, 1, "", "a.png", "C", false},
        {"type 2 with a checksum and no name", 1, 2, 1, "T", "", "C", false},
        {"type 2 image only", 1, 2, 1, "", "a.png", "C", true},
        {"type 3 without a title", 1, 3, 1, "", "a.png", "C", false},
        {"type 3 complete", 1, 3, 1, "T", "a.png", "C", true},
        {"type 7", 1, 7, 1, "T", "a.png", "C", false},
        {"no platform", 1, 1, 0, "T", "", "", false},
        {"id 0", 0, 1, 1, "T", "", "", false},
        {"executive text", 9, 1001, 1, "T", "", "", true},
        {"executive image without checksum", 9, 1002, 1, "", "a.png", "", false},
        {"executive hero", 9, 1004, 2, "", "a.png", "C", true},
        {"executive text hero without title", 9, 1005, 1, "", "a.png", "C", false},
        {"type 1000", 9, 1000, 1, "T", "a.png", "C", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(model(c.id, c.type, c.platforms, c.title, c.image, c.checksum)->isValid(), c.valid);
    }

    for (const int type : {1, 2, 3, 1001, 1002, 1003, 1004, 1005})
        EXPECT_EQ(NotificationModel::typeFromInt(type), type);
    // 0x100000001 is 2^32+1, and its low 32 bits equal the valid type 1. Expecting None shows that
    // typeFromInt checks the full 64-bit value rather than truncating it.
    for (const std::int64_t other : {0LL, 4LL, 1000LL, 1006LL, -1LL, 0x100000001LL})
        EXPECT_EQ(NotificationModel::typeFromInt(other), NotificationTypeNone) << other;
}

TEST(NotificationModelTest, ReadingOneNotificationOfTheAnswer)
{
    FixedTimeZone zone;
    // The members shared by every case after the id. Each case appends its own updateTime, or
    // leaves it out.
    const std::string rest = R"("type":1,"platformToApplyNotification":1,"title":"Hello","urlLink":"https://x")";
    struct Case {
        std::string json;
        bool result;
        int id;
        std::int64_t updateTime;
        const char* title;
    };
    // In the second case, 12:00 with ".000Z" gives 1719828000, which is 10:00 UTC. The suffix is
    // not read as UTC, and the summer offset of +2 applies. The 1960 case still stores -315622800,
    // the local time at UTC+1, but returns false. An id given as a string, as 5.0 or as 2^32+1
    // leaves the id at -1. A non-string title is left empty without failing.
    const Case cases[] = {
        {R"({"id":4,)" + rest + R"(,"updateTime":"2024-03-05T10:20:30"})", true, 4, 1709630430, "Hello"},
        // Summer time, as the zone has it on that date.
        {R"({"id":4,)" + rest + R"(,"updateTime":"2024-07-01T12:00:00.000Z"})", true, 4, 1719828000, "Hello"},
        {R"({"id":4,)" + rest + R"(,"updateTime":""})", true, 4, 0, "Hello"},
        {R"({"id":4,)" + rest + R"(})", false, 4, 0, "Hello"},
        {R"({"id":4,)" + rest + R"(,"updateTime":12})", false, 4, 0, "Hello"},
        {R"({"id":4,)" + rest + R"(,"updateTime":"soon"})", false, 4, 0, "Hello"},
        {R"({"id":4,)" + rest + R"(,"updateTime":"1960-01-01T00:00:00"})", false, 4, -315622800, "Hello"},
        {R"({"id":"4",)" + rest + R"(,"updateTime":""})", false, -1, 0, "Hello"},
        {R"({"id":5.0,)" + rest + R"(,"updateTime":""})", false, -1, 0, "Hello"},
        {R"({"id":4294967297,)" + rest + R"(,"updateTime":""})", false, -1, 0, "Hello"},
        {R"({"id":4,"type":1,"platformToApplyNotification":1,"title":7,"updateTime":""})", true, 4, 0, ""},
        {R"([{"id":4,)" + rest + R"(,"updateTime":""}])", false, -1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        NotificationModel m;
        // A fresh model per case shows what fromJson had already set before it failed. For
        // example, id 4 survives when only the update time is rejected.
        EXPECT_EQ(m.fromJson(nlohmann::json::parse(c.json)), c.result);
        EXPECT_EQ(m.getId(), c.id);
        EXPECT_EQ(m.getUpdateTime(), c.updateTime);
        EXPECT_EQ(m.getTitle(), c.title);
    }
}

TEST(NotificationModelTest, ContentKeysLeaveOutTheReadFlagUnlessAsked)
{
    // The content key of this fully filled model is pinned, so any change to how content fields
    // feed the key changes this value.
    auto a = model(4, 2, 3, "Title", "img.png", "abc123");
    a->setUrlLink("https://example.com/a");
    a->setDescription("Description");
    a->setUpdateTime(1709630430);
    EXPECT_EQ(a->toString(false), "236F228BB79A327BEAF0FACCA18B4CB9");

    auto b = std::make_shared<NotificationModel>();
    EXPECT_FALSE(b->copyFrom(*b, true)); // itself: nothing to take
    // copyFrom reports whether anything changed. The first copy takes the content; the second
    // finds nothing new.
    EXPECT_TRUE(b->copyFrom(*a, false));
    EXPECT_FALSE(b->copyFrom(*a, false));
    EXPECT_EQ(b->toString(false), a->toString(false));
    EXPECT_EQ(b->toString(true), a->toString(true));

    // The read flag is outside toString(false) but inside toString(true). copyFrom with false
    // leaves b's flag alone and reports no change; with true it takes the flag and reports a
    // change.
    a->setRead(true);
    EXPECT_EQ(a->toString(true), "EAEA34A97F791B6D2CE8775CB7661769");
    EXPECT_EQ(b->toString(false), a->toString(false));
    EXPECT_NE(b->toString(true), a->toString(true));
    EXPECT_FALSE(b->copyFrom(*a, false));
    EXPECT_FALSE(b->isRead());
    EXPECT_TRUE(b->copyFrom(*a, true));
    EXPECT_TRUE(b->isRead());
}

TEST(NotificationModelTest, ContentThatMovesBetweenFieldsChangesTheKey)
{
    // The same characters in other fields are other content: an edited notification must not
    // keep a read flag it earned with its old text.
    const struct {
        const char* title;
        const char* description;
        const char* link;
    } cases[] = {{"ab", "c", ""}, {"a", "bc", ""}, {"abc", "", ""}, {"", "abc", ""}, {"ab", "", "c"}, {"a:1", "", ""}};
    // A set of keys: any two cases producing one key would leave it smaller than the case list.
    // "ab"+"c" against "a"+"bc" rules out plain concatenation, and "a:1" rules out a colon
    // separator colliding with a number.
    std::set<std::string> keys;
    for (const auto& c : cases) {
        auto m = model(4, 1, 1, c.title, "", "");
        m->setDescription(c.description);
        m->setUrlLink(c.link);
        keys.insert(m->toString(false));
    }
    EXPECT_EQ(keys.size(), std::size(cases));

    // Numbers too: id 1 of type 12 is not id 11 of type 2.
    EXPECT_NE(model(1, 12, 1, "t", "", "")->toString(false), model(11, 2, 1, "t", "", "")->toString(false));
}

// Records each call and the read flag it sees from inside the call, which shows that setRead
// stores the flag before telling subscribers.
class CountingModelSubscriber final : public NotificationModelNotifyInterface {
public:
    explicit CountingModelSubscriber(NotificationModel& model) : model_(model) {}
    void notificationModelUpdate() override
    {
        ++calls;
        lastRead = model_.isRead(); // reading the model back from inside the call
    }
    int calls = 0;
    bool lastRead = false;

private:
    // A plain reference, so the model must outlive the subscriber. Here m is declared before both
    // subscribers.
    NotificationModel& model_;
};

TEST(NotificationModelTest, ChangingTheReadFlagTellsEachSubscriberOnce)
{
    NotificationModel m;
    auto first = std::make_shared<CountingModelSubscriber>(m);
    auto second = std::make_shared<CountingModelSubscriber>(m);
    // first is subscribed twice and a null pointer once. The counts below show that a duplicate is
    // told only once and that the null entry is skipped without failing.
    m.subscribe(first);
    m.subscribe(first);
    m.subscribe(nullptr);
    m.subscribe(second);

    // setRead returns whether the flag changed. A call that changes nothing tells no subscriber.
    EXPECT_FALSE(m.setRead(false));
    EXPECT_EQ(first->calls, 0);
    EXPECT_TRUE(m.setRead(true));
    EXPECT_FALSE(m.setRead(true));
    EXPECT_EQ(first->calls, 1);
    EXPECT_TRUE(first->lastRead);
    EXPECT_EQ(second->calls, 1);

    // Unsubscribing a subscriber that was never added leaves first in place, as its count of 2
    // below shows.
    m.unsubscribe(std::make_shared<CountingModelSubscriber>(m)); // never subscribed
    m.unsubscribe(second);
    EXPECT_TRUE(m.setRead(false));
    EXPECT_EQ(first->calls, 2);
    EXPECT_EQ(second->calls, 1);
    // The plain setters tell no one.
    EXPECT_TRUE(m.setTitle("T"));
    EXPECT_FALSE(m.setTitle("T"));
    EXPECT_EQ(first->calls, 2);
}

} // namespace
