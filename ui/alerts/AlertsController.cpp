/*
 * Carries alerts from any thread to the views and routes the views' answers back to the alerts'
 * observers. showAlert flattens the buttons into maps, records the alert as pending and emits a
 * signal that a queued connection re-emits on the controller's thread. The callbacks find pending
 * alerts by id under the mutex.
 */
#include "ui/alerts/AlertsController.h"

#include "common/system/LogManager.h"

#include <QVariantMap>
#include <algorithm>

AlertsController::AlertsController(QObject* parent)
    : QObject(parent)
{
    // Queued, so the re-emission always runs from the controller thread's event loop, even when
    // showAlert is called on that thread. A failed connection is only logged.
    if (!connect(this, &AlertsController::anyThreadShowAlertToUi, this, &AlertsController::showAlertToUi,
                 Qt::QueuedConnection))
        logMessage('W', "Error connecting Alerts Controller");
}

bool AlertsController::showAlert(const std::shared_ptr<UiAlert>& alert)
{
    if (!alert || !alert->isValid())
        return false;
    QVariantList buttons;
    for (const std::shared_ptr<UiAlertButton>& button : alert->buttons()) {
        // Null buttons are skipped, and onCancel is false for every button.
        if (!button)
            continue;
        buttons.append(QVariantMap {
            {"txt", button->text()},
            {"txtColor", button->textColor()},
            {"bckColor", button->backgroundColor()},
            {"clkColor", button->clickColor()},
            {"onCancel", false},
            {"predefinedAction", button->predefinedAction()},
        });
    }
    {
        // Pending before the views can answer it.
        std::lock_guard lock(mutex_);
        pending_.push_back(alert);
    }
    // Emitted after the lock is released; the queued connection copies the arguments for later
    // delivery.
    emit anyThreadShowAlertToUi(alert->id(), alert->type(), alert->title(), alert->description(), alert->showClose(),
                                buttons);
    return true;
}

int AlertsController::pendingCount() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(pending_.size());
}

void AlertsController::callbackAlertButton(QString alertHashParam, QString btnTextPressed)
{
    std::lock_guard lock(mutex_);
    // Only the first pending alert with a matching id is used; an unknown id or caption does
    // nothing.
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const std::shared_ptr<UiAlert>& alert) { return alert->id() == alertHashParam; });
    if (it == pending_.end())
        return;
    if (const std::shared_ptr<UiAlertButton> button = (*it)->buttonByText(btnTextPressed))
        button->notifyPressed(alertHashParam);
}

void AlertsController::callbackAlertClose(QString alertHashParam)
{
    std::vector<std::shared_ptr<UiAlert>> closed;
    {
        std::lock_guard lock(mutex_);
        // stable_partition keeps order in both halves. With pending [A, B, A2], where A and A2
        // share the id, pending becomes [B] and closed gets [A, A2].
        const auto kept = std::stable_partition(pending_.begin(), pending_.end(), [&](const std::shared_ptr<UiAlert>& a) {
            return a->id() != alertHashParam;
        });
        // Moved out before the erase, so the closed alerts stay alive for their notifications.
        closed.assign(std::make_move_iterator(kept), std::make_move_iterator(pending_.end()));
        pending_.erase(kept, pending_.end());
    }
    // Outside the lock: an observer may raise the next alert.
    for (const std::shared_ptr<UiAlert>& alert : closed)
        alert->notifyClosed();
}
