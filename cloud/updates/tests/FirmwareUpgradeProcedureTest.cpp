// The firmware upgrade procedure against the web-service stand-in: which entries count and which
// are newer, the files it downloads and keeps, and how it fails.

#include "cloud/updates/FirmwareUpgradeProcedure.h"
#include "common/util/Utilities.h"

#include "UpdateTestSupport.h"

#include <nlohmann/json.hpp>

using namespace updatetest;
using cloudservice::Answer;
using cloudservice::FirmwareRelease;

namespace {

// Every entry carries this release date; an entry with an empty releaseDate is unusable (see
// OnlyUsableEntriesCount).
const std::string kDate = "2023-07-25";

// Records each report. It also checks that the reported state equals getState at report time, so
// the procedure reports only after its state has changed.
class FirmwareListener final : public FirmwareUpgradeNotifyInterface, public Reports {
public:
    void firmwareUpgradeProcedureStateUpdate(FirmwareUpgradeProcedure* procedure, int state, int progress) override
    {
        EXPECT_EQ(procedure->getState(), state);
        record(state, progress);
    }
};

struct FirmwareUpgrade : UpdateFixture {
    // A procedure of program 1.2.3 build 100 on "Win" for `devices`, listened to by `listener`.
    std::shared_ptr<FirmwareUpgradeProcedure> procedure(std::vector<DeviceFirmwareQuery> devices, bool download,
                                                        bool manual = false)
    {
        // Built with no listener, so a test can add settings before start.
        auto p = makeProcedure<FirmwareUpgradeProcedure>(local);
        p->setVersion("1.2.3");
        p->setPlatform("Win");
        p->setBuild("100");
        p->setDevices(std::move(devices));
        p->setDownloadPermission(download);
        p->setManualCheck(manual);
        p->addListener(&listener);
        return p;
    }
    // An entry for product `pid` at `version` whose file, `content`, the stand-in serves.
    FirmwareRelease firmware(int pid, const std::string& version, const std::string& content)
    {
        const std::string name = std::to_string(pid) + "-" + version + ".bin";
        return {version, 7, release(services.http, name, content), kDate, md5OfString(content), pid};
    }
    // Only file downloads use GET; the version check is a POST, so this counts fetched files.
    std::size_t fileDownloads() const
    {
        std::size_t count = 0;
        for (const auto& r : services.http.requests())
            count += r.method == "GET" ? 1 : 0;
        return count;
    }

    FirmwareListener listener;
};

TEST_F(FirmwareUpgrade, AnEntryIsNewerUnlessADeviceOfItsProductRunsItsVersionOrANewerOne)
{
    struct Case {
        const char* device;  // the queried device's version (product 0x2001)
        const char* offered; // the entry's version
        bool newer;
    };
    // Versions compare number by number, not as text: "1.9" to "1.10" is newer, and "1.6" to
    // "1.6.1" is newer. A device with an empty version gets any entry offered.
    const Case cases[] = {
        {"1.9", "1.10", true}, {"1.10", "1.9", false}, {"9.0", "10.0", true}, {"", "1.0", true},
        {"1.5", "1.6", true},  {"1.6", "1.6", false},  {"1.6", "1.5", false}, {"1.6", "1.6.1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " -> " + c.offered);
        services.http.clearRequests();
        answerFirmwareCheck(services.http, {firmware(0x2001, c.offered, "file")});
        FirmwareListener reports;
        auto p = makeProcedure<FirmwareUpgradeProcedure>(local);
        p->setVersion("1.2.3");
        p->setPlatform("Win");
        p->setBuild("100");
        p->setDevices({{0x2001, c.device, false}, {0x3000, "1.0", true}});
        p->addListener(&reports);
        p->start();
        // Waits for the download question (3), failure (10) or done (13).
        ASSERT_TRUE(reports.waitForAny({3, 10, 13}));
        // Newer: the download question; nothing newer, automatic check: quietly done.
        EXPECT_EQ(reports.states(), (std::vector<int>{1, 2, c.newer ? 3 : 13}));

        const auto sent = services.http.requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].path, "/api/firmware-versions");
        EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
        // Keys come in sorted order, and pids go out in decimal (0x2001 is 8193, 0x3000 is 12288).
        // The expected body ends with a NUL character after the JSON.
        EXPECT_EQ(sent[0].body, std::string(R"({"currentBuildNo":"100","currentPlatform":"Win","currentVersion":"1.2.3",)"
                                            R"("filterDevicesPid":[{"currentFirmwareVersion":")")
                                    + c.device + R"(","pid":8193},{"currentFirmwareVersion":"1.0","pid":12288}]})" + '\0');
    }
}

