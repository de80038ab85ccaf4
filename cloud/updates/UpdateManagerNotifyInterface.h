#pragma once
// The observer of the updates manager: the reports of its current software update procedure and
// of its current firmware upgrade procedure (state numbers of UpdateStates.h; progress in per
// mille, 0 for a state change). Called on the reporting procedure's thread with the procedure's
// and the manager's mutex held: an observer must not call back into a locking operation of
// either (UpdatesManager::getFirmwareUpdates takes `lock` false there), nor unsubscribe.

class UpdateManagerNotifyInterface {
public:
    virtual ~UpdateManagerNotifyInterface() = default;
    virtual void updateStateUpdate(int state, int progress) = 0;
    virtual void firmwareUpgradeStateUpdate(int state, int progress) = 0;
};
