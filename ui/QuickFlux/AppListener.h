#pragma once
// Listens to the engine's AppDispatcher (QML type `AppListener` of QuickFlux 1.0). Every action
// dispatched while the listener is enabled is re-emitted as its own `dispatched`, and as the
// `dispatched` of each `Filter` child whose `type` is the action's type:
//
//     AppListener {
//         Filter { type: "showAlertBox"; onDispatched: function(type, message) { ... } }
//     }
//
// The listener connects when its component is complete and is gone with its object.

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QString>

class AppDispatcher;

// One action type a listener passes on.
class Filter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)

public:
    explicit Filter(QObject* parent = nullptr);

    QString type() const { return type_; }
    void setType(const QString& type);

signals:
    void typeChanged();
    void dispatched(const QString& type, const QJSValue& message);

private:
    QString type_;
};

class AppListener : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QQmlListProperty<QObject> data READ data)
    Q_CLASSINFO("DefaultProperty", "data")

public:
    explicit AppListener(QObject* parent = nullptr);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    QQmlListProperty<QObject> data();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void enabledChanged();
    void dispatched(const QString& type, const QJSValue& message);

private:
    void deliver(const QString& type, const QJSValue& message);

    bool enabled_ = true;
    QList<QPointer<QObject>> data_;
    QPointer<AppDispatcher> dispatcher_;
};
