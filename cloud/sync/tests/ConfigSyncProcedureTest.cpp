// The configuration sync procedure against the web-service stand-in: its roads through the
// questions, the config-info and upload answers, the cloud copy's download, verification and
// application, the access token's destinations, and aborting.

#include "cloud/sync/ConfigSyncProcedure.h"
#include "common/util/Utilities.h"

#include "SyncTestSupport.h"

#include <filesystem>
#include <optional>

using namespace synctest;
using cloudservice::CloudConfigRecord;
using cloudservice::md5Hex;

namespace {

// Hands `answer` to the question `procedure` asks.
void answerQuestion(ConfigSyncProcedure& procedure, bool answer)
{
    // States 3, 7 and 11 have their own answer; every other state, 6 and 10 included, goes to
    // userResponseOnRepairConfig, which serves both repair questions and has no effect in a state
    // that asks nothing.
    switch (procedure.getState()) {
    case SyncUpdateState_WaitForUserToChooseSync:
        procedure.userResponseOnSync(answer);
        break;
    case SyncUpdateState_WaitForUserToRespondUpload:
        procedure.userResponseOnUpload(answer);
        break;
    case SyncUpdateState_WaitForUserToResponseAllConfigInvalid:
        procedure.userResponseOnResetConfig(answer);
        break;
    default:
        procedure.userResponseOnRepairConfig(answer);
        break;
    }
}

struct ConfigSync : SyncFixture {
    // Starts `p`, answers its questions with `answers` in order and waits for its end; false when
    // a question or the end did not come.
    bool run(ConfigSyncProcedure& p, const std::vector<bool>& answers, SyncListener& reports)
    {
        // Each answer waits until one more question has been reported than have been answered, so
        // the answers reach the questions in order; a question that never comes returns false at
        // once.
        p.start();
        for (std::size_t i = 0; i < answers.size(); ++i) {
            if (!reports.waitForQuestions(i + 1))
                return false;
            answerQuestion(p, answers[i]);
        }
        return reports.waitForEnd();
    }
    bool run(ConfigSyncProcedure& p, const std::vector<bool>& answers = {}) { return run(p, answers, listener); }
    // run(), with what was logged meanwhile; nullopt when the procedure did not end.
    std::optional<std::string> runLogged(ConfigSyncProcedure& p, const std::vector<bool>& answers,
                                         SyncListener& reports)
    {
        // Standard output is captured across the whole run, so lines logged on the requests'
        // threads before the end are in the log.
        testing::internal::CaptureStdout();
        const bool ended = run(p, answers, reports);
        std::string log = testing::internal::GetCapturedStdout();
        // Null when the procedure did not end, so a single ASSERT_TRUE covers both the end and the
        // log.
        return ended ? std::optional<std::string>(std::move(log)) : std::nullopt;
    }
    std::optional<std::string> runLogged(ConfigSyncProcedure& p, const std::vector<bool>& answers = {})
    {
        return runLogged(p, answers, listener);
    }

