// The software update procedure against the web-service stand-in: the version check and its
// verdicts, the package cache, the questions, installing, and aborting.

#include "cloud/updates/UpdateProcedure.h"
#include "common/util/Utilities.h"
#include "platform/process/fakes/FakeInstallerLauncher.h"

#include "UpdateTestSupport.h"

#include <curl/curl.h>

using namespace updatetest;
using cloudservice::Answer;
using cloudservice::SoftwareRelease;

namespace {

// The bytes served as the newer release's package; the digest below is computed from them, so a
// download of these bytes passes the checksum test and any other content fails it.
constexpr const char* kPackage = "installer package bytes";
// The checksum offered with each release; `cached` turns the same text into the package's file
// name in the cache folder, where a procedure looks for it and stores it.
const std::string kDigest = md5OfString(kPackage); // upper case
// Release date in day-month-year form; an entry whose date is empty fails the check (the "no
// release date" case).
const std::string kDate = "25-07-2023 10:00:00";

// Before recording a report, it checks that the procedure's own state already equals the reported
// one, so every test also verifies that the state is set before listeners are called.
class SoftwareListener final : public UpdateProcedureNotifyInterface, public Reports {
public:
    void updateProcedureStateUpdate(UpdateProcedure* procedure, int state, int progress) override
    {
        EXPECT_EQ(procedure->getState(), state);
        record(state, progress);
    }
};

struct SoftwareUpdate : UpdateFixture {
    // A procedure of version 1.2.3, build 100, on "Win", with the given permissions, listened to
    // by `listener`.
    std::shared_ptr<UpdateProcedure> procedure(HttpRequestManager& requests, bool download, bool install,
                                               bool manual = true)
    {
        // All procedures of a test share `launcher`, so its list of launches builds up across them
        // and tests count it at the end.
        auto p = makeProcedure<UpdateProcedure>(requests, "1.2.3", "Win", "100", launcher);
        p->setDownloadPermission(download);
        p->setInstallPermission(install);
        p->setManualCheck(manual);
        p->addListener(&listener);
        return p;
    }
    // `service` offers version 1.2.4 for "Win" with `checksum`, its package `content` served
    // by `packages` (the same service unless given).
    void offerNewerVersion(cloudservice::WebService& service, const std::string& checksum = kDigest,
                           const std::string& content = kPackage, cloudservice::WebService* packages = nullptr)
    {
        // The package is served by `packages` when given, else by `service`; the single release
        // has an empty build, so only version 1.2.4 against 1.2.3 makes it newer.
        const std::string url = release(packages != nullptr ? *packages : service, "package.msi", content);
        answerSoftwareCheck(service, {SoftwareRelease{"1.2.4", url, "Win", checksum, "", kDate}});
    }
    // Counts only GET requests for the package on the HTTP service, so packages served over HTTPS
    // never show up here.
    std::size_t packageDownloads() const { return requestsTo(services.http, "GET", "/files/package.msi").size(); }

