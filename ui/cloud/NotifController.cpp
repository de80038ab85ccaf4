/*
 * Exposes one shared notification model to the views as read-only properties, each falling back to
 * -1, "" or false without a model. setModel swaps the model and also spots a content change in the
 * same model by comparing its toString(true) text with the last one seen. Following the model is
 * optional and goes through a ModelLink: subscribeToModel creates it, unSubscribeToModel removes
 * it from the model and cuts it, and link_ being non-null means "following". The model's reports
 * are moved onto the event loop, where all seven property signals go out together.
 */
#include "ui/cloud/NotifController.h"

#include "cloud/notifications/NotificationImagePath.h"
#include "common/util/Utilities.h"

#include <QUrl>
#include <optional>

// The model's subscriber on behalf of the controller.
class NotifController::ModelLink final : public NotificationModelNotifyInterface,
                                         public SubscriberLink<NotifController> {
public:
    using SubscriberLink::SubscriberLink;
    void notificationModelUpdate() override
    {
        forward([](NotifController& controller) { controller.notificationModelUpdate(); });
    }
};

NotifController::NotifController(QObject* parent)
    : QObject(parent)
{
}

NotifController::~NotifController()
{
    // Stops following before the members go, so the model keeps no link to this controller.
    unSubscribeToModel();
}

bool NotifController::setModel(std::shared_ptr<NotificationModel> model)
{
    bool changed = false;
    if (model != model_) {
        // Carries the subscription state over: a controller that followed the old model follows
        // the new one, and one that did not stays unsubscribed.
        const bool following = link_ != nullptr;
        unSubscribeToModel();
        model_ = std::move(model);
        changed = true;
        if (following)
            subscribeToModel();
    }
    // This also runs when the model object is unchanged, so setModel with the same pointer but new
    // content still reports a change and emits.
    if (model_) {
        std::string key = model_->toString(true);
        if (key != contentKey_) {
            contentKey_ = std::move(key);
            changed = true;
        }
    }
    if (changed)
        emitChanged();
    return changed;
}

// Takes the other's model and key without subscribing. This controller stops following even when
// other is null, which leaves its own model in place.
void NotifController::copyModelFrom(NotifController* other)
{
    unSubscribeToModel();
    if (other == nullptr)
        return;
    model_ = other->model_;
    contentKey_ = other->contentKey_;
}

void NotifController::subscribeToModel()
{
    // A second call adds no second link, and without a model nothing is subscribed.
    if (!model_ || link_)
        return;
    link_ = std::make_shared<ModelLink>(*this);
    model_->subscribe(link_);
}

void NotifController::unSubscribeToModel()
{
    if (!link_)
        return;
    if (model_)
        model_->unsubscribe(link_);
    // The link is cut after it leaves the model, and resetting link_ marks the controller as not
    // following, which setModel checks.
    link_->cut();
    link_.reset();
}

std::int64_t NotifController::updateTime() const
{
    return model_ ? model_->getUpdateTime() : 0;
}

void NotifController::notificationModelUpdate()
{
    // Reports come with the cloud services' locks held, and on their threads: the signals go out
    // from this object's event loop.
    QMetaObject::invokeMethod(this, [this] { emitChanged(); }, Qt::QueuedConnection);
}

void NotifController::emitChanged()
{
    // Every signal fires on any change, whichever value actually changed.
    emit notificationIDChanged();
    emit notificationTypeChanged();
    emit notificationTitleChanged();
    emit notificationDescriptionChanged();
    emit notificationImageChanged();
    emit notificationLinkChanged();
    emit notificationReadChange();
}

int NotifController::id() const
{
    return model_ ? model_->getId() : -1;
}

int NotifController::notificationType() const
{
    return model_ ? model_->getType() : -1;
}

QString NotifController::notificationTitle() const
{
    return model_ ? QString::fromStdString(model_->getTitle()) : QString();
}

QString NotifController::notificationDescription() const
{
    return model_ ? QString::fromStdString(model_->getDescription()) : QString();
}

QString NotifController::notificationImage() const
{
    if (!model_)
        return {};
    // Only the image and text-image types carry an image, so any other type gives "".
    const int type = model_->getType();
    if (type != NotificationTypeImage && type != NotificationTypeTextImage)
        return {};
    // Only a plain file name names a file of the image folder.
    const std::optional<std::string> path = notificationImagePath(model_->getImageFileName());
    // A name that gives no path, or a path with no file behind it, yields ""; otherwise the result
    // is a file URL.
    if (!path || !fileExists(*path))
        return {};
    return QUrl::fromLocalFile(QString::fromStdString(*path)).toString();
}

QString NotifController::notificationLink() const
{
    return model_ ? QString::fromStdString(model_->getUrlLink()) : QString();
}

bool NotifController::read() const
{
    return model_ && model_->isRead();
}