    // A copy the account holds elsewhere: `content` at `url`, which the test serves.
    void recordCopyAt(const std::string& url, const std::string& content)
    {
        // The checksum is the MD5 of `content`, so the download is checked against what the test
        // serves at `url`, wherever that is.
        CloudConfigRecord record;
        record.fileName = url;
        record.checksum = md5Hex(content);
        routes.setRecord(record);
    }
};

TEST_F(ConfigSync, RoadsThroughTheQuestions)
{
    const std::string local = document(40, "Local macro");
    const std::string cloud = document(60, "Cloud macro");
    struct Road {
        const char* what;
        std::optional<std::string> cloud; // the account's copy
        std::string local;                // the user's file on disk
        std::vector<bool> answers;
        std::vector<int> states;
        int sensitivity;     // the store's afterwards
        bool tookCloudCopy;  // the local file is the cloud copy afterwards
        bool uploaded;       // the account's copy is the local file afterwards
    };
    // The corrupt copy is cut off inside its object and does not parse; the version-0 copy fails
    // the MajorVersion rule. Either way state 5 leads to question 6: yes uploads the local file,
    // no ends in 17 with nothing changed.
    const Road roads[] = {
        {"no copy in the account: uploaded without a question", std::nullopt, local, {}, {1, 2, 8, 9, 13}, 40, false,
         true},
        {"the cloud copy taken", cloud, local, {true}, {1, 2, 3, 4, 5, 13}, 60, true, false},
        {"the local copy kept and uploaded", cloud, local, {false, true}, {1, 2, 3, 7, 8, 9, 13}, 40, false, true},
        {"kept, not uploaded", cloud, local, {false, false}, {1, 2, 3, 7, 17}, 40, false, false},
        {"a corrupt cloud copy, the local one uploaded", "{\"MajorVersion\":", local, {true, true},
         {1, 2, 3, 4, 5, 6, 8, 9, 13}, 40, false, true},
        {"a cloud copy of version 0, not repaired", kInvalidDocument, local, {true, false}, {1, 2, 3, 4, 5, 6, 17}, 40,
         false, false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        // Each road sets the account's copy afresh: stored, or removed so there is none.
        if (road.cloud)
            routes.storeCopy(*road.cloud);
        else
            routes.removeCopy();
        // The copy as the road found it, which the account must still hold when nothing was
        // uploaded; routes.copyContent() is "" when there is no copy.
        const std::string before = road.cloud.value_or("");
        useLocal(road.local);
        service.clearRequests();
        sender.calls = 0;
        SyncListener reports;
        auto p = procedure();
        p->addListener(&reports);

        ASSERT_TRUE(run(*p, road.answers, reports));
        EXPECT_EQ(reports.states(), road.states);
        EXPECT_EQ(storedSensitivity(), road.sensitivity);
        EXPECT_EQ(testsupport::readFile(localFile()), road.tookCloudCopy ? *road.cloud : road.local);
        EXPECT_EQ(routes.copyContent(), road.uploaded ? road.local : before);
        // The sender is called once exactly when the cloud copy was applied; the store then holds
        // the cloud macro, and otherwise still the local one.
        EXPECT_EQ(sender.calls, road.tookCloudCopy ? 1 : 0);
        EXPECT_EQ(store.macroByName(road.tookCloudCopy ? "Cloud macro" : "Local macro", 2) != nullptr, true);
        EXPECT_FALSE(p->isRunning());
    }
}

// Both copies are unusable: the local file is damaged on disk after the store loaded it, and the
// cloud copy is the invalid document. Yes to the copy finds it unusable (6); yes to the upload
// finds the local one unusable too, which goes straight to 11 rather than 10; and yes resets (12,
// 19).
TEST_F(ConfigSync, BothCopiesUnusableResetThePreferencesAndKeepTheMacros)
{
    useLocal(document(40, "Kept macro", true));
    // The store keeps the document it loaded; only the file no longer parses, as the logged parse
    // error shows.
    writeFile(localFile(), "{\"MajorVersion\":1"); // damaged on disk after it was loaded
    routes.storeCopy(kInvalidDocument);
    auto p = procedure();

    const std::optional<std::string> log = runLogged(*p, {true, true, true});
    ASSERT_TRUE(log);
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 11, 12, 19}));
    EXPECT_NE(log->find("E: Error parse file: " + localFile()), std::string::npos) << *log;
    // Settings, actions and contexts are emptied and saved; the macros stay.
    EXPECT_EQ(storedSensitivity(), -1);
    EXPECT_TRUE(store.getAppContexts().empty());
    EXPECT_NE(store.macroByName("Kept macro", 2), nullptr);
    // The reset was saved as a valid preference document that still holds the kept macro.
    EXPECT_TRUE(ConfigSyncProcedure::validateConfigFile(localFile()));
    EXPECT_NE(testsupport::readFile(localFile()).find("Kept macro"), std::string::npos);
    EXPECT_EQ(sender.calls, 1); // the executive reads the reset file
    // No upload happened: the account keeps its invalid copy.
    EXPECT_EQ(routes.copyContent(), kInvalidDocument);

    // Refused, nothing changes.
    SyncListener refused;
    auto q = procedure();
    q->addListener(&refused);
    // "{}" has no MajorVersion, so the same three questions come; no to the reset ends in 17 and
    // leaves both the file and the store alone.
    writeFile(localFile(), "{}");
    ASSERT_TRUE(run(*q, {true, true, false}, refused));
    EXPECT_EQ(refused.states().back(), 17);
    EXPECT_EQ(testsupport::readFile(localFile()), "{}");
    EXPECT_NE(store.macroByName("Kept macro", 2), nullptr);
}

