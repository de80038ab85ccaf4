// The executive program with its folders in a private root and the local cloud environment, whose
// web service is the stand-in on that environment's fixed port: a notification with a link becomes
// one toast in the toast journal and is read in the cache database afterwards.

#include "tools/cloudservice/NotificationCatalogue.h"
#include "tools/cloudservice/WebService.h"

#include "CacheRows.h"
#include "ExecutiveRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Only a broken program runs into it: on a busy machine the executive under the sanitizers may take
// minutes to start, fetch the notifications and show the toast.
constexpr auto kGuard = 300s;
// The local environment's web service (its endpoints are built into the programs).
constexpr int kLocalServicePort = 8081;

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds guard = kGuard)
{
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The stand-in on the fixed port; another build on this machine may hold the port for a while.
std::unique_ptr<cloudservice::WebService> serviceOnLocalPort()
{
    std::unique_ptr<cloudservice::WebService> service;
    eventually(
        [&] {
            try {
                service = std::make_unique<cloudservice::WebService>(
                    cloudservice::WebService::Options {false, {}, {}, kLocalServicePort});
            } catch (const std::runtime_error&) {
            }
            return service != nullptr;
        },
        120s);
    return service;
}

} // namespace

TEST(ExecutiveToastsAcrossProcesses, ANotificationWithALinkBecomesOneToastAndIsReadAfterwards)
{
    testsupport::TempDir dir;
    const fs::path runtime = dir / "runtime";
    const fs::path data = dir / "data";
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    dir.write("data/VelmoraLabsSoftware/ApplicationSettings.ini",
              "CloudEnv=LOCAL\r\nCheckForNotificationsInterval=300\r\nCheckForUpdatesPermission=0\r\n");
    testsupport::ScopedEnv env[] {{"XDG_RUNTIME_DIR", runtime.string()},
                                  {"XDG_DATA_HOME", data.string()},
                                  {"HOME", dir.str()},
                                  {"TMPDIR", dir.str()},
                                  {"VELMORA_TOAST_JOURNAL", std::nullopt}};

    const auto service = serviceOnLocalPort();
    ASSERT_NE(service, nullptr) << "port " << kLocalServicePort << " stayed taken";
    fs::create_directories(dir / "images");
    cloudservice::NotificationCatalogue catalogue(*service, (dir / "images").string());
    catalogue.setNotifications(nlohmann::json::array({{{"id", 41},
                                                       {"type", 1001},
                                                       {"platformToApplyNotification", 1},
                                                       {"title", "Firmware news"},
                                                       {"description", "Version 2 is out"},
                                                       {"urlLink", "https://example.com/news"},
                                                       {"updateTime", "2024-03-05T10:20:30"}}}));

    executiverun::ExecutiveRun executive(VELMORA_EXECUTIVE, (dir / "executive.log").string());
    ASSERT_GT(executive.pid(), 0);
    ASSERT_TRUE(executiverun::waitUntilServing((runtime / "vlmlisten").string(), kGuard))
        << testsupport::readFile(dir / "executive.log");

    const fs::path journal = runtime / "toasts.log";
    const std::string expected = "toast 0 \"Firmware news - Velmora\" \"Version 2 is out\" none\n";
    EXPECT_TRUE(eventually([&] { return testsupport::readFile(journal) == expected; }))
        << testsupport::readFile(journal) << testsupport::readFile(dir / "executive.log");
    const fs::path database = data / "VelmoraLabsSoftware" / "VelmoraCache" / "CacheDB" / "vlmcache.db";
    EXPECT_TRUE(eventually([&] { return exectest::storedReadFlag(database.string(), 41) == 1; }));

    executive.signal(SIGTERM);
    EXPECT_EQ(executive.waitForExit(kGuard), 0) << testsupport::readFile(dir / "executive.log");
    EXPECT_EQ(testsupport::readFile(journal), expected) << "shown once";
    service->stop();
}
