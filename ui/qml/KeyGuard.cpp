#include "ui/qml/KeyGuard.h"

#include "ui/qml/KeyCovers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickWindow>

namespace {

// The item of the controls' pop-up (a menu, a chooser's list, a dialog) that holds `item`; null
// when it lies in none. Such pop-ups stand in the window's overlay, in front of everything else.
QQuickItem* popupHolding(QQuickItem* item)
{
    for (QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
        const QQuickItem* parent = at->parentItem();
        if (parent != nullptr && parent->inherits("QQuickOverlay"))
            return at;
    }
    return nullptr;
}

// Whether the key moves the keys along the focus chain, and which way.
bool isTabKey(const QKeyEvent* event, bool* forward)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier))) {
        *forward = false;
        return true;
    }
    if (event->key() == Qt::Key_Tab) {
        *forward = true;
        return true;
    }
    return false;
}

// The next stop of the window's focus chain after `from` that lies in `cover`; null when the chain
// has none there but `from` itself. The chain runs through the whole window and wraps around, so
// the cover's stops come round in order, the first after the last.
QQuickItem* nextStopWithin(QQuickItem* cover, QQuickItem* from, bool forward)
{
    QQuickItem* first = nullptr;
    QQuickItem* item = from;
    // Each stop comes once a round; the bound only guards against a chain that never closes.
    for (int steps = 0; steps < 100000; ++steps) {
        item = item->nextItemInFocusChain(forward);
        if (item == nullptr || item == from || item == first)
            return nullptr;
        if (first == nullptr)
            first = item;
        if (KeyCovers::within(item, cover))
            return item;
    }
    return nullptr;
}

} // namespace

KeyGuard::KeyGuard(QQuickItem* parent)
    : WindowEventWatcher(parent)
{
}

bool KeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    QQuickWindow* window = watchedWindow();
    if (window == nullptr || watched != window || delivering_)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;

    // isVisible() is false while the item or any item above it is hidden.
    QQuickItem* holder = window->activeFocusItem();
    if (holder != nullptr && !holder->isVisible()) {
        emit keysInHiddenItem(holder);
        holder = window->activeFocusItem();
    }

    // What the keys belong to: an open pop-up of the controls that holds them, else the frontmost
    // cover shown.
    QQuickItem* cover = popupHolding(holder);
    if (cover == nullptr) {
        cover = KeyCovers::frontmostCover(window->contentItem());
        if (cover != nullptr && !KeyCovers::within(holder, cover)) {
            emit keysBehindCover(holder);
            holder = window->activeFocusItem();
            if (!KeyCovers::within(holder, cover))
                return true;
        }
    }

    bool forward = true;
    if (cover != nullptr && type == QEvent::KeyPress && isTabKey(static_cast<QKeyEvent*>(event), &forward)) {
        deliverTabWithin(window, cover, holder, static_cast<QKeyEvent*>(event), forward);
        return true;
    }
    // The key goes on, to whichever item has the keys now.
    return false;
}

void KeyGuard::deliverTabWithin(QQuickWindow* window, QQuickItem* cover, QQuickItem* holder, QKeyEvent* event,
                                bool forward)
{
    const QPointer<QQuickItem> coverItem(cover);
    const QPointer<QQuickItem> from(holder);
    delivering_ = true;
    QCoreApplication::sendEvent(window, event);
    delivering_ = false;
    if (coverItem.isNull() || !coverItem->isVisible() || from.isNull())
        return;
    if (KeyCovers::within(window->activeFocusItem(), coverItem))
        return;
    QQuickItem* next = nextStopWithin(coverItem, from, forward);
    (next != nullptr ? next : from.data())->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}
