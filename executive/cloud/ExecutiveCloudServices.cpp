/*
 * Implements ExecutiveCloud by passing each call to the cache, HTTP, notification or update
 * manager, each reached through a getter in Services that falls back to the manager's singleton.
 * Notifications go through a shared Relay, which the manager holds as its subscriber; the relay
 * forwards under a mutex to the executive's subscriber until it is detached. Flags record whether
 * the HTTP client and notifications were started and whether updates were asked for, so later
 * calls do nothing before then. `exchange` on these flags makes each stop run once. The destructor
 * stops notifications, so the subscriber is detached before this object goes.
 */
#include "executive/cloud/ExecutiveCloudServices.h"

#include "cloud/cache/CacheManager.h"
#include "cloud/http/HttpRequestManager.h"
#include "cloud/notifications/NotificationManager.h"
#include "cloud/updates/UpdateProcedure.h"
#include "cloud/updates/UpdatesManager.h"

#include <mutex>

namespace VelmoraGeneric {

// Forwards the manager's calls to the subscriber while it is attached.
class ExecutiveCloudServices::Relay final : public NotificationInterface {
public:
    // Passing nullptr detaches. Taking the same mutex as forwarding makes this wait until any
    // forward in progress has returned.
    void attach(NotificationInterface* subscriber)
    {
        std::lock_guard lock(mutex_);
        subscriber_ = subscriber;
    }
    // Runs on the manager's side. With no subscriber attached, the update is dropped.
    void notificationsUpdate(NotificationMap notifications, bool afterCacheSync) override
    {
        std::lock_guard lock(mutex_);
        if (subscriber_ != nullptr)
            subscriber_->notificationsUpdate(std::move(notifications), afterCacheSync);
    }

private:
    // Held while a call is forwarded, so that detaching waits for it.
    std::mutex mutex_;
    NotificationInterface* subscriber_ = nullptr;
};

// Empty getters are passed on, so the constructor below fills all four with singletons.
ExecutiveCloudServices::ExecutiveCloudServices() : ExecutiveCloudServices(Services {}) {}

ExecutiveCloudServices::ExecutiveCloudServices(Services services)
    : services_(std::move(services)), relay_(std::make_shared<Relay>())
{
    // A getter supplied by the caller is kept; an empty one falls back to the manager's singleton.
    if (!services_.cache)
        services_.cache = [] () -> CacheManager& { return CacheManager::instance(); };
    if (!services_.requests)
        services_.requests = [] () -> HttpRequestManager& { return HttpRequestManager::instance(); };
    if (!services_.notifications)
        services_.notifications = [] () -> NotificationManager& { return NotificationManager::instance(); };
    if (!services_.updates)
        services_.updates = [] () -> UpdatesManager& { return UpdatesManager::instance(); };
}

ExecutiveCloudServices::~ExecutiveCloudServices()
{
    stopNotifications();
}

void ExecutiveCloudServices::initialiseCache()
{
    services_.cache().initialise();
}

void ExecutiveCloudServices::startHttpClient()
{
    // Calling the getter reaches the client and discards the result. The flag lets stopHttpClient
    // know there is something to shut down.
    services_.requests();
    httpStarted_ = true;
    // The curl setup runs only when Services asks for it.
    if (services_.initCurl)
        HttpRequestManager::initCurl();
}

void ExecutiveCloudServices::startNotifications(std::uint32_t platformsFilter,
                                                const std::vector<std::int32_t>& typesFilter,
                                                std::int32_t checkIntervalSeconds, NotificationInterface& subscriber)
{
    NotificationManager& manager = services_.notifications();
    // The relay is attached before subscribing, so any update the manager sends from then on
    // reaches the subscriber.
    relay_->attach(&subscriber);
    manager.subscribe(relay_);
    // Filters are set before the immediate check and before start, so the first check already uses
    // them.
    manager.setPlatformsFilter(static_cast<int>(platformsFilter));
    manager.setTypesFilter(std::vector<int>(typesFilter.begin(), typesFilter.end()));
    // An interval of 0 or less queues no immediate check.
    if (checkIntervalSeconds > 0)
        manager.updateNow();
    // false here, unlike the true in setNotificationCheckInterval, since the worker is not yet
    // started.
    manager.setCheckInterval(checkIntervalSeconds, false);
    notificationsStarted_ = true;
    manager.start();
}

void ExecutiveCloudServices::setNotificationCheckInterval(std::int32_t seconds)
{
    // Before start or after stop, the interval is dropped. true has the running worker woken to
    // use it.
    if (notificationsStarted_)
        services_.notifications().setCheckInterval(seconds, true);
}

void ExecutiveCloudServices::markNotificationsRead(const NotificationMap& notifications)
{
    if (notificationsStarted_)
        services_.notifications().markNotifMapAsRead(notifications);
}

void ExecutiveCloudServices::stopNotifications()
{
    // exchange clears the flag and returns the old value in one step. A second call, such as the
    // destructor's after an explicit stop, returns at once.
    if (!notificationsStarted_.exchange(false))
        return;
    NotificationManager& manager = services_.notifications();
    // The worker is stopped first, then the relay is detached, which waits for any running
    // forward, and only then unsubscribed.
    manager.stop();
    relay_->attach(nullptr);
    manager.unsubscribe(relay_);
}

void ExecutiveCloudServices::checkForSoftwareUpdates(const std::string& version, const std::string& platform,
                                                     const std::string& build)
{
    // Once set, softwareUpdateState and abortSoftwareUpdate reach the dispatcher. false marks the
    // check as not asked for by the user.
    updatesUsed_ = true;
    services_.updates().checkForSoftwareUpdates(version, platform, build, false);
}

std::optional<int> ExecutiveCloudServices::softwareUpdateState()
{
    // There is no state until a check was queued, nor while the dispatcher has no current
    // procedure.
    if (!updatesUsed_)
        return std::nullopt;
    const std::shared_ptr<UpdateProcedure> current = services_.updates().currentUpdateProcedure();
    if (!current)
        return std::nullopt;
    return current->getState();
}

void ExecutiveCloudServices::abortSoftwareUpdate()
{
    if (updatesUsed_)
        services_.updates().abortUpdate();
}

void ExecutiveCloudServices::stopHttpClient()
{
    // Shutdown runs at most once per start, and never when the client was not started.
    if (httpStarted_.exchange(false))
        services_.requests().shutdown();
}

} // namespace VelmoraGeneric