// When the reset cannot be saved, the sync ends in 15 like a failed write of the copy, logs why,
// and never calls the sender.
TEST_F(ConfigSync, AResetThatCannotBeSavedFailsAsALocalWriteDoesAndTellsTheExecutiveNothing)
{
    useLocal(document(40, "Kept macro", true));
    writeFile(localFile(), "{\"MajorVersion\":1");
    routes.storeCopy(kInvalidDocument);
    auto p = procedure();
    testing::internal::CaptureStdout();
    p->start();
    // The first two answers lead on as in the test above; the folder is put in place just before
    // the third, so only the reset's save meets it.
    for (std::size_t question = 1; question <= 3; ++question) {
        if (!listener.waitForQuestions(question))
            break;
        if (question == 3) {
            // Nothing can be written over the preference file any more: a folder stands there.
            std::filesystem::remove(localFile());
            std::filesystem::create_directories(std::filesystem::path(localFile()) / "in-the-way");
        }
        answerQuestion(*p, true);
    }
    const bool ended = listener.waitForEnd();
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended) << log;
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 11, 12, 15}));
    EXPECT_NE(log.find("E: Unable to save the reset preferences"), std::string::npos) << log;
    EXPECT_EQ(sender.calls, 0) << "the executive keeps reading the old file";
}

// The config-info record carries the local file's own digest, either as the service writes it or
// as md5OfString writes it. The comparison ignores case, so each variant is in step: 13 when
// manual, 18 when automatic, after the single config-info request, and no record is kept.
TEST_F(ConfigSync, EqualChecksumsInEitherCaseEndWithoutKeepingTheRecord)
{
    const std::string local = document(40);
    useLocal(local);
    CloudConfigRecord record = routes.storeCopy(local);
    for (const bool upper : {false, true}) {
        for (const bool manual : {false, true}) {
            SCOPED_TRACE(std::string(upper ? "upper" : "lower") + (manual ? ", manual" : ", automatic"));
            CloudConfigRecord sent = record;
            if (upper)
                sent.checksum = md5OfString(local);
            routes.setRecord(sent);
            service.clearRequests();
            SyncListener reports;
            auto p = procedure(manual);
            p->addListener(&reports);
            ASSERT_TRUE(run(*p, {}, reports));
            EXPECT_EQ(reports.states(), (std::vector<int>{1, 2, manual ? 13 : 18}));
            EXPECT_EQ(p->getCloudConfig(true), nullptr);
            EXPECT_EQ(service.requestCount(), 1u);
        }
    }
}

TEST_F(ConfigSync, TheRequestsAsTheServiceReceivesThem)
{
    const std::string local = document(40);
    useLocal(local);
    routes.removeCopy();
    auto p = procedure();
    ASSERT_TRUE(run(*p));
    ASSERT_EQ(listener.states().back(), 13);

    const auto infos = requestsTo("POST", cloudservice::kConfigInfoPath);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].header("Authorization"), std::string("Bearer ") + kToken);
    EXPECT_EQ(infos[0].header("Content-Type"), "application/json");
    // Every value travels as text, the version too, and the body ends with a zero byte.
    EXPECT_EQ(infos[0].body,
              std::string(R"({"configVersion":"102","platform":"Win","softwareVersion":"3.3.0"})") + '\0');

    const auto uploads = requestsTo("POST", cloudservice::kSyncConfigPath);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].header("Authorization"), std::string("Bearer ") + kToken);
    const auto& parts = uploads[0].partsInOrder;
    // The file part comes first, named "file" and carrying the local file under its own name, then
    // the three text parts, which have no file name.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, "file");
    EXPECT_EQ(parts[0].filename, "velmora_default.json");
    EXPECT_EQ(parts[0].content, local);
    const std::pair<const char*, const char*> texts[] = {
        {"configVersion", "102"}, {"platform", "Win"}, {"softwareVersion", "3.3.0"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(parts[i + 1].name, texts[i].first);
        EXPECT_EQ(parts[i + 1].filename, "");
        EXPECT_EQ(parts[i + 1].content, texts[i].second);
    }
    // The service now holds the local file: a second sync finds the copies in step.
    SyncListener again;
    auto q = procedure(false);
    q->addListener(&again);
    ASSERT_TRUE(run(*q, {}, again));
    EXPECT_EQ(again.states(), (std::vector<int>{1, 2, 18}));
}

