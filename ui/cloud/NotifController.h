#pragma once
// One notification of the notification bar as QML sees it: the properties of a NotificationModel,
// and their signals whenever the model changes.
//
// A controller lives on the interface thread. It reads its model at every property read (the
// model has its own lock). A controller of the bar's list follows its model (subscribeToModel):
// the model's reports, which come on the cloud services' threads, reach the controller's signals
// through its event loop; a temporary controller (bound by setModel only) follows nothing. Every
// change emits all seven property signals, so bindings on `read` and `notificationLink` refresh
// too.

#include "ui/cloud/CloudNotifyInterfaces.h"
#include "ui/cloud/SubscriberLink.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

class NotifController : public QObject, public NotificationModelNotifyInterface {
    Q_OBJECT
    Q_INTERFACES(NotificationModelNotifyInterface)
    Q_PROPERTY(int id READ id NOTIFY notificationIDChanged)
    Q_PROPERTY(int notificationType READ notificationType NOTIFY notificationTypeChanged)
    Q_PROPERTY(QString notificationTitle READ notificationTitle NOTIFY notificationTitleChanged)
    Q_PROPERTY(QString notificationDescription READ notificationDescription NOTIFY notificationDescriptionChanged)
    Q_PROPERTY(QString notificationImage READ notificationImage NOTIFY notificationImageChanged)
    Q_PROPERTY(QString notificationLink READ notificationLink NOTIFY notificationLinkChanged)
    Q_PROPERTY(bool read READ read NOTIFY notificationReadChange)

public:
    // Unbound: -1, "" and false everywhere.
    explicit NotifController(QObject* parent = nullptr);
    // Stops following its model.
    ~NotifController() override;

    // Binds `model` (a controller that follows its model follows the new one instead) and
    // compares its content, read flag included, with what the controller last saw. When either
    // changed, the seven signals are emitted; returns whether anything changed.
    bool setModel(std::shared_ptr<NotificationModel> model);
    // Stops following its model and takes the other's model and what the other last saw; emits
    // nothing.
    void copyModelFrom(NotifController* other);
    // Follows the bound model: its reports emit the seven signals (queued to this thread).
    void subscribeToModel();
    void unSubscribeToModel();

    std::shared_ptr<NotificationModel> model() const { return model_; }
    // The model's update time in seconds since 1970; 0 unbound.
    std::int64_t updateTime() const;

    // The model changed (any thread): the seven signals follow on this object's thread.
    void notificationModelUpdate() override;

    int id() const;
    int notificationType() const;
    QString notificationTitle() const;
    QString notificationDescription() const;
    // "file:" URL of the cached image, for notifications of type 2 and 3 whose image file name is a
    // plain file name and whose file is in the notification image folder; "" otherwise.
    QString notificationImage() const;
    QString notificationLink() const;
    bool read() const;

signals:
    void notificationIDChanged();
    void notificationTypeChanged();
    void notificationTitleChanged();
    void notificationDescriptionChanged();
    void notificationImageChanged();
    void notificationLinkChanged();
    void notificationReadChange();

private:
    class ModelLink;

    void emitChanged();

    std::shared_ptr<NotificationModel> model_;
    std::string contentKey_; // the model's content key with its read flag, as last seen
    std::shared_ptr<ModelLink> link_; // while following the model
};
