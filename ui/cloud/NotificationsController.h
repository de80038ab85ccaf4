#pragma once
// The notification bar's controller: one NotifController per notification of the notification
// manager's store, newest first, and the number of unread ones for the bar's badge.
//
// The list and every controller in it live on the interface thread. The manager reports a new
// state of its store on its own threads (the worker, an HTTP request's, a cache request's), with
// its procedures' locks held: the report only posts its copy of the store to this object's event
// loop, where the list is brought up to date (notificationsUpdate below) and the signals go out.
// QML never sees a controller made, changed or deleted on another thread.

#include "ui/cloud/CloudNotifyInterfaces.h"
#include "ui/cloud/NotifController.h"

#include <QMap>
#include <QObject>
#include <QQmlListProperty>
#include <memory>
#include <vector>

class ApplicationManager;
class NotificationManager;

class NotificationsController : public QObject, public NotificationInterface {
    Q_OBJECT
    Q_INTERFACES(NotificationInterface)
    Q_PROPERTY(QQmlListProperty<NotifController> notifications READ notifications NOTIFY notificationsListUpdate)
    Q_PROPERTY(int unReadNotifications READ unReadNotifications NOTIFY notificationsListUpdate)

public:
    // With the notification manager of the application manager (the process's one when null),
    // subscribed to it; the manager's current store is applied on the first turn of the event
    // loop. Without a notification manager the list stays empty.
    explicit NotificationsController(QObject* parent = nullptr);
    explicit NotificationsController(ApplicationManager* app, QObject* parent = nullptr);
    // Leaves the manager (a report under way ends first) and releases the list.
    ~NotificationsController() override;

    // Marks every notification read (the manager stores the flags in the cache) and emits
    // notificationsListUpdate; the controllers' own signals follow from the event loop.
    Q_INVOKABLE void markAllNotificationsAsRead();

    // Count, element (null outside the list) and clear (releases every controller, emits nothing).
    QQmlListProperty<NotifController> notifications();
    int unReadNotifications() const;
    // The list as the views see it.
    const std::vector<std::shared_ptr<NotifController>>& controllers() const { return controllers_; }

    // A new state of the manager's store (any thread): posted to this object's thread, where
    //  - a controller whose id left the store is removed; one whose id stays is rebound to the
    //    store's model (emitting its signals when the content or read flag changed);
    //  - the notifications without a controller get a temporary one each, in ascending id order,
    //    carried by notificationListUpdateFromManager, whose slot makes the list's own controller
    //    from it (unless one already shows that model object), following its model;
    //  - an empty store empties the list;
    //  - when anything changed, the list is sorted newest first and notificationsListUpdate is
    //    emitted once; a store that changes nothing emits nothing.
    // `afterCacheSync` is not used.
    void notificationsUpdate(NotificationMap notifications, bool afterCacheSync) override;

signals:
    // The list or a read state changed.
    void notificationsListUpdate();
    // The temporary controllers of the notifications new to the list, by id, and whether the list
    // changed at all; emitted and handled on this object's thread.
    void notificationListUpdateFromManager(QMap<int, NotifController*> updatedNotifications, bool withTriggerEvent);

private slots:
    void onNotificationListUpdateFromManager(QMap<int, NotifController*> updatedNotifications, bool withTriggerEvent);

private:
    class ManagerLink;

    // Brings the list up to the store's state (this object's thread).
    void applyStore(NotificationMap store);
    void sortNewestFirst();

    static qsizetype countOf(QQmlListProperty<NotifController>* list);
    static NotifController* at(QQmlListProperty<NotifController>* list, qsizetype index);
    static void clear(QQmlListProperty<NotifController>* list);

    NotificationManager* manager_;
    std::shared_ptr<ManagerLink> link_;
    std::vector<std::shared_ptr<NotifController>> controllers_;
};
