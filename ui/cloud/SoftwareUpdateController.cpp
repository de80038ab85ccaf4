#include "ui/cloud/SoftwareUpdateController.h"

#include "cloud/updates/UpdatesManager.h"
#include "common/system/ApplicationSettings.h"
#include "common/system/LogManager.h"
#include "ui/app/ApplicationManager.h"
#include "ui/devices/DevicesManager.h"
#include "ui/qml/PlatformInfo.h"

SoftwareUpdateController::SoftwareUpdateController(QObject* parent)
    : SoftwareUpdateController(nullptr, parent)
{
}

SoftwareUpdateController::SoftwareUpdateController(ApplicationManager* app, QObject* parent)
    : QObject(parent)
    , app_(app != nullptr ? *app : ApplicationManager::instance())
{
    if (const auto devices = app_.devicesManager()) {
        // The devices manager raises its alerts from the views' calls, sometimes with its lock held.
        if (!connect(devices.get(), &DevicesManager::showAlert, this, &SoftwareUpdateController::deviceManagerAlert,
                     Qt::QueuedConnection))
            logMessage('W', "Error connecting Software Update Controller - device alerts");
    }
    if (UpdatesManager* updates = app_.updatesManager())
        updates->subscribe(this);
    if (!connect(this, &SoftwareUpdateController::internalUpdateProcessStateUpdated, this,
                 &SoftwareUpdateController::updateProcessStateUpdated, Qt::QueuedConnection))
        logMessage('W', "Error connecting Software Update Controller");
}

SoftwareUpdateController::~SoftwareUpdateController()
{
    if (UpdatesManager* updates = app_.updatesManager())
        updates->unsubscribe(this);
}

void SoftwareUpdateController::checkForSoftwareUpdates()
{
    UpdatesManager* updates = app_.updatesManager();
    const ApplicationSettings* settings = app_.applicationSettings();
    if (updates == nullptr || settings == nullptr)
        return;
    updates->setDownloadPermission(settings->downloadPermission());
    updates->setInstallPermission(settings->installPermission());
    updates->checkForSoftwareUpdates(settings->versionString(), PlatformInfo::platformName().toStdString(),
                                     settings->buildString(), true);
}

void SoftwareUpdateController::userResponseOnDownload(int accept)
{
    if (UpdatesManager* updates = app_.updatesManager())
        updates->userResponse(accept != 0);
}

void SoftwareUpdateController::userResponseOnInstall(int accept)
{
    userResponseOnDownload(accept);
}

void SoftwareUpdateController::abortSoftwareUpdate()
{
    if (UpdatesManager* updates = app_.updatesManager())
        updates->abortUpdate();
}

void SoftwareUpdateController::startFirmwareUpgradeFirstConnectedDevice()
{
    if (const auto devices = app_.devicesManager())
        devices->startFirmwareUpgradeFirstConnectedDevice();
}

void SoftwareUpdateController::updateStateUpdate(int state, int progress)
{
    emit internalUpdateProcessStateUpdated(state, progress);
}

void SoftwareUpdateController::firmwareUpgradeStateUpdate(int state, int progress)
{
    // Also on this thread the report comes with the locks held: a view answering at once would
    // call back into the manager.
    QMetaObject::invokeMethod(
        this, [this, state, progress] { emit firmUpgradeProcessStateUpdated(state, progress); },
        Qt::QueuedConnection);
}
