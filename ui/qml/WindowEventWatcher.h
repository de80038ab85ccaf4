#pragma once
// An item that watches the events of the window it is shown in: an event filter on that window,
// moved with the item from window to window (and gone with it). The item itself takes no input and
// draws nothing; a derived item reads the events in eventFilter, for the window watchedWindow().

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

class WindowEventWatcher : public QQuickItem {
    Q_OBJECT

public:
    explicit WindowEventWatcher(QQuickItem* parent = nullptr);
    ~WindowEventWatcher() override;

protected:
    QQuickWindow* watchedWindow() const { return window_; }
    // The item moved to another window (or to none): what was learnt of the last one's events goes.
    virtual void watchedWindowChanged() {}
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void watch(QQuickWindow* window);

    QPointer<QQuickWindow> window_;
};
