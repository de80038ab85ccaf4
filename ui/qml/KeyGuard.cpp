#include "ui/qml/KeyGuard.h"

#include <QEvent>
#include <QQuickWindow>

KeyGuard::KeyGuard(QQuickItem* parent)
    : WindowEventWatcher(parent)
{
}

bool KeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    QQuickWindow* window = watchedWindow();
    if (window == nullptr || watched != window)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // isVisible() is false while the item or any item above it is hidden.
        QQuickItem* holder = window->activeFocusItem();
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
