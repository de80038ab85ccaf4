/*
 * Moves sync state reports from any thread onto the controller's thread. A queued self-connection
 * re-emits each one as syncProcessStateUpdate.
 */
#include "ui/ConfigSyncController.h"

#include "common/system/LogManager.h"

ConfigSyncController::ConfigSyncController(QObject* parent)
    : ConfigSyncController(nullptr, parent)
{
}

// The application manager argument is ignored.
ConfigSyncController::ConfigSyncController(ApplicationManager*, QObject* parent)
    : QObject(parent)
{
    // Being queued delivers each report in order on this object's thread.
    if (!connect(this, &ConfigSyncController::internalUpdateProcessStateUpdated, this,
                 &ConfigSyncController::syncProcessStateUpdate, Qt::QueuedConnection))
        logMessage('W', "Error connecting Config Sync Controller");
}

void ConfigSyncController::configSyncStateUpdate(int state, int progress)
{
    emit internalUpdateProcessStateUpdated(state, progress);
}
