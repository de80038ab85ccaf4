#include "ui/qml/ClickShield.h"

#include <QMouseEvent>
#include <QQuickWindow>

ClickShield::ClickShield(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Made with a parent already in a window: no scene change follows.
    watch(window());
}

ClickShield::~ClickShield()
{
    watch(nullptr);
}

void ClickShield::watch(QQuickWindow* window)
{
    if (window_ == window)
        return;
    if (window_)
        window_->removeEventFilter(this);
    swallowing_ = false;
    setArmed(false);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
}

void ClickShield::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void ClickShield::absorbRestOfClick()
{
    setArmed(window_ != nullptr);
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
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Qt has already decided whether this press makes a double click with the one before.
        const bool continuesClick =
            armed_ && static_cast<QMouseEvent*>(event)->flags().testFlag(Qt::MouseEventCreatedDoubleClick);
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
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            swallowing_ = false;
        return swallow;
    }
    default:
        return false;
    }
}
