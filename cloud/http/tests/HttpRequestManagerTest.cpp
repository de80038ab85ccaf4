// The request manager: the request types in each cloud environment, and running at most five
// requests at once, against the loopback stand-ins of the web service.

#include "cloud/http/AccessTokenProvider.h"
#include "cloud/http/HttpRequestManager.h"

#include "CloudTestSupport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace cloudtest;

namespace {

// Answers the manager's token queries from its two fields, so a test can set signedIn to false to
// make the token-carrying request types come out empty. The token value has to stay in step with
// kBearer below.
struct FakeTokens final : AccessTokenProvider {
    bool isAuthenticated() override { return signedIn; }
    std::string getAccessToken() override { return token; }
    bool signedIn = true;
    std::string token = "token-123";
};

// Header lines exactly as createRequest is expected to list them, "Name: value".
const std::string kJson = "Content-Type: application/json";
// Only matches while FakeTokens::token is "token-123".
const std::string kBearer = "Authorization: Bearer token-123";

// Checks only the shape of the built-in endpoints: each environment's service and identity base
// URLs must start with the listed scheme and end with the listed port.
TEST(ServiceEndpointsTest, BuiltInEndpointsUseEachEnvironmentsSchemeAndPorts)
{
    struct Case {
        CloudEnvironment environment;
        const char* serviceScheme;
        const char* servicePort;
        const char* identityScheme;
        // An empty identityPort means the identity URL must carry no port at all.
        const char* identityPort; // "" for the scheme's default
    };
    const ServiceEndpoints endpoints = ServiceEndpoints::builtIn();
    for (const Case& c : {Case{CloudEnvironment::Production, "https://", ":9443", "https://", ""},
                          Case{CloudEnvironment::Test, "https://", ":9443", "https://", ":8443"},
                          Case{CloudEnvironment::Local, "http://", ":8081", "http://", ":8089"}}) {
        SCOPED_TRACE(static_cast<int>(c.environment));
        const EnvironmentEndpoints& e = endpoints.forEnvironment(c.environment);
        // rfind(prefix, 0) returns 0 only when the string starts with the prefix; otherwise it
        // returns npos and the check fails.
        EXPECT_EQ(e.serviceBaseUrl.rfind(c.serviceScheme, 0), 0u);
        EXPECT_TRUE(e.serviceBaseUrl.ends_with(c.servicePort));
        EXPECT_EQ(e.identityBaseUrl.rfind(c.identityScheme, 0), 0u);
        const std::string host = e.identityBaseUrl.substr(std::string(c.identityScheme).size());
        // With no port expected, any colon after the scheme fails the test.
        if (*c.identityPort == '\0') {
            EXPECT_EQ(host.find(':'), std::string::npos);
        } else {
            EXPECT_TRUE(host.ends_with(c.identityPort));
        }
    }
}

// Each test gets its own loopback services and token provider, signed in by default.
struct ManagerTest : testing::Test {
    LoopbackServices services;
    FakeTokens tokens;
};

// For each environment and each of the twelve request types, checks the method, URL and headers
// that createRequest gives. It then sends every type that has a URL and checks what the loopback
// service received. Local goes to the plain HTTP service, the other two to the HTTPS one.
TEST_F(ManagerTest, RequestTypesInEveryEnvironment)
{
    struct Type {
        int type;
        int method;
        const char* path; // "" for no URL
        bool identity;
        std::vector<std::string> headers;
    };
    // Each row gives a type, its method, a path appended to a base URL, whether that base is the
    // identity URL, and the exact header lines in order. Rows with an empty path expect an empty
    // URL and are never sent.
    const Type types[] = {
        {0, BaseHttpRequest::Get, "", false, {}},
        {1, BaseHttpRequest::Post, "/api/software-version", false, {kJson}},
        {2, BaseHttpRequest::Get, "", false, {}},
        {3, BaseHttpRequest::Post, "/api/firmware-versions", false, {kJson}},
        {4, BaseHttpRequest::Get, "", false, {}},
        {5, BaseHttpRequest::Post, "/realms/vlmservices/protocol/openid-connect/logout", true,
         {"Content-Type: application/x-www-form-urlencoded"}},
        {6, BaseHttpRequest::Post, "/api/notifications-check", false, {kJson}},
        {7, BaseHttpRequest::Get, "/files/notificationImage/", false, {}},
        {8, BaseHttpRequest::Post, "/api/user/config-info", false, {kBearer, kJson}},
        {9, BaseHttpRequest::Get, "", false, {kBearer}},
        {10, BaseHttpRequest::Post, "/api/user/sync-config", false, {kBearer}},
        {11, BaseHttpRequest::Get, "", false, {}},
    };
    // The loopback endpoints are used rather than builtIn(), so every environment's URLs reach the
    // local services.
    const ServiceEndpoints endpoints = services.endpoints();
    for (const CloudEnvironment environment :
         {CloudEnvironment::Production, CloudEnvironment::Test, CloudEnvironment::Local}) {
        HttpRequestManager manager(environment, endpoints, services.settings());
        manager.setAccessTokenProvider(&tokens);
        const EnvironmentEndpoints& base = endpoints.forEnvironment(environment);
        WebService& service = environment == CloudEnvironment::Local ? services.http : services.https;

        for (const Type& t : types) {
            SCOPED_TRACE("environment " + std::to_string(static_cast<int>(environment)) + ", type " +
                         std::to_string(t.type));
            const auto request = manager.createRequest(t.type);
            ASSERT_NE(request, nullptr);
            EXPECT_EQ(request->getMethod(), t.method);
            // For example, type 5 expects identityBaseUrl plus the logout path, and type 0 expects
            // "".
            const std::string url =
                *t.path == '\0' ? "" : (t.identity ? base.identityBaseUrl : base.serviceBaseUrl) + t.path;
            EXPECT_EQ(request->getUrl(), url);
            EXPECT_EQ(request->getHeaders(), t.headers);
            if (url.empty())
                continue;

            // On the wire: the method, the path and our headers (libcurl adds its own, such as
            // a form content type for an empty POST).
            service.clearRequests();
            // The listener is attached before addRequest so that no report from the transfer is
            // missed.
            RecordingListener listener;
            request->addListener(&listener);
            manager.addRequest(request);
            // Stops this environment's checks if the listener never hears the request finish.
            ASSERT_TRUE(listener.waitForFinishes());
            EXPECT_EQ(listener.lastFinish().resultCode, 0);
            const auto seen = service.requests();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].method, t.method == BaseHttpRequest::Post ? "POST" : "GET");
            // The test expects identity requests to reach the service under "/identity", the path
            // part of the loopback identity base URL.
            EXPECT_EQ(seen[0].path, (t.identity ? "/identity" : "") + std::string(t.path));
            // Each expected header line is split at ": " and must arrive with that name and value.
            for (const std::string& line : t.headers) {
                const auto colon = line.find(": ");
                EXPECT_EQ(seen[0].header(line.substr(0, colon)), line.substr(colon + 2));
            }
            // Authorization must be absent unless the row lists kBearer. In the table, kBearer is
            // always the first header when it appears at all.
            EXPECT_EQ(seen[0].header("Authorization"),
                      t.headers.empty() || t.headers[0] != kBearer ? "" : "Bearer token-123");
        }
    }
}

