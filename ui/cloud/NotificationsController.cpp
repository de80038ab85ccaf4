/*
 * Keeps the notification bar's list in step with the notification manager's store. A manager
 * report goes through ManagerLink to notificationsUpdate, which queues applyStore on this object's
 * thread. applyStore compares the list with the store by id: it drops or rebinds existing
 * controllers and makes an unsubscribed temporary controller for each new id. Its directly
 * connected signal hands those temporaries to the slot, which turns them into subscribed list
 * controllers, deletes them, sorts the list and emits notificationsListUpdate. The static
 * QQmlListProperty callbacks read controllers_ through the list's owning object.
 */
#include "ui/cloud/NotificationsController.h"

#include "cloud/notifications/NotificationManager.h"
#include "common/system/LogManager.h"
#include "ui/app/ApplicationManager.h"

#include <QJSEngine>
#include <algorithm>

// The manager's subscriber on behalf of the controller.
class NotificationsController::ManagerLink final : public NotificationInterface,
                                                   public SubscriberLink<NotificationsController> {
public:
    using SubscriberLink::SubscriberLink;
    void notificationsUpdate(NotificationMap notifications, bool afterCacheSync) override
    {
        // The lambda runs under the link's lock and only moves the map into notificationsUpdate,
        // which posts it.
        forward([&](NotificationsController& controller) {
            controller.notificationsUpdate(std::move(notifications), afterCacheSync);
        });
    }
};

NotificationsController::NotificationsController(QObject* parent)
    : NotificationsController(nullptr, parent)
{
}

NotificationsController::NotificationsController(ApplicationManager* app, QObject* parent)
    : QObject(parent)
    , manager_((app != nullptr ? *app : ApplicationManager::instance()).notificationManager())
{
    // Both ends live on this thread: the new controllers join the list in the same turn of the
    // event loop as the removals, before anything reads the list again.
    if (!connect(this, &NotificationsController::notificationListUpdateFromManager, this,
                 &NotificationsController::onNotificationListUpdateFromManager, Qt::DirectConnection))
        logMessage('W', "Error connecting Notifications Controller");
    // Without a manager link_ stays null, so the destructor skips unsubscribing.
    if (manager_ == nullptr)
        return;
    link_ = std::make_shared<ManagerLink>(*this);
    manager_->subscribe(link_);
    // The current store takes the same queued path, so the list fills on the first event-loop
    // turn, not inside the constructor.
    notificationsUpdate(manager_->getNotifications(), false);
}

NotificationsController::~NotificationsController()
{
    // Unsubscribing first stops new reports; cut then waits for a forward already under way before
    // the members go.
    if (link_) {
        manager_->unsubscribe(link_);
        link_->cut();
    }
}

void NotificationsController::notificationsUpdate(NotificationMap notifications, bool)
{
    // The store is moved into the lambda, so the reporting thread's copy ends here.
    QMetaObject::invokeMethod(
        this, [this, store = std::move(notifications)] { applyStore(store); }, Qt::QueuedConnection);
}

void NotificationsController::applyStore(NotificationMap store)
{
    bool changed = false;
    // Controllers that leave the list live until the list's signal has gone out, so that no view
    // holds a controller already gone while it rebuilds.
    std::vector<std::shared_ptr<NotifController>> removed;
    QMap<int, NotifController*> added;
    if (!store.empty()) {
        for (auto it = controllers_.begin(); it != controllers_.end();) {
            // Each matched entry is erased from store below, so after the loop store holds only
            // the ids that have no controller yet.
            const auto found = store.find((*it)->id());
            if (found == store.end()) {
                removed.push_back(std::move(*it));
                it = controllers_.erase(it);
                changed = true;
                continue;
            }
            // A read flag that differs from what the controller shows counts as a change, whatever
            // setModel reports; a null model is skipped here.
            if (found->second && found->second->isRead() != (*it)->read())
                changed = true;
            if ((*it)->setModel(found->second))
                changed = true;
            store.erase(found);
            ++it;
        }
        // Temporaries are unparented and unsubscribed; the slot takes ownership of them and
        // deletes each one.
        for (const auto& [id, model] : store) {
            auto* temporary = new NotifController();
            temporary->setModel(model);
            added.insert(id, temporary);
            changed = true;
        }
    } else if (!controllers_.empty()) {
        removed = std::move(controllers_);
        controllers_.clear();
        changed = true;
    }
    // This signal always goes out; the slot decides from the map and flag whether views hear
    // anything.
    emit notificationListUpdateFromManager(added, changed);
}

void NotificationsController::onNotificationListUpdateFromManager(QMap<int, NotifController*> updatedNotifications,
                                                                  bool withTriggerEvent)
{
    if (updatedNotifications.isEmpty()) {
        if (withTriggerEvent) {
            sortNewestFirst();
            emit notificationsListUpdate();
        }
        return;
    }
    // std::as_const keeps the by-value QMap from detaching during the loop.
    for (NotifController* temporary : std::as_const(updatedNotifications)) {
        if (temporary == nullptr)
            continue;
        const auto model = temporary->model();
        // Models are matched by pointer, so one model object is never shown twice.
        const bool shown = std::any_of(controllers_.begin(), controllers_.end(),
                                       [&](const auto& c) { return c->model() == model; });
        if (!shown) {
            auto controller = std::make_shared<NotifController>();
            // The shared_ptr owns the controller, so QML's garbage collector must not delete it.
            QJSEngine::setObjectOwnership(controller.get(), QJSEngine::CppOwnership);
            controller->copyModelFrom(temporary);
            controller->subscribeToModel();
            controllers_.push_back(std::move(controller));
        }
        // Each temporary is deleted, whether or not it was adopted.
        delete temporary;
    }
    sortNewestFirst();
    emit notificationsListUpdate();
}

void NotificationsController::sortNewestFirst()
{
    // Example: update times 5, 9, 5 become 9, 5, 5, with the two 5s keeping their earlier order.
    std::stable_sort(controllers_.begin(), controllers_.end(),
                     [](const auto& a, const auto& b) { return a->updateTime() > b->updateTime(); });
}

void NotificationsController::markAllNotificationsAsRead()
{
    if (manager_ != nullptr)
        manager_->markAllNotifAsRead();
    // This signal goes out even without a manager.
    emit notificationsListUpdate();
}

int NotificationsController::unReadNotifications() const
{
    return static_cast<int>(
        std::count_if(controllers_.begin(), controllers_.end(), [](const auto& c) { return !c->read(); }));
}

QQmlListProperty<NotifController> NotificationsController::notifications()
{
    // The append callback is null, so QML cannot add elements to the list.
    return QQmlListProperty<NotifController>(this, nullptr, nullptr, &NotificationsController::countOf,
                                             &NotificationsController::at, &NotificationsController::clear);
}

qsizetype NotificationsController::countOf(QQmlListProperty<NotifController>* list)
{
    return static_cast<qsizetype>(static_cast<NotificationsController*>(list->object)->controllers_.size());
}

NotifController* NotificationsController::at(QQmlListProperty<NotifController>* list, qsizetype index)
{
    const auto& controllers = static_cast<NotificationsController*>(list->object)->controllers_;
    // An index equal to the size, e.g. 3 in a list of 3, yields nullptr.
    return index >= 0 && index < static_cast<qsizetype>(controllers.size())
               ? controllers[static_cast<std::size_t>(index)].get()
               : nullptr;
}

void NotificationsController::clear(QQmlListProperty<NotifController>* list)
{
    // Controllers whose only owner was the list are destroyed here.
    static_cast<NotificationsController*>(list->object)->controllers_.clear();
}