    platform::FakeInstallerLauncher launcher;
    SoftwareListener listener;
};

TEST_F(SoftwareUpdate, TheCheckDecidesByVersionBuildPlatformAndWhatTheServiceSent)
{
    const std::string url = release(services.http, "package.msi", kPackage);
    // Builds a "Win" release served from `url`; the fields are version, package URL, platform,
    // checksum, build and date, and the "file name not a URL" variant overwrites the second one.
    const auto win = [&](std::string version, std::string build, std::string checksum = kDigest) {
        return SoftwareRelease{std::move(version), url, "Win", std::move(checksum), std::move(build), kDate};
    };
    // Each variant differs from a valid newer release in exactly one field.
    auto otherPlatform = win("1.2.4", "");
    otherPlatform.platform = "Mac";
    auto notAUrl = win("1.2.4", "");
    notAUrl.fileName = "package.msi";
    auto noDate = win("1.2.4", "");
    noDate.releaseDate = "";
    const auto document = [](std::vector<SoftwareRelease> releases) {
        return Answer::json(cloudservice::softwareVersionsDocument(releases));
    };

    struct Case {
        const char* what;
        Answer answer;
        bool manual;
        // The verdict expected after states 1 and 2: 3 asks about downloading a newer release, 9
        // and 13 mean nothing newer for a manual and an automatic check, and 10 means the check
        // failed.
        int state;
        const char* logged; // "" for no line
    };
    // Version decides before build: 1.2.3 build 101 against build 100 is newer, but 1.2.2 build
    // 999 is not. Only the first valid entry is judged, so a valid "Mac" entry ahead of a newer
    // "Win" one fails the check, while an invalid "1.2" entry is skipped. A checksum with 31
    // digits, with a quote or shaped like a path is refused.
    const Case cases[] = {
        {"same version, higher build", document({win("1.2.3", "101")}), true, 3, ""},
        {"same version and build", document({win("1.2.3", "100")}), true, 9, "Already to the latest version!"},
        {"same, automatic check", document({win("1.2.3", "100")}), false, 13, "Already to the latest version!"},
        {"higher patch, no build", document({win("1.2.4", "")}), true, 3, ""},
        {"lower version, higher build", document({win("1.2.2", "999")}), true, 9, "Already to the latest version!"},
        {"four parts", document({win("1.2.3.4", "")}), true, 10, "Unable to find a software version valid!"},
        {"a letter", document({win("1.2a.3", "")}), true, 10, "Unable to find a software version valid!"},
        {"four digits: valid, never newer", document({win("1000.0.0", "")}), true, 9, "Already to the latest version!"},
        {"first valid entry for another platform", document({otherPlatform, win("1.2.4", "")}), true, 10,
         "Unable to find a software version valid!"},
        {"invalid entries are passed over", document({win("1.2", ""), win("1.2.4", "")}), true, 3, ""},
        {"checksum naming another folder", document({win("1.2.4", "", "../../x")}), true, 10,
         "Unable to find a software version valid!"},
        {"checksum with a quote", document({win("1.2.4", "", "0123456789abcdef0123456789abcde\"")}), true, 10,
         "Unable to find a software version valid!"},
        {"checksum of 31 digits", document({win("1.2.4", "", kDigest.substr(1))}), true, 10,
         "Unable to find a software version valid!"},
        {"file name not a URL", document({notAUrl}), true, 10, "Unable to find a software version valid!"},
        {"no release date", document({noDate}), true, 10, "Unable to find a software version valid!"},
        {"empty list", document({}), true, 9, "No updates found!"},
        {"empty list, automatic check", document({}), false, 13, "No updates found!"},
        {"server error", Answer::json(cloudservice::softwareVersionsDocument({win("1.2.4", "")}), 500), true, 10, ""},
        {"empty body", Answer::json(""), true, 10, "Response data - check version empty"},
        {"not JSON", Answer::json("{\"result\":"), true, 10, "Error parsing response http request check version!"},
        {"not an object", Answer::json("[]"), true, 10, "Response data error!"},
        {"result not success", Answer::json(R"({"result":"failure","softwareVersions":[]})"), true, 10,
         "Response data error!"},
        {"no list", Answer::json(R"({"result":"success"})"), true, 10, "Response data error!"},
        {"list not an array", Answer::json(R"({"result":"success","softwareVersions":{}})"), true, 10,
         "Response data error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared on each pass so `sent` holds only this case's request.
        services.http.clearRequests();
        services.http.script("POST", cloudservice::kSoftwareVersionPath, c.answer);
        SoftwareListener reports;
        // A fresh procedure for each case on the local (HTTP) manager, never given a download
        // permission, so a newer release stops at the question in state 3.
        auto p = makeProcedure<UpdateProcedure>(local, "1.2.3", "Win", "100", launcher);
        p->setManualCheck(c.manual);
        p->addListener(&reports);

        // Error lines go to standard output prefixed "E: "; capture begins before `start` so lines
        // written by the worker are caught.
        testing::internal::CaptureStdout();
        p->start();
        // 3, 9, 10 and 13 are the states in which a check ends or waits for an answer.
        const bool ended = reports.waitForAny({3, 9, 10, 13});
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ended);
        EXPECT_EQ(reports.states(), (std::vector<int>{1, 2, c.state}));
        // Only a procedure waiting in state 3 may still be running.
        EXPECT_FALSE(p->isRunning() && c.state != 3);
        if (*c.logged != '\0') {
            EXPECT_NE(log.find(std::string("E: ") + c.logged), std::string::npos) << log;
        }
        // A selected version is kept only when the check accepted a newer release.
        EXPECT_EQ(p->selectedVersion().version.empty(), c.state != 3);

        // The request, byte for byte; nothing else was asked for.
        const auto sent = services.http.requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "POST");
        EXPECT_EQ(sent[0].path, "/api/software-version");
        EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
        // The keys appear in alphabetical order, and the body carries a terminating NUL character
        // after the closing brace.
        EXPECT_EQ(sent[0].body, std::string(R"({"currentBuildNo":"100","currentPlatform":"Win","currentVersion":"1.2.3",)"
                                            R"("platformFilter":["Win"]})")
                                    + '\0');
    }
    // No case got as far as the installer, since no procedure here had a download permission.
    EXPECT_TRUE(launcher.launches().empty());
}

