#pragma once
// The executive's cloud services on the cloud library's managers: the cache, the HTTP client
// (never signed in: no access-token source is set, so the account request types stay empty), the
// notification manager and the update dispatcher (software checks only, download and install
// permissions off, no observer).
//
// The notification subscriber is reached through a relay the manager holds: stopNotifications
// detaches it (waiting for a call under way), so the manager, which lives to the end of the
// process, never calls a subscriber that is gone.

#include "executive/cloud/ExecutiveCloud.h"

#include <atomic>
#include <functional>
#include <memory>

class CacheManager;
class HttpRequestManager;
class NotificationManager;
class UpdatesManager;

namespace VelmoraGeneric {

class ExecutiveCloudServices final : public ExecutiveCloud {
public:
    // The managers; empty ones are the process's own (each built on first use: the update
    // dispatcher only when the first check is made).
    struct Services {
        std::function<CacheManager&()> cache;
        std::function<HttpRequestManager&()> requests;
        std::function<NotificationManager&()> notifications;
        std::function<UpdatesManager&()> updates;
        // libcurl's global set-up once the HTTP client exists (off in tests, whose process has it).
        bool initCurl = true;
    };

    ExecutiveCloudServices();
    explicit ExecutiveCloudServices(Services services);
    ~ExecutiveCloudServices() override;
    ExecutiveCloudServices(const ExecutiveCloudServices&) = delete;
    ExecutiveCloudServices& operator=(const ExecutiveCloudServices&) = delete;

    void initialiseCache() override;
    void startHttpClient() override;
    void startNotifications(std::uint32_t platformsFilter, const std::vector<std::int32_t>& typesFilter,
                            std::int32_t checkIntervalSeconds, NotificationInterface& subscriber) override;
    void setNotificationCheckInterval(std::int32_t seconds) override;
    void markNotificationsRead(const NotificationMap& notifications) override;
    void stopNotifications() override;
    void checkForSoftwareUpdates(const std::string& version, const std::string& platform,
                                 const std::string& build) override;
    std::optional<int> softwareUpdateState() override;
    void abortSoftwareUpdate() override;
    void stopHttpClient() override;

private:
    class Relay;

    Services services_;
    std::shared_ptr<Relay> relay_;
    std::atomic<bool> notificationsStarted_ {false};
    std::atomic<bool> httpStarted_ {false};
    std::atomic<bool> updatesUsed_ {false};
};

} // namespace VelmoraGeneric
