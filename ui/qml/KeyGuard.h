#pragma once
// An item that keeps the keys out of hidden items. Qt Quick leaves the keys with an item that is
// hidden (itself, or a window or form around it), and hands them back to such an item when the
// window gets the keyboard again; the hidden item would still act on them (a box that is gone
// answering Escape, a field that is gone taking Return). It watches the key events of the window it
// is shown in: when one comes while the item that has the keys is hidden, keysInHiddenItem(item)
// is emitted first, and the key then goes to the item that has the keys once the handlers ran
// (the views hand them to a window that is shown).

#include "ui/qml/WindowEventWatcher.h"

class KeyGuard : public WindowEventWatcher {
    Q_OBJECT

public:
    explicit KeyGuard(QQuickItem* parent = nullptr);

signals:
    // `item` has the keys and is hidden; a key for it is about to be delivered.
    void keysInHiddenItem(QQuickItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
