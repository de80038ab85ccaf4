/*
 * The constructor, each scene change and the destructor all pass through watch, which moves the
 * event filter to the item's current window.
 */
#include "ui/qml/WindowEventWatcher.h"

#include <QQuickWindow>

WindowEventWatcher::WindowEventWatcher(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Made with a parent already in a window: no scene change follows.
    watch(window());
}

WindowEventWatcher::~WindowEventWatcher()
{
    watch(nullptr);
}

void WindowEventWatcher::watch(QQuickWindow* window)
{
    // The same window again reinstalls no filter and calls no watchedWindowChanged.
    if (window_ == window)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
    watchedWindowChanged();
}

void WindowEventWatcher::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}