// Each config-info answer and the state that follows 2. A refused token, a failed status, or a
// body that is empty, not JSON, not an object, without success or without userConfig ends in 14. A
// record that is null or does not read as valid (no id, id 0, a checksum with path parts or of 31
// digits) leads to the upload. Only a valid differing record asks the question.
TEST_F(ConfigSync, TheConfigInfoAnswerDecides)
{
    const std::string local = document(40);
    useLocal(local);
    CloudConfigRecord good = routes.storeCopy(document(60));
    const auto withRecord = [&](const std::string& userConfig) {
        return Answer::json(R"({"result":"success","userConfig":)" + userConfig + "}");
    };
    CloudConfigRecord climbing = good;
    // Same length as a digest, 32 characters, but with "../../" in place of the first six
    // hexadecimal digits, so it is no MD5 text and must not name a cache file.
    climbing.checksum = "../../" + good.checksum.substr(6);
    CloudConfigRecord shortSum = good;
    shortSum.checksum = good.checksum.substr(1);
    CloudConfigRecord idZero = good;
    idZero.id = 0;

    struct Case {
        const char* what;
        std::optional<Answer> answer; // nullopt: the routes answer, with a token they refuse
        int state;                    // after 2
        const char* logged;           // "" for no line
    };
    const Case cases[] = {
        {"a token the service refuses", std::nullopt, 14, "Request response status code error"},
        {"server error", Answer::json(cloudservice::configInfoDocument(good), 500), 14,
         "Request response status code error"},
        {"empty body", Answer::json(""), 14, "Request response empty"},
        {"not JSON", Answer::json("{\"result\":"), 14, "Json parse error"},
        {"not an object", Answer::json("[]"), 14, "Request response error"},
        {"result not success", Answer::json(R"({"result":"failure","userConfig":null})"), 14, "Request response error"},
        {"no userConfig", Answer::json(R"({"result":"success"})"), 14, "Request response error"},
        {"userConfig null: upload", withRecord("null"), 8, ""},
        {"userConfig without an id: upload", withRecord(R"({"fileName":"x"})"), 8, ""},
        {"id 0: upload", withRecord(cloudservice::userConfigJson(idZero)), 8, ""},
        {"a checksum naming another folder: upload", withRecord(cloudservice::userConfigJson(climbing)), 8, ""},
        {"a checksum of 31 digits: upload", withRecord(cloudservice::userConfigJson(shortSum)), 8, ""},
        {"a valid differing record: the question", withRecord(cloudservice::userConfigJson(good)), 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a scripted answer the routes answer, and the token they receive is one they
        // refuse.
        tokens.token = c.answer ? kToken : "another-token";
        if (c.answer)
            service.script("POST", cloudservice::kConfigInfoPath, *c.answer);
        SyncListener reports;
        auto p = procedure();
        p->addListener(&reports);
        testing::internal::CaptureStdout();
        p->start();
        // Waits for the first state that stops this road: the question, an end in step, a failed
        // check or a failed upload.
        const bool ended = reports.waitForAny({3, 13, 14, 16});
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ended);
        const std::vector<int> states = reports.states();
        ASSERT_GE(states.size(), 3u);
        EXPECT_EQ(states[2], c.state);
        // An upload road runs to 13 and replaces the account's copy; the differing copy is stored
        // again so the next case starts as this one did.
        if (c.state == 8) {
            EXPECT_EQ(states, (std::vector<int>{1, 2, 8, 9, 13}));
            routes.storeCopy(document(60)); // as before the upload
        }
        // The record is kept only when the question is asked.
        EXPECT_EQ(p->getCloudConfig(true) != nullptr, c.state == 3);
        if (*c.logged != '\0') {
            EXPECT_NE(log.find(std::string("E: ") + c.logged), std::string::npos) << log;
        }
        // Only a sync that still runs (here one waiting at its question) is stopped; one that has
        // ended keeps its outcome.
        const int last = p->getState();
        EXPECT_EQ(p->abort(), last == 3);
        EXPECT_EQ(p->getState(), last == 3 ? 17 : last);
    }
    // No file was named by a checksum that is not one.
    EXPECT_FALSE(std::filesystem::exists(cacheDir() + "/../../" + good.checksum.substr(6)));
}

