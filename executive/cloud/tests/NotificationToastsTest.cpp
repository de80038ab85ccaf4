// The maker's notifications as the executive's toasts: which notifications become toasts and how,
// the ones that wait, the read flags in memory and in the cache database, and the notification
// service's start.

#include "cloud/notifications/NotificationImagePath.h"

#include "CacheRows.h"
#include "ExecutiveCloudRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace exectest;

namespace {

// Every test gets the rig with an executive already initialised.
struct NotificationToasts : testing::Test {
    void SetUp() override
    {
        // An interval of 0 keeps the notification manager from queueing a check at start, so only
        // the maps the tests pass in reach the toasts.
        rig.writeSettings("CheckForNotificationsInterval=0\n");
        rig.executive.init();
        // The image folder must exist before putImage writes into it or a test makes a folder
        // there.
        std::filesystem::create_directories(cacheNotifDir());
    }

    // Defaults: platform 1, no image and a web link, so a bare notification(id, type) is one that
    // can become a toast.
    static std::shared_ptr<NotificationModel> notification(int id, int type, const std::string& image = "",
                                                           const std::string& link = "https://example.com/n")
    {
        auto model = std::make_shared<NotificationModel>();
        model->setId(id);
        model->setType(type);
        model->setPlatformToApplyNotification(1);
        model->setTitle("Title " + std::to_string(id));
        model->setDescription("About " + std::to_string(id));
        model->setImageFileName(image);
        model->setUrlLink(link);
        return model;
    }
    // Writes a regular file with some content and returns the full path a toast is expected to
    // carry.
    static std::string putImage(const std::string& name)
    {
        const std::string path = cacheNotifDir() + "/" + name;
        std::ofstream(path) << "image";
        return path;
    }
    ExecutiveCloudRig rig;
};

// One expected toast, compared field by field with what the fake kit accepted.
struct Expected {
    std::string firstLine;
    std::string secondLine;
    std::string image; // file name in the image folder, "" for none
    bool hero;
};

} // namespace

TEST_F(NotificationToasts, EachToastTypeShowsItsTextsAndImageInIdOrder)
{
    putImage("b.png");
    putImage("c.png");
    putImage("d.png");
    putImage("e.png");
    NotificationMap map;
    // Inserted out of order on purpose: the map is keyed by id, so the toasts must follow ids 1 to
    // 5 and not the insertion order.
    for (const auto& n : {notification(5, 1005, "e.png"), notification(1, 1001), notification(2, 1002, "b.png"),
                          notification(3, 1003, "c.png"), notification(4, 1004, "d.png")})
        map[n->getId()] = n;
    // The second argument says the read flags are settled with the cache; only then are toasts
    // shown.
    rig.executive.notificationsUpdate(map, true);

    // Types 1002 and 1004 get a fixed title and no second line, and types 1004 and 1005 show their
    // image as the hero.
    const std::vector<Expected> expected {
        {"Title 1 - Velmora", "About 1", "", false},
        {"Velmora Labs - Velmora", "", "b.png", false},
        {"Title 3 - Velmora", "About 3", "c.png", false},
        {"Velmora Labs - Velmora", "", "d.png", true},
        {"Title 5 - Velmora", "About 5", "e.png", true},
    };
    // accepted() holds only the toasts the kit took, whereas shown() also counts refused ones.
    const auto shown = rig.sink.accepted();
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].firstLine, expected[i].firstLine);
        EXPECT_EQ(shown[i].secondLine, expected[i].secondLine);
        EXPECT_EQ(shown[i].imagePath, expected[i].image.empty() ? "" : cacheNotifDir() + "/" + expected[i].image);
        EXPECT_EQ(shown[i].hero, expected[i].hero);
    }
    for (const auto& [id, model] : map)
        EXPECT_TRUE(model->isRead()) << id;

    // A click opens the notification's link.
    rig.sink.click(0);
    EXPECT_EQ(rig.urls.opened(), std::vector<std::string> {"https://example.com/n"});
}

