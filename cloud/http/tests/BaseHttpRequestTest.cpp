// One request against the loopback stand-ins of the web service: what goes out on the wire, what
// the listeners hear, and how transfers end (limits, stalls, cancel, full disk, trust, redirects).

#include "cloud/http/BaseHttpRequest.h"
#include "cloud/http/HttpRequestManager.h"
#include "platform/time/fakes/FakeClock.h"

#include "CloudTestSupport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace cloudtest;
using namespace std::chrono_literals;

namespace {

// A new fixture is made for each test, so every test gets fresh loopback services and a listener.
// The listener records every request it is added to, which makes lastFinish() the finish of the
// latest perform.
struct RequestTest : testing::Test {
    // initCurl must run before the threads that some tests start to perform a request.
    static void SetUpTestSuite() { HttpRequestManager::initCurl(); }

    // Performs `request` on this thread with the test's listener.
    void perform(BaseHttpRequest& request)
    {
        // Adding a listener that is already present changes nothing, so calling this helper twice
        // on one request still reports each state once.
        request.addListener(&listener);
        request.perform();
    }

    LoopbackServices services;
    RecordingListener listener;
};

TEST_F(RequestTest, EachMethodSendsItsBodyTheWayItShould)
{
    struct Case {
        int method;
        std::string body;
        bool appendNul;
        const char* wireMethod;
        std::string query;
        std::string wireBody;
    };
    // The GET body "a=1" arrives only as the query. The POST "{}" with appendNul arrives as three
    // bytes, the zero included. An empty POST with appendNul must send no bytes at all.
    const Case cases[] = {
        {BaseHttpRequest::Get, "a=1", false, "GET", "a=1", ""},
        {BaseHttpRequest::Get, "", false, "GET", "", ""},
        {BaseHttpRequest::Post, "{}", true, "POST", "", std::string("{}\0", 3)},
        {BaseHttpRequest::Post, "", true, "POST", "", ""},
        {BaseHttpRequest::Put, "put-data", false, "PUT", "", "put-data"},
        {BaseHttpRequest::Delete, "", false, "DELETE", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wireMethod) + " '" + c.body + "'");
        // Clearing the recorded requests makes seen hold only this case's transfer.
        services.http.clearRequests();
        BaseHttpRequest request(services.http.baseUrl() + "/api/echo", c.method);
        request.setBody(c.body, c.appendNul);
        perform(request);

        const auto seen = services.http.requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, c.wireMethod);
        EXPECT_EQ(seen[0].path, "/api/echo");
        EXPECT_EQ(seen[0].query, c.query);
        EXPECT_EQ(seen[0].body, c.wireBody);
        // The Content-Length must count the body's bytes, for example 3 for "{}" plus the zero
        // byte.
        if (c.method == BaseHttpRequest::Post) {
            EXPECT_EQ(seen[0].header("Content-Length"), std::to_string(c.wireBody.size()));
        }
    }
}

