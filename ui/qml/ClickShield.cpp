/*
 * Arming happens through absorbRestOfClick(). The filter on the watched window then swallows the
 * next press only if Qt made it a double click. swallowing_ carries that press's double click,
 * moves and release, and a new window clears both.
 */
#include "ui/qml/ClickShield.h"

#include <QMouseEvent>
#include <QQuickWindow>

ClickShield::ClickShield(QQuickItem* parent)
    : WindowEventWatcher(parent)
{
}

void ClickShield::watchedWindowChanged()
{
    // Without this, a press swallowed in the old window would keep swallowing the new window's
    // events.
    swallowing_ = false;
    setArmed(false);
}

void ClickShield::absorbRestOfClick()
{
    setArmed(watchedWindow() != nullptr);
}

void ClickShield::setArmed(bool armed)
{
    if (armed_ == armed)
        return;
    armed_ = armed;
    emit armedChanged();
}

bool ClickShield::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != watchedWindow())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Qt has already decided whether this press makes a double click with the one before.
        const bool continuesClick =
            armed_ && static_cast<QMouseEvent*>(event)->flags().testFlag(Qt::MouseEventCreatedDoubleClick);
        // Any press disarms, swallowed or not, so one arming covers one press.
        setArmed(false);
        swallowing_ = continuesClick;
        if (continuesClick) {
            ++absorbedPresses_;
            emit absorbedPressesChanged();
        }
        return continuesClick;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return swallowing_;
    case QEvent::MouseButtonRelease: {
        const bool swallow = swallowing_;
        // Swallowing ends only when no button is left held, so a second button still down keeps it
        // going.
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            swallowing_ = false;
        return swallow;
    }
    default:
        return false;
    }
}