TEST_F(NotificationToasts, ReadOnesOnesWithoutALinkOrImageAndOtherTypesAreSkipped)
{
    putImage("present.png");
    // A folder with an image's name, to check that only a regular file counts.
    std::filesystem::create_directories(cacheNotifDir() + "/folder.png");
    const auto read = notification(1, 1001);
    read->setRead(true);
    NotificationMap map {
        {1, read},
        {2, notification(2, 1001, "", "")},                  // no link
        {3, notification(3, 1003, "missing.png")},           // image not there (yet)
        {4, notification(4, 1002, "")},                      // no image named
        {5, notification(5, 1004, "folder.png")},            // not a regular file
        {6, notification(6, 1005, "../present.png")},        // not a plain file name
        {7, notification(7, 1, "")},                         // a type of the configuration program
        {8, notification(8, 1003, "present.png", "")},       // no link
    };
    rig.executive.notificationsUpdate(map, true);
    // Each notification in the map fails one of the rules, so not one toast is offered.
    EXPECT_TRUE(rig.sink.shown().empty());
    // Id 1 is left out because it was read before the call.
    for (const int id : {2, 3, 4, 5, 6, 7, 8})
        EXPECT_FALSE(map[id]->isRead()) << id;
}

TEST_F(NotificationToasts, NothingIsShownBeforeTheReadFlagsAreSettledWithTheCache)
{
    // With the flags not settled, even a notification that would qualify waits.
    rig.executive.notificationsUpdate({{1, notification(1, 1001)}}, false);
    EXPECT_TRUE(rig.sink.shown().empty());
}

TEST_F(NotificationToasts, ARefusedToastStaysUnreadAndIsTriedAgainLater)
{
    const NotificationMap map {{1, notification(1, 1001)}};
    rig.sink.setRefuse(true);
    rig.executive.notificationsUpdate(map, true);
    // The kit was asked once, but it refused.
    EXPECT_EQ(rig.sink.shown().size(), 1u);
    EXPECT_FALSE(map.at(1)->isRead());

    rig.sink.setRefuse(false);
    // The first call shows the toast and marks it read; the second skips it because it is read.
    rig.executive.notificationsUpdate(map, true);
    rig.executive.notificationsUpdate(map, true);
    EXPECT_EQ(rig.sink.accepted().size(), 1u) << "shown once, then read";
    EXPECT_TRUE(map.at(1)->isRead());
}

TEST_F(NotificationToasts, AHeroToastAppearsOnceItsImageHasArrived)
{
    const NotificationMap map {{4, notification(4, 1004, "late.png")}};
    // The image is not there yet, so the notification waits and stays unread.
    rig.executive.notificationsUpdate(map, true);
    EXPECT_TRUE(rig.sink.shown().empty());

    const std::string image = putImage("late.png");
    rig.executive.notificationsUpdate(map, true);
    ASSERT_EQ(rig.sink.accepted().size(), 1u);
    EXPECT_EQ(rig.sink.accepted()[0].imagePath, image);
    EXPECT_TRUE(rig.sink.accepted()[0].hero);
}

TEST_F(NotificationToasts, ShownNotificationsAreReadInTheCacheDatabase)
{
    const NotificationMap map {{11, notification(11, 1001)}, {12, notification(12, 1001, "", "")}};
    rig.executive.notificationsUpdate(map, true);
    // The flag is polled with eventually because the database write may land after
    // notificationsUpdate returns.
    ASSERT_TRUE(eventually([&] { return storedReadFlag(cacheDbPath(), 11) == 1; }));
    // Id 12 has no link, so it is never shown and gets no row.
    EXPECT_EQ(storedReadFlag(cacheDbPath(), 12), std::nullopt) << "only the shown notification is stored";
}

TEST_F(NotificationToasts, AnIntervalOfZeroQueuesNoCheckAtStart)
{
    // All three values reflect the interval of 0 written in SetUp.
    EXPECT_EQ(rig.notifications.lastUpdateTime(), 0);
    EXPECT_EQ(rig.notifications.queuedCount() + rig.notifications.runningCount(), 0u);
    EXPECT_EQ(rig.notifications.checkInterval(), 0);
}
