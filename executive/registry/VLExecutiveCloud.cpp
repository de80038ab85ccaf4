// The executive's update check, its settings reload and the toasts of the maker's notifications.

#include "executive/registry/VLExecutive.h"

#include "cloud/notifications/NotificationImagePath.h"
#include "cloud/updates/UpdateStates.h"
#include "common/system/ApplicationSettings.h"
#include "common/system/LogManager.h"
#include "executive/cloud/ExecutiveCloud.h"
#include "executive/cloud/WinNotificationInterface.h"
#include "platform/time/Clock.h"
#include "platform/time/Sleeper.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace VelmoraGeneric {
namespace {

// The image of an image notification, once it is a regular file in the notification image folder;
// none for an empty name or one that is not a plain file name (it comes from the web service).
std::optional<std::string> presentImage(const NotificationModel& notification)
{
    const std::optional<std::string> path = notificationImagePath(notification.getImageFileName());
    if (!path)
        return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(*path, error))
        return std::nullopt;
    return path;
}

} // namespace

void VLExecutive::reloadSettings()
{
    const bool updatesAllowed = settings_->checkForUpdatesPermission();
    const std::int32_t interval = settings_->checkForNotificationsInterval();
    settings_->load();
    if (settings_->isLoggingEnabled()) {
        LogManager::instance().setLogDir(settings_->logDir());
        LogManager::instance().setEnabled(true);
    }
    if (!updatesAllowed && settings_->checkForUpdatesPermission())
        updateWait_->wake();
    if (settings_->checkForNotificationsInterval() != interval)
        cloud_->setNotificationCheckInterval(settings_->checkForNotificationsInterval());
}

// --- Update check -------------------------------------------------------------------------------

void VLExecutive::updateCheckLoop()
{
    while (updateRunning_) {
        if (!settings_->checkForUpdatesPermission()) {
            // Woken when the permission is switched on, and at shutdown.
            updateWait_->sleepFor(kLongestUpdateWait);
            continue;
        }
        runUpdateCheck();
        // The deadline stays: a wake-up only makes the thread look at the permission and the
        // running flag again.
        const auto deadline = clock_->steadyNow() + std::chrono::seconds(settings_->checkForUpdatesInterval());
        while (updateRunning_ && settings_->checkForUpdatesPermission()) {
            const auto now = clock_->steadyNow();
            if (now >= deadline)
                break;
            updateWait_->sleepFor(
                std::min(std::chrono::ceil<std::chrono::milliseconds>(deadline - now), kLongestUpdateWait));
        }
    }
}

void VLExecutive::runUpdateCheck()
{
    // A check that found a newer version waits for an answer the executive never gives; left
    // current, it would hold every later check in the queue. It is aborted, so this check runs.
    if (cloud_->softwareUpdateState() == UpdateState_WaitForUserToAllowDownloadUpdate)
        cloud_->abortSoftwareUpdate();
    cloud_->checkForSoftwareUpdates(settings_->versionString(), kUpdatePlatform, settings_->buildString());

    std::optional<int> state;
    while (updateRunning_) {
        state = cloud_->softwareUpdateState();
        if (state != UpdateState_CheckOnlineUpdates && state != UpdateState_WaitResponseCheckOnlineUpdates)
            break;
        updatePoll_->sleepFor(kUpdatePoll);
    }
    if (!updateRunning_ || state != UpdateState_WaitForUserToAllowDownloadUpdate)
        return;
    if (toasts_ != nullptr)
        toasts_->showNotification(kUpdateToastText, ToastKind::Update, {}, {}, {}, false);
}

// --- Notification toasts ------------------------------------------------------------------------

void VLExecutive::notificationsUpdate(NotificationMap notifications, bool afterCacheSync)
{
    // Before a merge with the cache, the read flags may not be the database's yet.
    if (!afterCacheSync)
        return;
    std::lock_guard lock(notificationMutex_);
    NotificationMap shown;
    for (const auto& [id, notification] : notifications) {
        if (!notification)
            continue;
        const std::string link = notification->getUrlLink();
        if (notification->isRead() || link.empty())
            continue;
        if (showNotificationToast(*notification, link))
            shown.emplace(id, notification);
    }
    // Marked read before the lock is released: a call that follows at once (another merge) finds
    // them read and does not show them a second time.
    if (!shown.empty())
        cloud_->markNotificationsRead(shown);
}

bool VLExecutive::showNotificationToast(const NotificationModel& notification, const std::string& link)
{
    if (toasts_ == nullptr)
        return false;
    const std::int32_t type = notification.getType();
    if (type == NotificationTypeToastText)
        return toasts_->showNotification(notification.getTitle(), ToastKind::Notification, link,
                                         notification.getDescription(), {}, false);
    if (type < NotificationTypeToastImage || type > NotificationTypeToastTextHero)
        return false;
    // The image may still be on its way: the notification waits, unread, for a later call.
    const std::optional<std::string> image = presentImage(notification);
    if (!image)
        return false;
    const bool hero = type == NotificationTypeToastHero || type == NotificationTypeToastTextHero;
    const bool withText = type == NotificationTypeToastTextImage || type == NotificationTypeToastTextHero;
    return toasts_->showNotification(withText ? notification.getTitle() : kImageToastTitle, ToastKind::Notification,
                                     link, withText ? notification.getDescription() : std::string(), *image, hero);
}

} // namespace VelmoraGeneric
