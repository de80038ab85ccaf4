#pragma once
// An item that keeps the keys out of hidden items. Qt Quick leaves the keys with an item that is
// hidden (itself, or a window or form around it), and hands them back to such an item when the
// window gets the keyboard again; the hidden item would still act on them (a box that is gone
// answering Escape, a field that is gone taking Return). It watches the key events of the window it
// is shown in (an event filter on that window): when one comes while the item that has the keys is
// hidden, keysInHiddenItem(item) is emitted first, and the key then goes to the item that has the
// keys once the handlers ran (the views hand them to a window that is shown).
//
// The item itself takes no input and draws nothing.

#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

class KeyGuard : public QQuickItem {
    Q_OBJECT

public:
    explicit KeyGuard(QQuickItem* parent = nullptr);
    ~KeyGuard() override;

signals:
    // `item` has the keys and is hidden; a key for it is about to be delivered.
    void keysInHiddenItem(QQuickItem* item);

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);

    QPointer<QQuickWindow> window_;
};
