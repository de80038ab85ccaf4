#include "ui/cloud/SoftwareUpdateController.h"

#include "cloud/updates/UpdateStates.h"
#include "cloud/updates/UpdatesManager.h"
#include "common/system/ApplicationSettings.h"
#include "common/system/LogManager.h"
#include "ui/app/ApplicationManager.h"
#include "ui/devices/DevicesManager.h"
#include "ui/qml/PlatformInfo.h"

namespace {

// The firmware questions: waiting for the download answer, and for the install answer.
bool isFirmwareQuestion(int state)
{
    return state == FirmUpdateState_WaitForUserToAllowDownloadUpdate || state == FirmUpdateState_WaitForUserToStartInstall;
}

} // namespace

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

bool SoftwareUpdateController::abortSoftwareUpdate()
{
    UpdatesManager* updates = app_.updatesManager();
    return updates != nullptr && updates->abortUpdate();
}

void SoftwareUpdateController::startFirmwareUpgradeFirstConnectedDevice()
{
    if (const auto devices = app_.devicesManager())
        devices->startFirmwareUpgradeFirstConnectedDevice();
}

void SoftwareUpdateController::updateStateUpdate(int state, int progress)
{
    if (state == UpdateState_WaitForUserToAllowDownloadUpdate) {
        // Read now, inside the report (this thread holds the locks): the version the question is
        // about reaches the interface thread ahead of the state.
        UpdatesManager* updates = app_.updatesManager();
        const QString version =
            updates != nullptr ? QString::fromStdString(updates->getOfferedSoftwareVersion(false)) : QString();
        QMetaObject::invokeMethod(
            this,
            [this, version] {
                offeredSoftwareVersion_ = version;
                emit offersChanged();
            },
            Qt::QueuedConnection);
    }
    emit internalUpdateProcessStateUpdated(state, progress);
}

void SoftwareUpdateController::firmwareUpgradeStateUpdate(int state, int progress)
{
    UpdatesManager::FirmwareOffer offer;
    if (isFirmwareQuestion(state)) {
        if (UpdatesManager* updates = app_.updatesManager())
            offer = updates->getFirmwareOffer(false);
    }
    // Also on this thread the report comes with the locks held: a view answering at once would
    // call back into the manager.
    QMetaObject::invokeMethod(
        this, [this, state, progress, offer] { relayFirmwareState(state, progress, offer); }, Qt::QueuedConnection);
}

void SoftwareUpdateController::relayFirmwareState(int state, int progress, const UpdatesManager::FirmwareOffer& offer)
{
    const std::shared_ptr<DevicesManager> devices = app_.devicesManager();
    // The procedure ends in 12 when the question before was answered no.
    std::vector<DevicesManager::FirmwareOffer> answered;
    answered.swap(questionOffers_);
    if (declinedQuietly_) {
        declinedQuietly_ = false;
        if (state == FirmUpdateState_Cancelled)
            return;
    }
    if (state == FirmUpdateState_Cancelled && devices)
        devices->noteFirmwareDeclined(answered);
    if (isFirmwareQuestion(state)) {
        std::vector<DevicesManager::FirmwareOffer> offers;
        if (devices) {
            offers = devices->firmwareQuestionOffers(state == FirmUpdateState_WaitForUserToAllowDownloadUpdate
                                                         ? DevicesManager::FirmwareQuestion::Download
                                                         : DevicesManager::FirmwareQuestion::Install,
                                                     devices->firmwareOffersFor(offer.firmware, offer.devices),
                                                     offer.manual);
        }
        // Devices connecting, changing and the hourly check each start an automatic check; the
        // user has already answered this question for every device and version it offers, or
        // declined them.
        if (offers.empty() && !offer.manual) {
            declinedQuietly_ = true;
            userResponseOnDownload(0);
            return;
        }
        QVariantList shown;
        for (const DevicesManager::FirmwareOffer& o : offers)
            shown.append(QVariantMap {{"model", o.model}, {"version", QString::fromStdString(o.version)}});
        firmwareOffers_ = shown;
        questionOffers_ = std::move(offers);
        emit offersChanged();
    }
    emit firmUpgradeProcessStateUpdated(state, progress);
}
