#pragma once
// An item that keeps the keys where the user sees them. It watches the key events of the window it
// is shown in, before they are delivered:
// - Qt Quick leaves the keys with an item that is hidden (itself, or a window or form around it),
//   and hands them back to such an item when the window gets the keyboard again; the hidden item
//   would still act on them (a box that is gone answering Escape, a field that is gone taking
//   Return). When a key comes while the item that has the keys is hidden, keysInHiddenItem(item)
//   is emitted first.
// - While a pop-up window or box covers the window (KeyCovers: the frontmost one shown), no key
//   reaches what lies under it: when the keys are elsewhere (a view under it took them, say a
//   product's layout that loaded as a device selected itself), keysBehindCover(item) is emitted
//   first, and a key that would still reach an item outside the cover is dropped.
// - Tab and Shift+Tab move the keys only among the cover's own items, wrapping around: the key is
//   delivered as usual (an item that takes Tab for itself, such as a key capture field, keeps it),
//   and when Qt's focus chain took the keys out of the cover they go to the cover's next stop from
//   where they were, or stay there when it has none. A pop-up of the controls (a menu, a chooser's
//   list, the file dialog) is its own cover while it holds the keys.
// The handlers hand the keys to a window that is shown; the key then goes to the item that has the
// keys once they ran.

#include "ui/qml/WindowEventWatcher.h"

class QKeyEvent;

class KeyGuard : public WindowEventWatcher {
    Q_OBJECT

public:
    explicit KeyGuard(QQuickItem* parent = nullptr);

signals:
    // `item` has the keys and is hidden; a key for it is about to be delivered.
    void keysInHiddenItem(QQuickItem* item);
    // `item` has the keys (or null: nothing has them) while a cover that does not hold it is shown;
    // a key for it is about to be delivered.
    void keysBehindCover(QQuickItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Delivers a Tab or Shift+Tab and keeps the keys inside `cover`, starting from `holder`.
    void deliverTabWithin(QQuickWindow* window, QQuickItem* cover, QQuickItem* holder, QKeyEvent* event,
                          bool forward);

    // A Tab of ours is being delivered: the filter lets it pass.
    bool delivering_ = false;
};