TEST(SoftwareVersionNumbers, ThreeRunsOfOneToThreeDigits)
{
    // Valid text is exactly three dot-separated runs of one to three digits, with leading zeros
    // allowed and nothing around them, giving major × 1000000 + minor × 1000 + patch; e.g.
    // "01.002.3" gives 1 × 1000000 + 2 × 1000 + 3 = 1002003. Any other text gives -1.
    const std::pair<const char*, int> cases[] = {
        {"1.2.3", 1002003}, {"0.0.0", 0},    {"999.999.999", 999999999}, {"01.002.3", 1002003},
        {"", -1},           {"1.2", -1},     {"1.2.3.4", -1},            {"1000.0.0", -1},
        {"1.2.a", -1},      {" 1.2.3", -1},  {"1.2.3 ", -1},             {"1..3", -1},
        {"-1.2.3", -1},     {"1.2.3\n", -1},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(versionToNumber(text), number) << text;
}

TEST_F(SoftwareUpdate, ACachedPackageWithTheRightDigestInEitherCaseIsNotDownloadedAgain)
{
    // Each case leaves a file in the cache under the offered checksum's text; the procedure may
    // download but not install, so it ends waiting at the install question, state 6.
    struct Case {
        const char* what;
        std::string checksum;
        std::string cachedContent;
        bool downloaded;
    };
    const Case cases[] = {
        {"upper-case checksum", kDigest, kPackage, false},
        {"lower-case checksum", lowerCase(kDigest), kPackage, false},
        {"damaged package", kDigest, "damaged", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.http.clearRequests();
        // The file is named by the checksum exactly as offered, which is lower-case text in the
        // second case.
        const std::string package = putInCache(c.checksum, c.cachedContent);
        offerNewerVersion(services.http, c.checksum);
        SoftwareListener reports;
        auto p = makeProcedure<UpdateProcedure>(local, "1.2.3", "Win", "100", launcher);
        p->setDownloadPermission(true);
        p->addListener(&reports);
        p->start();
        ASSERT_TRUE(reports.waitForAny({6, 10, 11}));

        const std::vector<int> states =
            c.downloaded ? std::vector<int>{1, 2, 4, 5, 6} : std::vector<int>{1, 2, 4, 6};
        EXPECT_EQ(reports.states(), states);
        EXPECT_EQ(packageDownloads(), c.downloaded ? 1u : 0u);
        // The downloaded package replaced the damaged file, so every case ends with the right
        // bytes under the same name.
        EXPECT_EQ(testsupport::readFile(package), kPackage);
        // Removed so the next case starts with only its own cached file.
        std::filesystem::remove(package);
    }
}

TEST_F(SoftwareUpdate, WithBothPermissionsItDownloadsVerifiesAndInstallsWithoutAQuestion)
{
    // The production manager checks over HTTPS, and the package is served from the HTTPS service
    // too, which production requires.
    offerNewerVersion(services.https);
    const std::string package = cached(kDigest);
    // The launcher must receive the whole path, blank included.
    ASSERT_NE(package.find(' '), std::string::npos); // the data folder's path has a blank
    for (const bool launcherStarts : {true, false}) {
        SCOPED_TRACE(launcherStarts ? "installer started" : "installer failed");
        launcher.setResult(launcherStarts);
        // Deleted before each pass so both passes download (state 5) rather than reuse the
        // previous package.
        std::filesystem::remove(package);
        SoftwareListener reports;
        auto p = makeProcedure<UpdateProcedure>(production, "1.2.3", "Win", "100", launcher);
        p->setDownloadPermission(true);
        p->setInstallPermission(true);
        p->addListener(&reports);
        testing::internal::CaptureStdout();
        p->start();
        const bool ended = reports.waitForEnd();
        const std::string logged = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ended);

        // An installer that could not be started is a failed update (11), with its 'E' line.
        EXPECT_EQ(reports.states(), (std::vector<int>{1, 2, 4, 5, 7, 8, launcherStarts ? 14 : 11}));
        EXPECT_EQ(logged.find("E: Unable to start the installer!") != std::string::npos, !launcherStarts) << logged;
        // The installer is launched on the package's path in the cache folder, and the package is
        // still there afterwards.
        EXPECT_EQ(launcher.launches().back(), package);
        EXPECT_EQ(testsupport::readFile(package), kPackage);

        // A finished procedure is not aborted: it keeps its outcome.
        EXPECT_FALSE(p->abort());
        EXPECT_EQ(reports.states().back(), launcherStarts ? 14 : 11);
    }
    // One launch per pass, the failed start included.
    EXPECT_EQ(launcher.launches().size(), 2u);
}

TEST_F(SoftwareUpdate, TheQuestionsWaitForTheirAnswers)
{
    offerNewerVersion(services.http);
    // With neither permission the procedure stops at the download question (3), and later at the
    // install question (6) unless that is already answered.
    auto p = procedure(local, false, false);
    p->start();
    ASSERT_TRUE(listener.waitForAny({3}));
    EXPECT_TRUE(p->isRunning());
    p->setInstallPermission(true); // not the question asked: only stored
    EXPECT_EQ(p->getState(), 3);
    p->setDownloadPermission(true);
    ASSERT_TRUE(listener.waitForEnd()); // the stored install answer lets it through 6
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 14}));

    for (const int refused : {3, 6}) {
        SCOPED_TRACE(refused);
        // The first part left the package in the cache; deleting it makes the refused-at-6 pass
        // download again before it asks.
        std::filesystem::remove(cached(kDigest));
        SoftwareListener reports;
        auto q = makeProcedure<UpdateProcedure>(local, "1.2.3", "Win", "100", launcher);
        // Only the pass that should reach the install question may download.
        q->setDownloadPermission(refused == 6);
        q->addListener(&reports);
        q->start();
        ASSERT_TRUE(reports.waitForAny({refused}));
        // A "no" to the question being asked ends the procedure with 12 before the call returns,
        // as the unwaited checks below show.
        if (refused == 3)
            q->setDownloadPermission(false);
        else
            q->setInstallPermission(false);
        EXPECT_EQ(reports.states().back(), 12);
        EXPECT_FALSE(q->isRunning());
    }
    // Only the first procedure got both answers and launched.
    EXPECT_EQ(launcher.launches().size(), 1u);
}

