/*
 * Turns the signals a QML file declares on an ActionCreator into dispatched actions. Each signal
 * is connected to one of two relay slots when the component completes. The slots name the action
 * after whichever signal fired, and fall silent if the dispatcher is gone.
 */
#include "ui/QuickFlux/ActionCreator.h"

#include "ui/QuickFlux/AppDispatcher.h"

#include <QMetaMethod>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QSet>

ActionCreator::ActionCreator(QObject* parent)
    : QObject(parent)
{
}

void ActionCreator::componentComplete()
{
    QQmlEngine* engine = qmlEngine(this);
    // Looked up here rather than in the constructor, because qmlEngine(this) is known only once
    // the engine has created the object.
    dispatcher_ = AppDispatcher::of(engine);
    if (dispatcher_.isNull()) {
        qmlWarning(this) << "ActionCreator: no AppDispatcher in this engine";
        return;
    }
    const QMetaObject* meta = metaObject();
    const QMetaMethod bare = staticMetaObject.method(staticMetaObject.indexOfSlot("relay()"));
    const QMetaMethod withMessage = staticMetaObject.method(staticMetaObject.indexOfSlot("relay(QVariant)"));
    // The change signals of the file's own properties are no actions.
    QSet<int> notifiers;
    // Properties the QML file adds come after the class's own, and each brings a generated change
    // signal, collected here so it is skipped.
    for (int index = staticMetaObject.propertyCount(); index < meta->propertyCount(); ++index)
        notifiers.insert(meta->property(index).notifySignalIndex());
    // Only the signals the QML file declares: those after the ones of this class.
    for (int index = staticMetaObject.methodCount(); index < meta->methodCount(); ++index) {
        const QMetaMethod method = meta->method(index);
        if (method.methodType() != QMetaMethod::Signal || notifiers.contains(index))
            continue;
        // A slot may take fewer arguments than its signal, so showHelp(var page, var extra) relays
        // only page. A first argument typed int is not connected.
        const bool relayed = method.parameterCount() == 0
                                 ? static_cast<bool>(connect(this, method, this, bare))
                                 : (method.parameterMetaType(0) == QMetaType::fromType<QVariant>()
                                    && static_cast<bool>(connect(this, method, this, withMessage)));
        if (!relayed)
            qmlWarning(this) << "ActionCreator: signal " << method.name() << " is not relayed (declare its argument as var)";
    }
}

void ActionCreator::relay()
{
    relay(QVariant());
}

void ActionCreator::relay(const QVariant& message)
{
    if (dispatcher_.isNull())
        return;
    // senderSignalIndex identifies the signal that invoked this slot, so one slot serves every
    // declared signal and the signal's name becomes the action type.
    const QMetaMethod signal = metaObject()->method(senderSignalIndex());
    QQmlEngine* engine = qmlEngine(this);
    // A bare signal's invalid QVariant is sent as an undefined value, without conversion.
    const QJSValue value = engine != nullptr && message.isValid() ? engine->toScriptValue(message) : QJSValue();
    dispatcher_->dispatch(QString::fromLatin1(signal.name()), value);
}
