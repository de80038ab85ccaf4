#pragma once
// What the program code that raised an alert is told of it: a button of the alert box was
// pressed, or the box was closed. One observer may serve an alert and all its buttons.

#include <QString>

class UiAlertObserver {
public:
    virtual ~UiAlertObserver() = default;

    // The button captioned `buttonText` of the alert `alertId` was pressed. Called while the
    // alerts controller holds its lock: it must not call back into the controller.
    virtual void alertButtonPressed(const QString& alertId, const QString& buttonText) = 0;
    // The alert `alertId` was closed and is no longer pending; the controller may be called.
    virtual void alertClosed(const QString& alertId) = 0;
};
