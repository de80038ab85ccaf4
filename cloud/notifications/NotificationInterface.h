#pragma once
// The subscriber of the notification manager.

#include "cloud/notifications/NotificationModel.h"

class NotificationInterface {
public:
    virtual ~NotificationInterface() = default;

    // The store changed, an image download ended, or a cache merge ended. `notifications` is this
    // subscriber's own copy of the store (the models are shared). `afterCacheSync` is true only
    // after a merge that settled the read flags with the cache database; false after a change of
    // the store, an image download, or a merge that failed (read flags not settled).
    //
    // Called on the thread that caused the change (the notification worker, an HTTP request's
    // thread, a cache request's thread), sometimes while a procedure's mutex is held: a subscriber
    // hands the data on (a queued signal, its own lock) and does not call back into procedures.
    virtual void notificationsUpdate(NotificationMap notifications, bool afterCacheSync) = 0;
};