TEST_F(SoftwareUpdate, APackageWithAnotherDigestIsDeletedAndTheDownloadFails)
{
    // The served bytes do not match the offered digest.
    offerNewerVersion(services.http, kDigest, "not the package");
    auto p = procedure(local, true, true);
    p->start();
    ASSERT_TRUE(listener.waitForEnd());
    // The download (5) is followed by failure 11 without the install question, though both
    // permissions are granted.
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 4, 5, 11}));
    // The mismatching file is deleted from the cache.
    EXPECT_FALSE(std::filesystem::exists(cached(kDigest)));
    EXPECT_TRUE(launcher.launches().empty());
}

TEST_F(SoftwareUpdate, AbortDuringADownloadStopsTheTransfer)
{
    // A package that trickles in for longer than any test runs.
    const std::string url = services.http.baseUrl() + "/files/slow.msi";
    // 4 MiB served 4096 bytes at a time every 20 ms, which is 1024 chunks.
    Answer slow = Answer::bytes(std::string(4 * 1024 * 1024, 'p'));
    slow.trickleBytes = 4096;
    slow.trickleInterval = std::chrono::milliseconds(20);
    services.http.script("GET", "/files/slow.msi", slow);
    answerSoftwareCheck(services.http, {SoftwareRelease{"1.2.4", url, "Win", kDigest, "", kDate}});
    auto p = procedure(local, true, true);
    p->start();
    // Waits for a progress report in state 5, so the transfer is under way before the abort.
    ASSERT_TRUE(listener.waitForProgressIn(5));

    // Aborting a running procedure returns true and reports 12 before returning.
    EXPECT_TRUE(p->abort());
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 4, 5, 12}));
    // The transfer ends at once (the whole answer would take minutes), leaves no file and
    // reports nothing more.
    ASSERT_TRUE(eventually([&] { return local.runningCount() == 0; }));
    EXPECT_FALSE(std::filesystem::exists(cached(kDigest)));
    // Checked again after the transfer ended: no late progress or failure report followed 12.
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 4, 5, 12}));
    EXPECT_TRUE(launcher.launches().empty());
}


