#pragma once
// The pop-up windows and boxes that cover the main window and hold its keys while they are shown.
// A cover says so with its `keyTarget` property: the item inside it that takes the keys (null while
// it takes none). Of the covers shown, the frontmost is the one the keys belong to: a child stands
// in front of its parent, and of two siblings the one with the higher z, then the later one. The
// views' hand-over (Widgets/Alerts/KeyHandOver.js, through the QML singleton KeyCovers of
// VelmoraUI 1.0) and the key guard ask the same question here.

#include <QObject>
#include <QQuickItem>

class KeyCovers : public QObject {
    Q_OBJECT

public:
    explicit KeyCovers(QObject* parent = nullptr);

    // The frontmost shown item under `root` (itself included) whose key target is shown; null when
    // none is.
    Q_INVOKABLE QQuickItem* frontmost(QQuickItem* root) const { return frontmostCover(root); }

    static QQuickItem* frontmostCover(QQuickItem* root);
    // The cover's key target, or null (also for an item that is no cover).
    static QQuickItem* keyTargetOf(const QQuickItem* item);
    // Whether `item` can take keys: it is in a scene and shown (isVisible() is false while any item
    // above it is hidden).
    static bool isShown(const QQuickItem* item);
    // Whether `item` is `container` or lies inside it.
    static bool within(const QQuickItem* item, const QQuickItem* container);
};
