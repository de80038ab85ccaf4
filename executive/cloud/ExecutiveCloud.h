#pragma once
// What the executive asks of the cloud services it links (the local cache, the HTTP client, the
// notification service and the update dispatcher), kept to the few calls it makes, so the
// executive builds and runs before those services exist. NoCloudServices does nothing; the
// cloud library provides the implementation that does the work.

#include <cstdint>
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
    // Sets the notification filters (a bit mask of platforms, a list of notification types),
    // queues a check at once when `checkIntervalSeconds` is above 0, stores the interval and
    // starts the notification worker.
    virtual void startNotifications(std::uint32_t platformsFilter, const std::vector<std::int32_t>& typesFilter,
                                    std::int32_t checkIntervalSeconds) = 0;
    // A new check interval for the running notification worker, which is woken to use it.
    virtual void setNotificationCheckInterval(std::int32_t seconds) = 0;
};

// The executive without cloud services: every call does nothing.
class NoCloudServices final : public ExecutiveCloud {
public:
    void initialiseCache() override {}
    void startHttpClient() override {}
    void startNotifications(std::uint32_t, const std::vector<std::int32_t>&, std::int32_t) override {}
    void setNotificationCheckInterval(std::int32_t) override {}
};

} // namespace VelmoraGeneric
