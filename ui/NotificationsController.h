#pragma once
// The notification bar's controller. This is the part the application controller publishes: the
// unread count the bar's badge shows and its signal. The list of notifications, fed by the
// notification manager, comes with the notification views; until then there are none.

#include <QObject>

class ApplicationManager;

class NotificationsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int unReadNotifications READ unReadNotifications NOTIFY notificationsListUpdate)

public:
    explicit NotificationsController(QObject* parent = nullptr);
    explicit NotificationsController(ApplicationManager* app, QObject* parent = nullptr);

    int unReadNotifications() const { return 0; }

signals:
    // The list or the read state changed.
    void notificationsListUpdate();
};
