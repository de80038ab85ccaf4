#pragma once
// The cloud services' observer interfaces as Qt knows them: a controller that implements one
// names it with Q_INTERFACES and answers qobject_cast and qt_metacast for it by its class name.

#include "cloud/notifications/NotificationInterface.h"
#include "cloud/notifications/NotificationModel.h"
#include "cloud/sync/ConfigSyncManagerNotifyInterface.h"
#include "cloud/updates/UpdateManagerNotifyInterface.h"

#include <QObject>

Q_DECLARE_INTERFACE(ConfigSyncManagerNotifyInterface, "ConfigSyncManagerNotifyInterface")
Q_DECLARE_INTERFACE(NotificationInterface, "NotificationInterface")
Q_DECLARE_INTERFACE(NotificationModelNotifyInterface, "NotificationModelNotifyInterface")
Q_DECLARE_INTERFACE(UpdateManagerNotifyInterface, "UpdateManagerNotifyInterface")