// While signed out, types 8 to 10 must come back as bare requests: a Get with no URL and no
// headers.
TEST_F(ManagerTest, SignedOutTheTokenTypesAreEmptyAndFailUnperformed)
{
    tokens.signedIn = false;
    HttpRequestManager manager(CloudEnvironment::Production, services.endpoints(), services.settings());
    manager.setAccessTokenProvider(&tokens);
    for (const int type : {8, 9, 10}) {
        SCOPED_TRACE(type);
        const auto request = manager.createRequest(type);
        EXPECT_EQ(request->getMethod(), BaseHttpRequest::Get);
        EXPECT_EQ(request->getUrl(), "");
        EXPECT_TRUE(request->getHeaders().empty());
    }

    // No provider at all (the executive) is the same as signed out.
    HttpRequestManager executive(CloudEnvironment::Production, services.endpoints(), services.settings());
    // With no provider set, this type is expected to come back just as bare as the token types.
    const auto request = executive.createRequest(HttpRequestType::CloudConfigInfo);
    EXPECT_EQ(request->getUrl(), "");
    RecordingListener listener;
    request->addListener(&listener);
    executive.addRequest(request);
    ASSERT_TRUE(listener.waitForFinishes());
    // A request with no URL still passes through addRequest and finishes, reporting two states.
    // Its error code is kNotPerformed, and nothing is sent.
    EXPECT_EQ(listener.states(), (std::vector<int>{1, 2}));
    EXPECT_EQ(listener.lastFinish().errorCode, BaseHttpRequest::kNotPerformed);
}

