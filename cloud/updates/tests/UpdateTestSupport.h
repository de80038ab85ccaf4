#pragma once
// Shared by the update tests: a private data folder (with a blank in its path) whose cache
// folder receives the downloads, the loopback web-service stand-ins with a request manager for
// the production environment (HTTPS) and one for the local environment (HTTP), and a listener
// that records what a procedure reports.

#include "cloud/http/HttpRequestManager.h"
#include "common/system/DataFolders.h"
#include "platform/files/fakes/FakeKnownFolders.h"
#include "tools/cloudservice/UpdateRoutes.h"

#include "CloudTestSupport.h"
#include "ProcedureReports.h"
#include "TempDataFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace updatetest {

using cloudtest::LoopbackServices;
using cloudtest::requestsTo;
using testsupport::eventually;

// What a procedure reported; a final state of these procedures is one of 9 to 14.
class Reports : public cloudtest::ProcedureReports {
public:
    // Waits for a state from 9 to 14 (a final state); false after 20 s.
    bool waitForEnd() const { return waitForAny({9, 10, 11, 12, 13, 14}); }
};

// A fresh data folder for the process's data-folder functions, and the stand-ins.
struct UpdateFixture : testing::Test, cloudtest::TempDataFolders {
    UpdateFixture() : TempDataFolders("data home") {}

    // The cache file a download with this digest text goes to.
    static std::string cached(const std::string& digest) { return cacheDir() + "/" + digest; }
    // Puts `content` into the cache as the file of `digest`; returns its path.
    static std::string putInCache(const std::string& digest, const std::string& content)
    {
        const std::string path = cached(digest);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static std::string lowerCase(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }
    // Writes a release file into the test's folder and serves it from `service` as "/files/<name>";
    // returns its URL.
    std::string release(cloudservice::WebService& service, const std::string& name, const std::string& content)
    {
        return cloudservice::serveRelease(service, name, dir.write("served/" + name, content).string());
    }
    LoopbackServices services;
    HttpRequestManager production{CloudEnvironment::Production, services.endpoints(), services.settings()};
    HttpRequestManager local{CloudEnvironment::Local, services.endpoints(), services.settings()};
};

} // namespace updatetest
