#include "ui/qml/ClickShield.h"

#include <QCoreApplication>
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
    heldPress_.reset();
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

void ClickShield::deliverHeldPress()
{
    const std::unique_ptr<QMouseEvent> press = std::move(heldPress_);
    if (!press || !window_)
        return;
    delivering_ = true;
    QCoreApplication::sendEvent(window_, press.get());
    delivering_ = false;
}

bool ClickShield::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || delivering_)
        return false;
    const QEvent::Type type = event->type();
    if (heldPress_) {
        // Qt sends a press's double click right after the press, nothing in between.
        if (type == QEvent::MouseButtonDblClick) {
            heldPress_.reset();
            swallowing_ = true;
            ++absorbedPresses_;
            emit absorbedPressesChanged();
            return true;
        }
        deliverHeldPress();
    }
    switch (type) {
    case QEvent::MouseButtonPress:
        if (armed_) {
            setArmed(false);
            swallowing_ = false;
            heldPress_.reset(static_cast<QMouseEvent*>(event)->clone());
            return true;
        }
        swallowing_ = false;
        return false;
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
