#pragma once
// The configuration program's cloud managers for tests, on the test services of UiTestSupport.h:
// the plain-HTTP web-service stand-in with a request manager of the local environment on it, a
// cache, a notification manager whose worker waits until woken, an authentication manager whose
// sign-in object listens on any free port, opens its pages in the test's browser (TestBrowser of
// cloud/auth/tests/SignInTestSupport.h) and keeps its token file in the test's folder, an
// updates manager and a sync manager whose procedures the tests drive state by state (or real
// ones on the stand-in), and an application manager on all of it.

#include "cloud/auth/AuthenticationManager.h"
#include "cloud/auth/tests/DesktopServicesOpener.h"
#include "cloud/cache/CacheManager.h"
#include "cloud/http/HttpRequestManager.h"
#include "cloud/notifications/NotificationManager.h"
#include "cloud/sync/ConfigSyncManager.h"
#include "cloud/sync/ConfigSyncProcedure.h"
#include "cloud/updates/FirmwareUpgradeProcedure.h"
#include "cloud/updates/UpdateProcedure.h"
#include "cloud/updates/UpdatesManager.h"
#include "platform/process/fakes/FakeInstallerLauncher.h"
#include "platform/time/fakes/FakeSleeper.h"
#include "tools/cloudservice/WebService.h"

#include "DeviceTestSupport.h"
#include "DrivenProcedure.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace uitest {

using cloudtest::Driven;
using DrivenUpdate = Driven<UpdateProcedure>;
using DrivenSync = Driven<ConfigSyncProcedure>;

// The notification worker's wait (it blocks until woken or released), counting the wake-ups.
class CountingSleeper final : public platform::Sleeper {
public:
    void sleepFor(std::chrono::milliseconds duration) override { inner_.sleepFor(duration); }
    void wake() override
    {
        ++wakes;
        inner_.wake();
    }
    void release() { inner_.release(); }
    std::atomic<int> wakes {0};

private:
    platform::FakeSleeper inner_;
};

struct Cloud {
    explicit Cloud(Services& services)
        : services_(services)
    {
    }
    // No request is under way, and the worker has ended, before the managers go.
    ~Cloud()
    {
        notificationWait.release();
        notifications.stop();
        requests.shutdown();
        service.stop();
    }

    // The managers as the application manager takes them.
    ApplicationManager::CloudServices cloudServices()
    {
        ApplicationManager::CloudServices c;
        c.requests = &requests;
        c.cache = &cache;
        c.authentication = &authentication;
        c.updates = &updates;
        c.notifications = &notifications;
        c.configSync = &configSync;
        c.signIn.replyPort = 0;
        c.signIn.urlOpener = &browserOpener;
        c.signIn.tokenPath = (services_.dir / "authr").string();
        c.signIn.clock = &services_.clock;
        return c;
    }
    // The test services with these managers.
    ApplicationManager::Services managerServices()
    {
        ApplicationManager::Services s = services_.managerServices();
        s.cloud = [this] { return cloudServices(); };
        s.firmwareUpdates = nullptr; // the updates manager's own
        return s;
    }

    // The n-th procedure made (null when it is gone).
    std::shared_ptr<DrivenUpdate> update(std::size_t n) const
    {
        std::lock_guard lock(mutex_);
        return n < updatesMade_.size() ? updatesMade_[n].lock() : nullptr;
    }
    std::shared_ptr<DrivenSync> sync(std::size_t n) const
    {
        std::lock_guard lock(mutex_);
        return n < syncsMade_.size() ? syncsMade_[n].lock() : nullptr;
    }
    std::size_t syncsMade() const
    {
        std::lock_guard lock(mutex_);
        return syncsMade_.size();
    }
    // Each software check the updates manager made a procedure for: "<version> <platform> <build>".
    std::vector<std::string> softwareChecks() const
    {
        std::lock_guard lock(mutex_);
        return softwareChecks_;
    }

    static ServiceEndpoints endpointsOf(const cloudservice::WebService& service)
    {
        const EnvironmentEndpoints base {service.baseUrl(), service.baseUrl() + "/identity"};
        return ServiceEndpoints(base, base, base);
    }

private:
    Services& services_;
    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<DrivenUpdate>> updatesMade_;
    std::vector<std::weak_ptr<DrivenSync>> syncsMade_;
    std::vector<std::string> softwareChecks_;

public:
    // With these, the managers make real procedures on the stand-in.
    std::atomic<bool> realUpdates {false};
    std::atomic<bool> realSyncs {false};

    cloudservice::WebService service;
    HttpRequestManager requests {CloudEnvironment::Local, endpointsOf(service)};
    CacheManager cache;
    CountingSleeper notificationWait;
    NotificationManager notifications {NotificationManager::Services {&requests, &cache, &services_.clock,
                                                                      &notificationWait, nullptr}};
    signintest::DesktopServicesOpener browserOpener; // before the sign-in object that uses it
    AuthenticationManager authentication;
    platform::FakeInstallerLauncher launcher;
    UpdatesManager updates {UpdatesManager::Services {
        [this](const std::string& version, const std::string& platform,
               const std::string& build) -> std::shared_ptr<UpdateProcedure> {
            {
                std::lock_guard lock(mutex_);
                softwareChecks_.push_back(version + " " + platform + " " + build);
            }
            if (realUpdates)
                return makeProcedure<UpdateProcedure>(requests, version, platform, build, launcher);
            auto p = makeProcedure<DrivenUpdate>(requests, version, platform, build, launcher);
            std::lock_guard lock(mutex_);
            updatesMade_.push_back(p);
            return p;
        },
        // Real firmware procedures, which stamp their states on the test clock: the manager's
        // 5-second rule between firmware checks passes when a test moves the clock on.
        [this] { return makeProcedure<FirmwareUpgradeProcedure>(requests, &services_.clock); },
        &services_.clock}};
    ConfigSyncManager configSync {ConfigSyncManager::Services {
        [this]() -> std::shared_ptr<ConfigSyncProcedure> {
            if (realSyncs)
                return makeProcedure<ConfigSyncProcedure>(requests, *services_.store, services_.writer);
            auto p = makeProcedure<DrivenSync>(requests, *services_.store, services_.writer);
            std::lock_guard lock(mutex_);
            syncsMade_.push_back(p);
            return p;
        },
        services_.settings.get(), services_.store.get()}};
};

// The test services, the cloud managers on them and an application manager on both.
struct CloudFixture {
    Services services;
    Cloud cloud {services};
    ApplicationManager app {cloud.managerServices()};

    ~CloudFixture()
    {
        app.cleanup();
        deleteScheduledObjects();
    }

    bool connectIpc() { return uitest::connectIpc(services, app); }
    int framesOfType(int type) const { return uitest::framesOfType(services, type); }
    std::vector<std::string> framesSent() const { return uitest::framesSent(services); }
};

} // namespace uitest