// Requests to "/slot/<n>" with a listener each.
struct Slots {
    // Every request gets its own listener. The request is given only a raw pointer, so the
    // listener is owned here for as long as the Slots object lives.
    std::shared_ptr<BaseHttpRequest> add(HttpRequestManager& manager, const std::string& base, int n)
    {
        auto request = std::make_shared<BaseHttpRequest>(base + "/slot/" + std::to_string(n));
        listeners.push_back(std::make_unique<RecordingListener>());
        request->addListener(listeners.back().get());
        requests.push_back(request);
        manager.addRequest(request);
        return request;
    }
    bool allFinished()
    {
        // all_of stops at the first listener whose wait fails, so the later ones are not waited
        // on.
        return std::all_of(listeners.begin(), listeners.end(), [](auto& l) { return l->waitForFinishes(); });
    }
    std::vector<std::shared_ptr<BaseHttpRequest>> requests;
    std::vector<std::unique_ptr<RecordingListener>> listeners;
};

TEST_F(ManagerTest, FiveRunAtOnceAndTheRestStartAsSlotsFreeUp)
{
    for (int n = 1; n <= 5; ++n)
        services.http.script("GET", "/slot/" + std::to_string(n), Answer::stalled("held", 0));
    HttpRequestManager manager(CloudEnvironment::Local, services.endpoints(), services.settings());
    Slots slots;
    for (int n = 1; n <= 7; ++n)
        slots.add(manager, services.http.baseUrl(), n);

    // Waiting here means five transfers have reached the server before the manager's counts are
    // checked.
    ASSERT_TRUE(services.http.waitForStalls(5));
    EXPECT_EQ(manager.runningCount(), 5u);
    // The sixth and seventh requests are kept waiting, in the order they were added.
    EXPECT_EQ(manager.pendingRequests(), (std::vector{slots.requests[5], slots.requests[6]}));
    std::vector<std::string> started;
    for (const RecordedRequest& r : services.http.requests())
        started.push_back(r.path);
    // The five run at once and may be recorded in any order, so they are compared sorted.
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, (std::vector<std::string>{"/slot/1", "/slot/2", "/slot/3", "/slot/4", "/slot/5"}));

    // The held answers end; the two waiting requests start without another addRequest.
    services.http.releaseStalls();
    ASSERT_TRUE(slots.allFinished());
    EXPECT_EQ(services.http.requestCount(), 7u);
    // Slots 6 and 7 have no scripted answer, and the test expects the service to answer such paths
    // with 404.
    EXPECT_EQ(slots.listeners[5]->lastFinish().httpStatus, 404);
    EXPECT_EQ(slots.listeners[6]->lastFinish().httpStatus, 404);
}

TEST_F(ManagerTest, ShutdownCancelsWhatRunsDropsWhatWaitsAndReturnsAtOnce)
{
    for (int n = 1; n <= 5; ++n)
        services.http.script("GET", "/slot/" + std::to_string(n), Answer::stalled(std::string(100, 'h'), 10));
    HttpRequestManager manager(CloudEnvironment::Local, services.endpoints(), services.settings());
    Slots slots;
    for (int n = 1; n <= 6; ++n)
        slots.add(manager, services.http.baseUrl(), n);
    ASSERT_TRUE(services.http.waitForStalls(5));

    // The stalled answers are still held: shutdown does not wait for them.
    manager.shutdown();
    for (int n = 0; n < 5; ++n) {
        // Each of the five running transfers is cut off, finishing with libcurl's code for a
        // transfer aborted by a callback.
        EXPECT_EQ(slots.requests[n]->getState(), BaseHttpRequest::Finished);
        EXPECT_EQ(slots.listeners[n]->lastFinish().errorCode, CURLE_ABORTED_BY_CALLBACK);
    }
    // The waiting sixth request is dropped unstarted: it stays New and is no longer listed as
    // pending.
    EXPECT_EQ(slots.requests[5]->getState(), BaseHttpRequest::New);
    EXPECT_EQ(manager.runningCount(), 0u);
    EXPECT_TRUE(manager.pendingRequests().empty());

    // Nothing is taken afterwards.
    auto late = std::make_shared<BaseHttpRequest>(services.http.baseUrl() + "/slot/7");
    // After shutdown, addRequest neither queues nor starts the request.
    manager.addRequest(late);
    EXPECT_TRUE(manager.pendingRequests().empty());
    EXPECT_EQ(late->getState(), BaseHttpRequest::New);
    // Lets the service end the five answers it is still holding.
    services.http.releaseStalls();
}

} // namespace