// For the upload's answer, a response that arrives but is not a success object ends in 16; a
// failed status, an empty body or text that is not JSON ends in 14, as a failed transfer does.
// Each case logs its own line.
TEST_F(ConfigSync, TheUploadAnswerDecides)
{
    useLocal(document(40));
    routes.removeCopy();
    struct Case {
        const char* what;
        Answer answer;
        int state;
        const char* logged;
    };
    const Case cases[] = {
        {"failure", Answer::json(R"({"result":"failure"})"), 16, "Request failed"},
        {"no result", Answer::json(R"({"stored":true})"), 16, "Request failed"},
        {"not an object", Answer::json(R"("success")"), 16, "Request failed"},
        {"server error", Answer::json(R"({"result":"success"})", 500), 14, "Request response status code error"},
        {"empty body", Answer::json(""), 14, "Request response is empty"},
        {"not JSON", Answer::json("{"), 14, "Request json parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scripted answer stands in for the routes' upload, and the final check shows that no
        // copy was stored.
        service.script("POST", cloudservice::kSyncConfigPath, c.answer);
        SyncListener reports;
        auto p = procedure();
        p->addListener(&reports);
        const std::optional<std::string> log = runLogged(*p, {}, reports);
        ASSERT_TRUE(log);
        EXPECT_EQ(reports.states(), (std::vector<int>{1, 2, 8, 9, c.state}));
        EXPECT_NE(log->find(std::string("E: ") + c.logged), std::string::npos) << *log;
    }
    EXPECT_EQ(routes.copyContent(), "");
}

// A cached file named by the digest: with the right content it is applied without a GET; with
// other content it fails the digest and the copy is downloaded once. Either way the sync ends in
// 13 with the copy applied and the cache file removed.
TEST_F(ConfigSync, ACachedCopyWithTheRightDigestIsAppliedWithoutADownload)
{
    const std::string cloud = document(60);
    const CloudConfigRecord record = routes.storeCopy(cloud);
    // The GET path is the record's URL without the service base.
    const std::string downloadPath = record.fileName.substr(service.baseUrl().size());
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a damaged file in the cache" : "the copy in the cache");
        useLocal(document(40));
        writeFile(cached(record.checksum), damaged ? "damaged" : cloud);
        service.clearRequests();
        SyncListener reports;
        auto p = procedure();
        p->addListener(&reports);
        ASSERT_TRUE(run(*p, {true}, reports));
        EXPECT_EQ(reports.states(), (std::vector<int>{1, 2, 3, 4, 5, 13}));
        EXPECT_EQ(requestsTo("GET", downloadPath).size(), damaged ? 1u : 0u);
        EXPECT_EQ(storedSensitivity(), 60);
        EXPECT_FALSE(std::filesystem::exists(cached(record.checksum))); // removed once applied
    }
}

