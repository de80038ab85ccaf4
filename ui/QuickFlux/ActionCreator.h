#pragma once
// The base of the views' action creators (QML type `ActionCreator` of QuickFlux 1.0). Each signal
// a QML file declares on it dispatches an action named after the signal through the engine's
// AppDispatcher, with the signal's first argument (declared `var`) as the message:
//
//     ActionCreator { signal showHelp(var message) }   // showHelp({page: 2}) dispatches "showHelp"
//
// A signal whose first argument has another type is not relayed (a warning names it).

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>

class AppDispatcher;

class ActionCreator : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit ActionCreator(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

private slots:
    void relay();
    void relay(const QVariant& message);

private:
    QPointer<AppDispatcher> dispatcher_;
};
