/*
 * Relays the views' requests to the configuration sync manager, and does nothing when the
 * application manager has none. It subscribes to that manager at construction and unsubscribes on
 * destruction. The manager's state reports come in through configSyncStateUpdate on the reporting
 * thread and go out again through a queued self-connection.
 */
#include "ui/cloud/ConfigSyncController.h"

#include "cloud/sync/ConfigSyncManager.h"
#include "common/system/LogManager.h"
#include "ui/app/ApplicationManager.h"

ConfigSyncController::ConfigSyncController(QObject* parent)
    : ConfigSyncController(nullptr, parent)
{
}

ConfigSyncController::ConfigSyncController(ApplicationManager* app, QObject* parent)
    : QObject(parent)
    , manager_((app != nullptr ? *app : ApplicationManager::instance()).configSyncManager())
{
    if (manager_ != nullptr)
        manager_->subscribe(this);
    // The queued connection copies the state and progress and delivers them on this object's
    // thread. If the connect fails, the failure is only logged and reports never reach
    // syncProcessStateUpdate.
    if (!connect(this, &ConfigSyncController::internalUpdateProcessStateUpdated, this,
                 &ConfigSyncController::syncProcessStateUpdate, Qt::QueuedConnection))
        logMessage('W', "Error connecting Config Sync Controller");
}

ConfigSyncController::~ConfigSyncController()
{
    if (manager_ != nullptr)
        manager_->unsubscribe(this);
}

void ConfigSyncController::startSync(bool skipQuestion)
{
    if (manager_ != nullptr)
        manager_->startSync(skipQuestion);
}

void ConfigSyncController::startSync()
{
    startSync(false);
}

// Any non-zero value counts as yes, so 2 answers the same as 1.
void ConfigSyncController::answer(int accept)
{
    if (manager_ != nullptr)
        manager_->userResponse(accept != 0);
}

void ConfigSyncController::userResponseOnSync(int accept)
{
    answer(accept);
}

void ConfigSyncController::userResponseOnUpload(int accept)
{
    answer(accept);
}

void ConfigSyncController::userResponseOnRepairConfig(int accept)
{
    answer(accept);
}

void ConfigSyncController::userResponseOnResetConfig(int accept)
{
    answer(accept);
}

bool ConfigSyncController::abortSynchronization()
{
    return manager_ != nullptr && manager_->abortSynchronization();
}

QString ConfigSyncController::configVersion() const
{
    // Without a manager the version is -1, which QString::number turns into "-1".
    const int version = manager_ != nullptr ? manager_->getCloudConfig(true).getConfigVersion() : -1;
    return QString::number(version);
}

QString ConfigSyncController::lastUpdateDate() const
{
    if (manager_ == nullptr)
        return {};
    return readableDate(QString::fromStdString(manager_->getCloudConfig(true).getLastUpdateDate()));
}

QString ConfigSyncController::readableDate(const QString& date)
{
    // For "2024-05-17T09:31:02.123Z", the '.' is at index 19, so left(19) gives
    // "2024-05-17T09:31:02" and the 'T' at index 10 becomes a blank. With no '.', indexOf returns
    // -1 and left keeps the whole string.
    QString text = date.left(date.indexOf(QLatin1Char('.')));
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    if (t >= 0)
        text[t] = QLatin1Char(' ');
    return text;
}

void ConfigSyncController::configSyncStateUpdate(int state, int progress)
{
    // No work is done on the caller's thread; the queued connection hands it on.
    emit internalUpdateProcessStateUpdated(state, progress);
}
