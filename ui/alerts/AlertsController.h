#pragma once
// The link between program code that raises an alert box and the main window's alerts container,
// which queues and shows the boxes. A producer on any thread hands its alert to showAlert; the
// controller re-emits it as showAlertToUi on its own (the interface) thread, where the container
// queues it. The container reports a pressed button or a closed box back through
// callbackAlertButton and callbackAlertClose, which reach the alert's observers.
//
// The pending alerts are guarded by a non-recursive mutex. A button observer runs while it is held
// and must not call back; close observers run after it is released and may.

#include "ui/alerts/UiAlert.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>
#include <mutex>
#include <vector>

class AlertsController : public QObject {
    Q_OBJECT

public:
    explicit AlertsController(QObject* parent = nullptr);

    // From any thread: keeps the alert pending, then announces it to the views (its id, type,
    // title, description, close flag and one map per button with the keys "txt", "txtColor",
    // "bckColor", "clkColor", "onCancel" and "predefinedAction"). False, with nothing announced,
    // for a null alert or one that is not valid (no box could show it).
    bool showAlert(const std::shared_ptr<UiAlert>& alert);

    // The number of alerts pending.
    int pendingCount() const;

    // The alert `alertHashParam` (the first pending one with that id) had its button
    // `btnTextPressed` pressed: its observer is told; the alert stays pending.
    Q_INVOKABLE void callbackAlertButton(QString alertHashParam, QString btnTextPressed);
    // The alert box `alertHashParam` closed: every pending alert with that id is dropped and its
    // observer told, in the order they were added.
    Q_INVOKABLE void callbackAlertClose(QString alertHashParam);

signals:
    // May be emitted from any thread; re-emitted as showAlertToUi on the controller's thread.
    void anyThreadShowAlertToUi(QString alertHashParam, int alertTypeParam, QString alertTitleParam,
                                QString alertDescriptionParam, bool showClose, QVariantList alertButtonsParam);
    void showAlertToUi(QString alertHashParam, int alertTypeParam, QString alertTitleParam,
                       QString alertDescriptionParam, bool showClose, QVariantList alertButtonsParam);
    // Declared for the views; not emitted.
    void notifyButtonPressed(QVariantList whoNeedsToReceiveEvent, QString alertHashParam, QString btnTextPressed);
    void notifyAlertClose(QVariantList whoNeedToReceiveEvent, QString alertHashParam);

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<UiAlert>> pending_;
};
