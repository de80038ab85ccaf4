#pragma once
// The observers of each kind of procedure. A procedure calls them on the thread that changed its
// state (a caller's thread or an HTTP request's thread) while it holds its own mutex: a listener
// must not call back into a locking operation of the reporting procedure. State-change reports
// carry progress 0; progress reports carry the request's download progress in per mille.

#include <cstdint>

class UpdateProcedure;
class FirmwareUpgradeProcedure;
class ConfigSyncProcedure;
class NotificationBaseProcedure;

// The state of both notification procedures.
enum class NotifUpdateState : std::int32_t {
    Idle = 0,    // constructed, not started
    Started = 1, // preparing the request
    Waiting = 2, // waiting for the response
    Failed = 3,  // final
    Done = 5,    // final
};

class UpdateProcedureNotifyInterface {
public:
    virtual ~UpdateProcedureNotifyInterface() = default;
    virtual void updateProcedureStateUpdate(UpdateProcedure* procedure, int state, int progress) = 0;
};

class FirmwareUpgradeNotifyInterface {
public:
    virtual ~FirmwareUpgradeNotifyInterface() = default;
    virtual void firmwareUpgradeProcedureStateUpdate(FirmwareUpgradeProcedure* procedure, int state, int progress) = 0;
};

class ConfigSyncProcedureNotifyInterface {
public:
    virtual ~ConfigSyncProcedureNotifyInterface() = default;
    virtual void configSyncProcedureStateUpdate(ConfigSyncProcedure* procedure, int state, int progress) = 0;
};

class NotificationProcedureNotifyInterface {
public:
    virtual ~NotificationProcedureNotifyInterface() = default;
    virtual void currentNotificationProcedureStateUpdate(NotificationBaseProcedure* procedure, NotifUpdateState state,
                                                         int progress) = 0;
};
