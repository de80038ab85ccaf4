#pragma once
// Shared by the configuration sync tests: a private data folder whose preference file and cache
// the procedures use, a preferences store on it, the plain-HTTP web-service stand-in with the
// sync routes and a request manager of the local environment on it, a token source, a file
// writer that can be made to fail, a preferences sender and a listener that record their calls,
// and small preference documents.

#include "cloud/http/AccessTokenProvider.h"
#include "cloud/http/HttpRequestManager.h"
#include "cloud/sync/ConfigSyncProcedure.h"
#include "cloud/sync/PreferencesSender.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/DataFolders.h"
#include "platform/files/fakes/FakeAtomicFileWriter.h"
#include "platform/files/fakes/FakeKnownFolders.h"
#include "tools/cloudservice/SyncRoutes.h"

#include "CloudTestSupport.h"
#include "ProcedureReports.h"
#include "TempDataFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace synctest {

using cloudservice::Answer;
using cloudservice::RecordedRequest;
using cloudservice::WebService;
using testsupport::eventually;

constexpr const char* kToken = "token-123";

struct FakeTokens final : AccessTokenProvider {
    bool isAuthenticated() override { return signedIn.load(); }
    std::string getAccessToken() override { return token; }
    std::atomic<bool> signedIn{true};
    std::string token = kToken; // set before any request is made
};

struct RecordingSender final : PreferencesSender {
    void sendPreferences() override { ++calls; }
    std::atomic<int> calls{0};
};

class SyncListener final : public ConfigSyncProcedureNotifyInterface, public cloudtest::ProcedureReports {
public:
    void configSyncProcedureStateUpdate(ConfigSyncProcedure* procedure, int state, int progress) override
    {
        EXPECT_EQ(procedure->getState(), state);
        record(state, progress);
    }
    // Waits for a final state (13 to 19); false after 20 s.
    bool waitForEnd() const { return waitForAny({13, 14, 15, 16, 17, 18, 19}); }
    // Waits until the procedure asked its `count`-th question (states 3, 6, 7, 10, 11); false
    // after 20 s.
    bool waitForQuestions(std::size_t count) const
    {
        return waitFor([count](const std::vector<cloudtest::Report>& reports) {
            std::size_t asked = 0;
            for (const cloudtest::Report& r : reports)
                asked += isQuestion(r.state) && r.progress == 0 ? 1 : 0;
            return asked >= count;
        });
    }
    static bool isQuestion(int state) { return state == 3 || state == 6 || state == 7 || state == 10 || state == 11; }
};

// A preference document of version 1.2 whose one global setting has `sensitivity`, with a macro
// named `macro` and, with `programs`, a program context.
inline std::string document(int sensitivity, const std::string& macro = "Zoom", bool programs = false)
{
    std::string text = R"({"MajorVersion":1,"MinorVersion":2,"Comment":"test",)";
    if (programs)
        text += R"("AppContextConfigurations":[{"ConfigName":"Editor","ProgramContextPath":"/usr/bin/editor"}],)";
    text += R"("Macros":[{"Name":")" + macro + R"(","DeviceType":"drevano","MacroGroups":[]}],)";
    text += R"("GlobalPreferences":{"Settings":[{"Sensitivity":)" + std::to_string(sensitivity) + "}]}}";
    return text;
}
// A document that parses but is no preference document this program can use.
inline const std::string kInvalidDocument = R"({"MajorVersion":0,"MinorVersion":2})";

// A private data folder, a store on it, and the stand-in.
struct SyncFixture : testing::Test, cloudtest::TempDataFolders {
    SyncFixture() : TempDataFolders("data home") { requests.setAccessTokenProvider(&tokens); }

    // The user's preference file.
    static std::string localFile() { return defaultPreferencesPath(); }
    // Writes the user's preference file and loads the store from the data folder.
    void useLocal(const std::string& content)
    {
        writeFile(localFile(), content);
        store.loadDirectory(userDataDir());
    }
    static void writeFile(const std::string& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }
    // The cache file of a copy with this checksum text.
    static std::string cached(const std::string& checksum) { return cacheDir() + "/" + checksum; }

    // A procedure on the stand-in and the store, with version 102, "Win", "3.3.0", the sender and
    // `listener`.
    std::shared_ptr<ConfigSyncProcedure> procedure(bool manual = true)
    {
        auto p = makeProcedure<ConfigSyncProcedure>(requests, store, writer);
        p->setConfigVersion(102);
        p->setPlatform("Win");
        p->setSoftwareVersion("3.3.0");
        p->setManual(manual);
        p->setPreferencesSender(&sender);
        p->addListener(&listener);
        return p;
    }
    // The sensitivity of the global setting the store holds; -1 without one.
    int storedSensitivity() const
    {
        for (const SettingPreference& setting : store.getSettings(0, 0))
            if (!setting.isBuiltInDefault() && setting.isGlobal())
                return setting.getSensitivity();
        return -1;
    }

    // The requests the stand-in received for `method` and `path`.
    std::vector<RecordedRequest> requestsTo(const std::string& method, const std::string& path) const
    {
        return cloudtest::requestsTo(service, method, path);
    }
    static ServiceEndpoints endpointsOf(const WebService& service)
    {
        const EnvironmentEndpoints base{service.baseUrl(), service.baseUrl() + "/identity"};
        return ServiceEndpoints(base, base, base);
    }

    platform::FakeKnownFolders storeFolders; // no default program contexts
    PreferencesManager store{PreferencesManager::Services{nullptr, &storeFolders, nullptr, nullptr, {}}};
    WebService service;
    cloudservice::CloudConfigRoutes routes{service, kToken};
    FakeTokens tokens;
    platform::FakeAtomicFileWriter writer;
    RecordingSender sender;
    SyncListener listener;
    HttpRequestManager requests{CloudEnvironment::Local, endpointsOf(service)};
};

} // namespace synctest
