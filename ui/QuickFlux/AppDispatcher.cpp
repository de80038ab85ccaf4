/*
 * Keeps a deque and a flag. Each call appends, and only the call that finds no delivery in
 * progress loops, popping and emitting until the deque is empty, including actions that listeners
 * append meanwhile.
 */
#include "ui/QuickFlux/AppDispatcher.h"

#include <QQmlEngine>

AppDispatcher::AppDispatcher(QObject* parent)
    : QObject(parent)
{
}

AppDispatcher* AppDispatcher::of(QQmlEngine* engine)
{
    if (engine == nullptr)
        return nullptr;
    // Negative when the module was never registered, reported as null.
    const int typeId = qmlTypeId("QuickFlux", 1, 0, "AppDispatcher");
    if (typeId < 0)
        return nullptr;
    return engine->singletonInstance<AppDispatcher*>(typeId);
}

void AppDispatcher::dispatch(const QString& type, const QJSValue& message)
{
    pending_.emplace_back(type, message);
    if (delivering_)
        return;
    delivering_ = true;
    while (!pending_.empty()) {
        auto [nextType, nextMessage] = std::move(pending_.front());
        pending_.pop_front();
        emit dispatched(nextType, nextMessage);
    }
    delivering_ = false;
}
