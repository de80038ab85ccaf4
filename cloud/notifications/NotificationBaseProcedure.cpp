/*
 * Runs the two-step shape shared by notification procedures. step() passes a Started procedure to
 * the subclass's prepare() and a Waiting one to evaluate(), stores the resulting state and then
 * calls stepEnded(). Any other state makes step() do nothing.
 */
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

void NotificationBaseProcedure::step()
{
    NotifUpdateState next;
    switch (getNotifState()) {
    case NotifUpdateState::Started:
        next = prepare();
        break;
    case NotifUpdateState::Waiting: {
        // A report of a request already released changes nothing.
        const std::shared_ptr<BaseHttpRequest> request = currentRequest();
        if (!request)
            return;
        // Releasing before evaluate() means a second report for the same request finds no request
        // and returns.
        releaseRequest();
        next = evaluate(*request);
        break;
    }
    default:
        return;
    }
    setState(next);
    stepEnded(next);
}

void NotificationBaseProcedure::notifyListener(NotificationProcedureNotifyInterface& listener, int state,
                                               int progress)
{
    listener.currentNotificationProcedureStateUpdate(this, static_cast<NotifUpdateState>(state), progress);
}