TEST_F(FirmwareUpgrade, TwoNewerFilesAreDownloadedOneAfterTheOtherThenTheInstallQuestion)
{
    // One entry for a product nobody queried: newer as well.
    const FirmwareRelease first = firmware(0x2001, "2.0", std::string(300 * 1024, 'a'));
    const FirmwareRelease second = firmware(0x4444, "1.1", std::string(200 * 1024, 'b'));
    // The "1.0" entry for 0x2001 is not newer than the device's 1.5, so it is neither offered nor
    // fetched; that is why exactly two GETs are expected.
    answerFirmwareCheck(services.http, {first, firmware(0x2001, "1.0", "old"), second});
    auto p = procedure({{0x2001, "1.5", false}}, true);
    p->start();
    ASSERT_TRUE(listener.waitForAny({6, 10, 11}));

    // Each file gets 4 then 5 while it downloads; the final 4 is followed by the install question,
    // 6.
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 4, 5, 4, 5, 4, 6}));
    // Each download reported its progress, up to the whole file.
    const auto all = listener.all();
    std::vector<std::vector<int>> progressPerDownload;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].state != 5)
            continue;
        // all[0] is state 1, so all[i - 1] is never out of range here. The first 5 of a run opens
        // a new group, and the reports after it give that download's progress.
        if (all[i - 1].state != 5)
            progressPerDownload.emplace_back(); // the state change that starts a download
        else
            progressPerDownload.back().push_back(all[i].progress);
    }
    ASSERT_EQ(progressPerDownload.size(), 2u);
    for (const auto& progress : progressPerDownload) {
        ASSERT_FALSE(progress.empty());
        // Progress counts in thousandths, so 1000 means the whole file.
        EXPECT_EQ(progress.back(), 1000);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    }
    EXPECT_EQ(fileDownloads(), 2u);

    // Files come back in the order the response listed them.
    std::vector<DeviceFirmwareInfo> files = p->getDeviceFirmwares(true);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].pid, 0x2001);
    EXPECT_EQ(files[0].version, "2.0");
    EXPECT_EQ(files[0].localPath, cached(first.hash));
    EXPECT_EQ(files[1].pid, 0x4444);
    EXPECT_EQ(files[1].localPath, cached(second.hash));
    EXPECT_EQ(md5OfFile(files[1].localPath), second.hash);

    p->setInstallPermission(true);
    // No wait is needed: the install permission moves the procedure through 7 to 14 on this thread
    // before setInstallPermission returns.
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 4, 5, 4, 5, 4, 6, 7, 14}));
}

TEST_F(FirmwareUpgrade, FilesAlreadyCachedAreNotDownloadedAgain)
{
    const FirmwareRelease entry = firmware(0x2001, "2.0", "firmware");
    putInCache(entry.hash, "firmware");
    FirmwareRelease lowerCaseHash = firmware(0x2002, "2.0", "other firmware");
    // The cache file is named by the digest text exactly as sent, so the lower-case text needs its
    // own file. It still verifies because the digest comparison ignores letter case.
    lowerCaseHash.hash = lowerCase(lowerCaseHash.hash);
    putInCache(lowerCaseHash.hash, "other firmware");
    answerFirmwareCheck(services.http, {entry, lowerCaseHash});
    // With every file in the cache there is no download to ask about: the install question.
    for (const bool download : {false, true}) {
        SCOPED_TRACE(download ? "download permitted" : "download not permitted");
        FirmwareListener reports;
        auto p = makeProcedure<FirmwareUpgradeProcedure>(local);
        p->setDownloadPermission(download);
        p->addListener(&reports);
        p->start();
        ASSERT_TRUE(reports.waitForAny({3, 6, 10, 11}));
        EXPECT_EQ(reports.states(), std::vector<int>({1, 2, 4, 6}));
        EXPECT_EQ(p->getDeviceFirmwares(true).size(), 2u);
    }
    EXPECT_EQ(fileDownloads(), 0u);

    // One file still to fetch: the download question, then only that file is downloaded.
    const FirmwareRelease missing = firmware(0x2003, "2.0", "third firmware");
    answerFirmwareCheck(services.http, {entry, missing, lowerCaseHash});
    FirmwareListener reports;
    auto p = makeProcedure<FirmwareUpgradeProcedure>(local);
    p->addListener(&reports);
    p->start();
    ASSERT_TRUE(reports.waitForAny({3, 6, 10, 11}));
    EXPECT_EQ(reports.states(), std::vector<int>({1, 2, 3}));
    // The offer includes the two cached entries as well as the missing one.
    EXPECT_EQ(p->getOfferedFirmwares(true).size(), 3u);
    p->setDownloadPermission(true);
    ASSERT_TRUE(reports.waitForAny({6, 10, 11}));
    EXPECT_EQ(reports.states(), std::vector<int>({1, 2, 3, 4, 5, 4, 6}));
    EXPECT_EQ(fileDownloads(), 1u);
    EXPECT_EQ(p->getDeviceFirmwares(true).size(), 3u);
}

TEST_F(FirmwareUpgrade, AWrongDigestEndsTheDownloadsAndKeepsTheFilesVerifiedBefore)
{
    const FirmwareRelease good = firmware(0x2001, "2.0", "good firmware");
    FirmwareRelease bad = firmware(0x2002, "2.0", "damaged in transit");
    // The served content no longer matches the digest, so verifying the second file fails the
    // procedure with 11.
    bad.hash = md5OfString("what it should have been");
    const FirmwareRelease never = firmware(0x2003, "2.0", "never fetched");
    answerFirmwareCheck(services.http, {good, bad, never});
    auto p = procedure({}, true);
    p->start();
    ASSERT_TRUE(listener.waitForEnd());

    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 4, 5, 4, 5, 11}));
    EXPECT_EQ(testsupport::readFile(cached(good.hash)), "good firmware");
    // The file that failed verification is not left in the cache; the third file is never
    // requested.
    EXPECT_FALSE(std::filesystem::exists(cached(bad.hash)));
    EXPECT_EQ(fileDownloads(), 2u);
    const auto files = p->getDeviceFirmwares(true);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].pid, 0x2001);
}

