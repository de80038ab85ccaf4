/*
 * A Filter only stores its action type. An AppListener keeps its QML children as guarded pointers
 * behind its default property and connects to the engine's dispatcher on completion. On each
 * action it emits its own signal first, then those of matching Filter children in declaration
 * order.
 */
#include "ui/QuickFlux/AppListener.h"

#include "ui/QuickFlux/AppDispatcher.h"

#include <QQmlEngine>
#include <QQmlInfo>

Filter::Filter(QObject* parent)
    : QObject(parent)
{
}

void Filter::setType(const QString& type)
{
    // An unchanged type emits nothing.
    if (type_ == type)
        return;
    type_ = type;
    emit typeChanged();
}

AppListener::AppListener(QObject* parent)
    : QObject(parent)
{
}

void AppListener::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    emit enabledChanged();
}

QQmlListProperty<QObject> AppListener::data()
{
    // No data pointer is passed, and each callback reaches the listener through list->object,
    // which is this.
    return QQmlListProperty<QObject>(
        this, nullptr,
        [](QQmlListProperty<QObject>* list, QObject* object) {
            // Stored guarded, so a child destroyed later reads as null instead of dangling.
            static_cast<AppListener*>(list->object)->data_.append(object);
        },
        [](QQmlListProperty<QObject>* list) -> qsizetype {
            return static_cast<AppListener*>(list->object)->data_.size();
        },
        [](QQmlListProperty<QObject>* list, qsizetype index) -> QObject* {
            // QList::value yields null for an index out of range.
            return static_cast<AppListener*>(list->object)->data_.value(index);
        },
        [](QQmlListProperty<QObject>* list) { static_cast<AppListener*>(list->object)->data_.clear(); });
}

void AppListener::componentComplete()
{
    // Done at completion, when the engine is known; without a dispatcher the listener never
    // connects and receives nothing.
    dispatcher_ = AppDispatcher::of(qmlEngine(this));
    if (dispatcher_.isNull()) {
        qmlWarning(this) << "AppListener: no AppDispatcher in this engine";
        return;
    }
    connect(dispatcher_, &AppDispatcher::dispatched, this, &AppListener::deliver);
}

void AppListener::deliver(const QString& type, const QJSValue& message)
{
    if (!enabled_)
        return;
    // A handler may destroy the listener or its children: walk a copy of guarded pointers and stop
    // once the listener is gone.
    const QPointer<AppListener> self(this);
    const QList<QPointer<QObject>> children = data_;
    emit dispatched(type, message);
    for (const QPointer<QObject>& child : children) {
        if (self.isNull())
            return;
        // A destroyed child reads as null, and qobject_cast of null is null, so it is skipped.
        // With children Filter{type:"a"} and Filter{type:"b"}, action "a" reaches only the first.
        auto* filter = qobject_cast<Filter*>(child.data());
        if (filter != nullptr && filter->type() == type)
            emit filter->dispatched(type, message);
    }
}