// A new user, who has changed nothing, has no preference file: the store's preferences are written
// as the next edit would write them, then compared and uploaded as any user's file.
TEST_F(ConfigSync, AUserWithoutAPreferenceFileHasTheStoresPreferencesSynced)
{
    // The defaults are what the store writes when saved now, which is what the sync writes to the
    // missing file; the scratch file is removed so that it is not left in the user data folder.
    const std::string unchanged = (std::filesystem::path(userDataDir()) / "unchanged.json").string();
    ASSERT_TRUE(store.saveToFile(unchanged));
    const std::string defaults = testsupport::readFile(unchanged);
    std::filesystem::remove(unchanged);
    const std::string cloud = document(60);
    struct Case {
        const char* what;
        std::optional<std::string> cloud; // the account's copy
        std::vector<bool> answers;
        std::vector<int> states;
    };
    // With no copy the preferences are uploaded; with the same preferences in the account the sync
    // is in step (18, automatic); with another copy the user is asked and the copy is taken.
    const Case cases[] = {
        {"no copy in the account: the preferences go up without a question", std::nullopt, {}, {1, 2, 8, 9, 13}},
        {"the account holds the same preferences: in step", defaults, {}, {1, 2, 18}},
        {"another copy in the account: the user is asked", cloud, {true}, {1, 2, 3, 4, 5, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed each time, so every case starts without a preference file.
        std::filesystem::remove(localFile());
        if (c.cloud)
            routes.storeCopy(*c.cloud, 101);
        else
            routes.removeCopy();
        service.clearRequests();
        SyncListener reports;
        auto p = procedure(false);
        p->setConfigVersion(store.loadedVersion()); // as the manager does: nothing was loaded
        p->addListener(&reports);

        ASSERT_TRUE(run(*p, c.answers, reports));
        EXPECT_EQ(reports.states(), c.states);
        EXPECT_EQ(testsupport::readFile(localFile()), c.answers.empty() ? defaults : *c.cloud);
        const auto infos = requestsTo("POST", cloudservice::kConfigInfoPath);
        ASSERT_EQ(infos.size(), 1u);
        // The version sent is that of the written document, 102.
        EXPECT_NE(infos[0].body.find(R"("configVersion":"102")"), std::string::npos) << infos[0].body;
        if (!c.cloud) {
            EXPECT_EQ(routes.copyContent(), defaults);
            ASSERT_TRUE(routes.record());
            // The uploaded copy's record carries the same 102.
            EXPECT_EQ(routes.record()->configVersion, 102);
        }
    }
}

// A preference file that is there but cannot be read is not replaced by the store's preferences:
// the user is asked about it.
TEST_F(ConfigSync, AnUnreadableLocalFileLeadsToTheQuestionOfTheLocalCopy)
{
    // The file is there but does not parse, so it is not replaced by the store's preferences. No
    // to the copy goes from 3 to 7; yes to the upload finds the local file unusable while the
    // cloud copy is usable (10); yes then downloads it (4, 5, 13).
    const std::string cloud = document(60);
    routes.storeCopy(cloud);
    writeFile(localFile(), "{\"MajorVersion\":");
    auto p = procedure();
    const std::optional<std::string> log = runLogged(*p, {false, true, true});
    ASSERT_TRUE(log);
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 3, 7, 8, 10, 4, 5, 13}));
    EXPECT_NE(log->find("E: Error parse file: " + localFile()), std::string::npos) << *log;
    EXPECT_EQ(testsupport::readFile(localFile()), cloud);
    EXPECT_EQ(storedSensitivity(), 60);
    EXPECT_EQ(sender.calls, 1);
}

// A writer that damages the first file it writes (half its content), as a disk that fails
// silently would, and writes the others as they are.
class DamagingWriter final : public platform::AtomicFileWriter {
public:
    // Halves only the first content: 1000 bytes reach the disk as the first 500. Every later call
    // writes its content whole, so the old file can be put back.
    std::error_code replace(const std::string& path, std::string_view content) override
    {
        ++calls;
        return real_.replace(path, calls == 1 ? content.substr(0, content.size() / 2) : content);
    }
    int calls = 0;

private:
    platform::PosixAtomicFileWriter real_;
};