TEST_F(RequestTest, PostWithoutBodySendsItsMimeParts)
{
    // The space in the file name checks that the part's filename is the whole last path component,
    // "user settings.json".
    const auto file = services.dir.write("config/user settings.json", "{\"a\":1}");
    BaseHttpRequest request(services.http.baseUrl() + "/api/user/sync-config", BaseHttpRequest::Post);
    // A length of -1 stops at the first zero byte, so only "laptop" is sent. The explicit length 3
    // on the next line keeps the embedded zero.
    request.addMimeData("comment", "laptop\0ignored", -1);
    request.addMimeData("raw", "a\0b", 3);
    request.addMimeFile("file", file.string());
    perform(request);

    const auto seen = services.http.requests();
    ASSERT_EQ(seen.size(), 1u);
    // The rfind from position 0 is a prefix test, because the boundary after "boundary=" varies
    // from request to request.
    EXPECT_EQ(seen[0].header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    // The indexes expect the parts in the order comment, file, raw, which is not the order of the
    // add calls above.
    ASSERT_EQ(seen[0].parts.size(), 3u);
    EXPECT_EQ(seen[0].parts[0].name, "comment");
    EXPECT_EQ(seen[0].parts[0].content, "laptop");
    EXPECT_EQ(seen[0].parts[1].name, "file");
    EXPECT_EQ(seen[0].parts[1].filename, "user settings.json");
    EXPECT_EQ(seen[0].parts[1].content, "{\"a\":1}");
    EXPECT_EQ(seen[0].parts[2].name, "raw");
    EXPECT_EQ(seen[0].parts[2].content, std::string("a\0b", 3));
}

TEST_F(RequestTest, TextThatIsNotAnHttpUrlNeverConnects)
{
    const std::string host = "127.0.0.1:" + std::to_string(services.http.port());
    struct Case {
        const char* what;
        std::string url;
        int errorCode;
    };
    // The first URL ends at "/" and is refused before any connection, so its finish reports
    // kNotPerformed. The ftp URL reaches libcurl, which rejects the protocol.
    const Case cases[] = {
        // No resource name after the last "/": the URL test refuses it before any connection.
        {"not a URL", "http://" + host + "/", BaseHttpRequest::kNotPerformed},
        {"another protocol", "ftp://" + host + "/files/x.bin", CURLE_UNSUPPORTED_PROTOCOL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingListener heard;
        BaseHttpRequest request(c.url, BaseHttpRequest::Get);
        request.addListener(&heard);
        request.perform();

        EXPECT_EQ(heard.states(), (std::vector<int>{1, 2}));
        EXPECT_EQ(heard.lastFinish().errorCode, c.errorCode);
        // Both cases read kNotPerformed here, because perform() has reset the result code by the
        // time it returns.
        EXPECT_EQ(request.getErrorCode(), BaseHttpRequest::kNotPerformed);
        EXPECT_TRUE(request.getResponseBody().empty());
        EXPECT_EQ(request.getState(), BaseHttpRequest::Finished);
    }
    // Neither case reached the loopback server.
    EXPECT_EQ(services.http.requestCount(), 0u);
}

TEST_F(RequestTest, ResponseIsReadableOnlyDuringTheFinishReportAndARequestRunsAgain)
{
    // The two scripted answers are expected in turn: "first" with status 200 for the first
    // perform, and "second" with status 404 for the next.
    services.http.script("GET", "/api/thing", Answer::json("first"));
    services.http.script("GET", "/api/thing", Answer::json("second", 404));
    BaseHttpRequest request(services.http.baseUrl() + "/api/thing", BaseHttpRequest::Get);
    perform(request);
    // Once perform() has returned, the response is cleared and the error code is back to
    // kNotPerformed, even after a successful transfer.
    EXPECT_TRUE(request.getResponseBody().empty());
    EXPECT_EQ(request.getErrorCode(), BaseHttpRequest::kNotPerformed);
    perform(request);

    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(listener.statuses(), (std::vector<int>{200, 404}));
    const auto finishes = listener.finishes();
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_EQ(finishes[0].errorCode, 0);
    EXPECT_EQ(finishes[0].body, "first");
    EXPECT_EQ(finishes[1].errorCode, 404);
    // libcurl succeeded (result 0), so getErrorCode falls back to the HTTP status, 404, because it
    // is not 200.
    EXPECT_EQ(finishes[1].resultCode, 0);
    EXPECT_EQ(finishes[1].body, "second");
    EXPECT_EQ(services.http.requestCount(), 2u);
}

TEST_F(RequestTest, HttpsIsVerifiedAgainstTheSystemAndTheExtraCertificates)
{
    testsupport::TempDir other;
    const auto stranger = cloudservice::makeSelfSignedIdentity(other.str(), "stranger");
    const auto notPem = other.write("garbage.pem", "not a certificate");
    services.https.setAnswer("GET", "/api/secure", Answer::json("ok"));

    struct Case {
        const char* what;
        std::string extraCertificates;
        std::string baseUrl;
        int errorCode;
    };
    // Only the extra certificate file lets the service verify, whether it is reached by address or
    // by name. Without it, or with an unrelated certificate, verification fails. A file that holds
    // no certificate fails earlier, with the bad-CA-file code.
    const Case cases[] = {
        {"the service's own certificate", services.identity.certificateFile, services.https.baseUrl(), 0},
        {"reached by name", services.identity.certificateFile, services.https.baseUrlByName(), 0},
        {"no extra certificate", "", services.https.baseUrl(), CURLE_PEER_FAILED_VERIFICATION},
        {"another certificate", stranger.certificateFile, services.https.baseUrl(), CURLE_PEER_FAILED_VERIFICATION},
        {"a file that holds none", notPem.string(), services.https.baseUrl(), CURLE_SSL_CACERT_BADFILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequestSettings settings;
        settings.extraCertificatesFile = c.extraCertificates;
        BaseHttpRequest request(c.baseUrl + "/api/secure", BaseHttpRequest::Get, settings);
        perform(request);
        EXPECT_EQ(listener.lastFinish().errorCode, c.errorCode);
        // A body is expected only when the transfer succeeded.
        EXPECT_EQ(listener.lastFinish().body, c.errorCode == 0 ? "ok" : "");
    }
}

TEST_F(RequestTest, RedirectsStayOnHttpsAndKeepTheTokenOnTheirHost)
{
    // A second HTTPS service with the same certificate: another host for libcurl (another port).
    WebService elsewhere({true, services.identity.certificateFile, services.identity.privateKeyFile});
    elsewhere.setAnswer("GET", "/moved", Answer::json("elsewhere"));
    services.https.setAnswer("GET", "/moved", Answer::json("same host"));
    services.http.setAnswer("GET", "/moved", Answer::json("plain"));

    struct Case {
        const char* what;
        bool plainHttpRedirects;
        std::string location;
        WebService* target;
        int errorCode;
        const char* body;
        bool authorizationArrives;
    };
    // A redirect to the same host keeps the Authorization header. Another port counts as another
    // host, so the token is dropped there. Plain http is refused unless plainHttpRedirects is set,
    // and even when it is followed the token is dropped.
    const Case cases[] = {
        {"same host", false, services.https.baseUrl() + "/moved", &services.https, 0, "same host", true},
        {"another host", false, elsewhere.baseUrl() + "/moved", &elsewhere, 0, "elsewhere", false},
        {"to plain http", false, services.http.baseUrl() + "/moved", &services.http, CURLE_UNSUPPORTED_PROTOCOL, "",
         false},
        {"to plain http, local", true, services.http.baseUrl() + "/moved", &services.http, 0, "plain", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.https.script("GET", "/api/redirect", Answer::redirect(c.location));
        for (WebService* service : {&services.https, &services.http, &elsewhere})
            service->clearRequests();

        HttpRequestSettings settings = services.settings();
        settings.plainHttpRedirects = c.plainHttpRedirects;
        BaseHttpRequest request(services.https.baseUrl() + "/api/redirect", BaseHttpRequest::Get, settings);
        request.addHeader("Authorization: Bearer secret-token");
        perform(request);

        EXPECT_EQ(listener.lastFinish().errorCode, c.errorCode);
        EXPECT_EQ(listener.lastFinish().body, c.body);
        const auto seen = c.target->requests();
        const auto arrived = std::find_if(seen.begin(), seen.end(), [](const RecordedRequest& r) { return r.path == "/moved"; });
        // The target records a request for /moved exactly when the transfer succeeded, so a
        // refused redirect must reach no server.
        ASSERT_EQ(arrived != seen.end(), c.errorCode == 0);
        if (arrived != seen.end()) {
            EXPECT_EQ(arrived->hasHeader("Authorization"), c.authorizationArrives);
        }
    }
}

TEST_F(RequestTest, ResponsesKeptInMemoryAreCappedButDownloadsAreNot)
{
    constexpr std::size_t kDefaultLimit = 8 * 1024 * 1024;
    struct Case {
        const char* what;
        std::size_t limit;
        std::size_t bodySize;
        std::size_t headerSize;
        bool toFile;
        int errorCode;
    };
    // A body of 8 MiB (8388608 bytes) fits the limit exactly, and one byte more fails. Headers
    // count toward the limit too: 5000 bytes of padding exceed 4096 even with a 10-byte body. A
    // 100000-byte download passes because its body goes to the file.
    const Case cases[] = {
        {"body at the default limit", kDefaultLimit, kDefaultLimit, 0, false, 0},
        {"body over the default limit", kDefaultLimit, kDefaultLimit + 1, 0, false, CURLE_WRITE_ERROR},
        {"headers over the limit", 4096, 10, 5000, false, CURLE_WRITE_ERROR},
        {"download over the limit", 4096, 100000, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer answer = Answer::bytes(std::string(c.bodySize, 'x'));
        if (c.headerSize > 0)
            answer.headers.emplace_back("X-Padding", std::string(c.headerSize, 'h'));
        services.http.script("GET", "/files/big", answer);
        HttpRequestSettings settings;
        settings.responseMemoryLimit = c.limit;
        BaseHttpRequest request(services.http.baseUrl() + "/files/big", BaseHttpRequest::Get, settings);
        const auto file = services.dir / "big.bin";
        if (c.toFile)
            request.setDownloadFile(file.string());
        perform(request);

        EXPECT_EQ(listener.lastFinish().errorCode, c.errorCode);
        if (c.errorCode == 0 && !c.toFile) {
            EXPECT_EQ(listener.lastFinish().body.size(), c.bodySize);
        }
        // The file must hold the whole body, far more than the 4096-byte memory limit.
        if (c.toFile) {
            EXPECT_EQ(std::filesystem::file_size(file), c.bodySize);
        }
    }
}

TEST_F(RequestTest, AStalledTransferIsAbortedAfterTheStallWindow)
{
    platform::FakeClock clock;
    HttpRequestSettings settings;
    settings.stallWindow = 1s;
    settings.clock = &clock;
    // The answer sends 500 of its 1000 bytes and then holds the connection, which is why the test
    // waits for 500 per mille of progress.
    services.http.script("GET", "/files/slow", Answer::stalled(std::string(1000, 's'), 500));
    BaseHttpRequest request(services.http.baseUrl() + "/files/slow", BaseHttpRequest::Get, settings);
    request.setDownloadFile((services.dir / "slow.bin").string());
    request.addListener(&listener);
    std::thread performer([&] { request.perform(); });

    ASSERT_TRUE(listener.waitForProgress(500));
    // 999 ms is not longer than the one-second window, so the transfer must still be running.
    clock.advance(999ms);
    EXPECT_TRUE(services.http.waitForStalls(1));
    EXPECT_EQ(request.getState(), BaseHttpRequest::Running); // not yet longer than the window
    // Two more milliseconds make 1001 ms without growth, which is longer than the window, so the
    // transfer is aborted with libcurl's callback-abort code.
    clock.advance(2ms);
    ASSERT_TRUE(listener.waitForFinishes());
    performer.join();
    EXPECT_EQ(listener.lastFinish().errorCode, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_TRUE(std::filesystem::exists(services.dir / "slow.bin")); // only a cancel deletes the file
    // Releasing the stall lets the server finish the connection it is holding.
    services.http.releaseStalls();
}

TEST_F(RequestTest, CancellingADownloadEndsItAtOnceAndDeletesItsFile)
{
    // Here 1000 of the 4000 bytes are sent before the stall, which gives the 250 per mille the
    // test waits for.
    services.http.script("GET", "/files/package.bin", Answer::stalled(std::string(4000, 'p'), 1000));
    const auto file = services.dir / "package.bin";
    BaseHttpRequest request(services.http.baseUrl() + "/files/package.bin", BaseHttpRequest::Get);
    request.setDownloadFile(file.string());
    request.addListener(&listener);
    std::thread performer([&] { request.perform(); });

    ASSERT_TRUE(services.http.waitForStalls(1));
    ASSERT_TRUE(listener.waitForProgress(250));
    // cancel() is called from this thread while perform() is blocked waiting on the socket. It
    // must end the transfer without the stall ever being released.
    request.cancel();
    ASSERT_TRUE(listener.waitForFinishes());
    performer.join();
    // The cancelled transfer reports only running and finished, with no extra state.
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2}));
    EXPECT_EQ(listener.lastFinish().errorCode, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_FALSE(std::filesystem::exists(file));

    // Cancelled for good: performing again transfers nothing.
    services.http.releaseStalls();
    const auto before = services.http.requestCount();
    request.perform();
    // The cancel flag is never cleared, so the repeated perform reports the same abort code
    // without a new request.
    EXPECT_EQ(listener.lastFinish().errorCode, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(services.http.requestCount(), before);
}

TEST_F(RequestTest, ADownloadThatCannotBeWrittenFails)
{
    struct Case {
        const char* what;
        std::size_t size;
    };
    // Small enough to stay in the file's buffer until it is closed, and large enough to fail at once.
    for (const Case& c : {Case{"a small file", 100}, Case{"a large file", 1 << 20}}) {
        SCOPED_TRACE(c.what);
        services.http.script("GET", "/files/full", Answer::bytes(std::string(c.size, 'f')));
        BaseHttpRequest request(services.http.baseUrl() + "/files/full", BaseHttpRequest::Get);
        // /dev/full fails every write with a no-space error.
        request.setDownloadFile("/dev/full");
        perform(request);
        EXPECT_EQ(listener.lastFinish().errorCode, CURLE_WRITE_ERROR);
    }

    BaseHttpRequest unopenable(services.http.baseUrl() + "/files/full", BaseHttpRequest::Get);
    // The folder does not exist, so the file cannot be opened and nothing is transferred; the
    // finish reports kNotPerformed.
    unopenable.setDownloadFile((services.dir / "missing-folder" / "x.bin").string());
    perform(unopenable);
    EXPECT_EQ(listener.lastFinish().errorCode, BaseHttpRequest::kNotPerformed);
}

TEST_F(RequestTest, TheTimeLimitDependsOnWhetherTheResponseGoesToAFile)
{
    // About 1.2 s of trickling: longer than the memory limit, shorter than the download limit.
    Answer trickle = Answer::bytes(std::string(600, 't'));
    // 600 bytes in steps of 100 every 200 ms means about six steps. The bytes keep arriving, so
    // the default 20-second stall window never triggers; only the time limits decide.
    trickle.trickleBytes = 100;
    trickle.trickleInterval = 200ms;
    HttpRequestSettings settings;
    settings.timeLimit = 500ms;
    settings.downloadTimeLimit = 20s;

    services.http.script("GET", "/files/trickle", trickle);
    BaseHttpRequest inMemory(services.http.baseUrl() + "/files/trickle", BaseHttpRequest::Get, settings);
    perform(inMemory);
    // The response goes to memory, so the 500 ms limit applies and the transfer times out.
    EXPECT_EQ(listener.lastFinish().errorCode, CURLE_OPERATION_TIMEDOUT);

    services.http.script("GET", "/files/trickle", trickle);
    BaseHttpRequest toFile(services.http.baseUrl() + "/files/trickle", BaseHttpRequest::Get, settings);
    toFile.setDownloadFile((services.dir / "trickle.bin").string());
    perform(toFile);
    // The same answer written to a file runs under the 20-second limit and completes.
    EXPECT_EQ(listener.lastFinish().errorCode, 0);
    EXPECT_EQ(testsupport::readFile(services.dir / "trickle.bin"), std::string(600, 't'));
}

// A listener that stops listening, and removes another listener, from inside its first call.
struct SelfRemovingListener : RecordingListener {
    // This override calls removeListener and perform from inside a notification. That works
    // because the listener lock and the transfer lock are both recursive on the performing thread.
    void requestStateUpdate(BaseHttpRequest* request, int state) override
    {
        RecordingListener::requestStateUpdate(request, state);
        request->removeListener(this);
        request->removeListener(other);
        // The transfer lock is already held on this thread by the outer perform(), so this call
        // starts no second transfer.
        request->perform(); // returns at once: this request is already being performed
    }
    HttpRequestStatusNotifyInterface* other = nullptr;
};

TEST_F(RequestTest, ListenersAreCalledOnceEachAndMayChangeTheListFromInsideACall)
{
    SelfRemovingListener first;
    RecordingListener second;
    first.other = &second;
    BaseHttpRequest request(services.http.baseUrl() + "/api/none", BaseHttpRequest::Get);
    // The duplicate add and the null add are both ignored, so first is listed once, ahead of
    // second.
    request.addListener(&first);
    request.addListener(&first);
    request.addListener(nullptr);
    request.addListener(&second);
    request.perform();

    // first hears only state 1 because it removed itself during that call. second hears nothing,
    // not even state 1, so a removal takes effect within the same round of calls.
    EXPECT_EQ(first.states(), (std::vector<int>{1}));
    EXPECT_TRUE(second.states().empty());
    // The nested perform() added no request: exactly one reached the server.
    EXPECT_EQ(services.http.requestCount(), 1u);
}

} // namespace