TEST_F(FirmwareUpgrade, OnlyUsableEntriesCount)
{
    // An entry for an unqueried product whose members the case replaces.
    const FirmwareRelease base = firmware(0x2001, "2.0", "firmware");
    const nlohmann::json entry = nlohmann::json::parse(cloudservice::firmwareVersionsDocument({base}))["deviceFirmwares"][0];
    struct Case {
        const char* what;
        const char* key;
        nlohmann::json value; // null removes the member
        bool usable;
    };
    // Floats are cut to their integer part (8193.9 becomes 8193). Text does not count as a number:
    // a text pid stays 0 and is refused, while a text build stays 0 and is kept. Numbers outside
    // 32 bits, a malformed hash and a non-http URL all make the entry unusable.
    const Case cases[] = {
        {"as served", "pid", base.pid, true},
        {"pid given as a float", "pid", 8193.9, true},
        {"build given as a float", "buildNo", 2.5, true},
        {"build given as text stays 0", "buildNo", "12", true},
        {"no build", "buildNo", nullptr, true},
        {"pid given as text stays 0", "pid", "8193", false},
        {"pid 0", "pid", 0, false},
        {"negative pid", "pid", -8193, false},
        {"pid beyond 32 bits", "pid", 4294967297LL, false},
        {"pid beyond 32 bits, unsigned", "pid", 4294967297ULL, false},
        {"pid a float beyond 32 bits", "pid", 5.0e9, false},
        {"build a float beyond 32 bits", "buildNo", 1.0e300, false},
        {"build a float below 32 bits", "buildNo", -1.0e300, false},
        {"negative build", "buildNo", -1, false},
        {"no version", "version", nullptr, false},
        {"no release date", "releaseDate", "", false},
        {"hash naming another folder", "hash", "../../../../etc/passwd", false},
        {"hash of 31 digits", "hash", base.hash.substr(1), false},
        {"file name over another protocol", "fileName", "ftp://127.0.0.1/firmware.bin", false},
        {"no file name", "fileName", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json changed = entry;
        if (c.value.is_null())
            changed.erase(c.key);
        else
            changed[c.key] = c.value;
        // Since no devices are queried, a usable entry is newer and leads to the download question
        // (3). An unusable one leaves the list with nothing usable, which fails the check with 10.
        const nlohmann::json document{{"result", "success"}, {"deviceFirmwares", {changed}}};
        services.http.script("POST", cloudservice::kFirmwareVersionsPath, Answer::json(document.dump()));
        FirmwareListener reports;
        auto p = makeProcedure<FirmwareUpgradeProcedure>(local);
        p->addListener(&reports);
        // The procedure logs to stdout, which is captured so the error line can be checked.
        testing::internal::CaptureStdout();
        p->start();
        const bool ended = reports.waitForAny({3, 10});
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ended);
        EXPECT_EQ(reports.states().back(), c.usable ? 3 : 10);
        if (!c.usable) {
            EXPECT_NE(log.find("E: Unable to find a software version valid!"), std::string::npos) << log;
        }
    }
}

TEST_F(FirmwareUpgrade, AnEmptyListOrAnUnusableResponseFailsTheCheck)
{
    // An empty list logs the same line as a malformed document. The 404 case expects no particular
    // line, because transfer and status errors of a check are not logged.
    const std::pair<Answer, const char*> cases[] = {
        {Answer::json(cloudservice::firmwareVersionsDocument({})), "Response data error!"},
        {Answer::json(R"({"result":"success"})"), "Response data error!"},
        {Answer::json(R"({"result":"error","deviceFirmwares":[{}]})"), "Response data error!"},
        {Answer::json("firmware"), "Error parsing response http request check version!"},
        {Answer::json(""), "Response data - check version empty"},
        {Answer::json("{}", 404), ""},
    };
    for (const auto& [answer, logged] : cases) {
        SCOPED_TRACE(answer.body);
        services.http.script("POST", cloudservice::kFirmwareVersionsPath, answer);
        FirmwareListener reports;
        auto p = makeProcedure<FirmwareUpgradeProcedure>(local);
        p->setManualCheck(true);
        p->addListener(&reports);
        testing::internal::CaptureStdout();
        p->start();
        const bool ended = reports.waitForEnd();
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ended);
        // The same sequence is expected for every case: started, checking, failed.
        EXPECT_EQ(reports.states(), (std::vector<int>{1, 2, 10}));
        // An empty expected text skips the log check.
        if (*logged != '\0') {
            EXPECT_NE(log.find(std::string("E: ") + logged), std::string::npos) << log;
        }
    }
}

} // namespace
