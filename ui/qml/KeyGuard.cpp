#include "ui/qml/KeyGuard.h"

#include <QEvent>
#include <QQuickWindow>

KeyGuard::KeyGuard(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Made with a parent already in a window: no scene change follows.
    watch(window());
}

KeyGuard::~KeyGuard()
{
    watch(nullptr);
}

void KeyGuard::watch(QQuickWindow* window)
{
    if (window_ == window)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
}

void KeyGuard::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

bool KeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // isVisible() is false while the item or any item above it is hidden.
        QQuickItem* holder = window_->activeFocusItem();
        if (holder != nullptr && !holder->isVisible())
            emit keysInHiddenItem(holder);
        break;
    }
    default:
        break;
    }
    // The key goes on, to whichever item has the keys now.
    return false;
}
