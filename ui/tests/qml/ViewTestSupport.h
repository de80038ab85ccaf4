#pragma once
// What the view tests need of the program around the views, without leaving the process:
//   UrlRecorder    the URL handler of every scheme the views open ("http", "https", "mailto",
//                  "ms-settings", "file", "javascript"): Qt.openUrlExternally lands in its `urls`,
//                  so a test sees each URL and nothing is opened;
//   AlertProducer  program code raising alerts through an AlertsController, with an observer
//                  that writes down what it is told ("pressed <id> <button>", "closed <id>").

#include "ui/alerts/AlertsController.h"
#include "ui/alerts/UiAlertObserver.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

class UrlRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList urls READ urls NOTIFY urlsChanged)

public:
    // Becomes the handler of the views' schemes until it is destroyed.
    UrlRecorder();
    ~UrlRecorder() override;

    QStringList urls() const { return urls_; }
    Q_INVOKABLE void clear();

public slots:
    void openUrl(const QUrl& url);

signals:
    void urlsChanged();

private:
    QStringList urls_;
};

class AlertProducer : public QObject, public UiAlertObserver {
    Q_OBJECT
    Q_PROPERTY(QStringList events READ events NOTIFY eventsChanged)

public:
    QStringList events() const { return events_; }
    Q_INVOKABLE void clear();

    // Raises through `controller` the alert `id` of `type` with `title`, one button per caption
    // and the close icon when `showClose`; false when the controller refuses it.
    Q_INVOKABLE bool raise(AlertsController* controller, const QString& id, int type, const QString& title,
                           const QStringList& buttons, bool showClose);

    // The number of alerts `controller` holds pending.
    Q_INVOKABLE int pendingIn(AlertsController* controller) const { return controller ? controller->pendingCount() : -1; }

    void alertButtonPressed(const QString& alertId, const QString& buttonText) override;
    void alertClosed(const QString& alertId) override;

signals:
    void eventsChanged();

private:
    QStringList events_;
};
