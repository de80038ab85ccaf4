/*
 * Constructors only: the application manager argument is unnamed and not kept, so nothing feeds
 * the unread count.
 */
#include "ui/NotificationsController.h"

NotificationsController::NotificationsController(QObject* parent)
    : NotificationsController(nullptr, parent)
{
}

NotificationsController::NotificationsController(ApplicationManager*, QObject* parent)
    : QObject(parent)
{
}