TEST_F(SoftwareUpdate, OutsideTheLocalEnvironmentPackagesComeOnlyOverHttps)
{
    // The check always goes over HTTPS; only the service that serves the package changes between
    // passes.
    for (cloudservice::WebService* packages : {&services.http, &services.https}) {
        const bool https = packages == &services.https;
        SCOPED_TRACE(https ? "https" : "http");
        offerNewerVersion(services.https, kDigest, kPackage, packages);
        SoftwareListener reports;
        // With no permissions, an accepted release stops at question 3 and a rejected one ends
        // with 10.
        auto p = makeProcedure<UpdateProcedure>(production, "1.2.3", "Win", "100", launcher);
        p->addListener(&reports);
        p->start();
        ASSERT_TRUE(reports.waitForAny({3, 10}));
        EXPECT_EQ(reports.states().back(), https ? 3 : 10);
    }
}

TEST_F(SoftwareUpdate, WithoutADataFolderNothingIsDownloaded)
{
    offerNewerVersion(services.http);
    // Known folders that name no folder at all.
    platform::FakeKnownFolders none; // the user's data folder cannot be found
    testing::internal::CaptureStdout();
    // Paths are set up again from the empty folders, so the cache folder is unknown; capture
    // begins first to catch anything this logs.
    initPathsAndKeyNames(none);
    auto p = procedure(local, true, true);
    p->start();
    const bool ended = listener.waitForEnd();
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended);
    // The check succeeds, then the procedure fails (11) without reaching the download state 5.
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 4, 11}));
    EXPECT_NE(log.find("E: No cache folder for the update package!"), std::string::npos) << log;
    EXPECT_EQ(packageDownloads(), 0u);
    // An empty cache path would put the package at the file-system root under its digest; nothing
    // may be written there.
    EXPECT_FALSE(std::filesystem::exists("/" + kDigest));
}

} // namespace
