#pragma once
// The configuration sync's controller, for the account view and the About page (each makes its
// own; every instance re-emits every report).
//
// It starts and aborts the cloud sync, hands the user's answers to the sync's questions to the
// sync manager, and re-emits the sync's state and progress, which the manager reports on whatever
// thread made the change (with its locks held), as syncProcessStateUpdate from this object's event
// loop, in the order of the reports. The cloud copy's version and date read as "-1" and "" while
// there is no sync.

#include "ui/cloud/CloudNotifyInterfaces.h"

#include <QObject>
#include <QString>

class ApplicationManager;
class ConfigSyncManager;

class ConfigSyncController : public QObject, public ConfigSyncManagerNotifyInterface {
    Q_OBJECT
    Q_INTERFACES(ConfigSyncManagerNotifyInterface)
    Q_PROPERTY(QString configVersion READ configVersion NOTIFY configVersionChanged)
    Q_PROPERTY(QString lastUpdateDate READ lastUpdateDate NOTIFY lastUpdateDateChanged)

public:
    // With the sync manager of the application manager (the process's one when null), subscribed
    // to it from now on. Without a sync manager the invokables do nothing.
    explicit ConfigSyncController(QObject* parent = nullptr);
    explicit ConfigSyncController(ApplicationManager* app, QObject* parent = nullptr);
    // Leaves the sync manager; a report under way ends first.
    ~ConfigSyncController() override;

    // Queues a sync (the manager refuses it, with its log line, when nobody is signed in or the
    // settings do not permit syncing). `skipQuestion`: the user asked for it.
    Q_INVOKABLE void startSync(bool skipQuestion);
    Q_INVOKABLE void startSync();
    // One operation under four names: the answer (1 yes, 0 no) goes to whichever question the
    // current sync asks.
    Q_INVOKABLE void userResponseOnSync(int accept);
    Q_INVOKABLE void userResponseOnUpload(int accept);
    Q_INVOKABLE void userResponseOnRepairConfig(int accept);
    Q_INVOKABLE void userResponseOnResetConfig(int accept);
    // Stops the sync while it runs; true when it stopped one (a sync that has ended keeps its
    // outcome).
    Q_INVOKABLE bool abortSynchronization();

    // The cloud copy's version in decimal; "-1" without a current sync or a valid record.
    QString configVersion() const;
    // The cloud copy's last update time made readable ("2024-05-17T09:31:02.123Z" reads
    // "2024-05-17 09:31:02"); "" without a record.
    QString lastUpdateDate() const;
    // The text before the first full stop, with its first "T" made a blank.
    static QString readableDate(const QString& date);

    // A state change or progress step of the sync (any thread).
    void configSyncStateUpdate(int state, int progress) override;

signals:
    // Declared for the properties; the values are read when the views ask.
    void configVersionChanged();
    void lastUpdateDateChanged();
    // Emitted on the reporting thread; re-emitted from this object's event loop as
    // syncProcessStateUpdate, which the views handle.
    void internalUpdateProcessStateUpdated(int newState, int progress);
    void syncProcessStateUpdate(int newState, int progressProc);

private:
    void answer(int accept);

    ConfigSyncManager* manager_;
};