// Two ways applying can fail: the fixture's writer reports no space on device, and the damaging
// writer writes half the copy, which the reload cannot apply. Both end in 15 with the old content
// on disk, the store text unchanged, no preferences sent and the cached copy deleted.
TEST_F(ConfigSync, ACopyThatCannotBeAppliedLeavesTheUsersFileAndStoreAsTheyWere)
{
    const std::string local = document(40, "Local macro", true);
    const std::string cloud = document(60, "Cloud macro");
    const CloudConfigRecord record = routes.storeCopy(cloud);
    DamagingWriter damaging;
    struct Case {
        const char* what;
        platform::AtomicFileWriter* writer;
        const char* logged;
    };
    const Case cases[] = {
        {"the write fails", nullptr, "Unable to replace the preference file: No space left on device"},
        {"the written file does not load", &damaging, "The cloud config could not be applied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useLocal(local);
        const std::string storeBefore = store.toJsonText();
        // Set every time but used only by the case that passes the fixture's writer.
        writer.failure = std::make_error_code(std::errc::no_space_on_device);
        sender.calls = 0;
        SyncListener reports;
        auto p = makeProcedure<ConfigSyncProcedure>(requests, store, c.writer != nullptr ? *c.writer : writer);
        p->setPreferencesSender(&sender);
        p->addListener(&reports);
        const std::optional<std::string> log = runLogged(*p, {true}, reports);
        ASSERT_TRUE(log);
        EXPECT_EQ(reports.states(), (std::vector<int>{1, 2, 3, 4, 5, 15}));
        EXPECT_NE(log->find(std::string("E: ") + c.logged), std::string::npos) << *log;
        EXPECT_EQ(testsupport::readFile(localFile()), local);
        EXPECT_EQ(store.toJsonText(), storeBefore);
        EXPECT_EQ(sender.calls, 0);
        EXPECT_FALSE(std::filesystem::exists(cached(record.checksum)));
    }
    EXPECT_EQ(damaging.calls, 2); // the copy, then the old content put back
}

// A good copy is written once, through the writer, as the whole cloud text at the preference
// file's path. The reload replaces the store rather than merging into it: the local macro and the
// contexts are gone.
TEST_F(ConfigSync, AGoodCopyReplacesTheFileReloadsTheStoreAndIsSentOnce)
{
    useLocal(document(40, "Local macro", true));
    const std::string cloud = document(60, "Cloud macro");
    const CloudConfigRecord record = routes.storeCopy(cloud);
    auto p = procedure();
    ASSERT_TRUE(run(*p, {true}));
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 3, 4, 5, 13}));
    ASSERT_EQ(writer.calls.size(), 1u);
    EXPECT_EQ(writer.calls[0], std::make_pair(localFile(), cloud));
    EXPECT_EQ(testsupport::readFile(localFile()), cloud);
    // The store holds the copy alone: what the copy lacks is gone.
    EXPECT_EQ(storedSensitivity(), 60);
    EXPECT_NE(store.macroByName("Cloud macro", 2), nullptr);
    EXPECT_EQ(store.macroByName("Local macro", 2), nullptr);
    EXPECT_TRUE(store.getAppContexts().empty());
    EXPECT_EQ(sender.calls, 1);
    EXPECT_FALSE(std::filesystem::exists(cached(record.checksum)));
    // The record the question was about stays readable.
    ASSERT_NE(p->getCloudConfig(true), nullptr);
    EXPECT_EQ(p->getCloudConfig(true)->getChecksum(), record.checksum);
}

