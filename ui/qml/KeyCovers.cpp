/*
 * Finds the cover that owns the keys by a depth-first walk from the front: children are sorted by
 * z and visited last to first, and each child's subtree is searched before its parent. An item
 * counts as a cover when its keyTarget property holds an item that is shown.
 */
#include "ui/qml/KeyCovers.h"

#include <QMetaProperty>
#include <QVariant>

#include <algorithm>

KeyCovers::KeyCovers(QObject* parent)
    : QObject(parent)
{
}

QQuickItem* KeyCovers::keyTargetOf(const QQuickItem* item)
{
    if (item == nullptr)
        return nullptr;
    const QMetaObject* meta = item->metaObject();
    const int index = meta->indexOfProperty("keyTarget");
    if (index < 0)
        return nullptr;
    // A keyTarget whose value is not a QQuickItem reads as null.
    return meta->property(index).read(item).value<QQuickItem*>();
}

bool KeyCovers::isShown(const QQuickItem* item)
{
    return item != nullptr && item->parentItem() != nullptr && item->isVisible();
}

bool KeyCovers::within(const QQuickItem* item, const QQuickItem* container)
{
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
        if (at == container)
            return true;
    }
    return false;
}

QQuickItem* KeyCovers::frontmostCover(QQuickItem* root)
{
    // A hidden item hides its whole subtree, so no cover below it is searched.
    if (root == nullptr || !root->isVisible())
        return nullptr;
    QList<QQuickItem*> children = root->childItems();
    // Stable: among equal z the later child stays in front.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (QQuickItem* found = frontmostCover(*child))
            return found;
    }
    return isShown(keyTargetOf(root)) ? root : nullptr;
}
