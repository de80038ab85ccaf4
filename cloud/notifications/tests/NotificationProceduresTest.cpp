// The notification check and the image download against the web-service stand-in: what goes out,
// how each answer ends, and that the image path only ever holds the right image.

#include "cloud/notifications/NotificationDownloadImageProcedure.h"
#include "cloud/notifications/NotificationImagePath.h"
#include "cloud/notifications/NotificationUpdateProcedure.h"
#include "common/util/Utilities.h"

#include "NotificationTestSupport.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>

using namespace notiftest;
using cloudservice::Answer;

namespace {

// Collects the states a procedure reports, under a mutex because reports may arrive on another
// thread. Each report wakes waitForEnd.
class StateRecorder final : public NotificationProcedureNotifyInterface {
public:
    void currentNotificationProcedureStateUpdate(NotificationBaseProcedure*, NotifUpdateState state, int) override
    {
        std::lock_guard lock(mutex_);
        states_.push_back(static_cast<int>(state));
        changed_.notify_all();
    }
    // Waits for a final state (3 or 5); the states reported, in order.
    std::vector<int> waitForEnd()
    {
        std::unique_lock lock(mutex_);
        // Gives up after 20 seconds and returns whatever arrived. A procedure that never ends then
        // fails as a short state list instead of hanging the run.
        changed_.wait_for(lock, std::chrono::seconds(20), [&] {
            return !states_.empty() && (states_.back() == 3 || states_.back() == 5);
        });
        return states_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> states_;
};

// Atomic because the procedure may call it from its own thread while the test reads it.
class ModelWatcher final : public NotificationModelNotifyInterface {
public:
    void notificationModelUpdate() override { ++calls; }
    std::atomic<int> calls{0};
};

std::string lower(std::string text)
{
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct NotificationProceduresTest : NotificationServiceTest {
    // Runs a check with the configuration program's filters; its states.
    std::vector<int> check(const std::shared_ptr<NotificationUpdateProcedure>& procedure)
    {
        StateRecorder recorder;
        // These filters are exactly what the first test below expects in the request body.
        procedure->setMaxCount(5);
        procedure->setTypesFilter({1, 2, 3});
        procedure->setPlatformsFilter(1);
        procedure->addListener(&recorder);
        procedure->start();
        auto states = recorder.waitForEnd();
        // Removes the recorder before it goes out of scope with this call.
        procedure->removeListener(&recorder);
        return states;
    }

    // Runs an image procedure for `model`; its states.
    std::vector<int> fetchImage(const std::shared_ptr<NotificationModel>& model)
    {
        StateRecorder recorder;
        auto procedure = makeProcedure<NotificationDownloadImageProcedure>(requests);
        procedure->setModel(model);
        procedure->addListener(&recorder);
        procedure->start();
        return recorder.waitForEnd();
    }

    // An image-type model with id 1 and platform 1, subscribed to the fixture's shared watcher, so
    // a test can count how often the procedure changed it.
    std::shared_ptr<NotificationModel> imageModel(const std::string& name, const std::string& checksum)
    {
        auto model = std::make_shared<NotificationModel>();
        model->setId(1);
        model->setType(NotificationTypeImage);
        model->setPlatformToApplyNotification(1);
        model->setImageFileName(name);
        model->setImageChecksum(checksum);
        model->subscribe(watcher);
        return model;
    }

    std::shared_ptr<ModelWatcher> watcher = std::make_shared<ModelWatcher>();
};

TEST_F(NotificationProceduresTest, TheCheckSendsItsFiltersAsCompactJsonWithATrailingZeroByte)
{
    // The second notification has type 1001, outside the 1,2,3 filter, so only id 1 comes back.
    catalogue.setNotifications(nlohmann::json::array({notificationJson(1, "One"), notificationJson(2, "Two", "", "", 1001)}));
    auto procedure = makeProcedure<NotificationUpdateProcedure>(requests);
    // As the case tables below show, 5 ends a successful run and 3 ends a failed one.
    EXPECT_EQ(check(procedure), (std::vector<int>{1, 2, 5}));

    const auto seen = requestsTo("");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/api/notifications-check");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    // The body is compact JSON followed by one NUL byte. Appending '\0' to a std::string keeps it,
    // whereas a literal would end there.
    EXPECT_EQ(seen[0].body,
              std::string(R"({"maxCountNotifications":5,"notificationTypesFilter":[1,2,3],"platformsFilter":1})") +
                  '\0');
    const NotificationMap got = procedure->getNotifications();
    ASSERT_EQ(got.size(), 1u); // the stand-in kept the executive's type out
    EXPECT_EQ(got.at(1)->getTitle(), "One");
    EXPECT_EQ(procedure->getTypesFilter(), (std::vector<int>{1, 2, 3}));
}

TEST_F(NotificationProceduresTest, EachAnswerOfTheCheckEndsInItsState)
{
    const nlohmann::json one = notificationJson(1, "One");
    nlohmann::json untitled = notificationJson(2, "");
    const nlohmann::json three = notificationJson(3, "Three");
    const nlohmann::json oneAgain = notificationJson(1, "One again");
    const auto success = [](const nlohmann::json& list) {
        return nlohmann::json{{"result", "success"}, {"notifications", list}}.dump();
    };
    struct Case {
        const char* what;
        Answer answer;
        int finalState;
        std::vector<std::string> titles; // of the map, in id order
    };
    // The map is keyed by id, so titles come out in id order. Duplicate id 1 later in the list
    // replaces the first, and the untitled type 1 entry is dropped as invalid. Any result other
    // than "success", a body that is not a JSON object, a wrong notifications member or an HTTP
    // 500 ends in 3 with an empty map, even when the body is otherwise valid.
    const Case cases[] = {
        {"no notifications", Answer::json(success(nlohmann::json::array())), 5, {}},
        {"a later duplicate wins, an invalid one is dropped",
         Answer::json(success(nlohmann::json::array({one, untitled, three, oneAgain}))), 5, {"One again", "Three"}},
        {"another result", Answer::json(R"({"result":"failed","notifications":[]})"), 3, {}},
        {"no result", Answer::json(R"({"notifications":[]})"), 3, {}},
        {"a body that is not JSON", Answer::json("<html>busy</html>"), 3, {}},
        {"an empty body", Answer::json(""), 3, {}},
        {"an array", Answer::json("[]"), 3, {}},
        {"notifications not an array", Answer::json(R"({"result":"success","notifications":{}})"), 3, {}},
        {"no notifications member", Answer::json(R"({"result":"success"})"), 3, {}},
        {"an HTTP error", Answer::json(success(nlohmann::json::array({one})), 500), 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is set before a fresh procedure is made, so no case sees an earlier case's
        // map.
        services.http.script("POST", "/api/notifications-check", c.answer);
        auto procedure = makeProcedure<NotificationUpdateProcedure>(requests);
        EXPECT_EQ(check(procedure), (std::vector<int>{1, 2, c.finalState}));
        std::vector<std::string> titles;
        for (const auto& [id, model] : procedure->getNotifications())
            titles.push_back(model->getTitle());
        EXPECT_EQ(titles, c.titles);
        // By the time the final state is reported, the procedure no longer runs.
        EXPECT_FALSE(procedure->isRunning());
    }
}

TEST_F(NotificationProceduresTest, TheImageProcedureFetchesOnlyWhatIsMissingOrWrong)
{
    const std::string image = "PNG image bytes";
    const std::string checksum = md5OfString(image);
    struct Case {
        const char* what;
        std::string checksum;
        const char* cached;  // content at the image path before; nullptr for none
        const char* served;  // what the stand-in serves; nullptr for nothing (404)
        int finalState;
        std::size_t downloads;
        const char* after;   // content at the image path after; nullptr for none
        int modelCalls;
    };
    // With no checksum, nothing is fetched or announced. A cached file that matches, here given in
    // lower case, is kept without a download and still announced once. A wrong or missing file is
    // downloaded once. A download whose digest differs, or that fails, ends in 3 and leaves no
    // file, even removing the stale one.
    const Case cases[] = {
        {"no checksum: nothing to fetch", "", nullptr, nullptr, 5, 0, nullptr, 0},
        {"a cached image matching in lower case", lower(checksum), "PNG image bytes", nullptr, 5, 0,
         "PNG image bytes", 1},
        {"a wrong cached image is fetched again", checksum, "stale", "PNG image bytes", 5, 1, "PNG image bytes", 1},
        {"a missing image is fetched", checksum, nullptr, "PNG image bytes", 5, 1, "PNG image bytes", 1},
        {"a download with another digest", checksum, nullptr, "corrupted", 3, 1, nullptr, 0},
        {"a download that fails", checksum, "stale", nullptr, 3, 1, nullptr, 0},
    };
    const std::string path = *notificationImagePath("pic.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no file at the image path and an empty request log.
        std::filesystem::remove(path);
        services.http.clearRequests();
        services.http.setAnswer("GET", "/files/notificationImage/pic.png",
                                c.served ? Answer::bytes(c.served) : Answer::json("", 404));
        if (c.cached)
            data.write(path.substr(data.str().size() + 1), c.cached);
        watcher->calls = 0;

        // A run that needs no download skips state 2.
        const std::vector<int> states = c.downloads == 0 ? std::vector<int>{1, c.finalState}
                                                         : std::vector<int>{1, 2, c.finalState};
        EXPECT_EQ(fetchImage(imageModel("pic.png", c.checksum)), states);
        EXPECT_EQ(requestsTo("/files/").size(), c.downloads);
        if (c.after)
            EXPECT_EQ(testsupport::readFile(path), c.after);
        else
            EXPECT_FALSE(std::filesystem::exists(path));
        // Nothing but the image, if any, is left in the folder.
        EXPECT_EQ(folderEntries(cacheNotifDir()), c.after ? std::set<std::string>{"pic.png"} : std::set<std::string>{});
        EXPECT_EQ(watcher->calls, c.modelCalls);
    }
}

TEST_F(NotificationProceduresTest, ANameThatIsNotAPlainFileNameEndsTheImageProcedureWithoutARequestOrAFile)
{
    // Files a name leading out of the image folder would reach.
    data.write("VelmoraLabsSoftware/VelmoraCache/x", "keep");
    data.write("VelmoraLabsSoftware/VelmoraCache/CacheNotif/a/b", "keep");
    // 256 characters is rejected, while 255 is accepted at the end of this test.
    const std::string tooLong(256, 'n');
    // The length argument keeps the embedded NUL; a plain C string would stop at "a".
    const std::string names[] = {"../x", "a/b", "..", ".", ".hidden.png", "a\\b", "c:d.png", std::string("a\0b", 3),
                                 tooLong};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(notificationImagePath(name).has_value());
        // Every rejected name ends at once in 1 then 3, with no request and no model call.
        EXPECT_EQ(fetchImage(imageModel(name, "0123456789ABCDEF0123456789ABCDEF")), (std::vector<int>{1, 3}));
    }
    // A null model ends the same way.
    EXPECT_EQ(fetchImage(nullptr), (std::vector<int>{1, 3}));
    EXPECT_TRUE(requestsTo("").empty());
    EXPECT_EQ(testsupport::readFile(data / "VelmoraLabsSoftware/VelmoraCache/x"), "keep");
    EXPECT_EQ(testsupport::readFile(data / "VelmoraLabsSoftware/VelmoraCache/CacheNotif/a/b"), "keep");
    EXPECT_EQ(watcher->calls, 0);

    // The longest plain name is still an image name.
    EXPECT_TRUE(notificationImagePath(std::string(255, 'n')).has_value());
}

TEST_F(NotificationProceduresTest, TheImageNameTravelsAsOnePercentEncodedPathSegment)
{
    // Contains a space, "?", "=" and "#", which would otherwise start a query or a fragment.
    const std::string name = "summer sale?v=2 #1.png";
    catalogue.addImage(name, "bytes");
    EXPECT_EQ(fetchImage(imageModel(name, md5OfString("bytes"))), (std::vector<int>{1, 2, 5}));

    const auto seen = requestsTo("/files/");
    ASSERT_EQ(seen.size(), 1u);
    // target is the raw request line, with space as %20, "?" as %3F, "=" as %3D and "#" as %23.
    // path is the decoded name, and the empty query shows that "?" was not taken as its start.
    EXPECT_EQ(seen[0].target, "/files/notificationImage/summer%20sale%3Fv%3D2%20%231.png");
    EXPECT_EQ(seen[0].path, "/files/notificationImage/" + name);
    EXPECT_EQ(seen[0].query, "");
    EXPECT_EQ(testsupport::readFile(*notificationImagePath(name)), "bytes");
}

} // namespace