// Downloads that are not the copy: other content fails the digest, a 404 page fails it too, and a
// folder where the cache file would be leaves no file to check. Each ends in 15 with no cache
// file, the store at 40 and nothing sent.
TEST_F(ConfigSync, ADownloadThatIsNotTheCopyFails)
{
    const std::string cloud = document(60);
    struct Case {
        const char* what;
        Answer served;
        bool cacheBlocked; // a folder stands where the file would be written
        const char* logged;
    };
    const Case cases[] = {
        {"another file", Answer::bytes(document(70)), false, "Checksum check invalid downloaded file"},
        {"an error page", Answer::json("{}", 404), false, "Checksum check invalid downloaded file"},
        {"no file could be written", Answer::bytes(cloud), true, "Downloaded file does not exits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useLocal(document(40));
        service.script("GET", "/elsewhere.json", c.served);
        // The record points at a path the test scripts, with the digest of the real copy, so only
        // the checksum can tell what came back.
        recordCopyAt(service.baseUrl() + "/elsewhere.json", cloud);
        if (c.cacheBlocked)
            std::filesystem::create_directories(cached(md5Hex(cloud)));
        SyncListener reports;
        auto p = procedure();
        p->addListener(&reports);
        const std::optional<std::string> log = runLogged(*p, {true}, reports);
        ASSERT_TRUE(log);
        EXPECT_EQ(reports.states(), (std::vector<int>{1, 2, 3, 4, 5, 15}));
        EXPECT_NE(log->find(std::string("E: ") + c.logged), std::string::npos) << *log;
        EXPECT_EQ(fileExists(cached(md5Hex(cloud))), false);
        EXPECT_EQ(storedSensitivity(), 40);
        EXPECT_EQ(sender.calls, 0);
    }
}

// The token goes only to the service's own address. Reaching the service by another host name
// sends no token, and that download fails (15). Another port, or plain http from production, also
// gets no token but serves the copy, which the digest accepts (13).
TEST_F(ConfigSync, TheAccessTokenGoesOnlyToTheServiceItself)
{
    const std::string cloud = document(60);
    WebService other; // another port
    other.setAnswer("GET", "/copy.json", Answer::bytes(cloud));
    cloudtest::LoopbackServices secure;
    cloudservice::CloudConfigRoutes secureRoutes(secure.https, kToken);
    HttpRequestManager production(CloudEnvironment::Production, secure.endpoints(), secure.settings());
    production.setAccessTokenProvider(&tokens);

    struct Case {
        const char* what;
        HttpRequestManager* requests;
        cloudservice::CloudConfigRoutes* routes;
        std::string url;       // the copy's download URL; "" for the routes' own
        const WebService* at;  // the stand-in the download reaches
        bool token;
        int state;
    };
    const Case cases[] = {
        {"local: the service's own copy", &requests, &routes, "", &service, true, 13},
        {"local: another port", &requests, &routes, other.baseUrl() + "/copy.json", &other, false, 13},
        {"local: the service by another host name", &requests, &routes, "", &service, false, 15},
        {"production: the service's own copy", &production, &secureRoutes, "", &secure.https, true, 13},
        {"production: a copy behind plain http", &production, &secureRoutes, other.baseUrl() + "/copy.json", &other,
         false, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useLocal(document(40));
        CloudConfigRecord record = c.routes->storeCopy(cloud);
        if (!c.url.empty())
            record.fileName = c.url;
        else if (!c.token)
            record.fileName.replace(0, service.baseUrl().size(), service.baseUrlByName());
        c.routes->setRecord(record);
        service.clearRequests();
        other.clearRequests();
        secure.https.clearRequests();
        SyncListener reports;
        auto p = makeProcedure<ConfigSyncProcedure>(*c.requests, store, writer);
        p->addListener(&reports);
        ASSERT_TRUE(run(*p, {true}, reports));
        EXPECT_EQ(reports.states().back(), c.state);

        std::vector<RecordedRequest> gets;
        for (const auto& r : c.at->requests())
            if (r.method == "GET")
                gets.push_back(r);
        ASSERT_EQ(gets.size(), 1u);
        EXPECT_EQ(gets[0].hasHeader("Authorization"), c.token);
        if (c.token) {
            EXPECT_EQ(gets[0].header("Authorization"), std::string("Bearer ") + kToken);
        }
    }
}

// Abort while the download stalls: the second answer in state 5 changes nothing, abort ends the
// sync in 17 at once, the transfer stops, the partly written cache file is gone, and no report
// follows 17.
TEST_F(ConfigSync, AbortDuringAStalledDownloadEndsTheTransfer)
{
    const std::string cloud = document(60);
    service.script("GET", "/stalled.json", Answer::stalled(cloud, 10));
    recordCopyAt(service.baseUrl() + "/stalled.json", cloud);
    useLocal(document(40));
    auto p = procedure();
    p->start();
    ASSERT_TRUE(listener.waitForQuestions(1));
    p->userResponseOnSync(true);
    ASSERT_TRUE(service.waitForStalls(1));

    p->userResponseOnSync(true); // no question is asked: no effect
    EXPECT_EQ(p->getState(), 5);
    EXPECT_TRUE(p->abort());
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 3, 4, 5, 17}));
    ASSERT_TRUE(eventually([&] { return requests.runningCount() == 0; }));
    EXPECT_FALSE(std::filesystem::exists(cached(md5Hex(cloud))));
    // Checked again after the transfer stopped: no report came from the ended request.
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 3, 4, 5, 17}));
    EXPECT_EQ(storedSensitivity(), 40);
    EXPECT_EQ(sender.calls, 0);
}

TEST_F(ConfigSync, WithoutASignedInUserNothingIsSent)
{
    useLocal(document(40));
    tokens.signedIn = false;
    auto p = procedure();
    const std::optional<std::string> log = runLogged(*p);
    ASSERT_TRUE(log);
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 14}));
    EXPECT_NE(log->find("E: Error creating request"), std::string::npos) << *log;
    EXPECT_EQ(service.requestCount(), 0u);
}

} // namespace
