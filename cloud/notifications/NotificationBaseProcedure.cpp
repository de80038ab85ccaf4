#include "cloud/notifications/NotificationBaseProcedure.h"

NotificationBaseProcedure::NotificationBaseProcedure(ProcedureType type, HttpRequestManager& requests)
    : ProcedureBase(type, requests, false)
{
    // Notifications are small: their procedures report states only.
    setProgressReporting(false);
}

bool NotificationBaseProcedure::isRunning() const
{
    const auto state = getNotifState();
    return state == NotifUpdateState::Started || state == NotifUpdateState::Waiting;
}

void NotificationBaseProcedure::notifyListener(NotificationProcedureNotifyInterface& listener, int state,
                                               int progress)
{
    listener.currentNotificationProcedureStateUpdate(this, static_cast<NotifUpdateState>(state), progress);
}
