#pragma once
// The views' one action dispatcher (QML singleton `AppDispatcher` of the module QuickFlux 1.0, one
// per engine). `dispatch(type, message)` hands the action to every listener of the engine, in the
// order they were created. An action dispatched while another is being delivered waits until that
// delivery is complete and is then delivered in its turn, so every listener sees the actions in
// the same order and no listener is re-entered.

#include <QJSValue>
#include <QObject>
#include <QString>
#include <deque>
#include <utility>

class QQmlEngine;

class AppDispatcher : public QObject {
    Q_OBJECT

public:
    explicit AppDispatcher(QObject* parent = nullptr);

    // The engine's dispatcher (its QML singleton), or null when the module is not registered.
    static AppDispatcher* of(QQmlEngine* engine);

    Q_INVOKABLE void dispatch(const QString& type, const QJSValue& message = QJSValue());

signals:
    // One per delivered action; the listeners are connected to it.
    void dispatched(const QString& type, const QJSValue& message);

private:
    std::deque<std::pair<QString, QJSValue>> pending_;
    bool delivering_ = false;
};
