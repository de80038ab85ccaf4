#pragma once
// The executive in one process on its real cloud services (the web-service stand-in over plain
// HTTP, a cache database in a private data folder, the notification manager and the update
// dispatcher), with a fake clock, update waits the test drives, and fake toasts, links and
// program starts.

#include "cloud/cache/CacheManager.h"
#include "cloud/http/HttpRequestManager.h"
#include "cloud/notifications/NotificationManager.h"
#include "cloud/procedures/ProcedureBase.h"
#include "cloud/updates/UpdateProcedure.h"
#include "cloud/updates/UpdatesManager.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/ApplicationSettings.h"
#include "common/system/DataFolders.h"
#include "executive/cloud/ExecutiveCloudServices.h"
#include "executive/cloud/WinNotificationInterface.h"
#include "executive/registry/VLExecutive.h"
#include "platform/time/fakes/FakeClock.h"
#include "platform/process/fakes/FakeInstallerLauncher.h"
#include "platform/process/fakes/FakeProcessLauncher.h"
#include "platform/time/fakes/FakeSleeper.h"
#include "platform/desktop/fakes/FakeToastSink.h"
#include "platform/desktop/fakes/FakeUrlOpener.h"

#include "CloudTestSupport.h"
#include "TempDataFolders.h"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace exectest {

using namespace std::chrono_literals;

// The configuration program as the toasts start it.
inline const std::string kUiProgram = "/opt/Velmora Labs/velmoraUi";

// The update check's 100 ms looks at a running check: each look waits a millisecond of real time
// (the check's answer comes from the stand-in), or less when woken.
class PollSleeper final : public platform::Sleeper {
public:
    void sleepFor(std::chrono::milliseconds duration) override
    {
        std::unique_lock lock(mutex_);
        asked_ = duration;
        ++looks_;
        cv_.wait_for(lock, 1ms, [&] { return woken_; });
        woken_ = false;
    }
    void wake() override
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
        cv_.notify_all();
    }
    std::chrono::milliseconds asked()
    {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
    std::size_t looks_ = 0;
    std::chrono::milliseconds asked_ {0};
};

using testsupport::eventually;

struct ExecutiveCloudRig {
    explicit ExecutiveCloudRig(platform::Sleeper* poll = nullptr) : updatePoll(poll != nullptr ? poll : &ownPoll)
    {
        mergePause.release();
    }

    // Writes the settings file ("Key=value" lines) that init and reloadSettings read.
    void writeSettings(const std::string& lines) { std::ofstream(settings.filePath(), std::ios::trunc) << lines; }

    cloudtest::TempDataFolders folders;
    // Plain HTTP: every environment's endpoints name the one stand-in.
    cloudservice::WebService service;
    platform::FakeClock clock;
    platform::FakeSleeper mergePause; // the cache merges write at once; outlives the cache's requests
    HttpRequestManager requests {CloudEnvironment::Local,
                                 ServiceEndpoints({service.baseUrl(), service.baseUrl()},
                                                  {service.baseUrl(), service.baseUrl()},
                                                  {service.baseUrl(), service.baseUrl()})};
    CacheManager cache;
    platform::FakeSleeper notificationWait;
    NotificationManager notifications {
        NotificationManager::Services {&requests, &cache, &clock, &notificationWait, &mergePause}};
    platform::FakeInstallerLauncher installer;
    UpdatesManager updates {UpdatesManager::Services {
        [this](const std::string& version, const std::string& platform, const std::string& build) {
            return makeProcedure<UpdateProcedure>(requests, version, platform, build, installer, &clock);
        },
        {},
        &clock}};
    VelmoraGeneric::ExecutiveCloudServices cloud {VelmoraGeneric::ExecutiveCloudServices::Services {
        [this]() -> CacheManager& { return cache; }, [this]() -> HttpRequestManager& { return requests; },
        [this]() -> NotificationManager& { return notifications; }, [this]() -> UpdatesManager& { return updates; },
        false}};

    platform::FakeToastSink sink;
    platform::FakeUrlOpener urls;
    platform::FakeProcessLauncher launcher;
    VelmoraGeneric::WinNotificationInterface toasts {VelmoraGeneric::ToastServices {&sink, &urls, &launcher, kUiProgram}};

    PreferencesManager store;
    ApplicationSettings settings;
    platform::FakeSleeper updateWait;
    PollSleeper ownPoll;
    platform::Sleeper* updatePoll;
    // Last: it goes first, and its shutdown ends what runs on the services above.
    VelmoraGeneric::VLExecutive executive {VelmoraGeneric::ExecutiveServices {
        &store, &settings, nullptr, &cloud, &clock, nullptr, [] {}, [] { return userDataDir(); }, &updateWait,
        updatePoll, &toasts}};
};

} // namespace exectest
