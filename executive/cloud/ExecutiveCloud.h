#pragma once
// What the executive asks of the cloud services it links (the local cache, the HTTP client, the
// notification service and the update dispatcher), kept to the few calls it makes.
// ExecutiveCloudServices does them with the cloud library's managers; NoCloudServices does
// nothing (for tests that do not look at the cloud).

#include "cloud/notifications/NotificationInterface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VelmoraGeneric {

class ExecutiveCloud {
public:
    virtual ~ExecutiveCloud() = default;

    // Opens (creating it when missing) the cache database and starts the cache's worker.
    virtual void initialiseCache() = 0;
    // Creates the HTTP client for the service environment of the settings.
    virtual void startHttpClient() = 0;
    // Subscribes `subscriber` to the notification service until stopNotifications, sets the
    // filters (a bit mask of platforms, a list of notification types), queues a check at once
    // when `checkIntervalSeconds` is above 0, stores the interval and starts the worker.
    virtual void startNotifications(std::uint32_t platformsFilter, const std::vector<std::int32_t>& typesFilter,
                                    std::int32_t checkIntervalSeconds, NotificationInterface& subscriber) = 0;
    // A new check interval for the running notification worker, which is woken to use it.
    virtual void setNotificationCheckInterval(std::int32_t seconds) = 0;
    // Marks the notifications read and has the cache store their flags; the subscriber hears of
    // it (afterCacheSync) once the cache has.
    virtual void markNotificationsRead(const NotificationMap& notifications) = 0;
    // Ends the notification worker; the subscriber is not called from then on. Nothing when the
    // service was not started.
    virtual void stopNotifications() = 0;

    // Queues a software update check (not asked for by the user) with the update dispatcher, which
    // starts it unless its current procedure still runs.
    virtual void checkForSoftwareUpdates(const std::string& version, const std::string& platform,
                                         const std::string& build) = 0;
    // The state of the dispatcher's current software update procedure; none before the first.
    virtual std::optional<int> softwareUpdateState() = 0;
    // Aborts the dispatcher's current software update procedure.
    virtual void abortSoftwareUpdate() = 0;

    // Ends the HTTP client: queued requests dropped, running ones cancelled. Nothing when it was
    // not started.
    virtual void stopHttpClient() = 0;
};

// The executive without cloud services: every call does nothing, and no update is ever found.
class NoCloudServices final : public ExecutiveCloud {
public:
    void initialiseCache() override {}
    void startHttpClient() override {}
    void startNotifications(std::uint32_t, const std::vector<std::int32_t>&, std::int32_t,
                            NotificationInterface&) override
    {
    }
    void setNotificationCheckInterval(std::int32_t) override {}
    void markNotificationsRead(const NotificationMap&) override {}
    void stopNotifications() override {}
    void checkForSoftwareUpdates(const std::string&, const std::string&, const std::string&) override {}
    std::optional<int> softwareUpdateState() override { return std::nullopt; }
    void abortSoftwareUpdate() override {}
    void stopHttpClient() override {}
};

} // namespace VelmoraGeneric
