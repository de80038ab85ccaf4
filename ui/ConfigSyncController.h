#pragma once
// The configuration sync's controller. This is the part the application controller publishes:
// the sync's state and progress, reported on whatever thread made the change, re-emitted as
// syncProcessStateUpdate on the controller's (the interface) thread, and the cloud copy's version
// and date, which read as "-1" and "" while there is no sync. Starting the sync and answering its
// questions come with the sync manager.

#include <QObject>
#include <QString>

class ApplicationManager;

class ConfigSyncController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString configVersion READ configVersion NOTIFY configVersionChanged)
    Q_PROPERTY(QString lastUpdateDate READ lastUpdateDate NOTIFY lastUpdateDateChanged)

public:
    explicit ConfigSyncController(QObject* parent = nullptr);
    explicit ConfigSyncController(ApplicationManager* app, QObject* parent = nullptr);

    // A state change or progress step of the sync, from any thread.
    void configSyncStateUpdate(int state, int progress);

    QString configVersion() const { return QStringLiteral("-1"); }
    QString lastUpdateDate() const { return {}; }

signals:
    void configVersionChanged();
    void lastUpdateDateChanged();
    // Emitted on the reporting thread; re-emitted as syncProcessStateUpdate, in order.
    void internalUpdateProcessStateUpdated(int newState, int progress);
    void syncProcessStateUpdate(int newState, int progressProc);
};
