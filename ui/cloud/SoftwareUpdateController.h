#pragma once
// The About page's face of the software and firmware updates: a software update check on demand,
// the user's answers to the running update's questions and its abort, the firmware update of the
// one connected device, and as signals what the updates manager reports about its software update
// and firmware upgrade procedures and the devices manager's firmware alerts.
//
// The updates manager reports on whatever thread advanced a procedure, with the procedure's and
// its own mutex held: the reports only post their values to this object's event loop, from which
// every signal the views handle goes out, in the order of the reports. The controller leaves the
// updates manager when it is destroyed, so no report reaches it afterwards.
//
// The questions name what they are about: before the download question of a software update goes
// out, offeredSoftwareVersion holds the version found; before each firmware question (download,
// install), firmwareOffers holds the connected devices it is about with the version offered to
// each. An automatic firmware check asks each question about a device and version once while the
// program runs, and never about one the user declined: it names only the others, and when none is
// left it is answered no without a word (the views hear nothing of it); a check the user started
// asks about all it found again.

#include "ui/cloud/CloudNotifyInterfaces.h"

#include "cloud/updates/UpdatesManager.h"
#include "ui/devices/DevicesManager.h"

#include <QObject>
#include <QString>
#include <QVariantList>

class ApplicationManager;

class SoftwareUpdateController : public QObject, public UpdateManagerNotifyInterface {
    Q_OBJECT
    Q_INTERFACES(UpdateManagerNotifyInterface)
    // The version text of the software the download question offers; "" when unknown.
    Q_PROPERTY(QString offeredSoftwareVersion READ offeredSoftwareVersion NOTIFY offersChanged)
    // What the firmware question asked last offers: one { model, version } per connected device, in
    // the connected list's order; empty when unknown.
    Q_PROPERTY(QVariantList firmwareOffers READ firmwareOffers NOTIFY offersChanged)

public:
    // On the application manager's services (the process's when null), subscribed to the updates
    // manager from now on. Without an updates manager the invokables do nothing.
    explicit SoftwareUpdateController(QObject* parent = nullptr);
    explicit SoftwareUpdateController(ApplicationManager* app, QObject* parent = nullptr);
    // Leaves the updates manager; a report under way ends first.
    ~SoftwareUpdateController() override;

    // A check the user asked for, with the permissions as the settings hold them now, the
    // program's version, "Win" and its build.
    Q_INVOKABLE void checkForSoftwareUpdates();
    // One operation under two names: the answer (1 yes, 0 no) goes to whichever question the
    // current procedure asks.
    Q_INVOKABLE void userResponseOnDownload(int accept);
    Q_INVOKABLE void userResponseOnInstall(int accept);
    // Stops the software update while it runs; true when it stopped one (an update that has ended
    // keeps its outcome).
    Q_INVOKABLE bool abortSoftwareUpdate();
    // Flashes the one wired connected device that has an update; else deviceManagerAlert says why
    // not (1 nothing to update, 2 more than one device, 3 not connected by wire).
    Q_INVOKABLE void startFirmwareUpgradeFirstConnectedDevice();

    QString offeredSoftwareVersion() const { return offeredSoftwareVersion_; }
    QVariantList firmwareOffers() const { return firmwareOffers_; }

    // The updates manager's reports (any thread).
    void updateStateUpdate(int state, int progress) override;
    void firmwareUpgradeStateUpdate(int state, int progress) override;

signals:
    // Emitted on the reporting thread; re-emitted from this object's event loop as
    // updateProcessStateUpdated, which the views handle.
    void internalUpdateProcessStateUpdated(int newState, int progressProc);
    void updateProcessStateUpdated(int newState, int progressProc);
    void firmUpgradeProcessStateUpdated(int newState, int progressProc);
    void deviceManagerAlert(uint alertID);
    void offersChanged();

private:
    // A firmware report on the interface thread, with what the procedure offered when it reported
    // a question.
    void relayFirmwareState(int state, int progress, const UpdatesManager::FirmwareOffer& offer);

    ApplicationManager& app_;
    QString offeredSoftwareVersion_;
    QVariantList firmwareOffers_;
    // A question was declined for the user: the procedure's end that follows is not shown either.
    bool declinedQuietly_ = false;
    // What the question shown last named, until the procedure's next state (12: declined).
    std::vector<DevicesManager::FirmwareOffer> questionOffers_;
};
